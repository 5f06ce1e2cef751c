// The match-3 level through the real input dispatch: from the map through the booster choice into
// level 1, drags that swap and a drag that is refused, the win, the success panel and level 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/display/TextField.hpp"
#include "game/match3/Boosters.hpp"
#include "game/match3/Match3.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/Settings.hpp"
#include "game/state/Data.hpp"
#include <nlohmann/json.hpp>

#include "support/GameRun.hpp"
#include "support/Run.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::M3Cell;
using game::Match3;
using game::Match3Model;

namespace {

struct Saved {
    explicit Saved(const std::string& mainStore) {
        dir.write("pomvela.json", mainStore);
        g = std::make_unique<GameRun>(dir.path());
    }
    TempDir dir;
    std::unique_ptr<GameRun> g;
};

bool shown(const eng::DisplayObject* o) { return o && o->visibleOnStage(); }

Match3* level(GameRun& g) { return dynamic_cast<Match3*>(g.root().currentScreen()); }

/// Level 5 opened from the room, its goals presented.
constexpr const char* kAtLevelFive =
    R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 5, "actualMatchLevel": 5})";
Match3* openFromTheRoom(GameRun& g) {
    g.toRoom();
    g.root().currentScreen()->gotoScreenLabel("Match3");
    EXPECT_EQ(g.play("wait 4\n"), 0) << g.lastError;
    return level(g);
}

std::string cell(M3Cell c) { return "r_" + std::to_string(c.r) + "_c_" + std::to_string(c.c); }

/// The swap that breaks most target gems in its first step (then most gems), tried on copies.
std::pair<M3Cell, M3Cell> bestSwap(Match3Model& m) {
    std::pair<M3Cell, M3Cell> best{{0, 0}, {0, 0}};
    int bestValue = -1;
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            for (M3Cell b : {M3Cell{r, c + 1}, M3Cell{r + 1, c}}) {
                if (!Match3Model::onBoard(b)) continue;
                Match3Model trial = m;
                if (trial.swap({r, c}, b) != game::SwapResult::Stands) continue;
                const int v = 10 * trial.report().targetGems + static_cast<int>(trial.report().broken.size());
                if (v > bestValue) {
                    bestValue = v;
                    best = {{r, c}, b};
                }
            }
    return best;
}

/// A drag from cell a towards its neighbour b, through the script's pointer.
std::string drag(M3Cell a, M3Cell b) {
    return "press " + cell(a) + "\nmove +" + std::to_string(60 * (b.c - a.c)) + " +" +
        std::to_string(60 * (b.r - a.r)) + "\nrelease\n";
}

/// Waits until the board takes input again or a panel ends the level (at most 20 s).
template <typename Play>
void settle(GameRun& g, Play& play) {
    for (int i = 0; i < 100; ++i) {
        Match3* m = level(g);
        if (!m || m->inputEnabled() || shown(m->find("end_panel")) || shown(m->find("game_over"))) return;
        play("wait 0.2\n");
    }
}

/// Played again on the model alone, with the same draws and the same actions, the level ends on
/// the same board with the same score: the animation changed nothing in the rules.
void expectSameOnTheModelAlone(Match3& m) {
    game::Match3Progress p = m.startProgress();
    std::size_t at = 0;
    const auto& draws = m.draws();
    Match3Model alone(p, [&] { return at < draws.size() ? draws[at++] : 0.5; });
    for (const Match3::Action& act : m.actions()) {
        bool spent = false;
        if (act.kind == Match3::Action::Swap) spent = alone.swap(act.a, act.b) == game::SwapResult::Stands;
        else if (act.kind == Match3::Action::DoubleTap) spent = alone.doubleTap(act.a);
        else if (alone.markBooster(act.booster, act.a)) {
            alone.breakStep();
            spent = true;
        }
        if (!spent) continue;
        const game::RestOutcome outcome = alone.finishMove();
        if (outcome != game::RestOutcome::PlayOn) alone.finishLevel(outcome);
    }
    EXPECT_EQ(at, draws.size()) << "the same number of draws";
    EXPECT_EQ(alone.grid(), m.model().grid());
    EXPECT_EQ(alone.score(), m.model().score());
    EXPECT_EQ(alone.movesLeft(), m.model().movesLeft());
    EXPECT_EQ(p.score, Data::score());
    EXPECT_EQ(p.currentMatchLevel, Data::currentMatchLevel());
    EXPECT_EQ(p.boosters[0], Data::boosterArray()[0]);
}

}  // namespace

TEST(Match3Level, FromTheMapThroughLevelOneToLevelTwo) {
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "diamonds": 3})");
    GameRun& g = *s.g;
    std::string script;  // every line played, so the run can be written out as a script
    auto play = [&](const std::string& lines) {
        script += lines;
        return g.play(lines);
    };
    // Before level 1 the puzzle goes straight to the game: no power-ups offered yet.
    ASSERT_EQ(
        play(
            "wait 3.5\ntap goto_RoomScreen\nwait 1.5\ntap RoomScreen/goto_MapScreen\nwait 1.5\ntap open_match3\nwait 0.5\n"),
        0)
        << g.lastError;
    EXPECT_FALSE(shown(g.root().overlay("booster_panel")));
    ASSERT_EQ(play("wait 1\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "Match3");
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(shown(g.root().overlay("booster_panel")));
    EXPECT_EQ(Data::diamonds(), 3) << "nothing bought on the way";
    EXPECT_EQ(m->model().entry().number, 1);
    EXPECT_TRUE(shown(m->find("target_panel")));
    EXPECT_FALSE(m->inputEnabled()) << "the board waits 1.7 s";
    ASSERT_EQ(play("wait 2\ntap next\n"), 0) << g.lastError;  // the tutorial's first step
    ASSERT_TRUE(m->inputEnabled());
    // Its second step, a hand showing a drag, stays up until the first move and lets touches through.
    auto* tutorial = dynamic_cast<eng::Clip*>(m->find("tutorial"));
    ASSERT_TRUE(shown(tutorial));
    EXPECT_EQ(dynamic_cast<eng::Clip*>(tutorial->childAt(0))->currentFrame(), 2);

    // A drag of row 1 upwards is refused: it wobbles and snaps back, no move spent.
    ASSERT_EQ(play("press r_1_c_3\nmove +0 -60\nwait 0.1\n"), 0) << g.lastError;
    auto* pic = m->cellClip({1, 3})->childAt(1);
    EXPECT_LT(pic->y(), -5) << "out towards the edge";
    ASSERT_EQ(play("release\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_EQ(pic->y(), 0);
    EXPECT_EQ(m->model().movesLeft(), 20);
    EXPECT_TRUE(m->inputEnabled());

    // Swaps by dragging until the level is won.
    int moves = 0;
    while (!shown(m->find("end_panel")) && !shown(m->find("game_over")) && moves < 20) {
        settle(g, play);
        if (!m->inputEnabled()) break;
        const auto [a, b] = bestSwap(m->model());
        ASSERT_NE(a.r, 0) << "no swap on the board";
        const int before = m->model().movesLeft();
        ASSERT_EQ(play(drag(a, b) + "wait 0.4\n"), 0) << g.lastError;
        EXPECT_EQ(m->model().movesLeft(), before - 1) << "the swap stands";
        ++moves;
        settle(g, play);
    }
    EXPECT_FALSE(shown(tutorial)) << "the last step ended with the first move";
    ASSERT_EQ(play("wait 10\n"), 0) << g.lastError;  // bonus time and the end bonuses
    ASSERT_TRUE(shown(m->find("end_panel"))) << "level 1 won in " << moves << " moves";
    // The end bonuses counted the moves down, but the numbers at the top stay level 1's.
    EXPECT_EQ(m->findAs<eng::TextField>("current_levelUI")->text(), "1");
    EXPECT_EQ(m->findAs<eng::TextField>("target_score_UI")->text(), "1000");
    {
        // The score to reach is read in the bar, under the score, not on the board's edge.
        const eng::Rect target = m->find("target_score_UI")->bounds(nullptr);
        EXPECT_FALSE(target.intersects(m->find("board")->bounds(nullptr)));
        EXPECT_GT(target.y, m->find("score_UI")->bounds(nullptr).y);
        EXPECT_LE(target.bottom(), m->find("bar")->bounds(nullptr).bottom());
    }
    EXPECT_EQ(m->model().targetLeft(), 0);
    EXPECT_EQ(Data::currentMatchLevel(), 2);
    EXPECT_EQ(Data::actualMatchLevel(), 2);
    EXPECT_GT(Data::score(), 0);
    EXPECT_EQ(Data::money(), 701) << "one coin for the win";
    expectSameOnTheModelAlone(*m);
    auto* next = m->findAs<eng::TextField>("level_text");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), "2");
    // Each of the win's pictures says what it is by a mark beside it: the level to come, the
    // collectible won, the way to the kitchen.
    for (const char* mark : {"next_mark", "won_mark", "food_mark"})
        EXPECT_TRUE(shown(m->find("end_panel")->find(mark))) << mark;

    // "next" goes through "Load" to level 2.
    ASSERT_EQ(play("tap end_panel/inner/next\nwait 3\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "Match3");
    ASSERT_NE(level(g), nullptr);
    EXPECT_EQ(level(g)->model().entry().number, 2);
    if (const char* out = std::getenv("BURROW_WRITE_MATCH3_SCRIPT")) std::ofstream(out) << script;
}

namespace {

/// Whether every worn-item holder of `copy` shows what the same holder of `pet` shows.
bool dressedAlike(const game::Baby& pet, const game::Baby& copy, int& worn) {
    if (pet.numChildren() != copy.numChildren()) return false;
    for (std::size_t i = 0; i < pet.numChildren(); ++i) {
        const eng::DisplayObject* a = pet.childAt(i);
        const eng::DisplayObject* b = copy.childAt(i);
        if (a->numChildren() != b->numChildren()) return false;
        for (std::size_t k = 0; k < a->numChildren(); ++k) {
            auto* ha = dynamic_cast<const eng::Clip*>(a->childAt(k));
            auto* hb = dynamic_cast<const eng::Clip*>(b->childAt(k));
            if (!ha || !hb || ha->name().find("category") == std::string::npos) continue;
            if (ha->currentFrame() != hb->currentFrame()) return false;
            worn += ha->currentFrame() != ha->totalFrames();
        }
    }
    return true;
}

}  // namespace

TEST(Match3Level, TheTutorialPetIsAStillCopyOfTheCharacterGoneWithTheLastStep) {
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "itemsPositionArray": [0, 2, 11, 11, 5, 0, 3, 1]})");
    GameRun& g = *s.g;
    ASSERT_EQ(g.play(
                  "wait 3.5\ntap goto_RoomScreen\nwait 1.5\ntap RoomScreen/goto_MapScreen\nwait 1.5\ntap open_match3\n"
                  "wait 2\n"),
              0)
        << g.lastError;
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    game::Baby* pet = Data::global_baby();
    auto* copy = dynamic_cast<game::Baby*>(m->findPath("tutorial/baby_container/tutorial_baby"));
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, pet) << "a character of its own";
    EXPECT_TRUE(shown(copy)) << "beside the first step";
    int worn = 0;
    EXPECT_TRUE(dressedAlike(*pet, *copy, worn));
    EXPECT_GT(worn, 0) << "the record's items are worn";
    ASSERT_NE(copy->charHead.get(), nullptr);
    EXPECT_FALSE(copy->playing());
    EXPECT_FALSE(copy->charHead->playing());
    EXPECT_TRUE(pet->playing()) << "the character itself goes on idling";

    // Still through the 5-s idle wait, and deaf to taps: a picture, not a second pet.
    const int frame = copy->currentFrame();
    const int face = copy->charHead->currentFrame();
    ASSERT_EQ(g.play("wait 2\ntap next\nwait 6\n"), 0) << g.lastError;
    ASSERT_TRUE(m->inputEnabled());
    EXPECT_TRUE(shown(copy)) << "the drag step keeps the pet";
    EXPECT_EQ(copy->currentFrame(), frame);
    EXPECT_EQ(copy->charHead->currentFrame(), face);
    EXPECT_FALSE(copy->tapReactionsArmed());
    EXPECT_FALSE(copy->pressHandlerArmed());

    // The first move ends the last step: the tutorial, and the pet with it, are gone.
    const auto [a, b] = bestSwap(m->model());
    ASSERT_NE(a.r, 0);
    ASSERT_EQ(g.play(drag(a, b) + "wait 0.4\n"), 0) << g.lastError;
    auto wait = [&g](const std::string& lines) { return g.play(lines); };
    settle(g, wait);
    ASSERT_EQ(g.play("wait 1.5\n"), 0) << g.lastError;
    EXPECT_FALSE(shown(m->find("tutorial")));
    EXPECT_FALSE(shown(copy));
    EXPECT_TRUE(shown(pet));
}

TEST(Match3Level, AnUndoneSwapPutsBothCellsBackInTheirDrawingOrder) {
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5})");
    GameRun& g = *s.g;
    ASSERT_EQ(g.play(
                  "wait 3.5\ntap goto_RoomScreen\nwait 1.5\ntap RoomScreen/goto_MapScreen\nwait 1.5\ntap open_match3\n"
                  "wait 4\ntap next\n"),
              0)
        << g.lastError;
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->inputEnabled());
    // Dragged rightwards, the left gem is drawn below its partner: it is raised for the glide.
    std::optional<std::pair<M3Cell, M3Cell>> undone;
    for (int r = 1; r <= 8 && !undone; ++r)
        for (int c = 1; c < 8 && !undone; ++c) {
            Match3Model trial = m->model();
            if (trial.swap(M3Cell{r, c}, M3Cell{r, c + 1}) == game::SwapResult::Undone)
                undone = {{M3Cell{r, c}, M3Cell{r, c + 1}}};
        }
    ASSERT_TRUE(undone);
    const auto [a, b] = *undone;
    eng::DisplayObject* board = m->cellClip(a)->parent();
    ASSERT_EQ(board, m->cellClip(b)->parent());
    const std::size_t ia = board->childIndex(m->cellClip(a)), ib = board->childIndex(m->cellClip(b));
    ASSERT_LT(ia, ib);
    ASSERT_EQ(g.play(drag(a, b) + "wait 0.1\n"), 0) << g.lastError;
    EXPECT_GT(board->childIndex(m->cellClip(a)), board->childIndex(m->cellClip(b))) << "above on the way";
    auto wait = [&g](const std::string& lines) { return g.play(lines); };
    settle(g, wait);
    ASSERT_TRUE(m->inputEnabled());
    EXPECT_EQ(m->model().movesLeft(), m->model().movesAtStart()) << "no move spent";
    EXPECT_EQ(board->childIndex(m->cellClip(a)), ia);
    EXPECT_EQ(board->childIndex(m->cellClip(b)), ib);
}

TEST(Match3Level, ADoubleTapSetsABonusOffAndABoosterBreaksWithoutAMove) {
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 5, "actualMatchLevel": 5})");
    GameRun& g = *s.g;
    g.toTitle();
    g.root().currentScreen()->gotoScreenLabel("Match3");
    ASSERT_EQ(g.play("wait 4\n"), 0) << g.lastError;
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->inputEnabled());
    EXPECT_EQ(Data::boosterArray()[1], 1) << "level 5 gives a column booster";
    // Level 5's vertical bonus in column 7, row 3: a double tap costs a move and clears the column.
    ASSERT_EQ(m->model().at(3, 7), Match3Model::VERTICAL);
    ASSERT_EQ(g.play("tap r_3_c_7\ntap r_3_c_7\nwait 0.1\n"), 0) << g.lastError;
    EXPECT_EQ(m->model().movesLeft(), 24);
    EXPECT_GT(m->model().score(), 0);
    auto wait = [&g](const std::string& lines) { return g.play(lines); };
    settle(g, wait);
    ASSERT_TRUE(m->inputEnabled());
    // The column booster: chosen, then tapped on a cell; no move is spent.
    const int score = m->model().score();
    ASSERT_EQ(g.play("tap booster_button_1\ntap r_5_c_2\nwait 0.2\n"), 0) << g.lastError;
    settle(g, wait);
    EXPECT_EQ(m->model().movesLeft(), 24);
    EXPECT_EQ(Data::boosterArray()[1], 0);
    EXPECT_GT(m->model().score(), score);
    EXPECT_EQ(m->cellClip({5, 2})->currentFrame(), m->model().at(5, 2)) << "the board shows the model";
    expectSameOnTheModelAlone(*m);
}

namespace {

/// The power-ups panel opened from the map, on a pet past level 1 holding `diamonds`.
struct PowerUps {
    explicit PowerUps(int diamonds, const std::string& boosters = "[0, 0, 0, 0]")
        : s(R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 2, "actualMatchLevel": 2, "diamonds": )" +
            std::to_string(diamonds) + R"(, "boosterArray": )" + boosters + "}") {
        EXPECT_EQ(g().play("wait 3.5\ntap goto_RoomScreen\nwait 1.5\ntap RoomScreen/goto_MapScreen\nwait 1.5\n"
                           "tap open_match3\nwait 0.5\n"),
                  0)
            << g().lastError;
        panel = dynamic_cast<game::BoosterPanel*>(g().root().overlay("booster_panel"));
    }
    GameRun& g() { return *s.g; }
    [[nodiscard]] eng::Clip* card(const char* name) const { return dynamic_cast<eng::Clip*>(panel->find(name)); }
    Saved s;
    game::BoosterPanel* panel = nullptr;
};

}  // namespace

TEST(Match3Boosters, TheFirstTapOnACardGrowsItOntoItsPriceAndOnlyASecondTapBuys) {
    PowerUps p(5);
    ASSERT_NE(p.panel, nullptr);
    ASSERT_TRUE(shown(p.panel));
    eng::Clip* hammer = p.card("buy_1_0");
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->currentFrame(), 1) << "at rest the card shows no price";
    p.g().rt->sound().clearHistory();
    ASSERT_EQ(p.g().play("tap buy_1_0\nwait 0.3\n"), 0) << p.g().lastError;
    EXPECT_EQ(Data::boosterArray()[0], 0) << "one tap buys nothing";
    EXPECT_EQ(Data::diamonds(), 5);
    EXPECT_EQ(hammer->currentFrame(), 2) << "the price shows";
    EXPECT_DOUBLE_EQ(hammer->scaleX(), game::BoosterPanel::CHOSEN_SCALE);
    const auto heard = p.g().rt->sound().recent();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "PopIn"), heard.end()) << "the card answers the first tap";
    ASSERT_EQ(p.g().play("tap buy_1_0\nwait 0.3\n"), 0) << p.g().lastError;
    EXPECT_EQ(Data::boosterArray()[0], 1);
    EXPECT_EQ(Data::diamonds(), 4);
    EXPECT_EQ(hammer->currentFrame(), 1) << "bought, the card rests again";
    EXPECT_DOUBLE_EQ(hammer->scaleX(), 1.0);
    ASSERT_EQ(p.g().play("tap buy_1_0\nwait 0.3\n"), 0) << p.g().lastError;
    EXPECT_EQ(Data::boosterArray()[0], 1) << "the next one asks for two taps again";
}

TEST(Match3Boosters, ATapElsewhereOrOnAnotherCardPutsTheChosenCardBackWithoutBuying) {
    struct Case {
        const char* elsewhere;  ///< taps after the hammer is chosen
        const char* grown;      ///< the card chosen after them, if any
    };
    const Case cases[] = {
        {"tap booster_panel/card\n", nullptr},                              // the panel's own card
        {"tap booster_panel/boosterUI_2\n", nullptr},                       // a counter
        {"tap buy_3_1\n", "buy_3_1"},                                       // another card: that one is chosen instead
        {"tap booster_panel/close\ntap open_match3\nwait 0.5\n", nullptr},  // closed and opened again
    };
    for (const Case& c : cases) {
        PowerUps p(9);
        ASSERT_NE(p.panel, nullptr);
        ASSERT_EQ(p.g().play(std::string("tap buy_1_0\nwait 0.3\n") + c.elsewhere + "wait 0.3\n"), 0)
            << p.g().lastError;
        EXPECT_EQ(p.card("buy_1_0")->currentFrame(), 1) << c.elsewhere;
        EXPECT_DOUBLE_EQ(p.card("buy_1_0")->scaleX(), 1.0) << c.elsewhere;
        EXPECT_EQ(p.panel->chosenBuy(), c.grown ? p.panel->find(c.grown) : nullptr) << c.elsewhere;
        ASSERT_EQ(p.g().play("tap buy_1_0\nwait 0.3\n"), 0) << p.g().lastError;
        EXPECT_EQ(Data::boosterArray()[0], 0) << "a tap after it chooses again, it does not buy: " << c.elsewhere;
        EXPECT_EQ(Data::boosterArray()[1], 0) << c.elsewhere;
        EXPECT_EQ(Data::diamonds(), 9) << c.elsewhere;
    }
}

TEST(Match3Boosters, TooFewDiamondsOrAFullStockBuyNothingOnTheSecondTap) {
    {
        PowerUps p(3);
        ASSERT_EQ(p.g().play("tap buy_5_3\ntap buy_5_3\nwait 0.3\n"), 0) << p.g().lastError;
        EXPECT_EQ(Data::boosterArray()[3], 0);
        EXPECT_EQ(Data::diamonds(), 3);
        EXPECT_EQ(p.card("buy_5_3")->currentFrame(), 1) << "the card rests again";
    }
    {
        PowerUps p(3, "[2147483647, 0, 0, 0]");
        ASSERT_EQ(p.g().play("tap buy_1_0\ntap buy_1_0\n"), 0) << p.g().lastError;
        EXPECT_EQ(Data::boosterArray()[0], Data::MAX_COUNT);
        EXPECT_EQ(Data::diamonds(), 3) << "no diamond spent";
    }
}

TEST(Match3Boosters, PlayIsTheBiggestControlOfThePanel) {
    PowerUps p(3);
    ASSERT_NE(p.panel, nullptr);
    const eng::Rect play = p.panel->find("goto_Match3")->bounds(nullptr);
    for (auto* c : p.panel->children()) {
        if (c->name() != "close" && c->name().rfind("buy_", 0) != 0) continue;
        const eng::Rect b = c->bounds(nullptr);
        EXPECT_GT(play.w * play.h, b.w * b.h) << c->name();
        EXPECT_GT(play.w, b.w) << c->name();
    }
    ASSERT_EQ(p.g().play("tap goto_Match3\nwait 1.5\n"), 0) << p.g().lastError;
    EXPECT_EQ(p.g().label(), "Match3");
}

TEST(Match3Level, ThePauseButtonOpensThePauseMenuWhereTheSettingsButtonGivesWay) {
    Saved s(kAtLevelFive);
    GameRun& g = *s.g;
    Match3* m = openFromTheRoom(g);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(shown(g.root().overlay("settings_button")));
    auto* pause = dynamic_cast<game::PauseButton*>(m->find("pauseButton"));
    ASSERT_NE(pause, nullptr) << "the shell's pause button";
    const eng::Rect b = pause->bounds(nullptr);
    EXPECT_GE(b.w, 120);
    EXPECT_GE(b.h, 120);
    ASSERT_EQ(g.play("tap pauseButton\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_TRUE(shown(g.root().overlay("pause_panel")));
    EXPECT_TRUE(m->stilled()) << "the level stands still under the menu";
    ASSERT_EQ(g.play("tap pause_panel/close2\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_FALSE(shown(g.root().overlay("pause_panel")));
    EXPECT_FALSE(m->stilled());
    EXPECT_EQ(g.label(), "Match3");
    // Back in the room the settings button stands again.
    g.root().currentScreen()->gotoScreenLabel("RoomScreen");
    ASSERT_EQ(g.play("wait 1\n"), 0) << g.lastError;
    EXPECT_TRUE(shown(g.root().overlay("settings_button")));
}

TEST(Match3Level, ThePauseMenusRestartBringsBackAFreshLevelAndItsExitGoesToTheRoom) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "exit");
        Saved s(kAtLevelFive);
        GameRun& g = *s.g;
        Match3* before = openFromTheRoom(g);
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(g.play("tap r_3_c_7\ntap r_3_c_7\nwait 3\n"), 0) << g.lastError;  // a move made
        ASSERT_EQ(before->model().movesLeft(), 24);
        ASSERT_EQ(g.play(std::string("tap pauseButton\nwait 0.5\ntap pause_panel/") + (restart ? "restart" : "exit") +
                         "\nwait 3\n"),
                  0)
            << g.lastError;
        EXPECT_FALSE(shown(g.root().overlay("pause_panel")));
        if (restart) {
            ASSERT_EQ(g.label(), "Match3");
            ASSERT_NE(level(g), nullptr);
            EXPECT_EQ(level(g)->model().movesLeft(), 25) << "a fresh level";
        } else {
            EXPECT_EQ(g.label(), "RoomScreen");
            EXPECT_TRUE(shown(g.root().overlay("settings_button")));
        }
    }
}

TEST(Match3Level, TheCommittedScriptWinsLevelOne) {
    TempDir dir;
    dir.write("pomvela.json", R"({"currentCharacterLevel": 2, "XP": 0.5, "diamonds": 3})");
    const auto scriptFile =
        std::filesystem::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / "match3_level1.txt";
    const std::filesystem::path dump = dir.path() / "end.json";
    const auto file = dir.write("script.txt", readFile(scriptFile) + "dump " + dump.string() + "\n");
    RunResult r =
        runBurrow("--headless --seed 1 --data-dir '" + dir.path().string() + "' --script '" + file.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    const auto d = nlohmann::json::parse(readFile(dump), nullptr, false);
    EXPECT_EQ(d["screen"], "Match3");
    EXPECT_EQ(d["data"]["currentMatchLevel"], 2);
    EXPECT_EQ(d["data"]["actualMatchLevel"], 2);
    EXPECT_EQ(d["data"]["boosterArray"][0], 0) << "no power-up offered before level 1";
}

TEST(Match3Level, OutOfMovesTheGameOverPanelRestartsTheSameLevel) {
    // Level 117: 19 moves for 16 gems, played by the first swap the search finds.
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 117, "actualMatchLevel": 117})");
    GameRun& g = *s.g;
    std::string script;
    auto play = [&](const std::string& lines) {
        script += lines;
        return g.play(lines);
    };
    ASSERT_EQ(
        play(
            "wait 3.5\ntap goto_RoomScreen\nwait 1.5\ntap RoomScreen/goto_MapScreen\nwait 1.5\ntap open_match3\nwait 0.5\n"
            "tap goto_Match3\nwait 4\n"),
        0)
        << g.lastError;
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    int moves = 0;
    while (m->inputEnabled() && moves < 19) {
        const auto move = m->model().findMove();
        ASSERT_TRUE(move);
        ASSERT_EQ(play(drag(move->first, move->second) + "wait 0.4\n"), 0) << g.lastError;
        ++moves;
        settle(g, play);
    }
    ASSERT_EQ(play("wait 1\n"), 0) << g.lastError;
    ASSERT_TRUE(shown(m->find("game_over"))) << "targets left " << m->model().targetLeft();
    EXPECT_EQ(m->model().movesLeft(), 0);
    EXPECT_EQ(Data::currentMatchLevel(), 117) << "a loss does not move on";
    EXPECT_EQ(Data::score(), m->model().score()) << "no moves left: a factor of 1";
    expectSameOnTheModelAlone(*m);
    if (const char* out = std::getenv("BURROW_WRITE_MATCH3_LOSS_SCRIPT")) std::ofstream(out) << script;
    ASSERT_EQ(g.play("tap game_over/restart\nwait 3\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "Match3");
    ASSERT_NE(level(g), nullptr);
    EXPECT_EQ(level(g)->model().entry().number, 117);
    EXPECT_EQ(level(g)->model().movesLeft(), 19);
}

TEST(Match3Level, BoosterButtonsTheGiftTutorialAndTheHint) {
    // Level 3 gives a hammer and teaches it: the hand on its button, then on the board.
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 3, "actualMatchLevel": 3})");
    GameRun& g = *s.g;
    g.toTitle();
    g.root().currentScreen()->gotoScreenLabel("Match3");
    ASSERT_EQ(g.play("wait 4\n"), 0) << g.lastError;
    Match3* m = level(g);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->inputEnabled());
    EXPECT_EQ(Data::boosterArray()[0], 1);
    auto* tutorial = dynamic_cast<eng::Clip*>(m->find("tutorial"));
    ASSERT_TRUE(shown(tutorial));
    auto* steps = dynamic_cast<eng::Clip*>(tutorial->childAt(0));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->currentFrame(), 1);
    // Choosing the hammer moves the tutorial on; choosing it again puts it back, and the next
    // press on the board is an ordinary press.
    ASSERT_EQ(g.play("tap booster_button_0\n"), 0) << g.lastError;
    EXPECT_EQ(steps->currentFrame(), 2);
    EXPECT_FALSE(m->inputEnabled());
    ASSERT_EQ(g.play("tap booster_button_0\n"), 0) << g.lastError;
    EXPECT_TRUE(m->inputEnabled());
    EXPECT_EQ(Data::boosterArray()[0], 1);
    // Chosen again and used on a cell: one cell breaks, no move is spent, the tutorial hides.
    ASSERT_EQ(g.play("tap booster_button_0\ntap r_6_c_6\nwait 0.2\n"), 0) << g.lastError;
    EXPECT_EQ(Data::boosterArray()[0], 0);
    EXPECT_EQ(m->model().movesLeft(), m->model().movesAtStart());
    EXPECT_FALSE(shown(tutorial));
    // While the board settles the buttons do not answer.
    EXPECT_FALSE(m->inputEnabled());
    const int before = Data::boosterArray()[2];
    ASSERT_EQ(g.play("tap booster_button_2\n"), 0) << g.lastError;
    EXPECT_EQ(Data::boosterArray()[2], before);
    auto wait = [&g](const std::string& lines) { return g.play(lines); };
    settle(g, wait);
    ASSERT_TRUE(m->inputEnabled());
    // No hint before the first move; after a move, 5 s without a touch show one.
    ASSERT_EQ(g.play("wait 5.3\n"), 0) << g.lastError;
    auto pressedLook = [m] {
        int n = 0;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c)
                if (auto* pic = dynamic_cast<eng::Clip*>(m->cellClip({r, c})->childAt(1)))
                    n += pic->currentFrame() == 2;
        return n;
    };
    EXPECT_EQ(pressedLook(), 0) << "the booster was no move";
    const auto move = m->model().findMove();
    ASSERT_TRUE(move);
    ASSERT_EQ(g.play(drag(move->first, move->second)), 0) << g.lastError;
    settle(g, wait);
    ASSERT_TRUE(m->inputEnabled());
    ASSERT_EQ(g.play("wait 5.2\n"), 0) << g.lastError;
    EXPECT_EQ(pressedLook(), 2) << "the two gems of a move glow and slide";
    expectSameOnTheModelAlone(*m);
}

TEST(Match3Level, TheHintPressesOnlyPlainGems) {
    // Level 43 has presents to collect; the hinted move swaps (1,1) with the gem below it.
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 43, "actualMatchLevel": 43})");
    GameRun& g = *s.g;
    Match3* m = openFromTheRoom(g);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->inputEnabled());
    ASSERT_GE(m->model().colours(), 6);
    ASSERT_NE(m->model().collectibleKind(), 2) << "the pressed frame would look like the present";
    auto wait = [&g](const std::string& lines) { return g.play(lines); };
    const auto first = m->model().findMove();
    ASSERT_TRUE(first);
    ASSERT_EQ(g.play(drag(first->first, first->second)), 0) << g.lastError;  // no hint before the first move
    settle(g, wait);
    ASSERT_TRUE(m->inputEnabled());
    auto frame = [m](M3Cell c) { return dynamic_cast<eng::Clip*>(m->cellClip(c)->childAt(1))->currentFrame(); };
    struct Case {
        const char* what;
        int code;
    };
    for (const Case& k : {Case{"a present", Match3Model::BONUS_FRAME}, Case{"a line bonus", Match3Model::HORIZONTAL}}) {
        SCOPED_TRACE(k.what);
        // No move on the board but the one down from (1,1): it brings the 6 below into row 1.
        const std::vector<std::string> rows = {"X66", "6", "", "", "", "", "", ""};
        Match3Model::Grid grid{};
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) {
                const std::string& row = rows[static_cast<std::size_t>(r - 1)];
                int v = (r % 2 ? 0 : 3) + (c - 1) % 3 + 1;  // 123123.. over 456456..: no move anywhere
                if (static_cast<std::size_t>(c) <= row.size())
                    v = row[static_cast<std::size_t>(c - 1)] == 'X' ? k.code : 6;
                grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
            }
        m->model().setGrid(grid);
        m->showBoard();
        const int before = frame({1, 1});
        // A press and release anywhere starts the wait for the hint again, on this board.
        ASSERT_EQ(g.play("press r_8_c_8\nrelease\nwait 5.2\n"), 0) << g.lastError;
        ASSERT_TRUE(m->inputEnabled());
        const auto move = m->model().findMove();
        ASSERT_TRUE(move);
        ASSERT_EQ(move->first, (M3Cell{1, 1}));
        ASSERT_EQ(move->second, (M3Cell{2, 1}));
        EXPECT_EQ(frame({2, 1}), 2) << "the plain gem glows";
        EXPECT_EQ(frame({1, 1}), before) << "the other keeps its own look";
        ASSERT_EQ(g.play("wait 2\n"), 0) << g.lastError;  // the slide over, the pictures snap back
        EXPECT_EQ(frame({1, 1}), before);
    }
}
