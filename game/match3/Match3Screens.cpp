#include "game/match3/Match3Screens.hpp"

#include "game/base/GeneralProperties.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

void registerMatch3Screens(ScreenRegistry& screens) {
    using G = GeneralProperties;
    screens.add({.label = G::MATCH3_GAME, .pet = {322.5, 66.35, 0.238}, .minigame = 5});
    screens.add({.label = G::MAP_SCREEN});
    screens.add({.label = G::LEVEL_SCREEN, .pet = {173.5, 48.8, 0.59}});
}

}  // namespace game
