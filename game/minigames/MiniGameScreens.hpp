#pragma once
// The six arcade mini-games.
namespace game {

class ScreenRegistry;

/// One row per arcade game, with its mini-game number.
void registerMiniGameScreens(ScreenRegistry& screens);

}  // namespace game
