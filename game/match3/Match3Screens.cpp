#include "game/match3/Match3Screens.hpp"

#include "engine/scene/Library.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/match3/Map.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

void registerMatch3Screens(ScreenRegistry& screens) {
    using G = GeneralProperties;
    screens.add({.label = G::MATCH3_GAME, .pet = {322.5, 66.35, 0.238}, .minigame = 5});
    screens.add({.label = G::MAP_SCREEN, .make = ScreenRegistry::make<Map>()});
    screens.add({.label = G::LEVEL_SCREEN, .pet = {173.5, 48.8, 0.59}});
}

void registerMatch3Classes(eng::Library& lib) {
    lib.bindClass("BoosterStandIn", [] { return std::make_unique<BoosterStandIn>(); });
}

}  // namespace game
