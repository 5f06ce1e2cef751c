#include "game/care/CareScreens.hpp"

#include "game/care/BuyFood.hpp"
#include "game/care/Food.hpp"
#include "game/care/RoomScreen.hpp"
#include "game/shell/MainClass.hpp"

namespace game {

void registerCareScreens(eng::Library&) {
    MainClass::screenFactories()[GeneralProperties::ROOM_SCREEN] = [] { return std::make_unique<RoomScreen>(); };
    MainClass::screenFactories()[GeneralProperties::FOOD_SCREEN] = [] { return std::make_unique<Food>(); };
    MainClass::screenFactories()[GeneralProperties::BUY_FOOD_SCREEN] = [] { return std::make_unique<BuyFood>(); };
}

}  // namespace game
