// Feeding and the food shop, through the real input: drags to the mouth, the bite one too many,
// the arrows' wrap, the empty plate, buying, and leaving in the middle of anything.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/Tweens.hpp"
#include "engine/audio/RecordingBackend.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/input/Input.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/BuyFood.hpp"
#include "game/care/Food.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;
using game::Data;
using game::Food;
using game::Needs;
using State = game::Food::State;

namespace {

/// A saved game with a level, a purse and the listed foods in stock (one unit each unless given).
void writeSave(const std::filesystem::path& dir, int level, double money,
               const std::vector<std::pair<int, int>>& stock) {
    nlohmann::json q = std::vector<int>(game::FOOD_COUNT + 1, 0);
    for (auto [food, n] : stock) q[food] = n;
    std::ofstream(dir / "pomvela.json")
        << nlohmann::json{{"currentCharacterLevel", level}, {"money", money}, {"foodQuantityArray", q}}.dump();
}

struct Feeding {
    explicit Feeding(const std::vector<std::pair<int, int>>& stock, int level = 2, double money = 700) {
        writeSave(dir.path(), level, money, stock);
        g = std::make_unique<GameRun>(dir.path());
        g->toRoom(/*tutorial*/ level < 1);
    }
    /// To the kitchen by the hunger indicator (by the screen's own move in the tutorial, where
    /// the room hides the indicators until the pet is stroked).
    void enter() {
        if (Data::currentCharacterLevel() >= 1) {
            EXPECT_EQ(g->play("tap need_FOOD\nwait 1\n"), 0) << g->lastError;
        } else {
            g->root().currentScreen()->gotoScreenLabel("FOOD");
            g->play("wait 1\n");
        }
        ASSERT_EQ(g->label(), "FOOD");
    }
    Food& food() { return *dynamic_cast<Food*>(g->root().currentScreen()); }
    /// Drags the food on the plate up to the mouth, a frame at a time, and keeps the finger down.
    int dragToMouth() { return g->play("press food_BUYFOOD\nmove +0 -120\nticks 1\nmove zone\nticks 1\n"); }
    bool heard(const std::string& asset) {
        const auto r = g->rt->sound().recent();
        return std::find(r.begin(), r.end(), asset) != r.end();
    }
    eng::DisplayObject* at(const char* name) { return g->root().currentScreen()->childByName(name); }

    TempDir dir;
    std::unique_ptr<GameRun> g;
};

}  // namespace

TEST(Feeding, ABiteRaisesHungerLowersPoopAndGivesTheFoodsExperience) {
    struct Case {
        int food;
        double hunger, poop;
        double hungerAfter, xpGained, poopAfter;
    };
    const Case cases[] = {
        {16, 0.5, 0.3, 1, 0.2, 0},       // capped at full, poop not below empty
        {1, 0.98, 0.3, 1, 0.01, 0.275},  // the smallest food tops up the last bit
        {13, 0.2, 0.5, 0.8, 0.12, 0.2},
    };
    for (const Case& c : cases) {
        Feeding f({{c.food, 2}});
        f.enter();
        Needs::hungerValue() = c.hunger;
        Needs::poopValue() = c.poop;
        const double xp = Data::XP();
        ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
        EXPECT_EQ(f.food().state(), State::Eating) << "food " << c.food;
        EXPECT_NEAR(Needs::hungerValue(), c.hungerAfter, 1e-12) << "food " << c.food;
        EXPECT_NEAR(Needs::poopValue(), c.poopAfter, 1e-12) << "food " << c.food;
        EXPECT_NEAR(Data::XP() - xp, c.xpGained, 1e-12) << "food " << c.food;
        EXPECT_EQ(Data::foodQuantityArray()[c.food], 1);
        EXPECT_TRUE(f.heard("Crunch"));
        EXPECT_EQ(Data::global_baby()->charHead->currentLabel(), "Eating");
        // The finger lifts while the bunny chews; 2 s later the next unit waits on the plate.
        f.g->play("release\nwait 2.1\n");
        EXPECT_EQ(f.food().state(), State::Waiting);
        EXPECT_TRUE(f.at("food_BUYFOOD")->visible());
        EXPECT_EQ(static_cast<eng::TextField*>(f.at("food_UI")->find("food_text"))->text(), "1");
    }
}

// The save the bite makes holds the whole bite: a game killed while the bunny chews keeps the
// experience and has the unit gone, in the tutorial's meal as in any other.
TEST(Feeding, TheBitesSaveHoldsTheUnitEatenAndItsExperience) {
    for (int level : {2, 0}) {
        SCOPED_TRACE(level);
        Feeding f({{13, 2}, {16, 1}}, level);
        f.enter();
        Needs::hungerValue() = 0.2;
        const int food = f.food().position();
        const int stock = Data::foodQuantityArray()[food];
        ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
        ASSERT_EQ(f.food().state(), State::Eating);
        f.g->rt->flushStores();  // what the end of this tick writes, before anything else runs
        const auto saved = nlohmann::json::parse(readFile(testing_support::firstChildFile(f.dir.path(), "pomvela")));
        EXPECT_EQ(saved.at("foodQuantityArray").at(food), stock - 1);
        EXPECT_NEAR(saved.at("XP").get<double>(), Data::XP(), 1e-12);
    }
}

TEST(Feeding, ABiteAtFullHungerChangesNoNeedAndComesBackUp) {
    Feeding f({{3, 2}});
    f.enter();
    Needs::hungerValue() = 1;
    Needs::poopValue() = 0.4;
    const double xp = Data::XP();
    ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
    f.g->play("release\n");
    EXPECT_EQ(Needs::hungerValue(), 1);
    EXPECT_EQ(Needs::poopValue(), 0.4);
    EXPECT_EQ(Data::XP(), xp);
    EXPECT_EQ(Data::foodQuantityArray()[3], 1);  // the unit is used up all the same
    EXPECT_TRUE(f.food().overfed());
    f.g->play("wait 2.05\n");
    EXPECT_EQ(f.food().state(), State::ThrowingUp);
    EXPECT_TRUE(f.at("barf")->visible());
    EXPECT_TRUE(f.heard("Barf"));
    f.g->play("wait 1.1\n");
    EXPECT_FALSE(f.at("barf")->visible());
    EXPECT_EQ(f.food().state(), State::Waiting);
    // The last unit is armed again: a second bite is one too many as well.
    ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
    EXPECT_EQ(Data::foodQuantityArray()[3], 0);
}

TEST(Feeding, TheLastUnitLeadsToThePreviousFoodInStockOrTheEmptyPlate) {
    struct Case {
        std::vector<std::pair<int, int>> stock;
        int pagesRight;  // from the lowest food to food 5
        int shownAfter;
    };
    const Case cases[] = {{{{3, 1}, {5, 1}, {9, 1}}, 1, 3}, {{{5, 1}, {9, 1}}, 0, 9}, {{{5, 1}}, 0, 0}};
    for (const Case& c : cases) {
        Feeding f(c.stock);
        f.enter();
        Needs::hungerValue() = 0.2;
        for (int i = 0; i < c.pagesRight; ++i) f.g->play("tap right\nwait 1\n");
        ASSERT_EQ(f.food().position(), 5);
        ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
        f.g->play("release\nwait 2.1\n");
        EXPECT_EQ(f.food().position(), c.shownAfter);
        EXPECT_EQ(f.at("food_UI")->visible(), c.shownAfter != 0);
        if (c.shownAfter == 0) {
            EXPECT_EQ(f.food().state(), State::Empty);
            ASSERT_EQ(f.g->play("tap food_BUYFOOD\nwait 1\n"), 0) << f.g->lastError;
            EXPECT_EQ(f.g->label(), "BUYFOOD");
        }
    }
}

TEST(Feeding, TheArrowsWrapRoundTheFoodsInStock) {
    Feeding f({{2, 1}, {7, 4}, {12, 1}});
    f.enter();
    EXPECT_EQ(f.food().position(), 2);
    std::vector<int> seen;
    for (const char* arrow : {"right", "right", "right", "left", "left"}) {
        ASSERT_EQ(f.g->play(std::string("tap ") + arrow + "\nticks 10\n"), 0) << f.g->lastError;
        EXPECT_EQ(f.food().state(), State::Paging);
        f.g->play("tap right\n");  // the arrows wait while a food slides
        f.g->play("wait 1\n");
        seen.push_back(f.food().position());
    }
    EXPECT_EQ(seen, (std::vector<int>{7, 12, 2, 12, 7}));
    EXPECT_EQ(static_cast<eng::TextField*>(f.at("food_UI")->find("food_text"))->text(), "4");
    EXPECT_NEAR(f.at("food_BUYFOOD")->x(), 400, 1e-9);
    EXPECT_NEAR(f.at("food_BUYFOOD")->alpha(), 1, 1e-9);
}

TEST(Feeding, WithASingleFoodBothArrowsShowItAndOnTheEmptyPlateTheyDoNothing) {
    {
        Feeding f({{7, 1}});
        f.enter();
        f.g->play("tap right\nwait 1\n");
        EXPECT_EQ(f.food().position(), 7);
        f.g->play("tap left\nwait 1\n");
        EXPECT_EQ(f.food().position(), 7);
    }
    Feeding f({});
    f.enter();
    EXPECT_EQ(f.food().state(), State::Empty);
    EXPECT_FALSE(f.at("food_UI")->visible());
    f.g->play("tap left\nwait 1\n");
    EXPECT_EQ(f.food().state(), State::Empty);
    EXPECT_EQ(dynamic_cast<eng::Clip*>(f.at("food_BUYFOOD"))->currentFrame(), game::FOOD_COUNT + 1);
}

TEST(Feeding, TheTutorialMealIsOneUnitOfTheLastFoodAndLeadsToTheBath) {
    Feeding f({}, /*level*/ 0);
    f.enter();
    EXPECT_EQ(Data::foodQuantityArray()[16], 1);  // whatever was stored
    EXPECT_EQ(f.food().position(), 16);
    EXPECT_FALSE(f.at("left")->visible());
    EXPECT_FALSE(f.at("right")->visible());
    auto* tutorial = dynamic_cast<game::Tutorial*>(f.g->root().overlay("tutorial"));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->petHint->rotation(), 90);
    EXPECT_TRUE(tutorial->petHint->playing());
    Needs::hungerValue() = 0.25;
    ASSERT_EQ(f.dragToMouth(), 0) << f.g->lastError;
    f.g->play("release\n");
    EXPECT_EQ(Needs::hungerValue(), 1);
    EXPECT_NEAR(Data::XP(), 0.2, 1e-12);
    EXPECT_FALSE(tutorial->petHint->playing());
    f.g->play("wait 2.1\n");
    EXPECT_TRUE(Needs::poopUI()->visible());
    EXPECT_TRUE(tutorial->handHint->playing());
    EXPECT_FALSE(f.at("food_BUYFOOD")->visible());  // a single bite
    // Leaving by the poop indicator puts both pointers away and lays the stroke hint flat again.
    ASSERT_EQ(f.g->play("tap need_BATHMENU\nwait 1\n"), 0) << f.g->lastError;
    EXPECT_EQ(tutorial->petHint->rotation(), 0);
    EXPECT_FALSE(tutorial->handHint->playing());
}

TEST(Feeding, TheFirstRunsKitchenStepAsAChildPlaysIt) {
    TempDir dir;
    GameRun g(dir.path());
    ASSERT_EQ(g.play(firstRunParts("start", "kitchen")), 0) << g.lastError;
    ASSERT_EQ(g.label(), "FOOD");
    ASSERT_EQ(g.play(firstRunParts("kitchen", "wash")), 0) << g.lastError;
    EXPECT_EQ(Needs::hungerValue(), 1);
    EXPECT_NEAR(Data::XP(), 0.4, 1e-12);  // the room's fifth and the kitchen's
    EXPECT_EQ(Data::currentCharacterLevel(), 0);
    EXPECT_EQ(Data::foodQuantityArray()[16], 0);
    EXPECT_TRUE(Needs::poopUI()->visible());
    auto* tutorial = dynamic_cast<game::Tutorial*>(g.root().overlay("tutorial"));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->handHint->playing());
    const eng::Rect poop = Needs::poopUI()->bounds(nullptr);
    EXPECT_TRUE(poop.contains(tutorial->handHint->localToGlobal({0, -50})));  // the fingertip on it
    // The hint's way on: the poop indicator leads to the bath menu.
    ASSERT_EQ(g.play("tap need_BATHMENU\nwait 1.5\n"), 0) << g.lastError;
    EXPECT_NE(g.label(), "FOOD");
}

namespace {

struct Shop : Feeding {
    explicit Shop(double money) : Feeding({}, 2, money) {
        g->root().currentScreen()->gotoScreenLabel("BUYFOOD");
        g->play("wait 1\n");
    }
    eng::Clip& pages() { return *dynamic_cast<eng::Clip*>(at("buttons_container")); }
    std::string moneyShown() {
        return static_cast<eng::TextField*>(g->root().overlay("global_money")->find("money_text"))->text();
    }
};

}  // namespace

TEST(FoodArt, EachScreenHoldsTheInstancesItsClassNeeds) {
    Feeding f({{1, 1}});
    f.enter();
    EXPECT_EQ(game::missingNames(*f.g->root().currentScreen(), f.g->root().currentScreen()->neededNames()),
              std::vector<std::string>{});
    auto* food = dynamic_cast<eng::Clip*>(f.at("food_BUYFOOD"));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->totalFrames(), game::FOOD_COUNT + 1);  // the sixteen foods, then the empty plate
    // Every food, the plate and the arrows are big enough for a small finger.
    for (int i = 1; i <= food->totalFrames(); ++i) {
        food->gotoAndStop(i);
        EXPECT_GE(food->width(), 120) << "frame " << i;
        EXPECT_GE(food->height(), 120) << "frame " << i;
    }
    for (const char* name : {"left", "right", "shop", "goto_MapScreen", "goto_RoomScreen"}) {
        EXPECT_GE(f.at(name)->width(), 120) << name;
        EXPECT_GE(f.at(name)->height(), 120) << name;
    }
    f.g->root().currentScreen()->gotoScreenLabel("BUYFOOD");
    f.g->play("wait 1\n");
    EXPECT_EQ(game::missingNames(*f.g->root().currentScreen(), f.g->root().currentScreen()->neededNames()),
              std::vector<std::string>{});
    auto* pages = dynamic_cast<eng::Clip*>(f.at("buttons_container"));
    ASSERT_NE(pages, nullptr);
    for (int p = 1; p <= pages->totalFrames(); ++p) {
        pages->gotoAndStop(p);
        for (const char* name : {"left", "right"}) EXPECT_NE(pages->childByName(name), nullptr) << "page " << p;
        for (auto* c : pages->children()) {
            if (c->name().rfind("buy_", 0) != 0) continue;
            const std::string i = c->name().substr(4);
            EXPECT_NE(pages->childByName("tween_" + i), nullptr) << "page " << p << " food " << i;
            auto* price = pages->childByName("price_" + i);
            ASSERT_NE(price, nullptr) << "page " << p << " food " << i;
            EXPECT_NE(price->find("price_text"), nullptr);
            // Big enough for a small finger.
            EXPECT_GE(c->width(), 120);
            EXPECT_GE(c->height(), 120);
        }
    }
    EXPECT_EQ(dynamic_cast<eng::Clip*>(f.at("food_item"))->totalFrames(), game::FOOD_COUNT + 1);
}

TEST(FoodShop, ThePagesWrapRoundAndShowTheirPrices) {
    Shop s(700);
    ASSERT_EQ(s.g->label(), "BUYFOOD");
    const int pages = s.pages().totalFrames();
    EXPECT_GE(pages, 2);
    ASSERT_EQ(s.g->play("tap left\nwait 0.5\n"), 0) << s.g->lastError;
    EXPECT_EQ(s.pages().currentFrame(), pages);  // from the first page to the last
    auto* price = s.pages().childByName("price_16");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(static_cast<eng::TextField*>(price->find("price_text"))->text(), "60");
    EXPECT_TRUE(price->visible());
    EXPECT_NEAR(s.pages().childByName("tween_16")->scaleX(), 1, 1e-9);
    s.g->play("tap right\nwait 0.5\n");
    EXPECT_EQ(s.pages().currentFrame(), 1);  // and from the last back to the first
    // The free foods show no "0" pill; every pill shown reads its real, non-zero price.
    for (auto* c : s.pages().children()) {
        if (c->name().rfind("price_", 0) != 0) continue;
        const int food = std::stoi(c->name().substr(6));
        const int cost = Data::foodPricesArray()[static_cast<std::size_t>(food)];
        EXPECT_EQ(c->visible(), cost > 0) << c->name();
        EXPECT_EQ(static_cast<eng::TextField*>(c->find("price_text"))->text(), std::to_string(cost)) << c->name();
    }
    // Every food is on exactly one page.
    std::vector<int> pageOf(game::FOOD_COUNT + 1, 0);
    for (int p = 1; p <= pages; ++p) {
        s.pages().gotoAndStop(p);
        for (int i = 1; i <= game::FOOD_COUNT; ++i)
            if (s.pages().childByName("buy_" + std::to_string(i))) pageOf[i] = pageOf[i] ? -1 : p;
    }
    for (int i = 1; i <= game::FOOD_COUNT; ++i) EXPECT_GT(pageOf[i], 0) << "food " << i;
}

TEST(FoodShop, BuyingWithExactlyEnoughMoneyLeavesNoneAndFreeFoodsNeedNone) {
    Shop s(30);
    ASSERT_EQ(s.g->play("tap left\nwait 0.5\ntap buy_13\n"), 0) << s.g->lastError;  // food 13 costs 30
    EXPECT_EQ(Data::money(), 0);
    EXPECT_EQ(Data::foodQuantityArray()[13], 1);
    EXPECT_TRUE(s.heard("Cash"));
    EXPECT_EQ(s.moneyShown(), "0");
    s.g->play("ticks 1\n");  // the save is written at the end of the tick
    auto saved = nlohmann::json::parse(readFile(testing_support::firstChildFile(s.dir.path(), "pomvela")));
    EXPECT_EQ(saved["money"], 0);
    EXPECT_EQ(saved["foodQuantityArray"][13], 1);
    auto* flying = s.at("food_item");
    EXPECT_TRUE(flying->visible());
    EXPECT_EQ(dynamic_cast<eng::Clip*>(flying)->currentFrame(), 13);
    s.g->play("tap buy_14\n");  // while the food flies the cards wait
    EXPECT_EQ(Data::foodQuantityArray()[14], 0);
    s.g->play("wait 0.5\n");
    EXPECT_FALSE(flying->visible());
    EXPECT_NEAR(flying->x(), game::BuyFood::FLY_TO_X, 1e-9);
    EXPECT_NEAR(flying->y(), game::BuyFood::FLY_TO_Y, 1e-9);
    // With an empty purse a free food is still bought.
    ASSERT_EQ(s.g->play("tap right\nwait 0.5\ntap buy_1\nwait 0.5\n"), 0) << s.g->lastError;
    EXPECT_EQ(Data::foodQuantityArray()[1], 1);
    EXPECT_EQ(Data::money(), 0);
    EXPECT_FALSE(s.g->root().overlay("nomoney_panel")->visible());
}

TEST(FoodShop, AFullStockTakesNoMoreAndCostsNothing) {
    Feeding f({{13, 2147483647}}, 2, 700);
    f.g->root().currentScreen()->gotoScreenLabel("BUYFOOD");
    ASSERT_EQ(f.g->play("wait 1\ntap left\nwait 0.5\ntap buy_13\nwait 0.5\n"), 0) << f.g->lastError;
    EXPECT_EQ(Data::foodQuantityArray()[13], Data::MAX_COUNT);
    EXPECT_EQ(Data::money(), 700);
    EXPECT_FALSE(f.heard("Cash"));
    f.g->play("ticks 1\n");
    EXPECT_EQ(nlohmann::json::parse(
                  readFile(testing_support::firstChildFile(f.dir.path(), "pomvela")))["foodQuantityArray"][13],
              Data::MAX_COUNT);
}

TEST(FoodShop, TooLittleMoneyOpensTheNoMoneyPanelAndChangesNothing) {
    Shop s(2);
    ASSERT_EQ(s.g->play("tap right\nwait 0.5\ntap right\nwait 0.5\ntap buy_9\n"), 0) << s.g->lastError;  // costs 3
    EXPECT_TRUE(s.g->root().overlay("nomoney_panel")->visible());
    EXPECT_EQ(Data::money(), 2);
    EXPECT_EQ(Data::foodQuantityArray()[9], 0);
    EXPECT_FALSE(s.heard("Cash"));
    EXPECT_FALSE(s.at("food_item")->visible());
}

namespace {

/// Everything on the stage but the pet, whose parts come and go with its animation frames.
std::size_t objectsBesidesThePet(const eng::DisplayObject& o) {
    if (dynamic_cast<const game::Baby*>(&o)) return 0;
    std::size_t n = 1;
    for (auto* c : o.children()) n += objectsBesidesThePet(*c);
    return n;
}

struct Census {
    std::size_t tweens, frameHandlers, objects, effects;
    bool operator==(const Census&) const = default;
};

Census census(GameRun& g) {
    auto& rec = dynamic_cast<eng::RecordingSoundBackend&>(g.rt->sound().backend());
    return {g.rt->tweens().activeCount(), g.rt->onEnterFrame.size(), objectsBesidesThePet(g.rt->stage()),
            rec.playingCount()};
}

}  // namespace

TEST(Feeding, LeavingInTheMiddleOfAnythingLeavesNothingBehind) {
    struct Case {
        const char* moment;
        bool full;           // hunger at 1: the bite comes back up
        const char* before;  // what the finger does before leaving
        bool byCode;         // the pointer is busy: the move comes from elsewhere (a panel, the video)
    };
    const Case cases[] = {
        {"mid-drag", false, "press food_BUYFOOD\nmove +0 -60\nticks 1\n", true},
        {"mid-eating", false, "press food_BUYFOOD\nmove zone\nticks 1\nrelease\nwait 1\n", false},
        {"mid-throw-up", true, "press food_BUYFOOD\nmove zone\nticks 1\nrelease\nwait 2.3\n", false},
        {"mid-paging", false, "tap right\nticks 5\n", false},
        {"on the way back", false, "press food_BUYFOOD\nmove +0 -60\nticks 1\nrelease\nticks 5\n", false},
    };
    for (const Case& c : cases) {
        Feeding f({{4, 3}, {10, 1}});
        f.g->play("wait 3\n");  // the room's own sounds have ended
        const Census before = census(*f.g);
        f.enter();
        Needs::hungerValue() = c.full ? 1 : 0.3;
        ASSERT_EQ(f.g->play(c.before), 0) << c.moment << ": " << f.g->lastError;
        if (c.byCode) {
            f.g->root().currentScreen()->gotoScreenLabel("RoomScreen");
            f.g->play("wait 1\nrelease\nmove +0 -200\n");
        } else {
            ASSERT_EQ(f.g->play("tap need_RoomScreen\nwait 1\n"), 0) << c.moment << ": " << f.g->lastError;
        }
        ASSERT_EQ(f.g->label(), "RoomScreen") << c.moment;
        const double hunger = Needs::hungerValue();
        f.g->rt->sound().clearHistory();
        f.g->play("wait 3\n");
        EXPECT_EQ(census(*f.g), before) << c.moment;
        EXPECT_EQ(f.g->rt->input().dragged(), nullptr) << c.moment;
        EXPECT_TRUE(f.g->rt->sound().recent().empty()) << c.moment;  // no late crunch or barf
        EXPECT_EQ(Needs::hungerValue(), hunger) << c.moment;
        game::Baby* baby = Data::global_baby();
        EXPECT_TRUE(baby->tapReactionsArmed()) << c.moment;  // free again
        EXPECT_NE(baby->charHead->currentLabel(), "Eating") << c.moment;
    }
}
