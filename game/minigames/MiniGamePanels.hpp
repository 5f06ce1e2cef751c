#pragma once
// The panels the mini-games share: the root's end panel, the mini-games menu and the match-3
// game's failure panel.
#include <functional>

#include "game/shell/Panels.hpp"

namespace game {

/// The root's "end_panel": the last game's score, best and coins; home or play again.
class EndPanel : public RootPanel {
public:
    EndPanel() : RootPanel("EndPanel") {}
    void initScreen() override;
    /// Arms the controls, plays "PopIn" and shows the record's score, best and coins.
    void showResult();

private:
    /// "close_1": back to the room behind the transition.
    void closeGame();
    /// "reset": the same game afresh, through the reload screen.
    void playAgain();
};

/// The root's "minigames_panel": a tile per game with its best score.
class MiniGamesMenu : public RootPanel {
public:
    MiniGamesMenu() : RootPanel("MiniGamesMenu") {}
    void initScreen() override;
    /// Writes the best scores into the tiles and arms "match3_button". It also runs by itself
    /// on the first tick the menu is shown, so whoever opens the menu only has to show it.
    void initMiniMenu();
    void initHighScores();
    /// A game's tile: hides the menu and lets the current screen move there.
    void gotoScreen(eng::DisplayObject* control) override;
    void advanceFrame() override;

private:
    /// "match3_button": the map, then the booster panel over it once the swap is done.
    void openMatch3();
    bool shown_ = false;
    bool match3Armed_ = false;
    bool boostersPending_ = false;
    bool boostersWired_ = false;
};

/// The match-3 game's "game_over" panel: play the level again or leave.
class GameOverPanel : public MainScreen {
public:
    GameOverPanel() : MainScreen("GameOverPanel") {}
    void initScreen() override;
    /// Plays "GameOverSound" and arms "restart" and "exit".
    void startPanel();
    /// Stops the level before either control leaves (the match-3 screen's handleExitGame).
    std::function<void()> stopLevel;

private:
    bool armed_ = false;
};

}  // namespace game
