/*
 * Chains the button's start onto the screen's, so a subclass that overrides initGeneralButton is
 * started through initScreen as well.
 */
#include "game/base/GeneralButton.hpp"

namespace game {

GeneralButton::GeneralButton(std::string_view symbol, std::string name) : MainScreen(symbol, std::move(name)) {}

void GeneralButton::initScreen() {
    MainScreen::initScreen();
    initGeneralButton();
}

void GeneralButton::initGeneralButton() {
    stop();
    on(
        eng::EventType::Tap, [](eng::Event&) { playSound(snd::Tap); }, *this);
}

}  // namespace game
