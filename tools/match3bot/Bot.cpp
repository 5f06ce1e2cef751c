/*
 * Plays match-3 levels with a one-move-ahead greedy strategy and sums up the results as a table or
 * a chart. For each move, choose() tries the candidates on copies of the board, worth() scores
 * each copy, and play() makes the best one on the real model until the level is won or lost.
 * survey() repeats play() over levels and seeds, and its rows feed both markdownTable() and
 * winRatePlot(). The random source is made in play() from the level and the seed, so games share
 * no state with one another.
 */
#include "Bot.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <cairo.h>

#include "game/match3/Match3Model.hpp"

namespace m3bot {

namespace {

using game::M3Cell;
using game::Match3Model;
using M = Match3Model;

/// Whether a line of three runs through `c` (its row or its column).
bool lineThrough(const M& m, M3Cell c) {
    // Counts equal neighbours outward on both sides without the cell itself, so two are enough for
    // a line of three. With one match to the left and one to the right, 1 + 1 >= 2 holds. Cells
    // that are not plain never make a line here.
    const int v = m.at(c);
    if (!m.isPlain(v)) return false;
    auto run = [&](int dr, int dc) {
        int n = 0;
        for (M3Cell p{c.r + dr, c.c + dc}; M::onBoard(p) && m.at(p) == v; p = {p.r + dr, p.c + dc}) ++n;
        return n;
    };
    return run(0, -1) + run(0, 1) >= 2 || run(-1, 0) + run(1, 0) >= 2;
}

// A candidate move with its score; an empty b tells play() to double tap instead of swapping.
struct Choice {
    M3Cell a;
    std::optional<M3Cell> b;  ///< none: a double tap on a
    double value = -1;
};

/// The rows the collectibles on the board have come down, plus 8 for each one collected.
int collectibleDepth(const M& m) {
    // Counting 8 for a collected one keeps the sum from falling when it leaves the board: a
    // collectible that goes from row 7 to collected raises its share from 7 to 8.
    int d = 8 * m.collectiblesCollected();
    for (int r = 1; r <= M::SIZE; ++r)
        for (int c = 1; c <= M::SIZE; ++c)
            if (m.at(r, c) == M::BONUS_FRAME) d += r;
    return d;
}

/// How much a move is worth to the level's goals: what its first break step breaks, and how far
/// the first refill brings the collectibles down.
double worth(const M& before, M& after) {
    // May refill the board in after, so the caller must pass a copy it can throw away. Breaking 5
    // gems, 2 of them targets, and creating one bonus gives 5 + 6 + 4 = 15.
    const game::StepReport& r = after.report();
    double v = static_cast<double>(r.broken.size()) + 3.0 * r.targetGems + 4.0 * static_cast<double>(r.created.size());
    if (before.collectiblesCollected() < before.collectiblesWanted()) {
        const int was = collectibleDepth(before) + 8 * 0;
        (void)after.fill();
        // Each row a collectible comes down is worth four broken gems, so one that drops two rows
        // adds 8. This step is skipped once enough have been collected.
        v += 4.0 * (collectibleDepth(after) - was);
    }
    return v;
}

// Takes the model by non-const reference because the line test below swaps cells in place; the
// board is back as it was on return. Empty when no move qualifies.
std::optional<Choice> choose(M& m) {
    std::optional<Choice> best;
    auto consider = [&](M3Cell a, std::optional<M3Cell> b) {
        // The move is played on a copy, so the real game keeps its board while the candidates are
        // compared.
        M trial = m;
        if (b ? trial.swap(a, b) != game::SwapResult::Stands : !trial.doubleTap(a)) return;
        const double v = worth(m, trial);
        // The strict comparison keeps the first of equal moves, so ties are settled by the scan
        // order: rows from the top, then columns.
        if (!best || v > best->value) best = Choice{a, b, v};
    };
    for (int r = 1; r <= M::SIZE; ++r)
        for (int c = 1; c <= M::SIZE; ++c) {
            const M3Cell a{r, c};
            if (M::isBonus(m.at(a))) consider(a, std::nullopt);
            // Looking only right and down meets each neighbouring pair once.
            for (M3Cell b : {M3Cell{r, c + 1}, M3Cell{r + 1, c}}) {
                if (!M::onBoard(b) || !m.checkIfSwapAvailable(a, b)) continue;
                const bool bonus = M::isBonus(m.at(a)) || M::isBonus(m.at(b));
                if (!bonus) {
                    // A cheap test first: only swaps that make a line through one of the two cells stand.
                    const int va = m.at(a), vb = m.at(b);
                    // The colours are exchanged directly in the model, which avoids copying the
                    // whole board for swaps that lead nowhere.
                    m.set(a, vb);
                    m.set(b, va);
                    const bool line = lineThrough(m, a) || lineThrough(m, b);
                    // Both cells must be put back before consider() copies the model, or the trial
                    // would start from an already swapped board.
                    m.set(a, va);
                    m.set(b, vb);
                    if (!line && !m.checkIfMatch()) continue;
                }
                consider(a, b);
            }
        }
    return best;
}

}  // namespace

// Each round makes one move or uses one booster, settles the board, and then checks for an end.
// Every way out passes through finish(), which fills in the result.
Game play(int level, std::uint64_t seed) {
    Game g{level, seed, false, 0, 0};
    // Copies of the lambda share one generator through the pointer instead of each replaying the
    // same draws. Seed 2 on level 5 starts it from 2000011; since levels stay far below the
    // multiplier, small seeds give each pair its own start.
    auto gen = std::make_shared<std::mt19937_64>(seed * 1000003ULL + static_cast<std::uint64_t>(level));
    game::Match3Progress progress;
    progress.currentMatchLevel = progress.actualMatchLevel = level;
    M m(progress, [gen] { return std::generate_canonical<double, 53>(*gen); });
    g.moves = m.movesAtStart();
    g.target = m.targetCount();
    auto finish = [&](game::RestOutcome outcome) {
        g.movesUsed = m.movesMade();  // before the end bonuses take the moves left
        g.won = outcome == game::RestOutcome::Win;
        m.finishLevel(outcome);
        // The score is read from progress only after finishLevel(), so it includes what that call
        // adds.
        g.score = static_cast<int>(progress.score);
    };
    if (m.lostAtStart()) {
        finish(game::RestOutcome::Lose);
        return g;
    }
    for (;;) {
        const std::optional<Choice> c = choose(m);
        if (c) {
            if (c->b) (void)m.swap(c->a, c->b);
            else (void)m.doubleTap(c->a);
        } else {
            // No swap makes a line: a booster held is the way out.
            int idx = -1;
            // Picks the lowest-numbered of the three boosters that is still held; idx stays -1
            // when there is none.
            for (int i = 0; i < 3 && idx < 0; ++i)
                if (progress.boosters[static_cast<std::size_t>(i)] > 0) idx = i;
            // The test of idx comes first so that -1 is never passed on. A booster that is missing
            // or refused ends the game as lost, since no move is left either.
            if (idx < 0 || !m.useBooster(idx, {4, 4})) {
                finish(game::RestOutcome::Lose);
                return g;
            }
        }
        const game::RestOutcome outcome = m.finishMove();
        if (outcome != game::RestOutcome::PlayOn) {
            finish(outcome);
            return g;
        }
        // Asked only while the game goes on, so a win or loss from the last move is settled first.
        // A false result counts as a loss.
        if (!m.handleNoMoves()) {
            finish(game::RestOutcome::Lose);
            return g;
        }
    }
}

std::vector<LevelSummary> survey(int first, int last, int seeds) {
    std::vector<LevelSummary> rows;
    for (int lv = first; lv <= last; ++lv) {
        LevelSummary s{lv, 0, 0, 0, 0};
        for (int seed = 1; seed <= seeds; ++seed) {
            const Game g = play(lv, static_cast<std::uint64_t>(seed));
            // The first game sets both ends of the ranges. Starting from the zeros in the summary
            // would hold every minimum at 0.
            if (s.games == 0) {
                s.movesMin = s.movesMax = g.moves;
                s.targetMin = s.targetMax = g.target;
            }
            s.movesMin = std::min(s.movesMin, g.moves);
            s.movesMax = std::max(s.movesMax, g.moves);
            s.targetMin = std::min(s.targetMin, g.target);
            s.targetMax = std::max(s.targetMax, g.target);
            ++s.games;
            s.wins += g.won;
            // The two mean fields hold running sums until the division after the loop.
            s.meanMoves += g.movesUsed;
            s.meanScore += g.score;
        }
        // With seeds below 1 no game is played, and the row keeps its zeros instead of dividing by
        // zero.
        if (s.games) {
            s.meanMoves /= s.games;
            s.meanScore /= s.games;
        }
        rows.push_back(s);
    }
    return rows;
}

std::string markdownTable(const std::vector<LevelSummary>& rows) {
    std::ostringstream o;
    o << "| level | moves | target | won | win rate | mean moves used | mean score |\n";
    o << "|---:|---:|---:|---:|---:|---:|---:|\n";
    char buf[160];
    // The goals the games were played with; a range where they were drawn (the endless entry).
    auto span = [](int lo, int hi) {
        // Equal ends give a single number, such as 20, and different ones a range, such as 20–24.
        return lo == hi ? std::to_string(lo) : std::to_string(lo) + "\u2013" + std::to_string(hi);
    };
    for (const LevelSummary& s : rows) {
        const game::LevelEntry& e = game::LevelDesign::level(s.level);
        // The temporary strings live until the end of this full statement, so their c_str()
        // pointers stay valid for the call. snprintf cuts a row that would not fit in buf.
        std::snprintf(buf, sizeof buf, "| %d | %s | %s%s | %d/%d | %.0f%% | %.1f | %.0f |\n", s.level,
                      span(s.movesMin, s.movesMax).c_str(), span(s.targetMin, s.targetMax).c_str(),
                      e.hasCollectibles() ? (" + " + std::to_string(e.schedule.size()) + "c").c_str() : "", s.wins,
                      s.games, 100 * s.winRate(), s.meanMoves, s.meanScore);
        o << buf;
    }
    return o.str();
}

bool winRatePlot(const std::vector<LevelSummary>& rows, int seeds, const std::string& path) {
    const double W = 1120, H = 420, left = 60, top = 50, w = 1020, h = 300;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(surface);
    auto colour = [cr](unsigned rgb) {
        cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    };
    // The align value is the share of the text's width that lies left of x: 0 starts there, 0.5
    // centres, and 1 ends there.
    auto text = [cr](double x, double y, const std::string& t, double size, double align) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.c_str(), &e);
        cairo_move_to(cr, x - align * e.x_advance, y);
        cairo_show_text(cr, t.c_str());
    };
    colour(0xfff8ee);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Andika", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    colour(0x5b4636);
    text(W / 2, 30, "Match-3: games the greedy bot wins per level (" + std::to_string(seeds) + " seeds each)", 20, 0.5);
    for (int pct = 0; pct <= 100; pct += 25) {
        // Picture y grows downwards, so the value is taken off the bottom edge: 25% lies at 50 +
        // 300 - 75 = 275.
        const double y = top + h - h * pct / 100.0;
        colour(0xe3d5c5);
        cairo_set_line_width(cr, 1);
        // The half pixel puts a line of width 1 on one row of pixels instead of smearing it over
        // two.
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, left + w, y + 0.5);
        cairo_stroke(cr);
        colour(0x5b4636);
        text(left - 8, y + 5, std::to_string(pct) + "%", 14, 1);
    }
    // The lower bound of 1 avoids a division by zero for an empty survey. With 171 levels a bar
    // gets just under 6 pixels.
    const double bar = w / static_cast<double>(std::max<std::size_t>(rows.size(), 1));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelSummary& s = rows[i];
        const double bh = h * s.winRate();
        const double x = left + bar * static_cast<double>(i);
        colour(s.winRate() >= 0.75 ? 0x8fd18b : s.winRate() >= 0.4 ? 0xffd45c : 0xff8fa3);
        // Leaves a one-pixel gap between bars, but keeps each at least a pixel wide when there are
        // many levels.
        cairo_rectangle(cr, x + 0.5, top + h - bh, std::max(bar - 1.0, 1.0), bh);
        cairo_fill(cr);
        if (game::LevelDesign::level(s.level).hasCollectibles()) {
            colour(0x5b4636);  // a dot under the levels with collectibles
            cairo_arc(cr, x + bar / 2, top + h + 6, 2.2, 0, 6.2832);
            cairo_fill(cr);
        }
        if (s.level == 1 || s.level % 10 == 0) {
            colour(0x5b4636);
            text(x + bar / 2, top + h + 26, std::to_string(s.level), 13, 0.5);
        }
    }
    colour(0x5b4636);
    text(W / 2, 400, "level  (a dot: a level with collectibles; green 75% or more, yellow 40% or more, pink below)", 14,
         0.5);
    cairo_destroy(cr);
    // The surface must outlive the drawing context, because the picture is written from it.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace m3bot
