// The greedy bot: a level and a seed play the same game every time, and it can win the levels.
#include <gtest/gtest.h>

#include "Bot.hpp"

namespace {

TEST(Match3Bot, ALevelAndASeedPlayTheSameGame) {
    for (int level : {1, 5, 12, 171}) {
        const m3bot::Game a = m3bot::play(level, 7), b = m3bot::play(level, 7);
        EXPECT_EQ(a.won, b.won) << level;
        EXPECT_EQ(a.movesUsed, b.movesUsed) << level;
        EXPECT_EQ(a.score, b.score) << level;
        EXPECT_GT(a.movesUsed, 0) << level;
        EXPECT_LE(a.movesUsed, 48) << level;
    }
}

TEST(Match3Bot, WinsTheFirstLevelsAndReportsThem) {
    const auto rows = m3bot::survey(1, 6, 4);
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& r : rows) {
        EXPECT_EQ(r.games, 4);
        EXPECT_GE(r.wins, 1) << "level " << r.level;
        EXPECT_GT(r.meanScore, 0) << "level " << r.level;
    }
    const std::string table = m3bot::markdownTable(rows);
    EXPECT_NE(table.find("| 5 | 25 | 9 + 2c |"), std::string::npos) << table;
}

}  // namespace
