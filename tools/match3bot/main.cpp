// match3_bot: plays match-3 levels headless through the board model with fixed seeds and prints
// per game (one seed) or per level (several) whether it won, the moves used and the score.
//   match3_bot [--levels A-B] [--seeds N] [--table FILE.md] [--plot FILE.png]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Bot.hpp"

namespace {

// Returns the exit code 2, so main can report a problem and leave in one statement.
int usage(const std::string& why) {
    std::cerr << "match3_bot: " << why
              << "\nusage: match3_bot [--levels A-B] [--seeds N] [--table FILE.md] [--plot FILE.png]\n";
    return 2;
}

// The digit test and the limit of six characters come before stoi, so it can neither throw nor
// overflow; the largest value is 999999. A refused text leaves out unchanged.
bool number(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return true;
}

bool write(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as they are on platforms that would translate them. A failed
    // open leaves the stream in its error state, which the final test reports.
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 171, seeds = 1;
    std::string table, plot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // All options take a value, so this comes before the name is looked at: an unknown option
        // given last is told that it needs a value.
        if (i + 1 >= argc) return usage("\"" + a + "\" needs a value");
        const std::string v = argv[++i];
        if (a == "--levels") {
            const auto dash = v.find('-');
            // A single number stands for both ends: "5" gives 5 and 5, "3-9" gives 3 and 9. In
            // "3-" the upper part is empty and number() refuses it.
            const std::string lo = v.substr(0, dash), hi = dash == std::string::npos ? lo : v.substr(dash + 1);
            if (!number(lo, first) || !number(hi, last) || first < 1 || last > 171 || first > last)
                return usage("--levels takes A-B with 1 <= A <= B <= 171, not \"" + v + "\"");
        } else if (a == "--seeds") {
            if (!number(v, seeds) || seeds < 1 || seeds > 1000)
                return usage("--seeds takes 1 to 1000, not \"" + v + "\"");
        } else if (a == "--table") {
            table = v;
        } else if (a == "--plot") {
            plot = v;
        } else {
            return usage("unknown option \"" + a + "\"");
        }
    }
    if (seeds == 1) {
        std::printf("level  seed  result  moves  score\n");
        for (int lv = first; lv <= last; ++lv) {
            const m3bot::Game g = m3bot::play(lv, 1);
            std::printf("%5d  %4d  %-6s  %5d  %5d\n", lv, 1, g.won ? "won" : "lost", g.movesUsed, g.score);
        }
    }
    // With one seed and an output file the levels are played a second time here; seed 1 is used
    // both times, so the file agrees with the printed games.
    if (seeds > 1 || !table.empty() || !plot.empty()) {
        const auto rows = m3bot::survey(first, last, seeds);
        if (seeds > 1) {
            std::printf("level  won  mean moves  mean score\n");
            for (const auto& s : rows)
                std::printf("%5d  %2d/%-2d  %10.1f  %10.0f\n", s.level, s.wins, s.games, s.meanMoves, s.meanScore);
        }
        if (!table.empty() && !write(table, m3bot::markdownTable(rows))) return usage("cannot write \"" + table + "\"");
        if (!plot.empty() && !m3bot::winRatePlot(rows, seeds, plot)) return usage("cannot write \"" + plot + "\"");
    }
    return 0;
}
