#pragma once
// The shell's own screens: the title screen and the two steps of the reload.
namespace game {

class ScreenRegistry;

/// The reload: the saved game read again from the start (the mini-games' and the match-3's
/// panels lead here too).
inline constexpr const char* LOAD_GAME = "Load";
/// The reload's second step: "Load" (a label several folders lead to) comes back as this.
inline constexpr const char* RESET_GAME = "Reset";

/// "TitleScreen", "Load" and "Reset".
void registerShellScreens(ScreenRegistry& screens);

}  // namespace game
