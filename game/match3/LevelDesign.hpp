#pragma once
// The match-3 level table: 171 levels, each a header and an 8 x 8 board of fixed or random cells.
#include <array>
#include <vector>

namespace game {

/// One level: what it asks for and how its board starts.
struct LevelEntry {
    /// Rows and columns 0 to 9; the board is rows and columns 1 to 8, the rim is never read.
    using Grid = std::array<std::array<int, 10>, 10>;

    int colours = 6;            ///< gems are drawn from colours 1..colours
    int number = 0;             ///< the level's number (not read by the game)
    int moves = 0;              ///< moves allowed
    int targetColour = 0;       ///< 0: drawn when the level starts
    int targetCount = 0;        ///< gems of the target colour to break
    int collectibleKind = 0;    ///< 1 to 3 when the level has collectibles, else 0
    std::vector<int> schedule;  ///< moves-made values at which collectibles enter
    Grid cells{};               ///< 0 random, 1..6 a fixed colour, 9 a collectible, 11 a vertical bonus

    /// The header holds the collectible fields (seven elements rather than five).
    [[nodiscard]] bool hasCollectibles() const { return !schedule.empty(); }
};

class LevelDesign {
public:
    /// The table's last index: played again without end, with drawn goals.
    static constexpr int LAST_LEVEL = 171;
    /// Entries 0 (a placeholder, never played) to 171.
    [[nodiscard]] static const std::vector<LevelEntry>& levelDesignArray();
    /// Entry `level`, 1 to 171.
    [[nodiscard]] static const LevelEntry& level(int level);
};

}  // namespace game
