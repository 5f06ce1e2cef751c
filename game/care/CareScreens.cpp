/*
 * Fills the screen registry with the care screens, tying each label to the factory that builds its
 * screen. Most rows also place the pet, and those that belong to the first run are marked. The
 * screens themselves are made later, through the registry's factories.
 */
#include "game/care/CareScreens.hpp"

#include "game/base/GeneralProperties.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/care/Bath.hpp"
#include "game/care/BuyFood.hpp"
#include "game/care/Food.hpp"
#include "game/care/Gym.hpp"
#include "game/care/HairSalon.hpp"
#include "game/care/Hospital.hpp"
#include "game/care/RoomScreen.hpp"
#include "game/care/Sleep.hpp"
#include "game/care/Teeth.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

// A new care screen needs a row here besides its class and label. The fields are designated
// initializers, so they must keep their declared order: label, make, pet, firstRunStep. The room,
// the shop and the hospital leave firstRunStep at its default.
void registerCareScreens(ScreenRegistry& screens) {
    screens.add({.label = ROOM_SCREEN, .make = ScreenRegistry::make<RoomScreen>(), .pet = {467.85, 210.5, 0.75}});
    screens.add(
        {.label = FOOD_SCREEN, .make = ScreenRegistry::make<Food>(), .pet = {355.65, 77.8, 1}, .firstRunStep = true});
    // The shop's row gives no pet placement, unlike the other rows.
    screens.add({.label = BuyFood::BUY_FOOD_SCREEN, .make = ScreenRegistry::make<BuyFood>()});
    screens.add({.label = BATH_MENU_SCREEN,
                 .make = ScreenRegistry::make<BathMenu>(),
                 .pet = {358.25, 47.75, 1},
                 .firstRunStep = true});
    screens.add({.label = BATH_SCREEN,
                 .make = ScreenRegistry::make<Bath>(),
                 .pet = {699.3, 60.55, 0.838},
                 .firstRunStep = true});
    screens.add({.label = TEETH_SCREEN,
                 .make = ScreenRegistry::make<Teeth>(),
                 .pet = {126.05, -380.75, 1.616},
                 .firstRunStep = true});
    screens.add({.label = HAIR_SALON_SCREEN,
                 .make = ScreenRegistry::make<HairSalon>(),
                 .pet = {162.85, -286, 1.3},
                 .firstRunStep = true});
    screens.add({.label = SLEEP_SCREEN,
                 .make = ScreenRegistry::make<Sleep>(),
                 .pet = {382.3, 303.1, 0.75, -10.5},
                 .firstRunStep = true});
    screens.add(
        {.label = GYM_SCREEN, .make = ScreenRegistry::make<Gym>(), .pet = {106.4, 138.05, 0.8}, .firstRunStep = true});
    screens.add({.label = HOSPITAL_SCREEN, .make = ScreenRegistry::make<Hospital>(), .pet = {-53.8, -107.95, 1.2}});
}

}  // namespace game
