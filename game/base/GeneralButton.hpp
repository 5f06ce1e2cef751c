#pragma once
// The shared buttons' base: a screen-base object whose timeline stays put and whose every touch
// plays `Tap`.
#include <string>
#include <string_view>

#include "game/base/MainScreen.hpp"

namespace game {

class GeneralButton : public MainScreen {
public:
    explicit GeneralButton(std::string_view symbol, std::string name = {});

    /// The screen-base start, then the button's own (initGeneralButton).
    void initScreen() override;
    /// The shared buttons' start; overrides call the base first, then start themselves.
    virtual void initGeneralButton();
};

}  // namespace game
