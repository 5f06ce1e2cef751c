#pragma once
// The hospital, reached from the town map: the pet in a ward and the way back. Beyond the screen
// base (the pet placed, its "goto" controls wired) it has one small caring action of its own, a
// check-up: a tap on the stethoscope "checkup" lays it on the bunny's chest, the heartbeat
// sounds, the bunny is glad of the care (a little happiness) and the stethoscope goes back.
#include "game/base/MainScreen.hpp"
#include "game/care/CareScreens.hpp"

namespace game {

class Hospital : public MainScreen {
public:
    /// Happiness a check-up gives; small, as a stroke gives more.
    static constexpr double CHECKUP_HAPPINESS = 0.05;
    /// Seconds the stethoscope rests on the chest.
    static constexpr double LISTEN_SECONDS = 1.2;

    /// Its art is the symbol "HOSPITAL", with "baby_container", "goto_MapScreen" and "checkup".
    Hospital() : MainScreen(HOSPITAL_SCREEN) {}
    [[nodiscard]] NeededNames neededNames() const override {
        return addNames(MainScreen::neededNames(),
                        {needs("baby_container"), needs("goto_MapScreen"), needs("checkup")});
    }
    void initScreen() override;
    /// The tap on the stethoscope: a check-up, unless one is under way.
    void checkUp();
    /// Whether a check-up is under way.
    [[nodiscard]] bool checking() const { return checking_; }

private:
    eng::Vec2 toolHome_;
    bool checking_ = false;
};

}  // namespace game
