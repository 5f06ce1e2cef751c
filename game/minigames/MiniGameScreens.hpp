#pragma once
// The mini-game table: one row per arcade game (its label, class, number and menu tile), from
// which its screen row, the length of `Data::highscores()` and the games menu's grid all come.
#include <memory>
#include <span>
#include <string_view>

namespace eng {
class Library;
}

namespace game {

class MainScreen;
class ScreenRegistry;

struct MiniGameRow {
    /// The screen label: the art symbol of the game and the second field of its menu control.
    const char* label;
    /// Indexes `Data::highscores()`; the third field of its menu control "goto_LABEL_NUMBER".
    int number;
    /// The menu's tile symbol (tools/art/minigames.py draws it and lays the grid out).
    const char* tile;
    std::unique_ptr<MainScreen> (*make)();
};

/// A row's `make`: the game's class with its default constructor.
template <typename T>
std::unique_ptr<MainScreen> makeScreen() {
    return std::make_unique<T>();
}

/// The match-3 game's number. Its screen stands a layer above this one and is registered there,
/// and its menu button is not a tile of the grid; its entry keeps a running total, not a best.
inline constexpr int MATCH3_NUMBER = 5;

/// The arcade games, in the menu's order.
[[nodiscard]] std::span<const MiniGameRow> miniGames();

/// The screen row of one game of the table, with its mini-game number.
void addMiniGame(ScreenRegistry& screens, const MiniGameRow& game);
/// One screen row per arcade game of the table.
void registerMiniGameScreens(ScreenRegistry& screens);
/// The heads-up display, the end panel, the menu and the match-3 failure panel.
void registerMiniGameClasses(eng::Library& lib);

}  // namespace game
