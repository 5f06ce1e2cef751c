#pragma once
// The settings panel with its sound toggles, quality choice, and the language and the
// grown-ups' corner behind the gate; its button; the pause menu over a game; and the sound
// settings store "BrenthawSound".
#include "game/base/GeneralButton.hpp"
#include "game/shell/Panels.hpp"

namespace game {

class Settings : public RootPanel {
public:
    static constexpr const char* STORE = "BrenthawSound";

    Settings() : RootPanel("Settings") {}
    [[nodiscard]] NeededNames neededNames() const override;
    /// Reads the store (a stored value wins, a missing one is put in), applies the quality to
    /// the renderer and the music volume to the music player, and wires the controls.
    void init() override;
    void initScreen() override;

    /// Puts both volumes into the store and writes it out at once.
    static void setSounds();
    /// Chooses rendering quality 1, 2 or 3: stored, shown and applied to the renderer at once.
    void chooseQuality(int quality);
    /// The quality buttons show the current choice.
    void showQuality();
    /// Rendering quality 1, 2 or 3 stored and applied to the renderer (Tap first).
    static void chooseQualityOf(int quality);
    /// The quality buttons "quality_N" under `panel` show the current choice.
    static void showQualityOn(eng::DisplayObject& panel);
};

/// Opens and closes the settings panel with its fade.
class SettingsButton : public GeneralButton {
public:
    static constexpr double FADE_S = 0.5;
    SettingsButton() : GeneralButton("SettingsButton") {}
    void initGeneralButton() override;
    /// Opens the panel when hidden, closes it when shown; during a fade nothing changes.
    static void handleSettingsPanel();
};

/// The pause menu over the match-3 game and the arcade games (see game/base/PausableGame.hpp).
class PauseMenu : public RootPanel {
public:
    PauseMenu() : RootPanel("PauseMenu") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// Shows the menu over the current game and pauses it.
    void open();
    void close();
    void restart();
    void exitGame();

private:
    /// Ends the current game if it is one the menu pauses, then hides the menu.
    void leaveGame();
};

/// Opens the pause menu.
class PauseButton : public GeneralButton {
public:
    PauseButton() : GeneralButton("PauseButton") {}
    void initGeneralButton() override;
};

/// Does nothing beyond the shared Tap.
class LeaderButton : public GeneralButton {
public:
    LeaderButton() : GeneralButton("LeaderButton") {}
};

}  // namespace game
