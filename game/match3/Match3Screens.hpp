#pragma once
// Registers the match-3 screens of this folder (for now the town map) and their panels.
namespace eng {
class Library;
}

namespace game {

/// The map in the screen sequence, and the booster choice's stand-in bound to its art.
void registerMatch3Screens(eng::Library& lib);

}  // namespace game
