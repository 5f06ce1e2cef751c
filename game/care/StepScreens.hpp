#pragma once
// The washing screens in the screen sequence: the bath menu, the bath, teeth care, the salon.
namespace game {

/// Binds their labels to their classes.
void registerStepScreens();

}  // namespace game
