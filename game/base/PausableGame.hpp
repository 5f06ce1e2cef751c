#pragma once
// The pause menu's side of a game: the match-3 screen and each arcade game derive from this as
// well as from their screen base, and the menu finds them as the current screen.
//
//   class Baloons : public MiniGamesMain, public PausableGame {
//       void pauseGame() override;       // stop spawning, stop the game's timers and tweens
//       void resumeGame() override;      // start them again where they were
//       void handleExitGame() override;  // end the game as its own end does, before a move
//   };
//
// A "PauseButton" instance in the game's art opens the menu (it calls openPauseMenu); the menu
// calls pauseGame when it opens, resumeGame when it closes, and handleExitGame before its
// restart (through "Load", which rebuilds the game about 1 s later) or its exit to the room.
#include <functional>

namespace game {

class PausableGame {
public:
    virtual ~PausableGame() = default;
    /// The menu opened over the game: nothing of it may move or count on.
    virtual void pauseGame() = 0;
    /// The menu closed: the game goes on where it stopped.
    virtual void resumeGame() = 0;
    /// The game is left from the menu (restart or exit): end it without its end panel.
    virtual void handleExitGame() = 0;

    /// Opens the root's pause menu over the current screen (the root installs it).
    static void openPauseMenu() {
        if (openMenu) openMenu();
    }
    static inline std::function<void()> openMenu;
};

}  // namespace game
