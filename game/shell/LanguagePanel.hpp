#pragma once
// The grown-ups' choice of language: one button per language the game has, each named in its
// own script. Reached from the settings panel through the gate.
#include "game/shell/Panels.hpp"

namespace game {

class LanguagePanel : public RootPanel {
public:
    LanguagePanel() : RootPanel("LanguagePanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// Shows the panel over everything but the gate.
    void open();
    /// Speaks `language` (stored, and every text on screen follows), then closes.
    void pick(const std::string& language);
};

}  // namespace game
