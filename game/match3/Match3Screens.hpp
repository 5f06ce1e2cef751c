#pragma once
// The match-3 level, the town map and the level choice.
namespace eng {
class Library;
}

namespace game {

class ScreenRegistry;

/// The level choice: a plain screen of its row alone.
inline constexpr const char* LEVEL_SCREEN = "LevelSelect";

/// One row per match-3 screen.
void registerMatch3Screens(ScreenRegistry& screens);
/// The art-bound classes of match-3: the booster choice, counters and buttons, the panels.
void registerMatch3Classes(eng::Library& lib);

}  // namespace game
