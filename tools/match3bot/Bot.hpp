#pragma once
// A greedy player of the match-3 levels, through the board model alone: each move it takes the
// swap (or double tap on a bonus) whose first break step breaks most, weighting target gems,
// new bonuses and gems broken under a collectible. Every draw comes from one seeded source, so a
// level and a seed always play the same game.
#include <cstdint>
#include <string>
#include <vector>

namespace m3bot {

struct Game {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    int movesUsed = 0;
    int score = 0;   ///< the stored final score (with the moves-left factor)
    int moves = 0;   ///< the moves the level started with
    int target = 0;  ///< the target count it started with
};

/// Plays table entry `level` (1 to 171) once with `seed`.
[[nodiscard]] Game play(int level, std::uint64_t seed);

struct LevelSummary {
    int level = 0;
    int games = 0;
    int wins = 0;
    double meanMoves = 0;
    double meanScore = 0;
    /// The goals the games started with: the table's own on most levels, drawn on the last one.
    int movesMin = 0, movesMax = 0, targetMin = 0, targetMax = 0;
    [[nodiscard]] double winRate() const { return games ? static_cast<double>(wins) / games : 0; }
};

/// Plays levels first..last, each with seeds 1..seeds.
[[nodiscard]] std::vector<LevelSummary> survey(int first, int last, int seeds);

/// The survey as a Markdown table.
[[nodiscard]] std::string markdownTable(const std::vector<LevelSummary>& rows);
/// The win rate per level as a bar chart, written as a PNG picture; false if it cannot be written.
bool winRatePlot(const std::vector<LevelSummary>& rows, int seeds, const std::string& path);

}  // namespace m3bot
