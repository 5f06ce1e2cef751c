/*
 * Plays a match-3 level on a grid of integer codes, from filling the board to paying out the
 * rewards. A swap, a double tap or a booster leads to breakStep, which first collects marks in
 * separate elimination grids and only then empties cells. fill() drops and refills the columns and
 * names the next step, so breaks and refills alternate until the board rests. breakKind_ carries
 * the cause of the current step between the methods and switches rules on or off, such as whether
 * bonuses go off. Progress is changed in place through a reference to the caller's object, and
 * reaches Data only through toData().
 */
#include "game/match3/Match3Model.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/minigames/MiniGameScreens.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr auto MATCH3_HIGHSCORE = static_cast<std::size_t>(MATCH3_NUMBER);

// Indexed by the step within a move, so the pitch of a cascade follows stepCount_; breakNormalGems
// clamps the step to these five entries.
constexpr SoundAsset MATCH_SOUNDS[] = {snd::Match31, snd::Match32, snd::Match33, snd::Match34, snd::Match35};

/// The score with the moves-left factor, as the win and the loss store it.
double withMovesLeft(int score, int movesLeft) {
    // Each move left adds one percent, and the fraction is cut: 60 points with 12 moves left give
    // 60 × 1.12 = 67.2, stored as 67.
    return std::floor(static_cast<double>(score) * (1.0 + static_cast<double>(movesLeft) / 100.0));
}

}  // namespace

// --- progress ---

Match3Progress Match3Progress::fromData() {
    Match3Progress p;
    p.currentMatchLevel = Data::currentMatchLevel();
    p.actualMatchLevel = Data::actualMatchLevel();
    p.goalCounterMatch3 = Data::goalCounterMatch3();
    // Bounded by both arrays: a shorter record leaves the remaining boosters at 0, and extra
    // entries in a longer one are not read.
    for (std::size_t i = 0; i < p.boosters.size() && i < Data::boosterArray().size(); ++i)
        p.boosters[i] = Data::boosterArray()[i];
    p.score = Data::score();
    p.highscore = MATCH3_HIGHSCORE < Data::highscores().size() ? Data::highscores()[MATCH3_HIGHSCORE] : 0;
    p.money = Data::money();
    return p;
}

// Grows arrays that are too short before writing, and never shrinks them, so entries beyond those
// of this game survive. The saves counter is not part of the record and is not written.
void Match3Progress::toData() const {
    Data::currentMatchLevel() = currentMatchLevel;
    Data::actualMatchLevel() = actualMatchLevel;
    Data::goalCounterMatch3() = goalCounterMatch3;
    if (Data::boosterArray().size() < boosters.size()) Data::boosterArray().resize(boosters.size(), 0);
    for (std::size_t i = 0; i < boosters.size(); ++i) Data::boosterArray()[i] = boosters[i];
    Data::score() = score;
    if (Data::highscores().size() <= MATCH3_HIGHSCORE) Data::highscores().resize(MATCH3_HIGHSCORE + 1, 0);
    Data::highscores()[MATCH3_HIGHSCORE] = highscore;
    Data::money() = money;
}

// --- set-up ---

Match3Model::Match3Model(Match3Progress& progress, Uniform uniform)
    : progress_(progress),
      uniform_(std::move(uniform)),
      entry_(LevelDesign::level(std::clamp(progress.currentMatchLevel, 1, LevelDesign::LAST_LEVEL))) {
    // A copy, since play overwrites the cells and the level entry has to keep its layout.
    grid_ = entry_.cells;
    for (int c = 0; c <= SIZE + 1; ++c) grid_[idx(SIZE + 1)][idx(c)] = 0;  // row 9 is never part of the board
    colours_ = entry_.colours;
    // One collectible is wanted for each schedule item; newGem relies on this to keep its index
    // inside the schedule.
    wanted_ = static_cast<int>(entry_.schedule.size());
    // Taken before any win raises actualMatchLevel, so the number shown and targetScore() stay put
    // for the whole level.
    displayedLevel_ = progress_.actualMatchLevel;
    // Needs colours_, because a target colour may be drawn here. It also draws before fillBoard
    // does, so changing the order changes the board that a seeded source produces.
    setUpCounters();
    fillBoard();
    // The no-move check belongs to the filling: the gifts below come after it, so they cannot
    // save a board that starts without a move.
    lostAtStart_ = !handleNoMoves();
    // Gifts by the displayed level: the first booster only when none is held; a full stock stays full.
    auto& b = progress_.boosters;
    auto give = [](int& held) {
        if (held < Data::MAX_COUNT) ++held;
    };
    if (progress_.actualMatchLevel == 3 && b[SINGLE_BOOSTER] == 0) give(b[SINGLE_BOOSTER]);
    if (progress_.actualMatchLevel == 5) give(b[COLUMN_BOOSTER]);
    if (progress_.actualMatchLevel == 6) give(b[AREA_BOOSTER]);
}

// With min 1 and max 6, a draw of 0.5 gives 0.5 × 6 + 1 = 4, and a draw of 0.99 gives 6.94, cut to
// 6.
int Match3Model::randInt(int min, int max) {
    return static_cast<int>(std::trunc(uniform_() * static_cast<double>(max - min + 1) + static_cast<double>(min)));
}

void Match3Model::setUpCounters() {
    movesAtStart_ = movesLeft_ = entry_.moves;
    // A zero in the level entry means that the target colour is drawn anew for this game.
    targetColour_ = entry_.targetColour != 0 ? entry_.targetColour : randInt(1, colours_);
    targetCount_ = entry_.targetCount;
    if (progress_.currentMatchLevel >= LevelDesign::LAST_LEVEL) {
        // Endless mode: the counter runs 1 to 7 once per start, and the moves follow the draw.
        if (progress_.goalCounterMatch3 == 7) progress_.goalCounterMatch3 = 0;
        ++progress_.goalCounterMatch3;
        targetCount_ = randInt(15, 30);
        // Later rounds of the counter get fewer moves: a target of 20 with the counter at 3 gives
        // 20 + 20 − 6 = 34 moves, and with the counter at 7 it gives 26.
        movesAtStart_ = movesLeft_ = targetCount_ + 20 - 2 * progress_.goalCounterMatch3;
    }
    targetLeft_ = targetCount_;
}

// Fills only the empty cells, in scan order; codes preset by the level stay. The order matters
// because each draw is compared with the cells to the left and above, which are settled by then.
void Match3Model::fillBoard() {
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c) {
            int& v = cell({r, c});
            if (v != EMPTY) {
                // A preset collectible uses up a schedule item, so newGem goes on with the item
                // after it.
                if (v == BONUS_FRAME) ++placed_;
                continue;
            }
            const int k = randInt(1, colours_);
            // The column test comes first so that c - 2 stays at 1 or more; column 0 is not part
            // of the board.
            const bool row = c > 2 && at(r, c - 1) == k && at(r, c - 2) == k;
            const bool col = r > 2 && at(r - 1, c) == k && at(r - 2, c) == k;
            // Only the left and upper neighbours are looked at, and the second draw is final.
            auto drawExcept = [&](int a, int b) {
                int v2 = 0;
                // Draws until the colour differs from both arguments, so this ends only when the
                // level has at least two colours.
                do v2 = randInt(1, colours_);
                while (v2 == a || v2 == b);
                return v2;
            };
            if (row && col) v = drawExcept(at(r - 1, c), at(r, c - 1));
            else if (row) v = drawExcept(at(r, c - 1), at(r, c - 1));
            else if (col) v = drawExcept(at(r - 1, c), at(r - 1, c));
            else v = k;
        }
}

// Works out to 1000 points per displayed level: level 3 gives 2 × 1000 + 1000 = 3000.
int Match3Model::targetScore() const { return (displayedLevel_ - 1) * BASE_TARGET_SCORE + BASE_TARGET_SCORE; }

// Reads the codes from the board at this moment, so the grid has to be in place before the call.
// createBonuses compares these codes later, when the cells themselves are already empty.
void Match3Model::setCurrent(std::optional<M3Cell> current, std::optional<M3Cell> partner) {
    current_ = current;
    partner_ = partner;
    currentCode_ = current ? at(*current) : 0;
    partnerCode_ = partner ? at(*partner) : 0;
}

// --- lines and moves ---

bool Match3Model::checkHorizontal(int r, int c) const {
    // The cell is taken as the right end of a line of three, so the first two columns cannot
    // qualify. A run of four is found twice, at its third and at its fourth cell.
    if (c <= 2) return false;
    const int v = at(r, c);
    // isPlain keeps empty cells, collectibles and bonus gems from forming lines, even when three
    // equal codes stand side by side.
    return isPlain(v) && at(r, c - 1) == v && at(r, c - 2) == v;
}

bool Match3Model::checkVertical(int r, int c) const {
    if (r <= 2) return false;
    const int v = at(r, c);
    return isPlain(v) && at(r - 1, c) == v && at(r - 2, c) == v;
}

bool Match3Model::checkIfMatch() const {
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            if (checkHorizontal(r, c) || checkVertical(r, c)) return true;
    return false;
}

bool Match3Model::checkIfSwapAvailable(M3Cell a, M3Cell b) const {
    // Collectibles and bonuses may be moved like plain gems. Empty cells may not, nor may codes
    // that lie between the level's colours and the collectible.
    auto movable = [this](int v) { return isPlain(v) || v >= BONUS_FRAME; };
    return movable(at(a)) && movable(at(b));
}

std::optional<M3Cell> Match3Model::neighbour(M3Cell c, int dr, int dc) {
    const M3Cell n{c.r + dr, c.c + dc};
    if (!onBoard(n)) return std::nullopt;
    return n;
}

// Tries each swap on the real board and takes it back before returning, which is why the method is
// not const. The test looks at the whole board, so a line that already stands counts as a hit too.
std::optional<std::pair<M3Cell, M3Cell>> Match3Model::findMove() {
    static constexpr int DIRS[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // above, left, below, right
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            for (const auto& d : DIRS) {
                const M3Cell a{r, c};
                const M3Cell b{r + d[0], c + d[1]};
                if (!onBoard(b) || at(b) == EMPTY) continue;
                std::swap(cell(a), cell(b));
                const bool line = checkIfMatch();
                std::swap(cell(a), cell(b));
                if (line) return std::pair{a, b};
            }
    return std::nullopt;
}

bool Match3Model::checkIfEndBonuses() const {
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            if (isBonus(at(r, c))) return true;
    return false;
}

// True means that a way out exists, whatever the name suggests; handleNoMoves depends on that
// sense.
bool Match3Model::checkIfNoBonuses() const {
    const auto& b = progress_.boosters;
    // The colour booster is no way out: it does not count.
    return b[SINGLE_BOOSTER] > 0 || b[COLUMN_BOOSTER] > 0 || b[AREA_BOOSTER] > 0 || checkIfEndBonuses();
}

// Has a side effect: when neither a move nor a way out exists, the loss is written to the progress
// at once through lose().
bool Match3Model::handleNoMoves() {
    if (findMove() || checkIfNoBonuses()) return true;
    lose();
    return false;
}

// --- a move ---

SwapResult Match3Model::swap(M3Cell current, std::optional<M3Cell> partner) {
    breakKind_ = BreakKind::Swap;
    placedThisMove_ = false;
    if (!partner || !onBoard(*partner) || !checkIfSwapAvailable(current, *partner)) return SwapResult::Refused;
    // Swapped before testing, because a line can only be seen in the new layout; the same swap
    // further down undoes it.
    std::swap(cell(current), cell(*partner));
    current_ = current;
    partner_ = partner;
    // A bonus on either side lets the swap stand without a line. A collectible has no such
    // privilege and needs one.
    if (checkIfMatch() || isBonus(at(current)) || isBonus(at(*partner))) {
        // Codes as they lie after the swap. breakStep empties these cells before createBonuses
        // asks which of the two gems made the line.
        currentCode_ = at(current);
        partnerCode_ = at(*partner);
        spendMove();
        return SwapResult::Stands;
    }
    std::swap(cell(current), cell(*partner));
    return SwapResult::Undone;
}

bool Match3Model::doubleTap(M3Cell c) {
    if (!isBonus(at(c))) return false;
    current_ = c;
    // Without a partner a multicolour gem has no gem to take its colour from, so goOff draws one.
    partner_.reset();
    breakKind_ = BreakKind::DoubleTap;
    placedThisMove_ = false;
    spendMove();
    return true;
}

// The move is counted before the break step, so movesMade() already includes it during the refill:
// a collectible scheduled for 3 can enter while the third move settles.
void Match3Model::spendMove() {
    multiplier_ = 1;
    movesWarning_ = false;
    if (movesLeft_ > 0) {
        --movesLeft_;
        // True only on the move that goes from 6 to 5, so the warning does not repeat on later
        // moves.
        movesWarning_ = movesLeft_ == 5;
    }
    stepCount_ = 0;
    breakStep();
}

// Only notes which cells to break; the board stays as it is until breakStep. A booster costs stock
// but no move, and a false return leaves stock and marks untouched.
bool Match3Model::markBooster(int index, M3Cell tapped) {
    if (index < 0 || index > COLOUR_BOOSTER || progress_.boosters[idx(index)] <= 0 || !onBoard(tapped)) return false;
    if (index == SINGLE_BOOSTER && at(tapped) == BONUS_FRAME) return false;  // ignored: the booster stays chosen
    current_ = tapped;
    partner_.reset();
    breakKind_ = BreakKind::Booster;
    boosterType_ = index;
    clearGrid(boosterElim_);
    --progress_.boosters[idx(index)];
    stepCount_ = 0;
    auto markCell = [this](M3Cell c) {
        // Skips cells off the board, so the loops below need no clipping of their own, and spares
        // collectibles, which can only leave at the bottom row.
        if (onBoard(c) && at(c) != BONUS_FRAME) mark(boosterElim_, c) = at(c);
    };
    switch (index) {
    case SINGLE_BOOSTER:
        markCell(tapped);
        break;
    case COLUMN_BOOSTER:
        for (int r = 1; r <= SIZE; ++r) markCell({r, tapped.c});
        break;
    case AREA_BOOSTER:
        // On the corner (1, 1) this visits rows and columns 0 to 2, and markCell keeps the four
        // cells that exist.
        for (int r = tapped.r - 1; r <= tapped.r + 1; ++r)
            for (int c = tapped.c - 1; c <= tapped.c + 1; ++c) markCell({r, c});
        break;
    default:
        // On a cell without a plain gem the colour is drawn. If that cell holds a bonus, the bonus
        // goes off as well, because breakStep sets off a bonus at current_.
        boosterColour_ = isPlain(at(tapped)) ? at(tapped) : randInt(1, colours_);
        for (int r = 1; r <= SIZE; ++r)
            for (int c = 1; c <= SIZE; ++c)
                if (at(r, c) == boosterColour_) markCell({r, c});
        break;
    }
    return true;
}

bool Match3Model::useBooster(int index, M3Cell tapped) {
    if (!markBooster(index, tapped)) return false;
    breakStep();
    return true;
}

// --- the break step ---

void Match3Model::clearGrid(Grid& g) {
    for (auto& row : g) row.fill(0);
}

bool Match3Model::wentOff(M3Cell c) const { return std::find(goneOff_.begin(), goneOff_.end(), c) != goneOff_.end(); }

// Marks first, then breaks, then creates. bonusElim_ is not cleared here because breakBonuses
// leaves it empty, and the booster marks must survive the start, as markBooster set them
// beforehand.
void Match3Model::breakStep() {
    report_.clear();
    ++stepCount_;
    bonusBroke_ = false;
    clearGrid(colorElim_);
    goneOff_.clear();
    delayedClears_.clear();
    if (breakKind_ != BreakKind::Refill) {
        rayList_.clear();
        // Makes the tapped cell a ray source, so breakNormalGems can report a ray from it to each
        // gem of the booster's colour.
        if (breakKind_ == BreakKind::Booster && boosterType_ == COLOUR_BOOSTER && current_)
            rayList_.emplace_back(*current_, boosterColour_);
    }
    // Bonus gems marked by a booster wait in the chain.
    chain_.clear();
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            if (isBonus(boosterElim_[idx(r)][idx(c)])) chain_.push_back({r, c});
    setNormalGems();
    // In a cascade current_ and partner_ still point at the cells of the player's move. Without
    // this test a bonus just created there would go off in the very next step.
    if (breakKind_ != BreakKind::Refill && breakKind_ != BreakKind::EndGame) {
        if (current_ && isBonus(at(*current_))) goOff(*current_, partner_);
        if (partner_ && isBonus(at(*partner_))) goOff(*partner_, current_);
    }
    // Runs while the board is still whole, since goOff copies codes from it; after the breaking
    // below, hit cells would read as empty and be lost.
    workChain();
    breakNormalGems();
    breakBonuses();
    // Comes after the breaking, which would otherwise empty the new bonuses again. It reads the
    // marks in colorElim_, so those are cleared only further down.
    createBonuses();
    // The delayed clearing (0.3 s) runs before the refill (0.5 s): it may empty a new bonus.
    for (M3Cell c : delayedClears_) cell(c) = EMPTY;
    // The marks are spent: the end phase must not break them a second time.
    clearGrid(colorElim_);
    clearGrid(boosterElim_);
    // breakAgain sets the kind to Refill. Putting EndGame back lets the next fill() look for
    // remaining bonuses again.
    if (gameEnded_) breakKind_ = BreakKind::EndGame;
}

// Writes to a grid of its own and leaves the board alone, so crossing lines are both found. A gem
// shared by a row and a column is marked once and therefore counted once.
void Match3Model::setNormalGems() {
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c) {
            if (checkHorizontal(r, c))
                for (int k = 0; k < 3; ++k) colorElim_[idx(r)][idx(c - k)] = at(r, c - k);
            if (checkVertical(r, c))
                for (int k = 0; k < 3; ++k) colorElim_[idx(r - k)][idx(c)] = at(r - k, c);
            int& b = boosterElim_[idx(r)][idx(c)];
            if (isPlain(b)) {
                colorElim_[idx(r)][idx(c)] = b;
                // Plain booster marks move over to the line marks, to be broken and scored like
                // lines. Bonus marks stay behind, as the chain already holds them.
                b = 0;
            }
        }
}

void Match3Model::queueHit(M3Cell hit, M3Cell self, std::optional<M3Cell> partner) {
    // The end phase sets off each bonus on the board by itself, so no chain is needed.
    if (breakKind_ == BreakKind::EndGame) return;
    // The partner is left out because breakStep sets it off separately, and there it knows its own
    // partner.
    if (hit == self || (partner && hit == *partner) || !isBonus(mark(bonusElim_, hit))) return;
    if (std::find(chain_.begin(), chain_.end(), hit) != chain_.end()) return;
    chain_.push_back(hit);
}

void Match3Model::goOff(M3Cell b, std::optional<M3Cell> partner) {
    // Lets a bonus go off once per step; two line bonuses in one row hit each other and would
    // otherwise be worked twice.
    if (wentOff(b)) return;
    goneOff_.push_back(b);
    const int kind = at(b);
    auto hit = [&](M3Cell c) {
        if (!onBoard(c) || at(c) == BONUS_FRAME) return;
        mark(bonusElim_, c) = at(c);
    };
    std::vector<M3Cell> area;
    switch (kind) {
    case VERTICAL:
        for (int r = 1; r <= SIZE; ++r) area.push_back({r, b.c});
        break;
    case HORIZONTAL:
        for (int c = 1; c <= SIZE; ++c) area.push_back({b.r, c});
        break;
    case BOMB:
        // The 3 x 5 and 5 x 3 blocks around the bomb, clipped to the board.
        for (int r = b.r - 2; r <= b.r + 2; ++r)
            for (int c = b.c - 2; c <= b.c + 2; ++c)
                if ((std::abs(r - b.r) <= 1 || std::abs(c - b.c) <= 1) && onBoard({r, c})) area.push_back({r, c});
        break;
    case MULTICOLOR: {
        // Takes the colour of the gem it was swapped with. Set off by a tap, by a chain or next to
        // another bonus, it draws one.
        const int colour = partner && isPlain(at(*partner)) ? at(*partner) : randInt(1, colours_);
        for (int r = 1; r <= SIZE; ++r)
            for (int c = 1; c <= SIZE; ++c)
                if (at(r, c) == colour) hit({r, c});
        const bool listed = std::any_of(rayList_.begin(), rayList_.end(), [&](const auto& e) { return e.first == b; });
        if (!listed) rayList_.emplace_back(b, colour);
        // The colour pass above marks plain gems only, so the multicolour has to mark its own cell
        // to be removed.
        mark(bonusElim_, b) = kind;
        return;  // a multicolour sets off no other bonus
    }
    default:
        return;
    }
    for (M3Cell c : area) hit(c);
    // A second pass, because queueHit recognises a bonus by the mark that hit() left in
    // bonusElim_.
    for (M3Cell c : area) queueHit(c, b, partner);
}

void Match3Model::workChain() {
    // Cells queued while the chain runs are taken in turn.
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        const M3Cell c = chain_[i];
        if (!wentOff(c) && isBonus(at(c))) goOff(c, std::nullopt);
    }
}

// Empties the marked cells but keeps colorElim_, from which createBonuses still has to read the
// shapes.
void Match3Model::breakNormalGems() {
    report_.sounds.push_back(MATCH_SOUNDS[std::clamp(stepCount_, 1, 5) - 1]);
    int broken = 0;
    int targets = 0;
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c) {
            const int code = colorElim_[idx(r)][idx(c)];
            if (!isPlain(code)) continue;
            const bool target = code == targetColour_;
            if (target) ++targets;
            report_.broken.push_back({{r, c}, code, target, false, false});
            if (breakKind_ == BreakKind::Booster)
                for (const auto& [src, colour] : rayList_)
                    if (colour == code) report_.rays.push_back({src, {r, c}, colour});
            cell({r, c}) = EMPTY;
            ++broken;
        }
    int points = 0;
    // Points depend on the gems of the whole step, whatever their colour or line. Three give 60,
    // four give 80 and more give a flat 200, times the multiplier, so two separate lines of three
    // at multiplier 2 earn 400. Fewer than three, as with the single booster, earn nothing.
    if (broken == 3) points = 3 * BASE_SCORE * multiplier_;
    else if (broken == 4) points = 4 * BASE_SCORE * multiplier_;
    else if (broken > 4) points = 10 * BASE_SCORE * multiplier_;
    score_ += points;
    report_.points += points;
    report_.targetGems += targets;
    targetLeft_ = std::max(0, targetLeft_ - targets);
}

void Match3Model::breakBonuses() {
    int targets = 0;
    bool rocket = false;
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c) {
            const int m = bonusElim_[idx(r)][idx(c)];
            if (m == 0) continue;
            bonusBroke_ = true;
            if (m == HORIZONTAL || m == VERTICAL) {
                // One rocket sound per step, however many line bonuses broke; in the end phase
                // endPhaseBreak adds it instead.
                if (breakKind_ != BreakKind::EndGame) rocket = true;
            } else if (m == BOMB) {
                report_.sounds.push_back(snd::Bomb);
            } else if (m == MULTICOLOR) {
                report_.sounds.push_back(snd::Multicolor);
            }
            for (const auto& [src, colour] : rayList_)
                if (colour == m) report_.rays.push_back({src, {r, c}, colour});
            const bool target = m == targetColour_;
            // Only plain gems of a colour other than the target wait for the later clearing;
            // target gems and bonuses leave at once.
            const bool delayed = !target && !isBonus(m);
            if (target) ++targets;
            report_.broken.push_back({{r, c}, m, target, delayed, true});
            if (delayed) delayedClears_.push_back({r, c});
            else cell({r, c}) = EMPTY;
            // A flat 60 per cell without the multiplier, the bonus's own cell included: a full row
            // of eight gems brings 480.
            score_ += BONUS_CELL_SCORE;
            report_.points += BONUS_CELL_SCORE;
        }
    if (rocket) report_.sounds.push_back(snd::Rocket);
    report_.targetGems += targets;
    targetLeft_ = std::max(0, targetLeft_ - targets);
    // breakStep and endPhaseBreak both count on finding this grid empty, so it has to be cleared
    // here.
    clearGrid(bonusElim_);
}

// Judges shapes by two numbers per colour: the marked cells and the rows they lie in. The count
// spans the whole board, so separate groups of one colour are added together, and gems marked by a
// booster count too.
void Match3Model::createBonuses() {
    std::array<int, 7> cells{}, rows{};
    for (int r = 1; r <= SIZE; ++r) {
        std::array<bool, 7> seen{};
        for (int c = 1; c <= SIZE; ++c) {
            const int k = colorElim_[idx(r)][idx(c)];
            if (k < 1 || k > 6) continue;
            ++cells[idx(k)];
            if (!seen[idx(k)]) {
                seen[idx(k)] = true;
                ++rows[idx(k)];
            }
        }
    }
    for (int k = 1; k <= 6; ++k) {
        const int n = cells[idx(k)], rs = rows[idx(k)];
        if (n <= 3) continue;
        // Four in a column (4 cells, 4 rows) make a horizontal bonus, four in a row a vertical
        // one, and five either way a multicolour. An L of five has 5 cells in 3 rows and makes a
        // bomb. Two rows of three, with 6 cells in 2 rows, make nothing.
        int code = 0;
        if (n == rs) code = n == 4 ? HORIZONTAL : MULTICOLOR;     // all in different rows
        else if (rs == 1) code = n == 4 ? VERTICAL : MULTICOLOR;  // all in one row
        else if (rs >= 3 && n >= 5) code = BOMB;
        if (code == 0) continue;
        std::optional<M3Cell> at;
        // After a swap the bonus appears where the player moved the matching gem. Otherwise, as in
        // cascades, the first marked cell of the colour in scan order takes it.
        if (breakKind_ == BreakKind::Swap && current_ && currentCode_ == k) at = current_;
        else if (breakKind_ == BreakKind::Swap && partner_ && partnerCode_ == k) at = partner_;
        for (int r = 1; r <= SIZE && !at; ++r)
            for (int c = 1; c <= SIZE && !at; ++c)
                if (colorElim_[idx(r)][idx(c)] == k) at = M3Cell{r, c};
        if (!at) continue;
        report_.sounds.push_back(snd::PowerUp);
        cell(*at) = code;
        report_.created.push_back({*at, code});
    }
}

// --- gravity and refill ---

int Match3Model::newGem(int row) {
    // The test against wanted_ must stand before the schedule is read, or the index would run past
    // its end once the last collectible is placed.
    if (entry_.hasCollectibles() && row == 1 && placed_ < wanted_ && !placedThisMove_ &&
        entry_.schedule[idx(placed_)] == movesMade()) {
        ++placed_;
        placedThisMove_ = true;
        return BONUS_FRAME;
    }
    return randInt(1, colours_);
}

// Works each column from the bottom up and leaves no empty cell. With rows 5 and 6 empty, r = 6
// finds the gem in row 4 and moves rows 4 to 1 down by 2; rows 2 and 1 are then filled with new
// gems.
void Match3Model::gravity() {
    for (int c = 1; c <= SIZE; ++c)
        for (int r = SIZE; r >= 1; --r) {
            if (at(r, c) != EMPTY) continue;
            int p = r - 1;
            while (p >= 1 && at(p, c) == EMPTY) --p;
            if (p >= 1) {
                const int d = r - p;
                // Goes from the lowest gem upward, so each target cell is already vacated when it
                // is written. Empty cells in between move along but are not reported as falls.
                for (int i = p; i >= 1; --i) {
                    if (at(i, c) != EMPTY) report_.falls.push_back({{i, c}, {i + d, c}, at(i, c)});
                    cell({i + d, c}) = at(i, c);
                    cell({i, c}) = EMPTY;
                }
            } else {
                for (int i = r; i >= 1; --i) {
                    cell({i, c}) = newGem(i);
                    report_.drops.push_back({{i, c}, at(i, c)});
                }
            }
        }
}

void Match3Model::collectAtBottom() {
    for (int c = 1; c <= SIZE; ++c)
        if (at(SIZE, c) == BONUS_FRAME) {
            report_.sounds.push_back(snd::GoalsCompleted);
            report_.collected.push_back({SIZE, c});
            cell({SIZE, c}) = EMPTY;
            ++collected_;
        }
}

// Clears the report of the break step, so a caller has to read that before filling. Repeated
// passes for collectibles add to one common report.
AfterFill Match3Model::fill() {
    report_.clear();
    for (;;) {
        gravity();
        bool down = false;
        for (int c = 1; c <= SIZE; ++c) down = down || at(SIZE, c) == BONUS_FRAME;
        if (!down) break;
        collectAtBottom();  // and the columns fall and refill again
    }
    // Asked before lines: in the end phase remaining bonuses go off first, and only a board
    // without them is searched for matches.
    if (breakKind_ == BreakKind::EndGame && checkIfEndBonuses()) return AfterFill::EndPhaseBreak;
    if (checkIfMatch()) return AfterFill::BreakAgain;
    if (multiplier_ == 3) report_.sounds.push_back(snd::Combo3);
    else if (multiplier_ == 4) report_.sounds.push_back(snd::Combo4);
    else if (multiplier_ > 5) report_.sounds.push_back(snd::Combo5);
    return AfterFill::Rest;
}

void Match3Model::breakAgain() {
    // The second step of a move counts double: a line of three then brings 120 points instead of
    // 60.
    ++multiplier_;
    breakKind_ = BreakKind::Refill;
    breakStep();
}

RestOutcome Match3Model::restOutcome() const {
    // Meeting the goals wins with or without moves left; running out of moves only decides between
    // playing on and losing.
    if (movesLeft_ > 0) return goalsMet() ? RestOutcome::Win : RestOutcome::PlayOn;
    return goalsMet() ? RestOutcome::Win : RestOutcome::Lose;
}

// Needs a break step to have run before it, since it starts with a refill. It returns only when
// fill() reports rest.
RestOutcome Match3Model::finishMove() {
    for (;;) {
        const AfterFill next = fill();
        if (next == AfterFill::BreakAgain) breakAgain();
        else if (next == AfterFill::EndPhaseBreak) {
            endPhaseBreak();
            endPhaseGravity();
            endPhaseGravity();
        } else {
            return restOutcome();
        }
    }
}

// --- end of level ---

bool Match3Model::win() {
    // finishLevel calls this a second time after the end phase; the flag keeps level, money and
    // total from being raised twice.
    if (!rewarded_) {
        rewarded_ = true;
        if (progress_.actualMatchLevel < Data::MAX_MATCH_LEVEL) ++progress_.actualMatchLevel;
        if (progress_.currentMatchLevel < LevelDesign::LAST_LEVEL) ++progress_.currentMatchLevel;
        // Computed while the remaining moves are still unspent, as placeEndBonus takes them away
        // afterwards.
        progress_.score = withMovesLeft(score_, movesLeft_);
        progress_.highscore += progress_.score;
        progress_.money += 1;
        ++progress_.saves;
    }
    // Bonus time only once: after the end phase the level is at rest for good.
    return movesLeft_ > 0 && !gameEnded_;
}

void Match3Model::lose() { progress_.score = withMovesLeft(score_, movesLeft_); }

// Picks distinct cells by drawing again on a repeat, and leaves out cells that already hold a
// bonus. The board is not changed here.
std::vector<M3Cell> Match3Model::drawEndBonusCells() {
    std::vector<int> excluded;
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            if (isBonus(at(r, c))) excluded.push_back(M3Cell{r, c}.number());
    std::vector<M3Cell> cells;
    for (int k = 1; k <= movesLeft_; ++k) {
        // With all 64 numbers excluded, the redraw below would never end.
        if (excluded.size() >= 64) break;  // no cell left to give: the conversion stops
        int n = 0;
        do n = randInt(1, 64);
        while (std::find(excluded.begin(), excluded.end(), n) != excluded.end());
        excluded.push_back(n);
        // Reverses M3Cell::number(): 8 gives (1, 8) and 9 gives (2, 1).
        cells.push_back({(n + 7) / 8, (n - 1) % 8 + 1});
    }
    return cells;
}

void Match3Model::placeEndBonus(M3Cell c) {
    cell(c) = uniform_() < 0.5 ? VERTICAL : HORIZONTAL;
    movesLeft_ = std::max(0, movesLeft_ - 1);
}

// Like a break step, but without lines or new bonuses. Setting gameEnded_ makes later calls of
// win() return false, so bonus time cannot start again.
void Match3Model::endPhaseBreak() {
    report_.clear();
    breakKind_ = BreakKind::EndGame;
    gameEnded_ = true;
    rayList_.clear();
    goneOff_.clear();
    delayedClears_.clear();
    chain_.clear();
    for (int r = 1; r <= SIZE; ++r)
        for (int c = 1; c <= SIZE; ++c)
            if (isBonus(at(r, c))) goOff({r, c}, std::nullopt);
    report_.sounds.push_back(snd::Rocket);
    breakBonuses();
    for (M3Cell c : delayedClears_) cell(c) = EMPTY;
}

// Does not collect at the bottom or look for lines; the fill() that opens finishMove does both
// afterwards.
void Match3Model::endPhaseGravity() {
    report_.clear();
    gravity();
}

void Match3Model::finishLevel(RestOutcome outcome) {
    if (outcome == RestOutcome::Lose) {
        lose();
        return;
    }
    if (outcome != RestOutcome::Win || !win()) return;
    // Drawn in full before the first is placed, because placing lowers movesLeft_, which sets how
    // many cells are drawn.
    const std::vector<M3Cell> cells = drawEndBonusCells();
    for (M3Cell c : cells) placeEndBonus(c);
    for (;;) {
        endPhaseBreak();
        endPhaseGravity();
        endPhaseGravity();
        // Line bonuses left on the board go off first; finishMove then settles the lines that the
        // refills made, and any end-phase breaks that follow from them.
        if (endPhaseAgain()) continue;
        if (finishMove() == RestOutcome::Win) {
            win();
            return;
        }
        return;
    }
}

}  // namespace game
