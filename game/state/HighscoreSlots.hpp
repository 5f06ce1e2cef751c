#pragma once
// How many entries `Data::highscores()` has: one per mini-game number and the unused entry 0.
// The mini-game table defines it, so a new game's best score has its slot by its row alone.
#include <cstddef>

namespace game {

/// Fixed for the whole run; usable while static objects are built.
[[nodiscard]] std::size_t highscoreSlots();

}  // namespace game
