#pragma once
// The room, label "RoomScreen": the home screen. The pet stands in the furnished room (room 1),
// the need indicators lead to the activities, and the toy corner (furnishing place 4,
// "category_4") and "open_minigames" open the mini-games menu. While the first-run tutorial runs
// the room starts it (the petting step) or resumes it where a suspension left it
// (Data::currentScreen()).
// Art: "RoomScreen" with "room" (the room art, holding category_1 to category_5),
// "baby_container", "dark", "goto_MapScreen", "open_minigames".
#include "game/care/CaringScreen.hpp"

namespace game {

class RoomScreen : public CaringScreen {
public:
    RoomScreen();
    void initCaring() override;
    /// However the room is left, its pointers go and the pet's reactions wake.
    void onLeave() override;
    /// Opens the mini-games menu (a "coming soon" notice until the menu exists).
    void openMinigames();

private:
    void resumeTutorial();
    void startPettingStep();
    void onPetted();
    void leaving();
    /// Moves to `label` at once, without the transition (the tutorial's direct moves).
    void switchNow(const std::string& label);
    eng::ConnectionId pettedConnection_ = 0;
    bool waitingForPet_ = false;
};

}  // namespace game
