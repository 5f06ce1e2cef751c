#pragma once
// The six arcade mini-games and the panels they share.
namespace eng {
class Library;
}

namespace game {

class ScreenRegistry;

/// One row per arcade game, with its mini-game number.
void registerMiniGameScreens(ScreenRegistry& screens);
/// The heads-up display, the end panel, the menu and the match-3 failure panel.
void registerMiniGameClasses(eng::Library& lib);

}  // namespace game
