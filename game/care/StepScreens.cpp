/*
 * Fills the shared factory table with one maker per care screen, keyed by screen label; calling a
 * maker builds a fresh object, so nothing is constructed at registration.
 */
#include "game/care/StepScreens.hpp"

#include "game/care/Bath.hpp"
#include "game/care/HairSalon.hpp"
#include "game/care/Teeth.hpp"
#include "game/shell/MainClass.hpp"

namespace game {

void registerStepScreens() {
    auto& f = MainClass::screenFactories();
    f[GeneralProperties::BATH_MENU_SCREEN] = [] { return std::make_unique<BathMenu>(); };
    f[GeneralProperties::BATH_SCREEN] = [] { return std::make_unique<Bath>(); };
    f[GeneralProperties::TEETH_SCREEN] = [] { return std::make_unique<Teeth>(); };
    f[GeneralProperties::HAIR_SALON_SCREEN] = [] { return std::make_unique<HairSalon>(); };
}

}  // namespace game
