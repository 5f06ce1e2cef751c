#pragma once
// The care screens: the room, feeding and the food shop, bath, teeth, hair salon, sleep, gym,
// and the hospital.
namespace game {

class ScreenRegistry;

/// One row per care screen (how it is built, where the pet stands).
void registerCareScreens(ScreenRegistry& screens);

}  // namespace game
