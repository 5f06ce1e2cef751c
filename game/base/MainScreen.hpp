#pragma once
// The screen base: every screen, panel and shared button. Its common start places the character,
// wires the controls found by name, shows the counters, runs the level check and saves. The moves
// themselves belong to the root's navigator; the operations here forward to it.
#include <string>

#include "engine/core/Lifetime.hpp"
#include "game/base/GeneralProperties.hpp"

namespace game {

class Baby;

class MainScreen : public GeneralProperties {
public:
    explicit MainScreen(std::string_view symbol, std::string name = {});
    ~MainScreen() override;

    void init() override;
    [[nodiscard]] NeededNames neededNames() const override;
    /// The common start; overrides call the base first, then start themselves.
    virtual void initScreen();
    /// Moves to the screen named by the control's second name field, behind the transition.
    /// The current screen is the one left, whoever asks (a panel, a shared button).
    virtual void gotoScreen(eng::DisplayObject* control);
    /// Moves to a label behind the transition, without a touch.
    virtual void gotoScreenLabel(const std::string& label);
    /// Performs the move, at the middle of the transition. This object is destroyed at the end
    /// of the tick, never while one of its own operations runs.
    void changeScreen();
    /// The leave step: the navigator runs it exactly once when this screen is left, by any way
    /// out, as the move starts (before the transition covers it, the save and the hand-over of
    /// the character). What the screen put outside its
    /// own subtree (the character's pose, root panels, pointers, sounds) is put back here; its
    /// own tweens, calls, timers and per-tick handlers end with it by themselves. Overrides
    /// call the base first.
    virtual void onLeave() {}

    /// Why a screen stands still; it moves again once no reason is left.
    enum class Still : unsigned {
        Leaving = 1,    ///< a move away has started: nothing of it may count on under the transition
        Suspended = 2,  ///< the app is in the background
        Covered = 4,    ///< a root panel is up over a game
        Paused = 8,     ///< the game's own pause
    };
    /// Adds or drops one reason to hold this screen's subtree still.
    void setStill(Still why, bool on);
    [[nodiscard]] bool stillFor(Still why) const { return (still_ & static_cast<unsigned>(why)) != 0; }
    /// Whether the leave step has run.
    [[nodiscard]] bool left() const { return left_; }
    /// Runs the leave step unless it has run (the navigator's).
    void leave();
    /// A touch on a "need" control: moves to that care screen unless it is the current one.
    void gotoNeed(eng::DisplayObject* control);
    // removeAllChildren (every child, last first) is the display object's; root panels override
    // it to keep their children.

    void initGotoScreenButtons();
    void initGeneralButtons();
    /// The screen's touchable-looking scenery answers a poke (a wobble and a small sound).
    void initScenery();
    /// Whether `o` is scenery that only answers a poke (it plays no part: a panel may lie over it).
    [[nodiscard]] bool isScenery(const eng::DisplayObject& o) const;
    void initHints();
    void playHint(eng::DisplayObject* hint);
    /// A drag shown, not told: the hand `hint` points at `from` and goes slowly to `to` and back,
    /// again and again, until its tweens are killed (the hints hidden).
    void slideHint(eng::DisplayObject& hint, const eng::DisplayObject& from, const eng::DisplayObject* to);
    /// One way of the hand's slide, in seconds.
    static constexpr double HINT_SLIDE_S = 1.6;
    /// Writes money and diamonds into the root's counters.
    static void updateMoney();
    /// The level rule: one level per call while XP is 1 or more; the badge; a save.
    static void updateLevel();
    void noMoney();
    void noDiamonds();
    /// The root's star burst "stelutze" plays once over `target` (the middle of the stage if null).
    static void playStars(const eng::DisplayObject* target = nullptr);
    void setBabyProperties();
    /// Opens an outside address (http, https and market links only).
    static void moreGames(const std::string& address);
    /// Stops this object's per-frame work before it is left. The base has none: the care base
    /// stops its tool check here.
    virtual void removeCheck() {}
    /// Suspend writes back a screen's working copies here (the wardrobe's, the decoration's).
    virtual void onSuspend() {}
    /// Opens a panel that animates itself in; the "shop" control calls it on the shop panel.
    virtual void initTweens() { setVisible(true); }

    /// The label this screen object was built for (the root's current label when it was made).
    [[nodiscard]] const std::string& label() const { return label_; }

    // Fields the screens use. Those that point into art read as null once it is gone (a frame
    // change, the screen's end), so a late handler never touches a destroyed object. (The
    // dragged tool of the care screens, `currentButton`, its rest `initialX`/`initialY` and
    // `stepCounter`, are the care base's.)
    eng::Ref<Baby> baby;
    eng::Ref<eng::DisplayObject> babyContainer;
    double babyX = 0, babyY = 0, babyScale = 1, babyRotation = 0;
    eng::Ref<eng::DisplayObject> darkLayer;
    eng::Ref<eng::Clip> transitionClip;
    std::string target_framelabel;
    eng::Ref<eng::DisplayObject> current_target;

private:
    std::string label_;
    std::vector<eng::Ref<eng::DisplayObject>> scenery_;
    unsigned still_ = 0;
    bool left_ = false;
};

}  // namespace game
