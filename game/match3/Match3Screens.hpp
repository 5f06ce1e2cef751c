#pragma once
// The match-3 level, the town map and the level choice.
namespace game {

class ScreenRegistry;

/// One row per match-3 screen.
void registerMatch3Screens(ScreenRegistry& screens);

}  // namespace game
