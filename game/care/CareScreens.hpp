#pragma once
// The care screens: the room, feeding and the food shop, bath, teeth, hair salon, sleep, gym,
// and the hospital.
namespace game {

class ScreenRegistry;

// The care screens' labels (the room's and sleep's are in game/base/ScreenLabels.hpp: the shell
// and the needs lead there).
inline constexpr const char* FOOD_SCREEN = "FOOD";
inline constexpr const char* BATH_MENU_SCREEN = "BATHMENU";
inline constexpr const char* BATH_SCREEN = "BATH";
inline constexpr const char* TEETH_SCREEN = "TEETH";
inline constexpr const char* HAIR_SALON_SCREEN = "HAIRSALON";
inline constexpr const char* GYM_SCREEN = "GYM";
inline constexpr const char* HOSPITAL_SCREEN = "HOSPITAL";

/// One row per care screen (how it is built, where the pet stands).
void registerCareScreens(ScreenRegistry& screens);

}  // namespace game
