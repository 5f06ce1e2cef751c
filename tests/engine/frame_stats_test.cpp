// The window's --stats report: what the measuring tools read off it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/FrameStats.hpp"

using eng::FrameStats;

namespace {

/// The report's "NAME p50 X p95 Y max Z" figures and the like, keyed "NAME p95" and so on.
std::map<std::string, double> figures(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    std::map<std::string, double> out;
    std::string section;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == "draw" || w[i] == "push," || w[i] == "push" || w[i] == "present" || w[i] == "tick" ||
            w[i] == "whole")
            section = w[i] == "push," ? "push" : w[i];
        if (w[i] == "p50" || w[i] == "p95" || w[i] == "max") out[section + " " + w[i]] = std::stod(w[i + 1]);
        if (w[i] == "and") out["pieces drawn"] = std::stod(w[i + 1]);
        if (w[i] == "of" && i + 2 < w.size() && w[i + 2] == "pieces") out["pieces"] = std::stod(w[i + 1]);
    }
    return out;
}

}  // namespace

TEST(FrameStats, TheWholeFrameIsEachFramesOwnSumNotTheSumOfThePercentiles) {
    std::ostringstream out;
    FrameStats stats(&out, 0);
    stats.poll();  // starts the first report's interval
    // Twenty frames: one with a slow tick, one with a slow draw, never both in one frame.
    for (int i = 0; i < 20; ++i) {
        FrameStats::Frame f;
        f.tickMs = i == 3 ? 5 : 0.1;
        f.drawMs = i == 7 ? 6 : 1;
        f.pushMs = 0.2;
        f.presentMs = 0.3;
        f.drawnPieces = 4;
        f.pieces = 40;
        f.pushedPixels = 1;
        stats.record(f);
    }
    stats.poll();
    const std::string line = out.str();
    ASSERT_EQ(line.rfind("stats fps", 0), 0u) << line;
    const auto got = figures(line);
    EXPECT_NEAR(got.at("tick p50"), 0.1, 1e-9);
    EXPECT_NEAR(got.at("whole p50"), 1.6, 1e-9);
    EXPECT_NEAR(got.at("whole max"), 6 + 0.1 + 0.2 + 0.3, 1e-9) << "not 5 + 6: the two slow parts fell in two frames";
    EXPECT_NEAR(got.at("draw max"), 6, 1e-9);
    EXPECT_DOUBLE_EQ(got.at("pieces drawn"), 4);
    EXPECT_DOUBLE_EQ(got.at("pieces"), 40);
    EXPECT_EQ(stats.totals().frames, 20u);
}
