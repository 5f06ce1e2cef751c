#pragma once
// The match-3 level, the town map and the level choice.
namespace eng {
class Library;
}

namespace game {

class ScreenRegistry;

/// One row per match-3 screen.
void registerMatch3Screens(ScreenRegistry& screens);
/// The art-bound classes of match-3 (for now the booster choice's stand-in).
void registerMatch3Classes(eng::Library& lib);

}  // namespace game
