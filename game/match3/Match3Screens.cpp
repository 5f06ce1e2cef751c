#include "game/match3/Match3Screens.hpp"

#include "engine/scene/Library.hpp"
#include "game/match3/Map.hpp"
#include "game/shell/MainClass.hpp"

namespace game {

void registerMatch3Screens(eng::Library& lib) {
    MainClass::screenFactories()[GeneralProperties::MAP_SCREEN] = [] { return std::make_unique<Map>(); };
    lib.bindClass("BoosterStandIn", [] { return std::make_unique<BoosterStandIn>(); });
}

}  // namespace game
