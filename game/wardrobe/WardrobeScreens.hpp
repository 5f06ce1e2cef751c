#pragma once
// The wardrobe, the room decoration, the mall and the shop panels.
namespace eng {
class Library;
}

namespace game {

class ScreenRegistry;

/// One row per dress-up and decoration screen.
void registerWardrobeScreens(ScreenRegistry& screens);
/// Binds the shop panels placed in the art to their classes.
void registerWardrobeClasses(eng::Library& lib);

}  // namespace game
