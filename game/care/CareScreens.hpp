#pragma once
// Registers the care screens of this folder: which screen object each label builds.
namespace eng {
class Library;
}

namespace game {

/// The room (and, as they come, the other care screens) in the screen sequence.
void registerCareScreens(eng::Library& lib);

}  // namespace game
