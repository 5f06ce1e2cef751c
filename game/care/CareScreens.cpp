#include "game/care/CareScreens.hpp"

#include "game/care/RoomScreen.hpp"
#include "game/shell/MainClass.hpp"

namespace game {

void registerCareScreens(eng::Library&) {
    MainClass::screenFactories()[GeneralProperties::ROOM_SCREEN] = [] { return std::make_unique<RoomScreen>(); };
}

}  // namespace game
