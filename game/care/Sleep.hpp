#pragma once
// The bedroom, label "BED": the pet lies in its bed (room 3's furnishing). A tap on the lamp (the
// first child of the furnishing place "category_5", frame 1 light on, frame 2 light off) or on
// the "hint" ring over it puts the pet to sleep: the room goes dark, the pet snores, the needs' sleep
// countdown fills energy and the sleep panel counts down. Another tap wakes it. While it sleeps
// the player may leave; the sleep goes on. A finished rewarded video wakes it at once with full
// energy (through Needs::onVideoWake()); in the first-run tutorial the lamp works once and the
// tutorial's sleep potion wakes it instead.
// Art: "BED" with "room" (BedroomArt: category_1 to category_5), "under_4" (a bedside rug),
// "over_3" (the blanket over the pet), "baby_container", "dark", "hint", "goto_MapScreen",
// "goto_RoomScreen" (hidden in the tutorial), "shop" (the root's shop panel; hidden in the tutorial).
#include "game/care/CaringScreen.hpp"

namespace game {

class Sleep : public CaringScreen {
public:
    /// Where the tutorial's sleep potion stands on this screen, and how big (a finger's size).
    static constexpr double POTION_X = 400, POTION_Y = 1000, POTION_SCALE = 1.6;
    /// The hand points up at the potion's foot from below (the potion lies over the pointers).
    static constexpr double POTION_HAND_TIP_Y = POTION_Y + 88;
    static constexpr double TUTORIAL_POTION_XP = 0.2;

    Sleep();
    void initCaring() override;
    /// Lamp, sleep panel, face and video button in line with Needs::isSleeping().
    void checkSleep();
    /// After a finished video has woken the pet: the bedroom shown now comes in line and its
    /// night lifts (the needs model's hook, Needs::onVideoWake()).
    static void wakeByVideo();
    /// The head plays its "Normal" face.
    void resumeCharSleep();
    /// However the bedroom is left, the potion, the pointer and the video button go, and an
    /// awake pet moves again.
    void onLeave() override;

    /// The lamp in place (null when the art has none).
    eng::Ref<eng::Clip> lamp;

private:
    void initSleep();
    /// A tap on the lamp or the hint.
    void switchLight();
    void goToSleep();
    void wakeUp();
    /// The tutorial's potion: awake with full energy.
    void wakeWithPotion();
    /// In the tutorial, once asleep: the potion and the hand over it; the lamp's part is done.
    void offerPotion();
    void leaving();
    /// Everything a wake-up does but for the rewards: no snore, light on, timer and panel down.
    void stopSleeping();
    [[nodiscard]] eng::DisplayObject* potion() const;
    void showVideoButton(bool show) const;
    bool lampArmed_ = true;
};

}  // namespace game
