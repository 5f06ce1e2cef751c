#pragma once
// The gym, label "GYM": the pet, in its gym outfit, does one of five exercises while the player
// holds a finger on the exercise's zone. Every tick held inside the zone fills the bar by 0.003
// and moves the pet; a finger lifted or outside pauses both. A finished exercise earns
// experience, costs hunger and is marked done in Data::gymStatus (cleared whenever energy is
// filled); a marked exercise can be done again.
// Art: "GYM" with "panel" (the exercise menu: its buttons "start_<animation label>_<index into
// gymStatus>", frame 1 not done, frame 2 done), "zone" (a frame labelled by each exercise's
// animation), "menu", "loading_bar" with "mask_bar", "baby_container", "goto_RoomScreen".
#include "game/care/CaringScreen.hpp"

namespace game {

class Gym : public CaringScreen {
public:
    /// What one tick of holding adds to the progress: 334 ticks finish an exercise.
    static constexpr double PROGRESS_PER_TICK = 0.003;
    static constexpr double HUNGER_COST_1 = 0.1, HUNGER_COST_2 = 0.05;
    static constexpr double EXERCISE_XP = 0.04, TUTORIAL_EXERCISE_XP = 0.2;

    Gym();
    void initCaring() override;
    /// Back to the exercise menu (a tap on "menu").
    void openMenu();
    /// However the gym is left, an unfinished exercise is dropped and the pet dressed again.
    void onLeave() override;

    /// The exercise's progress, 0 to 1.
    [[nodiscard]] double progress() const { return progress_; }

private:
    void startExercise(eng::Clip* button);
    void onPress();
    void onTick();
    void onRelease();
    void finishExercise();
    /// Stops waiting for a press, the per-tick handling and the release.
    void stopHandling();
    void waitForPress();
    void emptyBar();
    void setProgress(double p);
    void leaving();
    /// In the first run, the hand hint over `target`.
    void pointTheWay(const eng::DisplayObject* target);

    eng::Ref<eng::DisplayObject> panel_;
    eng::Ref<eng::Clip> zone_;
    eng::Ref<eng::DisplayObject> menu_;
    eng::Ref<eng::DisplayObject> bar_;
    eng::Ref<eng::DisplayObject> mask_;
    eng::Ref<eng::Clip> button_;
    std::string exercise_;
    int index_ = -1;
    double progress_ = 0;
    bool waiting_ = false, holding_ = false;
    eng::ConnectionId pressConnection_ = 0, tickConnection_ = 0, releaseConnection_ = 0;
};

}  // namespace game
