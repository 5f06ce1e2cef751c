#pragma once
// The hospital, reached from the town map: the pet in a ward and the way back. It has no rules
// of its own beyond the screen base (the pet placed, its "goto" controls wired).
#include "game/base/MainScreen.hpp"

namespace game {

class Hospital : public MainScreen {
public:
    /// Its art is the symbol "HOSPITAL", with "baby_container" and "goto_MapScreen" in it.
    Hospital() : MainScreen(HOSPITAL_SCREEN) {}
};

}  // namespace game
