#pragma once
// The shell's own screens: the title screen and the two steps of the reload.
namespace game {

class ScreenRegistry;

/// "TitleScreen", "Load" and "Reset".
void registerShellScreens(ScreenRegistry& screens);

}  // namespace game
