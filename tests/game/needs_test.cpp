// The needs model: decay, catch-up over the time away, the sleep countdown, the needs store,
// the indicators and the rewarded video that wakes the character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/Game.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"
#include "support/Run.hpp"

namespace {

using game::BaseNeed;
using game::Data;
using game::Needs;

// Each runtime the fixture makes starts its wall clock here, so a store whose savedTime equals
// this value reads as no time away.
constexpr std::int64_t START_MS = 1'700'000'000'000;  // the wall clock when each test starts
// The label-cycle test writes its steps as raw ticks and takes 90 of them as 1.5 s, so it holds at
// 60 ticks per second. The other tests scale by this constant.
constexpr int TICKS = eng::TICKS_PER_SECOND;
constexpr std::int64_t SECOND = 1000;
constexpr std::int64_t MINUTE = 60 * SECOND;

/// A root holding the five indicators and the sleep panel of the game's art, named as the
/// application root names them.
std::string rootArt(const std::string& symbol) {
    nlohmann::json layers = nlohmann::json::array();
    // The left name is the instance name on the root and the right one the library symbol. The
    // indicators are found on the root by the left name, so it has to match what the application
    // root uses.
    const char* needs[][2] = {
        {"energy", "Energy"}, {"hunger", "Hunger"}, {"poop", "Poop"}, {"happiness", "Happiness"}, {"hair", "Hair"}};
    // The badges are laid out in a row at x = 10, 140, 270, 400 and 530. Their own places matter
    // because tapOn aims at a point on the stage.
    double x = 10;
    for (auto& [name, sym] : needs) {
        // The brace depth carries meaning: nlohmann turns a list of pairs that start with a string
        // into an object, and the extra pair of braces around it makes "keys" an array holding one
        // such object.
        layers.push_back({{"name", name}, {"symbol", sym}, {"keys", {{{"frame", 1}, {"x", x}, {"y", 12}}}}});
        x += 130;
    }
    layers.push_back(
        {{"name", "sleep_timer_UI"}, {"symbol", "SleepTimerUI"}, {"keys", {{{"frame", 1}, {"x", 250}, {"y", 200}}}}});
    nlohmann::json doc = {{"symbols", {{symbol, {{"type", "clip"}, {"layers", layers}}}}}};
    return doc.dump();
}

// Built from the source folder rather than the working directory, so the tests find the art
// wherever they are run from.
const std::filesystem::path NEEDS_ART = std::filesystem::path(BURROW_SOURCE_DIR) / "assets/scenes/needs.json";

/// A fresh runtime on a temporary data folder, with the needs art and classes loaded.
class NeedsTest : public ::testing::Test {
protected:
    // Data and Needs keep their state in statics that outlive a test, so both are put back to
    // defaults before the runtime is made, and again in TearDown.
    void SetUp() override {
        Data::restoreDefaults();
        Needs::reset();
        game::Sounds::reset();
        makeRuntime();
    }
    // The root leaves the stage while the runtime that owns the stage still exists, and the
    // runtime goes last. In another order dropRoot would use a pointer into a destroyed stage.
    void TearDown() override {
        dropRoot();
        Needs::reset();
        Data::restoreDefaults();
        rt.reset();
    }

    // Each call uses the same data folder and the same starting clock. That lets restart() read
    // back what an earlier runtime stored, with the clock at START_MS again however long that
    // runtime ran.
    void makeRuntime() {
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir.path();
        cfg.startWallMs = START_MS;
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
        rt->library().loadFile(NEEDS_ART);
        rt->library().loadText(rootArt("NeedsRoot"), "test root");
        // The same art is loaded under two symbols: start() creates "NeedsRoot" as a plain object,
        // while "MainClass" serves the video tests, which build the real application root.
        rt->library().loadText(rootArt("MainClass"), "test application root");
        game::registerNeedsClasses(rt->library());
    }

    /// Places the root and starts the model as the shell does on reaching the title screen.
    void start() {
        // The root is on the stage and handed to Needs before initNeeds, because the indicators
        // and the sleep panel the model works with are children of this root.
        root = rt->stage().addChild(rt->library().create("NeedsRoot"));
        Needs::_root() = root;
        Needs::initNeeds();
        Needs::initTimer();
    }

    void dropRoot() {
        // removeFromParent hands back ownership, and reset() destroys the object at once. Clearing
        // the pointer afterwards makes a second call, such as TearDown after a restart, do
        // nothing.
        if (root) root->removeFromParent().reset();
        root = nullptr;
    }

    /// The game closed and opened again on the same data folder.
    void restart() {
        // The statics are wiped as well as the runtime, so a value that differs from its default
        // after start() can have come from the store on disk and not from memory.
        dropRoot();
        Needs::reset();
        Data::restoreDefaults();
        rt.reset();
        makeRuntime();
        start();
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) rt->tick();
    }
    void seconds(int s) { ticks(s * TICKS); }

    /// The shell's steps on going to the background.
    void suspend() {
        // The time of leaving is set before the store is written, since the catch-up on return is
        // measured from it. The setNeeds() below is the model's own, not the five-value helper of
        // this fixture.
        Needs::savedTime() = static_cast<double>(rt->clock().nowMs());
        Needs::setNeeds();
        Needs::needsTimer()->stop();
        if (Needs::sleepTimer() && Needs::sleepTimer()->running()) Needs::sleepTimer()->stop();
        Needs::updateNeeds();
    }
    /// The shell's steps on coming back.
    void resume() {
        // initNeeds applies the time away and sets the sleep count anew, so it runs before the
        // timers start. initTimer is not called here: the needs timer stopped by suspend() is
        // simply started again.
        Needs::initNeeds();
        Needs::updateNeeds();
        Needs::needsTimer()->start();
        // An awake character's sleep timer stays stopped, and so does one that has already made
        // 300 counts.
        if (Needs::isSleeping() && Needs::sleepTimer() && Needs::sleepTimer()->currentCount() < 300)
            Needs::sleepTimer()->start();
    }
    /// Away for `ms` of wall-clock time (negative: the clock was set back meanwhile).
    void away(std::int64_t ms) {
        // No tick runs between the two halves, so the wall clock is the one thing that moves. Any
        // change in the needs then comes from the catch-up and not from the minute timer.
        suspend();
        rt->clock().shift(ms);
        resume();
    }

    /// The sleep screen turning the light off.
    static void goToSleep() {
        // The reset derives the count from the energy missing, so a test must set the energy
        // before calling this. Energy 0.5 gives 150 counts; at full energy the count is 0 and
        // starting the timer leaves it stopped.
        Needs::isSleeping() = true;
        Needs::resetSleepTimer();
        Needs::sleepTimer()->start();
    }

    static void setNeeds(double energy, double hunger, double poop, double happiness, double hair) {
        Needs::energyValue() = energy;
        Needs::hungerValue() = hunger;
        Needs::poopValue() = poop;
        Needs::happinessValue() = happiness;
        Needs::hairValue() = hair;
    }
    // The order energy, hunger, poop, happiness, hair is shared with setNeeds() and indicators().
    // Tests pair the lists by index, so a change to one must be made in all three.
    static std::vector<double> needs() {
        return {Needs::energyValue(), Needs::hungerValue(), Needs::poopValue(), Needs::happinessValue(),
                Needs::hairValue()};
    }
    static std::vector<BaseNeed*> indicators() {
        return {Needs::energyUI(), Needs::hungerUI(), Needs::poopUI(), Needs::happinessUI(), Needs::hairUI()};
    }

    [[nodiscard]] std::string countdownShown() const {
        // A missing or differently typed child gives null from the cast. The text returned then
        // makes a comparison fail with a readable message instead of crashing the test.
        auto* t = dynamic_cast<eng::TextField*>(Needs::sleepTimerUI()->find("timer_text"));
        return t ? t->text() : "<no timer_text>";
    }
    [[nodiscard]] eng::LocalStore& store() { return rt->stores().get(Needs::STORE_NAME); }
    // Counts over the whole sound history of the runtime, so a caller that wants the effect of one
    // action has to compare the number before and after it.
    [[nodiscard]] int starts(const std::string& asset) const {
        int n = 0;
        for (const auto& e : rt->sound().history()) n += e.asset == asset;
        return n;
    }
    void tapOn(const eng::DisplayObject& o) {
        // bounds(nullptr) gives the rectangle in stage coordinates, the space the pointer calls
        // work in. Press and release fall on one point with no tick between them, and callers
        // check the result straight away.
        const eng::Vec2 c = o.bounds(nullptr).centre();
        rt->input().pointerDown(c, rt->gameMs());
        rt->input().pointerUp(c, rt->gameMs());
    }

    // Declared before the runtime, so it is destroyed after it and the folder outlives whatever
    // still uses it. GoogleTest builds a new fixture for each test, which gives each one an empty
    // folder.
    testing_support::TempDir dir;
    std::unique_ptr<eng::Runtime> rt;
    // Not owned: the stage holds the object, and dropRoot() clears this pointer when it takes the
    // object out.
    eng::DisplayObject* root = nullptr;
};

// --- start, the store and the indicators ------------------------------------------------------

TEST_F(NeedsTest, FirstStartHasNoCatchUpAndAStoppedSleepCountFromAQuarterEnergy) {
    start();
    // A saved time of 0 means the game was never left before. Were it taken as a real time, the
    // catch-up would cover decades and empty each need.
    EXPECT_EQ(Needs::savedTime(), 0);
    EXPECT_EQ(needs(), (std::vector<double>{0.25, 0.25, 0.25, 0.25, 0.25}));
    // A full sleep is 300 counts and three quarters of the energy is missing: 300 * (1 - 0.25) =
    // 225.
    EXPECT_EQ(Needs::sleepCounter(), 225);
    ASSERT_TRUE(Needs::sleepTimer());
    EXPECT_FALSE(Needs::sleepTimer()->running());
    EXPECT_EQ(Needs::sleepTimer()->repeatCount(), 225);
    EXPECT_TRUE(Needs::needsTimer()->running());
    EXPECT_FALSE(Needs::sleepTimerUI()->visible());

    Needs::updateUI();
    for (BaseNeed* ui : indicators()) {
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->percentageText->text(), "25%");
        // Exact comparison is sound here because 0.25 has an exact binary form and the scale is
        // the need's value unchanged.
        EXPECT_EQ(ui->needMask->scaleY(), 0.25);
    }
}

TEST_F(NeedsTest, EveryIndicatorCarriesItsPartsAndTheControlToItsCareScreen) {
    start();
    struct Case {
        const char* rootChild;
        BaseNeed* ui;
        const char* control;
    };
    // What follows "need_" is the label of the screen the control leads to, as with BED and
    // RoomScreen, which the video tests pass to gotoLabel. Happiness leads to the room.
    const Case cases[] = {{"energy", Needs::energyUI(), "need_BED"},
                          {"hunger", Needs::hungerUI(), "need_FOOD"},
                          {"poop", Needs::poopUI(), "need_BATHMENU"},
                          {"happiness", Needs::happinessUI(), "need_RoomScreen"},
                          {"hair", Needs::hairUI(), "need_HAIRSALON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootChild);
        ASSERT_NE(c.ui, nullptr);
        EXPECT_EQ(c.ui, root->childByName(c.rootChild));
        EXPECT_NE(c.ui->needMask, nullptr);
        EXPECT_NE(c.ui->percentage, nullptr);
        EXPECT_NE(c.ui->percentageText, nullptr);
        ASSERT_NE(c.ui->needName, nullptr);
        // The label cycle opens on the percentage, so the name starts out transparent.
        EXPECT_EQ(c.ui->needName->alpha(), 0);
        // The control is the topmost direct child, so a tap anywhere on the badge reaches it.
        ASSERT_GT(c.ui->numChildren(), 0u);
        // numChildren() is unsigned, so on an empty badge the subtraction would wrap round to a
        // huge index. The assertion above stops the test before that.
        EXPECT_EQ(c.ui->childAt(c.ui->numChildren() - 1)->name(), c.control);
        const eng::Rect badge = c.ui->bounds(nullptr);
        const eng::Rect control = c.ui->childByName(c.control)->bounds(nullptr);
        EXPECT_NEAR(control.w, badge.w, 1);
        EXPECT_NEAR(control.h, badge.h, 1);
    }
    ASSERT_NE(Needs::rewardVideo(), nullptr);
    EXPECT_NE(Needs::sleepTimerUI()->find("timer_text"), nullptr);
}

TEST_F(NeedsTest, TheFillBarGrowsUpFromAFixedBottom) {
    start();
    eng::DisplayObject* bar = Needs::hungerUI()->needMask;
    Needs::hungerValue() = 0.25;
    Needs::updateUI();
    // The rectangle is copied before the value changes, so the two states can be compared
    // afterwards.
    const eng::Rect quarter = bar->bounds(nullptr);
    Needs::hungerValue() = 1;
    Needs::updateUI();
    const eng::Rect full = bar->bounds(nullptr);
    EXPECT_NEAR(full.bottom(), quarter.bottom(), 1e-9);
    // Going from 0.25 to 1 makes the bar four times as high. With the bottom edge fixed, the top
    // has to move to a smaller y, as y grows downward on the stage.
    EXPECT_NEAR(full.h, 4 * quarter.h, 1e-6);
    EXPECT_LT(full.y, quarter.y);
}

TEST_F(NeedsTest, APercentageIsTheValueTimesAHundredWithTheFractionCut) {
    start();
    // 0.999 gives 99.9, which is cut to 99 and not rounded to 100. The value just under 1 is what
    // 300 sleep steps from empty add up to, so a full sleep really does show 99%.
    const std::pair<double, const char*> cases[] = {
        {0, "0%"}, {0.25, "25%"}, {0.9, "90%"}, {0.999, "99%"}, {0.9999999999999961, "99%"}, {1, "100%"}};
    for (auto [value, shown] : cases) {
        SCOPED_TRACE(value);
        Needs::hairValue() = value;
        Needs::updateUI();
        EXPECT_EQ(Needs::hairUI()->percentageText->text(), shown);
    }
}

TEST_F(NeedsTest, TheStoreKeepsTheTenKeysAndAZeroReadsBackAsZero) {
    start();
    // Zeros are the telling values: a reader that took 0 for "absent" would bring back the default
    // 0.25 after the restart.
    setNeeds(0, 0, 0.5, 0, 1);
    Needs::nrOfMeals() = 0;
    Needs::cleanType() = "";
    Needs::updateNeeds();
    // Comparing vectors checks the order of the keys as well as their presence.
    EXPECT_EQ(store().keys(),
              (std::vector<std::string>{"energyValue", "hungerValue", "poopValue", "happinessValue", "hairValue",
                                        "savedTime", "isSleeping", "sleepCounter", "nrOfMeals", "cleanType"}));
    restart();
    EXPECT_EQ(needs(), (std::vector<double>{0, 0, 0.5, 0, 1}));
    EXPECT_EQ(Needs::cleanType(), "");
    EXPECT_EQ(Needs::sleepCounter(), 300);  // awake at empty energy: a full sleep ahead
}

TEST_F(NeedsTest, ASleepCountSavedAsZeroReadsBackAsZero) {
    start();
    Needs::energyValue() = 1;
    goToSleep();  // at full energy: nothing to count
    ASSERT_EQ(Needs::sleepCounter(), 0);
    // Suspending writes the count of 0 along with the sleeping flag. The restarted clock stands at
    // the same instant, so no time away alters the count before it is checked.
    suspend();
    restart();
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(Needs::sleepCounter(), 0);  // the default of 300 would count again
    EXPECT_EQ(countdownShown(), "00:00");
}

TEST_F(NeedsTest, AKeyAbsentFromTheStoreLeavesTheMemberAsItIs) {
    // The file is in place before start(), because the store is read as the needs are set up. It
    // covers a good number, a good string, a value of the wrong type and several absent keys.
    dir.write("Quillomar.json", R"({"hungerValue": 0.5, "cleanType": "bubbles", "poopValue": "wet"})");
    start();
    EXPECT_EQ(Needs::hungerValue(), 0.5);
    EXPECT_EQ(Needs::cleanType(), "bubbles");
    EXPECT_EQ(Needs::poopValue(), 0.25);  // not a number: no need can hold it
    EXPECT_EQ(Needs::energyValue(), 0.25);
    EXPECT_FALSE(Needs::isSleeping());
}

TEST_F(NeedsTest, AnUnreadableStoreKeepsTheDefaultsAndIsKeptAside) {
    // The text breaks off inside a key, so it does not parse at all. Even the complete energyValue
    // of 0.9 before the break is not used: energy stays at 0.25.
    const std::string broken = R"({"energyValue": 0.9, "hungerVal)";
    dir.write("Quillomar.json", broken);
    start();
    EXPECT_EQ(needs(), (std::vector<double>{0.25, 0.25, 0.25, 0.25, 0.25}));
    EXPECT_EQ(Needs::sleepCounter(), 225);
    ASSERT_TRUE(store().quarantined().has_value());
    EXPECT_EQ(testing_support::readFile(*store().quarantined()), broken);

    Needs::updateNeeds();  // writes a fresh store beside the one kept aside
    rt->flushStores();     // (at the end of the tick)
    // The damaged text must still be there once the fresh file is written, which shows that the
    // new store did not replace the copy kept aside.
    EXPECT_EQ(testing_support::readFile(*store().quarantined()), broken);
    auto written = nlohmann::json::parse(testing_support::readFile(dir.path() / "Quillomar.json"));
    EXPECT_EQ(written.size(), 10u);
    EXPECT_EQ(written["energyValue"], 0.25);
}

// Each key is read by itself: near types are taken as the member's (0/1 as a flag, a whole real as
// a whole number), values out of range are brought in, and anything else leaves the member as it is.
TEST_F(NeedsTest, StoredValuesAreReadKeyByKeyIntoTheirRange) {
    struct Case {
        const char* what;
        std::string stored;
        std::vector<double> needs;
        std::vector<std::string> shown;
        bool asleep;
        int count;
    };
    // Saved time equal to the runtime's clock means zero seconds asleep away, so the sleeping
    // cases show how the stored count itself is read, without a catch-up on top.
    const std::string now = std::to_string(START_MS);
    // The stored count matters only while asleep. Awake, it is worked out from the energy: the
    // first case stores 5 yet gives 300 for an empty bar, and the last gives 29 for energy 0.9.
    // Asleep, 120.0 is taken as 120, 99999 is brought down to 300, and 120.5 leaves the default
    // 300.
    const Case cases[] = {
        {"needs out of range",
         R"({"energyValue": -1e10, "hungerValue": 1e300, "poopValue": 1, "happinessValue": 7,
            "hairValue": "wet", "isSleeping": 0, "sleepCounter": 5})",
         {0, 1, 1, 1, 0.25},
         {"0%", "100%", "100%", "100%", "25%"},
         false,
         300},
        {"asleep as 1, a whole count as a real",
         R"({"energyValue": 0.5, "isSleeping": 1, "sleepCounter": 120.0,
            "savedTime": )" +
             now + "}",
         {0.5, 0.25, 0.25, 0.25, 0.25},
         {"50%", "25%", "25%", "25%", "25%"},
         true,
         120},
        {"a count past a full sleep",
         R"({"energyValue": 0.5, "isSleeping": true, "sleepCounter": 99999,
            "savedTime": )" +
             now + "}",
         {0.5, 0.25, 0.25, 0.25, 0.25},
         {"50%", "25%", "25%", "25%", "25%"},
         true,
         300},
        {"a count with a fraction",
         R"({"energyValue": 0.5, "isSleeping": true, "sleepCounter": 120.5,
            "savedTime": )" +
             now + "}",
         {0.5, 0.25, 0.25, 0.25, 0.25},
         {"50%", "25%", "25%", "25%", "25%"},
         true,
         300},
        {"a flag that is no 0/1",
         R"({"energyValue": 0.9, "isSleeping": 2})",
         {0.9, 0.25, 0.25, 0.25, 0.25},
         {"90%", "25%", "25%", "25%", "25%"},
         false,
         29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file has to be replaced before the restart, since the new runtime reads it while
        // starting.
        dir.write("Quillomar.json", c.stored);
        restart();
        Needs::updateUI();
        for (std::size_t i = 0; i < c.needs.size(); ++i) {
            EXPECT_EQ(needs()[i], c.needs[i]) << "need " << i;
            EXPECT_EQ(indicators()[i]->percentageText->text(), c.shown[i]) << "need " << i;
        }
        EXPECT_EQ(Needs::isSleeping(), c.asleep);
        EXPECT_EQ(Needs::sleepCounter(), c.count);
    }
}

TEST_F(NeedsTest, AnOddValueCostsOnlyItsKeyAndTheFileIsKeptAside) {
    // 1e400 is beyond the range of a double, and 18446744073709551616 is 2 to the 64th, one more
    // than an unsigned 64-bit integer holds. Each costs its own key, while the keys before and
    // after them are still read.
    const std::string text = R"({"energyValue": 0.5, "hungerValue": 1e400, "extra": {"a": 1}, "poopValue": 0.75,
        "nrOfMeals": 18446744073709551616, "cleanType": "bubbles"})";
    dir.write("Quillomar.json", text);
    start();
    EXPECT_EQ(needs(), (std::vector<double>{0.5, 0.25, 0.75, 0.25, 0.25}));
    EXPECT_EQ(Needs::nrOfMeals(), 0);
    EXPECT_EQ(Needs::cleanType(), "bubbles");
    // Reading alone sets nothing aside here. The copy is made once the store is about to be
    // written over, which the next steps bring about.
    EXPECT_FALSE(store().quarantined().has_value());

    Needs::updateNeeds();
    rt->flushStores();
    ASSERT_TRUE(store().quarantined().has_value());
    EXPECT_EQ(testing_support::readFile(*store().quarantined()), text);
    // The second start reads the rewritten file, so the values must come through the write
    // unchanged and the odd keys must not turn up again.
    restart();
    EXPECT_EQ(needs(), (std::vector<double>{0.5, 0.25, 0.75, 0.25, 0.25}));
}

TEST_F(NeedsTest, APercentageOrACountFromAnyRealIsDefined) {
    // Converting a double that does not fit into an integer is undefined in C++, so the value has
    // to be limited first. Two numbers that both lie far outside the range must then give the same
    // text.
    EXPECT_EQ(Needs::percentText(1e300), Needs::percentText(1e30));
    EXPECT_EQ(Needs::percentText(-1e300), Needs::percentText(-1e30));
    EXPECT_EQ(Needs::percentText(std::nan("")), "0%");
    start();
    // Unlimited, this energy would ask for about 3,000,000,000,000 counts, far past an int. The
    // count is held at a full sleep of 300.
    Needs::energyValue() = -1e10;
    Needs::resetSleepTimer();
    EXPECT_EQ(Needs::sleepCounter(), 300);
}

// --- decay ------------------------------------------------------------------------------------

TEST_F(NeedsTest, TheTimeAwayLowersTheNeedsByWholeMinutes) {
    struct Case {
        const char* what;
        std::int64_t awayMs;
        std::vector<double> after;
    };
    // Each whole minute takes 0.02. Ten minutes take 0.2, so 0.5 becomes 0.3, while 0.2 and 0.15
    // both stop at 0 instead of going negative.
    const std::vector<double> before{0.5, 0.2, 0.15, 1, 0.25};
    const Case cases[] = {
        {"59 s", 59 * SECOND, before},
        {"61 s", 61 * SECOND, {0.48, 0.18, 0.13, 0.98, 0.23}},
        {"10 min", 10 * MINUTE, {0.3, 0, 0, 0.8, 0.05}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The needs are set again for each case, but the clock runs on. The 59 s of the first case
        // are not carried over: followed by 61 s they still cost one step and not two, as each
        // suspend saves a new time.
        setNeeds(before[0], before[1], before[2], before[3], before[4]);
        away(c.awayMs);
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(needs()[i], c.after[i], 1e-12) << "need " << i;
    }
}

TEST_F(NeedsTest, TheSleepCountFollowsTheEnergyTheCatchUpLeaves) {
    struct Case {
        double energy;
        std::int64_t awayMs;
        int count;
    };
    const Case cases[] = {
        {0.2, 10 * MINUTE, 300},  // an empty bar takes a whole sleep
        {0.5, 5 * MINUTE, 180},   // 0.4 left: 300 * 0.6
        {0.5, 30 * SECOND, 150},  // no whole minute: as it was
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        Needs::energyValue() = c.energy;
        away(c.awayMs);
        EXPECT_EQ(Needs::sleepCounter(), c.count);
        // The timer's repeat count must match the model's count, or the countdown and the end of
        // the sleep would drift apart.
        EXPECT_EQ(Needs::sleepTimer()->repeatCount(), c.count);
        EXPECT_FALSE(Needs::sleepTimer()->running());
    }
}

TEST_F(NeedsTest, TheSleepPanelStaysShownWhileAsleepAcrossAResume) {
    start();
    Needs::energyValue() = 0.5;
    goToSleep();
    Needs::sleepTimerUI()->setVisible(true);  // as the sleep screen shows it
    // Twenty seconds is less than the 150 counts that energy 0.5 needs, so the sleep is still
    // under way on return.
    away(20 * SECOND);
    EXPECT_TRUE(Needs::sleepTimerUI()->visible());
    EXPECT_TRUE(Needs::sleepTimer()->running());
    // Away from the sleep screen its video button stays hidden.
    EXPECT_FALSE(Needs::rewardVideo()->visible());

    Needs::isSleeping() = false;  // woken: the next resume hides it again
    away(SECOND);
    EXPECT_FALSE(Needs::sleepTimerUI()->visible());
}

TEST_F(NeedsTest, TheMinuteTickTakesAnExactStepDownToZero) {
    // Set before start(): the store is empty, and an absent key leaves the member as it is, so
    // these values survive the setup.
    setNeeds(0.5, 0.02, 0.021, 0, 0.25);
    start();
    // Writes the starting values to the store, which the last check of this test compares against.
    Needs::updateNeeds();
    // One tick short of a minute nothing may have changed, and the next tick brings the whole
    // step. Hunger lands exactly on 0, poop keeps the remaining 0.001, and happiness stays at 0
    // rather than going below it.
    ticks(60 * TICKS - 1);
    EXPECT_EQ(Needs::hungerValue(), 0.02);
    ticks(1);
    EXPECT_EQ(Needs::hungerValue(), 0);
    EXPECT_NEAR(Needs::energyValue(), 0.48, 1e-12);
    EXPECT_NEAR(Needs::poopValue(), 0.001, 1e-12);
    EXPECT_EQ(Needs::happinessValue(), 0);
    EXPECT_EQ(Needs::hungerUI()->percentageText->text(), "0%");
    // The tick redraws but does not write the store.
    EXPECT_EQ(store().get("hungerValue")->asNumber(), 0.02);
}

TEST_F(NeedsTest, EnergyHoldsWhileAsleep) {
    setNeeds(0.5, 0.5, 0.5, 0.5, 0.5);
    start();
    Needs::isSleeping() = true;  // asleep with the count stopped: only the minute tick runs
    ticks(60 * TICKS);
    EXPECT_EQ(Needs::energyValue(), 0.5);
    EXPECT_NEAR(Needs::hungerValue(), 0.48, 1e-12);
}

TEST_F(NeedsTest, AWallClockSetBackCountsAsNoTimeAway) {
    start();
    // Hunger and poop sit near the top on purpose: 30 negative minutes at 0.02 each would add 0.6
    // and push them past 1.
    setNeeds(0.5, 0.99, 1, 0.3, 0.1);
    Needs::energyValue() = 0;
    goToSleep();
    // Fifty seconds is under a minute, so the minute step does not touch the needs. The sleep
    // count goes from 300 to 250, and the energy rises by 50/300.
    seconds(50);
    const int count = Needs::sleepCounter();
    const std::vector<double> before = needs();
    away(-30 * MINUTE);
    EXPECT_EQ(needs(), before);
    EXPECT_EQ(Needs::sleepCounter(), count);
    EXPECT_EQ(Needs::sleepTimer()->repeatCount(), count);
    for (double v : needs()) EXPECT_LE(v, 1);
}

// --- the sleep countdown ----------------------------------------------------------------------

TEST_F(NeedsTest, TheCountdownShowsMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{300, "05:00"}, {125, "02:05"}, {70, "01:10"}, {60, "01:00"},
                                                 {59, "00:59"},  {10, "00:10"},  {9, "00:09"},  {0, "00:00"}};
    for (auto [count, text] : cases) EXPECT_EQ(Needs::countdownText(count), text) << count;
}

TEST_F(NeedsTest, ResettingTheSleepTimerCountsTheEnergyMissingWithTheFractionCut) {
    start();
    struct Case {
        double energy;
        int count;
        const char* shown;
    };
    // In floating point 1 - 0.9 falls slightly short of 0.1, so times 300 it gives 29.99... and is
    // cut to 29, not 30. The energy just below 1 lacks far less than one count and gives 0.
    const Case cases[] = {
        {0, 300, "05:00"}, {0.5, 150, "02:30"}, {0.9, 29, "00:29"}, {0.9999999999999961, 0, "00:00"}, {1, 0, "00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        Needs::energyValue() = c.energy;
        Needs::resetSleepTimer();
        EXPECT_EQ(Needs::sleepCounter(), c.count);
        EXPECT_EQ(Needs::sleepTimer()->repeatCount(), c.count);
        EXPECT_FALSE(Needs::sleepTimer()->running());
        EXPECT_EQ(Needs::sleepTimer()->currentCount(), 0);
        EXPECT_EQ(countdownShown(), c.shown);
    }
}

TEST_F(NeedsTest, SleepingAtFullEnergyCountsNothing) {
    start();
    Needs::energyValue() = 1;
    // A mixed pattern, so a reset of the list would show up. With nothing to count, the step that
    // ends a sleep must not run either, and so no experience comes and this list stays as it is.
    Data::gymStatus() = {true, true, false, false, true};
    goToSleep();
    seconds(20);
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_EQ(Needs::sleepCounter(), 0);
    EXPECT_EQ(countdownShown(), "00:00");
    EXPECT_EQ(Data::XP(), 0);
    EXPECT_EQ(Data::gymStatus(), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_FALSE(Needs::sleepTimer()->running());
}

TEST_F(NeedsTest, AFullSleepFromEmptyTakesThreeHundredSecondsAndTwentyExperienceSteps) {
    start();
    Needs::energyValue() = 0;
    Data::gymStatus() = {true, false, true, false, true};
    goToSleep();
    EXPECT_EQ(countdownShown(), "05:00");

    int steps = 0;
    double xp = Data::XP();
    for (int s = 1; s <= 300; ++s) {
        seconds(1);
        // Looks for any change of the experience after each second, so the test finds the steps
        // itself instead of assuming when they come.
        if (Data::XP() != xp) {
            ++steps;
            xp = Data::XP();
            // Steps fall where the remaining count divides by 15: 285, 270 and so on down to 0.
            // That makes 20 of them at 0.01 each, hence 0.2.
            EXPECT_EQ((300 - s) % 15, 0) << "experience at count " << 300 - s;
        }
        if (s == 125) {
            EXPECT_EQ(countdownShown(), "02:55");
        }
    }
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(Data::XP(), 0.2, 1e-12);
    EXPECT_EQ(Needs::energyValue(), 0.9999999999999961);  // 300 steps of 1/300, not capped
    EXPECT_EQ(Needs::energyUI()->percentageText->text(), "99%");
    // A count that runs out while the game is open leaves this list alone. A sleep that ends
    // during an absence, or by video, clears it.
    EXPECT_EQ(Data::gymStatus(), (std::vector<bool>{true, false, true, false, true}));
    // Run out: still asleep, the count back at 300, the countdown at "00:00", nothing more fires.
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(Needs::sleepCounter(), 300);
    EXPECT_EQ(countdownShown(), "00:00");
    EXPECT_FALSE(Needs::sleepTimer()->running());
    // The timer has used up its repeats, so starting it again must bring no further count and no
    // experience.
    Needs::sleepTimer()->start();
    seconds(5);
    EXPECT_EQ(Needs::sleepCounter(), 300);
    EXPECT_NEAR(Data::XP(), 0.2, 1e-12);

    // Going to sleep again at that energy has nothing left to count.
    Needs::resetSleepTimer();
    EXPECT_EQ(Needs::sleepCounter(), 0);
}

TEST_F(NeedsTest, ResumingASleepCatchesUpOnTheSecondsAway) {
    start();
    Needs::energyValue() = 0;
    goToSleep();
    seconds(100);
    ASSERT_EQ(Needs::sleepCounter(), 200);
    const double energyAtSuspend = Needs::energyValue();
    away(100 * SECOND);
    EXPECT_EQ(Needs::sleepCounter(), 100);
    EXPECT_EQ(Needs::sleepTimer()->repeatCount(), 100);
    EXPECT_TRUE(Needs::sleepTimer()->running());
    // Seconds away are worth the same as seconds played: 100 of them add 100/300 to the energy,
    // and the count goes from 200 to 100.
    EXPECT_NEAR(Needs::energyValue(), energyAtSuspend + 100.0 / 300, 1e-12);
    EXPECT_TRUE(Needs::isSleeping());
    seconds(100);
    // The count returns to 300 when it runs out, so 300 here means finished and not about to
    // begin.
    EXPECT_EQ(Needs::sleepCounter(), 300);  // run out
    EXPECT_NEAR(Needs::energyValue(), 1, 1e-9);
}

TEST_F(NeedsTest, ASleepThatEndedWhileAwayWakesToFullEnergyStillAsleep) {
    start();
    Needs::energyValue() = 0.5;
    goToSleep();
    seconds(50);
    Data::gymStatus() = {true, true, true, true, true};
    // Energy 0.5 asked for 150 counts and 50 have passed, so 100 were left and 500 s is well past
    // the end. Energy is then exactly 1, not a sum of steps, and the count stays at 0 instead of
    // going back to 300.
    away(500 * SECOND);
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, false));
    EXPECT_EQ(countdownShown(), "00:00");
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(Needs::sleepCounter(), 0);
}

TEST_F(NeedsTest, FiftyMinutesAsleepFillEnergyAndEmptyTheRest) {
    start();
    setNeeds(0.3, 0.9, 0.9, 0.9, 0.9);
    goToSleep();
    // At 0.02 a minute, 51 minutes take 1.02, more than the 0.9 each of the other needs had.
    // Energy is spared that loss, because the character sleeps.
    away(51 * MINUTE);
    EXPECT_EQ(needs(), (std::vector<double>{1, 0, 0, 0, 0}));
    EXPECT_TRUE(Needs::isSleeping());
}

TEST_F(NeedsTest, ACountRunOutRestartsFromThreeHundredAfterAShortAbsence) {
    start();
    Needs::energyValue() = 0.9;
    goToSleep();
    // Energy 0.9 gives 29 counts, not 30, so the sleep has just run out and its count is back at
    // 300.
    seconds(29);
    ASSERT_EQ(Needs::sleepCounter(), 300);  // run out, still asleep
    away(40 * SECOND);
    // The absence is taken off the renewed count, 300 - 40 = 260. The energy stood at about 0.997,
    // so the 40 steps for the time away are capped at 1.
    EXPECT_EQ(Needs::sleepCounter(), 260);
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_TRUE(Needs::sleepTimer()->running());
    const double xp = Data::XP();
    seconds(10);  // through the count 255, where experience comes
    EXPECT_NEAR(Data::XP(), xp + 0.01, 1e-12);
}

// --- the label cycle --------------------------------------------------------------------------

TEST_F(NeedsTest, TheLabelCycleFadesPercentageAndNameInTurnEverySixSeconds) {
    start();
    BaseNeed* ui = Needs::poopUI();
    // One round is four fades of 90 ticks: percentage out, name in, name out, percentage in. Tick
    // 450 therefore repeats the state of tick 90, and tick 540 that of tick 180.
    struct Step {
        int ticks;  // since construction
        double percentage, name;
    };
    // Fades of 1.5 s with the default quadratic ease-out: halfway the value has gone three quarters.
    const Step steps[] = {{45, 0.25, 0},  {90, 0, 0},  {180, 0, 1}, {270, 0, 0},
                          {315, 0.75, 0}, {360, 1, 0}, {450, 0, 0}, {540, 0, 1}};
    int now = 0;
    EXPECT_EQ(ui->percentage->alpha(), 1);
    EXPECT_EQ(ui->needName->alpha(), 0);
    for (const Step& s : steps) {
        // The table holds absolute ticks, so each pass runs just the difference from the last one.
        ticks(s.ticks - now);
        now = s.ticks;
        SCOPED_TRACE(now);
        // Each fade starts on the tick after the previous one ended.
        EXPECT_NEAR(ui->percentage->alpha(), s.percentage, 0.03);
        EXPECT_NEAR(ui->needName->alpha(), s.name, 0.03);
    }
}

TEST_F(NeedsTest, UpdatingTheNeedsRestartsTheCycleOfEveryIndicatorHairIncluded) {
    start();
    ticks(170);  // the names are showing
    ASSERT_GT(Needs::energyUI()->needName->alpha(), 0.9);
    rt->tweens().killAll();  // as a change of screen does
    Needs::updateNeeds();
    // Hair as well: otherwise its percentage stays hidden for good after the first change.
    for (BaseNeed* ui :
         {Needs::energyUI(), Needs::hungerUI(), Needs::poopUI(), Needs::happinessUI(), Needs::hairUI()}) {
        EXPECT_EQ(ui->percentage->alpha(), 1);
        EXPECT_EQ(ui->needName->alpha(), 0);
        EXPECT_TRUE(rt->tweens().isTweening(*ui->percentage));
    }

    // Restarting while a cycle runs replaces it: one fresh cycle, not two at odds.
    ticks(100);
    // The old cycle is 100 ticks in and fading the name in. After the restart, 45 ticks must show
    // the same 0.25 as a new cycle; a leftover fade would pull the values away from it.
    Needs::updateNeeds();
    ticks(45);
    EXPECT_NEAR(Needs::energyUI()->percentage->alpha(), 0.25, 0.03);
    ticks(135);
    EXPECT_NEAR(Needs::energyUI()->needName->alpha(), 1, 0.03);
    EXPECT_NEAR(Needs::energyUI()->percentage->alpha(), 0, 0.03);
}

TEST_F(NeedsTest, ShowingAndHidingTheNeedsLeavesHairAlone) {
    start();
    Needs::hideNeeds();
    for (BaseNeed* ui : {Needs::energyUI(), Needs::hungerUI(), Needs::poopUI(), Needs::happinessUI()})
        EXPECT_FALSE(ui->visible());
    EXPECT_TRUE(Needs::hairUI()->visible());
    // Hair is hidden by hand so that showNeeds() has something to get wrong: it must bring back
    // the other four and leave this one hidden.
    Needs::hairUI()->setVisible(false);
    Needs::showNeeds();
    for (BaseNeed* ui : {Needs::energyUI(), Needs::hungerUI(), Needs::poopUI(), Needs::happinessUI()})
        EXPECT_TRUE(ui->visible());
    EXPECT_FALSE(Needs::hairUI()->visible());
}

TEST_F(NeedsTest, ATapOnAnIndicatorPlaysTapAndItIsNeverEmptied) {
    start();
    ticks(1);
    for (BaseNeed* ui : indicators()) {
        const int before = starts("Tap");
        // The tap aims at the percentage, which lies beneath the control, so it also shows that
        // the control on top receives the press.
        tapOn(*ui->percentage);
        EXPECT_EQ(starts("Tap"), before + 1) << ui->name();
        const std::size_t children = ui->numChildren();
        // Emptying a badge has to leave its children in place, since the model keeps pointers to
        // its bar, percentage and name.
        ui->removeAllChildren();
        EXPECT_EQ(ui->numChildren(), children);
    }
}

TEST_F(NeedsTest, TheDumpHoldsTheStoreMembersAndTheTimers) {
    start();
    Needs::energyValue() = 0;
    goToSleep();
    seconds(3);
    const nlohmann::json j = Needs::toJson();
    for (const char* key : {"energyValue", "hungerValue", "poopValue", "happinessValue", "hairValue", "savedTime",
                            "isSleeping", "sleepCounter", "nrOfMeals", "cleanType"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["sleepCounter"], 297);
    EXPECT_EQ(j["isSleeping"], true);
    // The whole object is compared, so an added or missing field fails as well as a wrong value.
    // Three seconds give a current count of 3 and leave 297 to go; the minute timer has not fired
    // yet.
    EXPECT_EQ(j["sleepTimer"], (nlohmann::json{{"running", true}, {"currentCount", 3}, {"repeatCount", 300}}));
    EXPECT_EQ(j["needsTimer"], (nlohmann::json{{"running", true}, {"currentCount", 0}}));
}

// --- the rewarded video, with the real application root -----------------------------------------

game::ScreenRegistry allScreens() {
    // Called afresh for each application root, which is given a registry of its own.
    game::ScreenRegistry screens;
    game::registerGameScreens(screens);
    return screens;
}

// Runs the model under the real application root instead of the plain one. start() is not called,
// so the base class's root stays null and its dropRoot() has nothing to remove.
class NeedsVideoTest : public NeedsTest {
protected:
    void SetUp() override {
        NeedsTest::SetUp();
        // Made before the application root, which is given a reference to it, and so destroyed
        // after it in TearDown. The second argument decides whether a video can be offered.
        video = std::make_unique<eng::LocalRewardedVideo>(rt->stage(), true);
        app = rt->stage().add(std::make_unique<game::MainClass>(*video, allScreens()));
        Needs::onVideoWake() = [this] { ++wakeCalls; };
        seconds(2);  // the opening reaches the title screen, which starts the needs
        ASSERT_EQ(app->currentLabel(), "TitleScreen");
        ASSERT_EQ(Needs::_root(), app);
        Data::currentCharacterLevel() = 1;  // past the tutorial, which never offers a video
        app->gotoLabel("BED");
        // Energy 0.4 means 180 counts of sleep, so the few seconds of a video cannot bring the
        // sleep to its natural end and be mistaken for the wake-up.
        Needs::energyValue() = 0.4;
        Data::gymStatus() = {true, true, true, true, true};
        goToSleep();
        // As the sleep screen shows them when the light goes off.
        Needs::sleepTimerUI()->setVisible(true);
        Needs::rewardVideo()->setVisible(video->ready());
    }
    void TearDown() override {
        // The root goes first because it refers to the video, and the video goes before the base
        // class destroys the runtime whose stage it was given.
        if (app) app->removeFromParent().reset();
        video.reset();
        NeedsTest::TearDown();
    }
    /// Taps the video button and lets the video play for `s` seconds, then closes it.
    void watch(int s) {
        // A failed ASSERT returns from this helper alone and the test body carries on after it, so
        // one failure here may bring further ones in the caller.
        ASSERT_TRUE(Needs::rewardVideo()->visible());
        tapOn(*Needs::rewardVideo());
        ASSERT_TRUE(video->showing());
        seconds(s);
        video->close();
    }

    std::unique_ptr<eng::LocalRewardedVideo> video;
    game::MainClass* app = nullptr;
    int wakeCalls = 0;
};

TEST_F(NeedsVideoTest, AVideoWatchedToItsEndOnTheSleepScreenWakesWithFullEnergy) {
    // Six seconds carry the video to its end; the two used in the next test do not.
    watch(6);
    EXPECT_EQ(rt->sound().globalVolume(), 1);
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_FALSE(Needs::isSleeping());
    // Awake again, the count stands at its full 300, ready for another sleep, although the energy
    // is full.
    EXPECT_EQ(Needs::sleepCounter(), 300);
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, false));
    EXPECT_FALSE(Needs::sleepTimerUI()->visible());
    EXPECT_FALSE(Needs::sleepTimer()->running());
    EXPECT_EQ(Needs::energyUI()->percentageText->text(), "100%");
    EXPECT_EQ(wakeCalls, 1);
    EXPECT_EQ(store().get("energyValue")->asNumber(), 1);
    // The fallback is true, so a value that cannot be read as a flag fails this check instead of
    // passing for "awake".
    EXPECT_FALSE(store().get("isSleeping")->asBool(true));

    // Its handlers are gone: starting the old timer counts nothing.
    Needs::sleepTimer()->start();
    seconds(3);
    EXPECT_EQ(Needs::sleepCounter(), 300);
}

TEST_F(NeedsVideoTest, AVideoClosedBeforeItsEndChangesNothing) {
    watch(2);
    EXPECT_EQ(rt->sound().globalVolume(), 1);
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_LT(Needs::energyValue(), 1);
    EXPECT_TRUE(Needs::sleepTimer()->running());
    EXPECT_TRUE(Needs::sleepTimerUI()->visible());
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, true));
    EXPECT_EQ(wakeCalls, 0);
}

TEST_F(NeedsVideoTest, AVideoFinishedOnAnotherScreenChangesNothingAndIsNotKept) {
    app->gotoLabel("RoomScreen");
    Needs::rewardVideo()->setVisible(true);  // a video that ends out here
    watch(6);
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_LT(Needs::energyValue(), 1);
    EXPECT_EQ(wakeCalls, 0);

    app->gotoLabel("BED");
    // One second is too short to finish this video, so a wake-up here could come only from the
    // earlier one still being remembered.
    watch(1);  // the earlier finish does not count for this one
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(wakeCalls, 0);
}

TEST_F(NeedsVideoTest, ResumingKeepsOneSubscriptionToTheVideo) {
    // The number of handlers is noted first and the game put aside twice, so a subscription added
    // on each resume would show as a growing count and as more than one wake call.
    const std::size_t finished = video->finished.size(), closed = video->closed.size();
    for (int i = 0; i < 2; ++i) {
        // These drive the real shell through leaving and coming back, the steps that suspend() and
        // resume() imitate in the plain tests.
        rt->deactivate();
        rt->activate();
    }
    EXPECT_EQ(video->finished.size(), finished);
    EXPECT_EQ(video->closed.size(), closed);
    ASSERT_TRUE(Needs::sleepTimerUI()->visible());  // the shell shows it again on the sleep screen
    watch(6);
    EXPECT_EQ(wakeCalls, 1);
    EXPECT_FALSE(Needs::isSleeping());
}

TEST_F(NeedsVideoTest, TheVideoButtonShowsOnlyWhenAVideoIsReady) {
    EXPECT_TRUE(Needs::rewardVideo()->visible());
    auto none = std::make_unique<eng::LocalRewardedVideo>(rt->stage(), false);
    // The first root is gone before the second is built, so the shared model ends up pointing at
    // the new one, which the check on _root() confirms.
    app->removeFromParent().reset();
    app = rt->stage().add(std::make_unique<game::MainClass>(*none, allScreens()));
    seconds(2);
    ASSERT_EQ(Needs::_root(), app);
    EXPECT_FALSE(Needs::rewardVideo()->visible());
    // This root refers to a video local to the test, so it is removed before that video goes out
    // of scope. The null pointer then keeps TearDown from removing it a second time.
    app->removeFromParent().reset();
    app = nullptr;
}

}  // namespace
