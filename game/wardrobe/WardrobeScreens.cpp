/*
 * Connects the wardrobe's classes to the names that the rest of the game finds them by. Screens go
 * into the registry by label, and classes used in the art go into the library by class name; both
 * receive factories instead of finished objects.
 */
#include "game/wardrobe/WardrobeScreens.hpp"

#include <string>

#include "engine/scene/Library.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/state/RoomTable.hpp"
#include "game/wardrobe/BunnyDecoration.hpp"
#include "game/wardrobe/Decoration.hpp"
#include "game/wardrobe/ShopPanels.hpp"

namespace game {

void registerWardrobeScreens(ScreenRegistry& screens) {
    // The category tabs of these two fill the right edge, the settings button's corner too.
    screens.add({.label = DRESSUP_SCREEN,
                 .make = ScreenRegistry::make<BunnyDecoration>(),
                 .pet = {109.1, 154.15, 0.8},
                 .settingsButton = false});
    // With no .pet given, this row keeps the default of its type.
    screens.add({.label = DecorationContainer::ROOM_DECORATION_SCREEN,
                 .make = ScreenRegistry::make<DecorationContainer>(),
                 .settingsButton = false});
    screens.add({.label = Mall::MALL_SCREEN, .make = ScreenRegistry::make<Mall>()});
}

void registerWardrobeClasses(eng::Library& lib) {
    lib.bindClass("ItemsShopPanel", [] { return std::make_unique<ItemsShopPanel>(); });
    lib.bindClass("UnlockDiamonds", [] { return std::make_unique<UnlockDiamonds>(); });
    for (int r = 1; r <= ROOM_COUNT; ++r) {
        std::string room = "Decoration_" + std::to_string(r);  // the art's page of room r
        // The lambda copies the name, since `room` ends with this pass of the loop and a reference
        // would dangle.
        lib.bindClass(room, [room] { return std::make_unique<Decoration>(room); });
    }
}

}  // namespace game
