#pragma once
// A game that stands still while something is over it: the match-3 screen and the six arcade
// games (through the mini-game frame). The root holds the game still while any root panel is up
// over it (settings, the exit question, the level-up, the pause menu...) and lets it go on when
// the panel closes; the match-3's "PauseButton" opens the pause menu, whose restart and exit end
// the game first.
#include <functional>

#include "game/base/BaseState.hpp"

namespace game {

class PausableGame {
public:
    virtual ~PausableGame() = default;
    /// Something is over the game: nothing of it may move or count on.
    virtual void pauseGame() = 0;
    /// It closed: the game goes on where it stopped.
    virtual void resumeGame() = 0;
    /// The game is left (the pause menu, a need indicator, the exit question's bed, a shop...):
    /// it ends once, as its own close does, paying what it earned, without its end panel.
    virtual void handleExitGame() = 0;

    /// Still being played: not ended, not left.
    [[nodiscard]] virtual bool inProgress() const = 0;

    /// Opens the root's pause menu over the current screen (the game installs it).
    static void openPauseMenu() {
        if (auto& open = openMenu()) open();
    }
    [[nodiscard]] static std::function<void()>& openMenu() { return BaseState::current().openMenu; }
};

}  // namespace game
