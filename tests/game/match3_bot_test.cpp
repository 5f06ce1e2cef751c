// The greedy bot: a level and a seed play the same game every time, and it can win the levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(Match3Bot, TheLastLevelIsReportedWithTheGoalsItDrew) {
    // The endless entry draws its target (15 to 30) and its moves follow (target + 18 on the
    // cycle's first step, the one a fresh progress plays): the table shows what was played.
    const auto rows = m3bot::survey(171, 171, 20);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_GE(r.targetMin, 15);
    EXPECT_LE(r.targetMax, 30);
    EXPECT_LT(r.targetMin, r.targetMax);
    EXPECT_EQ(r.movesMin, r.targetMin + 18);
    EXPECT_EQ(r.movesMax, r.targetMax + 18);
    const std::string table = m3bot::markdownTable(rows);
    const std::string expected = "| 171 | " + std::to_string(r.movesMin) + "\u2013" + std::to_string(r.movesMax) +
        " | " + std::to_string(r.targetMin) + "\u2013" + std::to_string(r.targetMax) + " + 10c |";
    EXPECT_NE(table.find(expected), std::string::npos) << table;
    // The documented row is the one the bot plays now.
    std::ifstream doc(std::filesystem::path(BURROW_SOURCE_DIR) / "docs" / "match3-levels.md");
    std::stringstream text;
    text << doc.rdbuf();
    const std::string row = table.substr(table.find("| 171 |"));
    EXPECT_NE(text.str().find(row), std::string::npos) << row;
}

}  // namespace
