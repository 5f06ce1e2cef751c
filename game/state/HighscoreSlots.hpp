#pragma once
// How many entries `Data::highscores()` has: the unused entry 0 and one per mini-game number. The
// mini-game table (a layer above) refuses to build unless its highest number is the last entry,
// so a game numbered past it cannot lose its best score: it raises this at the same time.
#include <cstddef>

namespace game {

inline constexpr std::size_t HIGHSCORE_SLOTS = 8;
// The saved files have always held eight; fewer would drop a stored best.
static_assert(HIGHSCORE_SLOTS >= 8);

}  // namespace game
