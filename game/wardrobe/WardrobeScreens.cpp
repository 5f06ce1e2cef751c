#include "game/wardrobe/WardrobeScreens.hpp"

#include "game/base/GeneralProperties.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

void registerWardrobeScreens(ScreenRegistry& screens) {
    using G = GeneralProperties;
    screens.add({.label = G::DRESSUP_SCREEN, .pet = {109.1, 154.15, 0.8}});
    screens.add({.label = G::ROOM_DECORATION_SCREEN});
    screens.add({.label = G::MALL_SCREEN});
}

}  // namespace game
