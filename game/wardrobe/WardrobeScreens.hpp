#pragma once
// The wardrobe, the room decoration and the mall.
namespace game {

class ScreenRegistry;

/// One row per dress-up and decoration screen.
void registerWardrobeScreens(ScreenRegistry& screens);

}  // namespace game
