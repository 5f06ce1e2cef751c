#pragma once
// The character: one timeline clip built from body-part clips. It idles, breaks the idle with a
// mood animation chosen from the needs, reacts to taps on its head, torso and legs, is petted by
// a stroke, shows its worn items and plays the special animations the care screens ask for.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Timer.hpp"
#include "engine/core/Signal.hpp"
#include "game/base/GeneralProperties.hpp"

namespace eng {
class Library;
struct Event;
}  // namespace eng

namespace game {

class Baby : public GeneralProperties {
public:
    // Animations of the character's timeline (labels of the art).
    static constexpr const char* NORMAL_ANIM = "IdleBreath";
    static constexpr const char* PETTING_ANIM = "HappyWhenPetted";
    static constexpr const char* HAPPY_ANIM = "IdleApplause";
    static constexpr const char* RELAX_ANIM = "IdleRelaxing";
    static constexpr const char* UNHAPPY_ANIM = "Unhappy";
    static constexpr const char* HUNGRY_ANIM = "Hungry";
    static constexpr const char* SLEEPY_ANIM = "Sleepy";
    static constexpr const char* TORSO_HIT = "Hit1";
    static constexpr const char* TORSO_LEFT_HIT = "DodgeLeft";
    static constexpr const char* TORSO_RIGHT_HIT = "DodgeRight";
    static constexpr const char* HEAD_HIT = "Hit2";
    static constexpr const char* RIGHT_HEAD_HIT = "HitR";
    static constexpr const char* LEFT_HEAD_HIT = "HitL";
    static constexpr const char* RIGHT_LEG_HIT = "Hit3R";
    static constexpr const char* LEFT_LEG_HIT = "Hit3L";
    static constexpr const char* WASH_ANIM = "HeadWashing";
    static constexpr const char* SLEEP_ANIM = "SleepBreath";
    static constexpr const char* SQUATS_ANIM = "Genoflexiuni";
    static constexpr const char* AEROBIC_ANIM = "Aerobic";
    static constexpr const char* HIP_EXTENSION_ANIM = "ExtensiiSold";
    static constexpr const char* FEET_EXTENSION_ANIM = "ExtensiiPicior";
    static constexpr const char* LUNGE_ANIM = "Fandari";

    // Faces: labels of the head clip.
    static constexpr const char* NORMAL_FACE = "Normal";
    static constexpr const char* MAD_FACE = "Mad";
    static constexpr const char* SAD_FACE = "Sad";
    static constexpr const char* SAD_CLOSED_FACE = "SadClosed";
    static constexpr const char* SLEEPY_FACE = "Sleepy";
    static constexpr const char* PETTED_FACE = "Petted";
    static constexpr const char* EATING_FACE = "Eating";
    static constexpr const char* HAPPY_FACE = "Happy";
    /// The head's sleeping face, shown by stopping the head there.
    static constexpr int SLEEPING_FACE_FRAME = 185;

    /// How far (in the character's own units, either axis) a press must travel to be a stroke.
    static constexpr double MOVE_DIFF = 100;
    /// Sent as a signal from the character on a press during the first-run tutorial.
    static constexpr const char* CHARACTER_PETTED = "CHARACTER_PETTED";

    /// Built with the art symbol "Baby".
    Baby();
    ~Baby() override;

    void init() override;
    [[nodiscard]] NeededNames neededNames() const override;
    /// The set-up, once, when first placed: faces, worn items, the idle, touch reactions.
    void initBaby();

    /// Every request to play an animation of the character goes through here (the 5-s idle wait).
    void playFromLabel(std::string_view label);
    /// Plays "IdleBreath".
    void playNormalAnim();
    /// Stops on the first idle frame, pauses the idle wait, disarms taps and the press handler.
    void pauseChar();
    /// Plays the idle and arms taps and the press handler again.
    void resumeChar();
    /// Arms the tap reactions of the body parts (once; arming twice changes nothing).
    void initTouchAnimations();
    /// Disarms the tap reactions of the body parts.
    void removeTouchAnimations();
    /// Arms the press handler that starts a stroke (the tutorial arms it on a paused character).
    void armPressHandler();
    /// Disarms the press handler.
    void disarmPressHandler();
    /// A press on the character: remembers where it began and follows the pointer for a stroke.
    void handleMouseDown();

    /// Shows the worn items of the record's itemsPositionArray on every holder.
    void initCategories();
    /// Dresses for the gym: the first clothes and shoes, without changing the record.
    void initGym();
    /// Undresses for the bath (no clothes, shoes or glasses), without changing the record.
    void removeCategories();

    /// Taps counted for the hit sounds since the character was made.
    [[nodiscard]] std::int32_t punchCounter() const { return punchCounter_; }
    /// Whether the idle timer's completion handler is attached (the 5-s wait is armed).
    [[nodiscard]] bool idleWaitArmed() const { return idleAttached_; }
    [[nodiscard]] bool tapReactionsArmed() const { return tapsArmed_; }
    [[nodiscard]] bool pressHandlerArmed() const { return pressArmed_; }
    /// A press is being followed for a stroke.
    [[nodiscard]] bool following() const { return following_; }

    // Parts of the art; each reads as null once its part is gone.
    eng::Ref<eng::Clip> charHead;
    eng::Ref<eng::Clip> heartsAnim;
    eng::Ref<eng::Clip> skinTank;
    /// The 5-s wait before an extra idle: fires every 1000 ms, 5 times.
    eng::Timer idleTimer;
    /// Runs once, right after the set-up (a copy placed in art takes its pose from here).
    std::function<void(Baby&)> afterSetUp;
    /// Where the current press began, in the character's own coordinates.
    double initX = 0;
    double initY = 0;

private:
    enum class Zone { None, Head, Torso, LeftLeg, RightLeg };
    struct PartTap {
        eng::Ref<eng::DisplayObject> part;
        eng::ConnectionId id;
    };

    /// The timeline's own scripts: faces on first frames, the way back to the idle on last frames.
    void installTimelineScripts();
    void playFace(const char* face);
    void stopHeadOn(int frame);
    void onIdleComplete();
    void extraIdle();
    void onPartTap(Zone zone, const eng::Event& e);
    void playHitSounds();
    void onStrokeTick();
    void onStrokeRelease();
    void stopFollowing();
    [[nodiscard]] static Zone zoneOf(std::string_view partName);
    [[nodiscard]] eng::Clip* head();
    /// Calls `fn` on every clip child of every body part.
    template <typename Fn>
    void forEachHolder(Fn fn);

    std::int32_t punchCounter_ = 0;
    bool idleAttached_ = false;
    eng::ConnectionId idleConnection_ = 0;
    bool tapsArmed_ = false;
    std::vector<PartTap> partTaps_;
    bool pressArmed_ = false;
    eng::ConnectionId pressConnection_ = 0;
    bool following_ = false;
    eng::ConnectionId tickConnection_ = 0;
    eng::ConnectionId releaseConnection_ = 0;
};

/// "Baby" and the eye-colour clip placed in art become the character's classes.
void registerPetClasses(eng::Library& lib);

}  // namespace game
