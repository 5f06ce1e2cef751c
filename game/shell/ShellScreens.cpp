#include "game/shell/ShellScreens.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/base/MainScreen.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// The second step of the reload: 1 s after it shows, the mini-game is built afresh.
class ResetScreen : public MainScreen {
public:
    ResetScreen() : MainScreen("Reset") {}
    void initScreen() override {
        MainScreen::initScreen();
        eng::Runtime::get().tweens().delayedCall(
            eng::Seconds{1}, [this] { gotoScreenLabel(Data::currentMinigame()); }, watch());
    }
};

}  // namespace

void registerShellScreens(ScreenRegistry& screens) {
    screens.add({.label = TitleScreen::TITLE_SCREEN, .make = ScreenRegistry::make<TitleScreen>()});
    // "Load" passes at once to "Reset" (the navigator maps it); both build the reload step.
    screens.add({.label = LOAD_GAME, .make = ScreenRegistry::make<ResetScreen>()});
    screens.add({.label = RESET_GAME, .make = ScreenRegistry::make<ResetScreen>()});
}

}  // namespace game
