// The bedroom and the gym through the real input dispatch: the sleep count and what it adds, the
// night on other screens, the tutorial's lamp and potion, the video wake-up; the gym's exercises
// held on their zone, their cost, experience and marks; leaving either in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CaringScreen.hpp"
#include "game/care/Gym.hpp"
#include "game/care/Sleep.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;
using game::Data;
using game::Needs;

namespace {

/// A game started on a save: the main store and the needs store as JSON objects (the needs
/// never suspended, so no time away is caught up).
struct Saved {
    // Writes both stores before creating the game, because the game reads them at launch, and then
    // plays on to the room. The texts go to disk as they are given, so they must be valid JSON; an
    // omitted needs store becomes an empty object.
    explicit Saved(const std::string& mainStore, const std::string& needsStore = "{}") {
        dir.write("pomvela.json", mainStore);
        dir.write("Quillomar.json", needsStore);
        g = std::make_unique<GameRun>(dir.path());
        g->toRoom(true);
    }
    GameRun& run() { return *g; }
    /// Plays script lines, failing the test on a bad one.
    void play(const std::string& lines) { ASSERT_EQ(g->play(lines), 0) << g->lastError; }
    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the game must be gone before its data directory is.
    TempDir dir;
    // Held by pointer so that a test can end the game with reset() while the directory stays, and
    // then start another game on the same files.
    std::unique_ptr<GameRun> g;
};

// A null pointer counts as not shown. A check that something is hidden therefore also passes when
// the node does not exist, while a check that it is shown demands both the node and its
// visibility.
bool shown(const eng::DisplayObject* o) { return o && o->visibleOnStage(); }

// Counts how often an asset stands in the list of recent sounds, which also holds what was played
// before the step under test. Expected counts are therefore totals since the start, not
// differences.
int plays(GameRun& g, const std::string& asset) {
    const auto recent = g.rt->sound().recent();
    return static_cast<int>(std::count(recent.begin(), recent.end(), asset));
}

// Channel 0 means that no snore was started, so it is ruled out before the sound engine is asked
// about the channel.
bool snoring(GameRun& g) { return game::Sounds::snorSC() != 0 && g.rt->sound().isPlaying(game::Sounds::snorSC()); }

std::string countdown() {
    auto* t = dynamic_cast<eng::TextField*>(Needs::sleepTimerUI()->find("timer_text"));
    return t ? t->text() : std::string("(none)");
}

// Call this only while the bedroom is the current screen; on another one the expectation reports
// its label. The reference belongs to that visit: leaving destroys the screen, so fetch it again
// after coming back.
game::Sleep& bedroom(GameRun& g) {
    auto* s = dynamic_cast<game::Sleep*>(g.root().currentScreen());
    EXPECT_NE(s, nullptr) << "on " << g.label();
    return *s;
}

// Looked up anew at each use, like the bedroom above, since each visit to the gym builds another
// screen object.
game::Gym& gym(GameRun& g) {
    auto* s = dynamic_cast<game::Gym*>(g.root().currentScreen());
    EXPECT_NE(s, nullptr) << "on " << g.label();
    return *s;
}

game::Tutorial& tutorial() { return *game::CaringScreen::tutorial(); }

// The face is a frame of the head clip, so a sleeping pet is recognised by the number of the frame
// shown.
int headFrame() { return Data::global_baby()->charHead->currentFrame(); }

// The lamp is a child of the room's fifth category, so this path also finds it when another lamp
// design is chosen.
constexpr const char* kLamp = "category_5/lamp";
// Goes to bed by the energy indicator. The second of waiting covers the change of screen, and a
// running sleep count goes on during it.
constexpr const char* kToBed = "tap need_BED\nwait 1\n";

}  // namespace

// --- the bedroom -------------------------------------------------------------------------------

TEST(Sleep, TheCountFollowsTheEnergyAndFillsItWithExperienceOnTheWay) {
    // The count is the missing energy times 300, cut to whole seconds: 0.5 gives 150, shown as
    // 02:30, and full energy gives 0. One second of sleep is thus worth 1/300 of the energy.
    struct Case {
        double energy;
        int count;
        const char* text;
        // The expected gains fit 0.02 each time the count comes down to a multiple of 30. From 150
        // it passes 120, 90, 60, 30 and 0, which makes 0.1; from 29 it meets only 0, which makes
        // 0.02; starting at 0 it earns nothing.
        double xpAfterCount;  // experience gained once the count has run out
    };
    // 300 x 0.1 lies just below 30 in binary floating point: the fraction cut gives 29.
    for (const Case& c : {Case{0.5, 150, "02:30", 0.1}, Case{0.9, 29, "00:29", 0.02}, Case{1, 0, "00:00", 0}}) {
        SCOPED_TRACE(c.energy);
        Saved s(R"({"currentCharacterLevel": 1, "XP": 0.3})", R"({"energyValue": )" + std::to_string(c.energy) + "}");
        GameRun& g = s.run();
        s.play(kToBed);
        ASSERT_EQ(g.label(), "BED");
        game::Sleep& bed = bedroom(g);
        // Frame 1 is the lamp switched on with the pet awake, frame 2 the lamp switched off for
        // the night.
        EXPECT_EQ(bed.lamp->currentFrame(), 1);
        EXPECT_FALSE(shown(Needs::sleepTimerUI()));
        s.play(std::string("tap ") + kLamp + "\n");
        EXPECT_EQ(plays(g, "Lamp"), 1);
        EXPECT_TRUE(Needs::isSleeping());
        EXPECT_EQ(Needs::sleepCounter(), c.count);
        EXPECT_EQ(countdown(), c.text);
        EXPECT_TRUE(shown(Needs::sleepTimerUI()));
        EXPECT_TRUE(shown(bed.darkLayer));
        EXPECT_EQ(bed.lamp->currentFrame(), 2);
        EXPECT_EQ(headFrame(), game::Baby::SLEEPING_FACE_FRAME);
        EXPECT_TRUE(snoring(g));
        // Stored at once: a game killed now still sleeps when it comes back.
        EXPECT_TRUE(g.rt->stores().get("Quillomar").get("isSleeping")->asBool(false));
        // With nothing to fill, the timer does not start at all, yet the pet falls asleep all the
        // same. Sleeping and counting are separate states.
        EXPECT_EQ(Needs::sleepTimer()->running(), c.count > 0);

        // Waits five seconds beyond the end of the count, so a timer that ran on past zero would
        // show up as a negative count, extra energy or extra experience.
        s.play("wait " + std::to_string(c.count + 5) + "\n");
        EXPECT_NEAR(Data::XP(), 0.3 + c.xpAfterCount, 1e-9);
        EXPECT_EQ(countdown(), "00:00");
        EXPECT_TRUE(Needs::isSleeping()) << "it sleeps on until woken";
        // The sum of the steps, just below full: the count's fraction was cut.
        EXPECT_NEAR(Needs::energyValue(), c.energy + c.count / 300.0, 1e-9);
        // 0.5 + 150/300 reaches exactly the top and 0.9 + 29/300 ends near 0.9967. Many small
        // additions must not carry the value above 1.
        EXPECT_LE(Needs::energyValue(), 1);
    }
}

// Killed while asleep (no exit save): the next start counts only the time slept since the lamp,
// on a first run (no time stored yet) as after an earlier suspend (a minute before this start).
TEST(Sleep, KilledAsleepTheNextStartCountsOnlyTheTimeSinceFallingAsleep) {
    // The second save holds an older time. If that one were used after the restart, the minute
    // before the first start would be counted as sleep as well.
    for (const char* needs : {R"({"energyValue": 0.3})", R"({"energyValue": 0.3, "savedTime": 1799999941000.0})"}) {
        SCOPED_TRACE(needs);
        Saved s(R"({"currentCharacterLevel": 1})", needs);
        s.play(kToBed);
        s.play(std::string("tap ") + kLamp + "\nwait 0.5\n");
        ASSERT_TRUE(Needs::isSleeping());
        const int count = Needs::sleepCounter();
        const double energy = Needs::energyValue();
        // Energy 0.3 gives a count near 210. It has to be well above the minute or so that passes
        // before the second look, or the sleep would run out and the subtraction below would no
        // longer hold.
        ASSERT_GT(count, 150);
        const auto stored = nlohmann::json::parse(readFile(testing_support::firstChildFile(s.dir.path(), "Quillomar")));
        const double asleepAt = stored.at("savedTime").get<double>();
        // The stored time must lie within a second of the game's clock now, which shows that
        // falling asleep wrote a new time over an earlier one.
        EXPECT_NEAR(asleepAt, static_cast<double>(s.run().rt->clock().nowMs()), 1000);
        s.g.reset();  // killed: nothing more is written

        // The second game starts on the same directory with its clock set one minute after the
        // stored time, given in milliseconds.
        GameRun again(s.dir.path(), true, static_cast<std::int64_t>(asleepAt) + 60'000);
        again.toTitle();
        // Takes the real distance between the clocks and not a flat 60, because reaching the title
        // takes time too. Only whole seconds count, hence the floor.
        const double slept = std::floor((static_cast<double>(again.rt->clock().nowMs()) - asleepAt) / 1000);
        EXPECT_TRUE(Needs::isSleeping());
        EXPECT_EQ(Needs::sleepCounter(), count - static_cast<int>(slept));
        // Time away and time counted while running are worth the same: 60 seconds would add
        // 60/300, that is 0.2. Counting any second twice would show here.
        EXPECT_NEAR(Needs::energyValue(), energy + slept / 300, 1e-9);
    }
}

// Sixty seconds from energy 0.5 add 0.2, which makes 0.7. The count left over, 150 - 60 = 90, is
// also what a new sleep from 0.7 would start with, so energy and count stay in agreement.
TEST(Sleep, SwitchingTheLightOnKeepsWhatWasSleptAndTheNextCountFollowsIt) {
    Saved s(R"({"currentCharacterLevel": 1})", R"({"energyValue": 0.5})");
    GameRun& g = s.run();
    s.play(kToBed);
    s.play("tap BED/hint\nwait 60\n");  // the pointer over the lamp switches it too
    ASSERT_TRUE(Needs::isSleeping());
    s.play(std::string("tap ") + kLamp + "\n");
    game::Sleep& bed = bedroom(g);
    EXPECT_FALSE(Needs::isSleeping());
    EXPECT_NEAR(Needs::energyValue(), 0.7, 1e-9);
    EXPECT_EQ(Needs::sleepCounter(), 90);
    EXPECT_FALSE(Needs::sleepTimer()->running());
    EXPECT_FALSE(shown(Needs::sleepTimerUI()));
    EXPECT_FALSE(shown(bed.darkLayer));
    EXPECT_FALSE(shown(Needs::rewardVideo()));
    EXPECT_EQ(bed.lamp->currentFrame(), 1);
    EXPECT_FALSE(snoring(g));
    // One sound for switching off by the pointer and one for switching on by the lamp itself: both
    // ways lead through the same switch.
    EXPECT_EQ(plays(g, "Lamp"), 2);
    // Awake and at rest: nothing counts on.
    s.play("wait 5\n");
    EXPECT_NEAR(Needs::energyValue(), 0.7, 1e-9);
}

TEST(Sleep, LeavingTheBedroomAsleepAndComingBackFindsItStillAsleepAndCounting) {
    Saved s(R"({"currentCharacterLevel": 1})", R"({"energyValue": 0.2})");
    GameRun& g = s.run();
    s.play(kToBed);
    s.play(std::string("tap ") + kLamp + "\nwait 1\n");
    // Energy 0.2 starts the count at 240, and the second of waiting takes one off.
    ASSERT_EQ(Needs::sleepCounter(), 239);
    EXPECT_TRUE(shown(Needs::rewardVideo()));  // a video is ready

    // Leaves through another need's indicator while asleep. The night has to travel along: timer,
    // snoring and darkness go on in the room, while the video button and the potion do not.
    s.play("tap need_RoomScreen\nwait 10\n");
    ASSERT_EQ(g.label(), "RoomScreen");
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_TRUE(shown(Needs::sleepTimerUI()));
    EXPECT_FALSE(shown(Needs::rewardVideo())) << "the video button belongs to the bedroom";
    EXPECT_FALSE(shown(tutorial().sleepPotion));
    EXPECT_TRUE(shown(g.root().currentScreen()->darkLayer));
    EXPECT_FALSE(Data::global_baby()->visible()) << "the pet sleeps under the room's night";
    EXPECT_TRUE(snoring(g));
    // Ten seconds after 239, the change of screen included: the count neither pauses nor starts
    // again during the move.
    EXPECT_EQ(Needs::sleepCounter(), 229);

    s.play(kToBed);
    game::Sleep& bed = bedroom(g);
    EXPECT_EQ(bed.lamp->currentFrame(), 2);
    EXPECT_TRUE(shown(bed.darkLayer));
    EXPECT_TRUE(Data::global_baby()->visible()) << "in bed, seen through the night";
    EXPECT_EQ(headFrame(), game::Baby::SLEEPING_FACE_FRAME);
    EXPECT_TRUE(shown(Needs::sleepTimerUI()));
    EXPECT_TRUE(shown(Needs::rewardVideo()));
    EXPECT_TRUE(snoring(g));
    // Read after the return and not computed, since the way back took time as well. From here only
    // the difference matters.
    const int counted = Needs::sleepCounter();
    s.play("wait 3\n");
    EXPECT_EQ(Needs::sleepCounter(), counted - 3);
    EXPECT_EQ(countdown(), game::Needs::countdownText(counted - 3));
}

TEST(Sleep, AVideoWatchedToItsEndWakesThePetInTheBedroomWithFullEnergyAndClearsTheMarks) {
    // All five marks start as done, so clearing them is visible. With none set, the check further
    // down would pass even if nothing happened.
    Saved s(R"({"currentCharacterLevel": 1, "XP": 0.5, "gymStatus": [true, true, true, true, true]})",
            R"({"energyValue": 0.3})");
    GameRun& g = s.run();
    s.play(kToBed);
    // Six seconds let the video run to its end before it is closed; the reward depends on that,
    // and the last second lets the waking finish.
    s.play(std::string("tap ") + kLamp + "\nwait 2\ntap reward_video\nwait 6\ntap video_close\nwait 1\n");
    game::Sleep& bed = bedroom(g);
    EXPECT_FALSE(Needs::isSleeping());
    // Compared exactly: the reward sets the energy to 1 and does not add up steps, which could end
    // just below it.
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, false));
    EXPECT_EQ(bed.lamp->currentFrame(), 1);
    EXPECT_FALSE(shown(bed.darkLayer));
    EXPECT_FALSE(shown(Needs::sleepTimerUI()));
    EXPECT_FALSE(shown(Needs::rewardVideo()));
    EXPECT_FALSE(snoring(g));
    EXPECT_NE(headFrame(), game::Baby::SLEEPING_FACE_FRAME);

    // The gym shows every exercise undone again.
    s.play("tap goto_MapScreen\nwait 1\ntap goto_GYM\nwait 1\n");
    ASSERT_EQ(g.label(), "GYM");
    // The exercise buttons are picked out of the panel's children by their tag. Frame 1 is an
    // exercise not yet done, frame 2 a finished one.
    for (auto* b : g.rt->stage().findPath("root/GYM/panel")->children())
        if (game::GeneralProperties::hasTag(b->name(), "start")) {
            EXPECT_EQ(dynamic_cast<eng::Clip*>(b)->currentFrame(), 1) << b->name();
        }
}

TEST(SleepTutorial, TheLampWorksOnceAndThePotionWakesThePetWithFullEnergy) {
    // Level 0 is the tutorial, and the stored screen puts it at the bedroom step. Energy 0.4
    // starts the count at 180, and two marks are set so that clearing them can be seen.
    Saved s(R"({"currentCharacterLevel": 0, "XP": 0.7, "currentScreen": "BED",
                "gymStatus": [true, false, true, false, false]})",
            R"({"energyValue": 0.4})");
    GameRun& g = s.run();
    s.play(kToBed);
    ASSERT_EQ(g.label(), "BED");
    game::Sleep& bed = bedroom(g);
    // Only the energy indicator, and no way on but the lamp.
    EXPECT_TRUE(shown(Needs::energyUI()));
    for (game::BaseNeed* ui : {Needs::hungerUI().get(), Needs::poopUI().get(), Needs::happinessUI().get()})
        EXPECT_FALSE(shown(ui));
    // The buttons may be hidden or missing altogether: both count as no way on, because shown()
    // takes a null pointer as hidden.
    for (const char* way : {"goto_MapScreen", "goto_RoomScreen"}) EXPECT_FALSE(shown(bed.childByName(way))) << way;
    EXPECT_TRUE(shown(bed.childByName("hint")));

    s.play(std::string("tap ") + kLamp + "\n");
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_FALSE(shown(Needs::rewardVideo())) << "never in the tutorial";
    EXPECT_FALSE(shown(bed.childByName("hint")));
    eng::DisplayObject* potion = tutorial().sleepPotion;
    ASSERT_TRUE(shown(potion));
    const eng::Rect p = potion->bounds(nullptr);
    // Both sides of the area must measure at least 120 on the stage, the same smallest size the
    // gym's buttons and the lamp are held to.
    EXPECT_GE(p.w, 120);
    EXPECT_GE(p.h, 120);
    // The hand is judged by a point 50 above its own position, which must fall within the bounds
    // of what it points at. The same offset is used for the map button and in the gym.
    EXPECT_TRUE(p.contains({tutorial().handHint->x(), tutorial().handHint->y() - 50})) << "the hand points at it";
    // The lamp's part is done: it does not wake the pet.
    s.play(std::string("tap ") + kLamp + "\n");
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(plays(g, "Lamp"), 1);

    s.play("wait 3\ntap potion\n");
    EXPECT_FALSE(Needs::isSleeping());
    EXPECT_FALSE(shown(potion));
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, false));
    EXPECT_NEAR(Data::XP(), 0.7 + 0.2, 1e-9);  // counts 179 to 177 earn nothing; the potion 0.2
    EXPECT_FALSE(snoring(g));
    EXPECT_FALSE(shown(bed.darkLayer));
    EXPECT_FALSE(shown(Needs::sleepTimerUI()));
    EXPECT_EQ(bed.lamp->currentFrame(), 1);
    EXPECT_GE(plays(g, "Sparkle"), 1);
    // With the pet awake the way out appears and the hand moves on to it, so the next step of the
    // tutorial is both possible and pointed out.
    eng::DisplayObject* map = bed.childByName("goto_MapScreen");
    EXPECT_TRUE(shown(map));
    EXPECT_TRUE(map->bounds(nullptr).contains({tutorial().handHint->x(), tutorial().handHint->y() - 50}));
    s.play("tap goto_MapScreen\nwait 1\n");
    EXPECT_EQ(g.label(), "MapScreen");
}

// --- the gym -----------------------------------------------------------------------------------

namespace {

// Takes the long way through the map, with a second for each change of screen. It has to start on
// a screen that shows the map button.
constexpr const char* kToGym = "tap goto_MapScreen\nwait 1\ntap goto_GYM\nwait 1\n";
constexpr const char* kSquats = "start_Genoflexiuni_0";

// Finds a button by its name inside the gym's panel, so the gym must be the current screen. The
// result is null if the node found is not a clip.
eng::Clip* startButton(GameRun& g, const char* name) {
    return dynamic_cast<eng::Clip*>(g.rt->stage().findPath(std::string("root/GYM/panel/") + name));
}

/// A pet past the tutorial in the gym, with `hunger` and `xp`.
std::unique_ptr<Saved> inGym(double hunger, double xp = 0.5,
                             const std::string& marks = "[false, false, false, false, false]", int level = 1) {
    // Builds the two saves from the arguments; marks is pasted in as JSON text and must hold one
    // boolean for each of the five exercises. The numbers pass through to_string with six
    // decimals, which is exact enough for the values used here.
    auto s = std::make_unique<Saved>(R"({"currentCharacterLevel": )" + std::to_string(level) + R"(, "XP": )" +
                                         std::to_string(xp) + R"(, "gymStatus": )" + marks +
                                         R"(, "currentScreen": "MapScreen"})",
                                     R"({"hungerValue": )" + std::to_string(hunger) + "}");
    // The tutorial's last step goes to the gym by the map as well.
    if (level < 1) s->play("tap RoomScreen/goto_MapScreen\nwait 1\ntap goto_GYM\nwait 1\n");
    else s->play(kToGym);
    // Checked here for all the gym tests, so a failure to arrive is reported at its cause and not
    // by some later missing node.
    EXPECT_EQ(s->run().label(), "GYM");
    return s;
}

}  // namespace

TEST(Gym, ArrivingShowsTheMenuWithThePetInItsGymOutfitAndNoBar) {
    auto s = inGym(0.5, 0.5, "[false, true, false, false, true]");
    GameRun& g = s->run();
    game::Gym& room = gym(g);
    EXPECT_TRUE(shown(room.childByName("panel")));
    EXPECT_FALSE(shown(room.childByName("zone")));
    EXPECT_FALSE(shown(room.childByName("menu")));
    EXPECT_FALSE(shown(room.childByName("loading_bar")));
    EXPECT_EQ(plays(g, "PopIn"), 1);
    // The expected frames mirror the marks given above: the second and the fifth exercise are done
    // and show frame 2, the others frame 1.
    const int expected[] = {1, 2, 1, 1, 2};
    int i = 0;
    for (const char* name : {"start_Genoflexiuni_0", "start_Aerobic_1", "start_ExtensiiSold_2",
                             "start_ExtensiiPicior_3", "start_Fandari_4"}) {
        eng::Clip* b = startButton(g, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->currentFrame(), expected[i++]) << name;
        const eng::Rect r = b->bounds(nullptr);
        EXPECT_GE(std::min(r.w, r.h), 120) << name << " is big enough for a small finger";
    }
    // The gym outfit: clothes and shoes item 1, whatever is worn.
    game::Baby* baby = Data::global_baby();
    auto* clothes = dynamic_cast<eng::Clip*>(baby->findPath("bpart_tank_3/category_2"));
    ASSERT_NE(clothes, nullptr);
    EXPECT_EQ(clothes->currentFrame(), 1);
}

TEST(Gym, AFinishedExerciseCostsHungerNotBelowZeroAndEarnsExperience) {
    // A finished exercise takes 0.15 of hunger and gives 0.04 of experience. From 0.1 the hunger
    // stops at 0 and does not become -0.05. At level 0 the exercise gives 0.2: 0.9 + 0.2 passes 1,
    // so the level rises and 0.1 is carried over.
    struct Case {
        double hunger;
        int level;
        double xp;
        double hungerAfter;
        int levelAfter;
        double xpAfter;
    };
    for (const Case& c : {Case{0.1, 1, 0.5, 0, 1, 0.54}, Case{0.5, 1, 0.5, 0.35, 1, 0.54},
                          Case{0.5, 0, 0.9, 0.35, 1, 0.1}}) {  // the tutorial's last step: 0.2 and a level
        SCOPED_TRACE(::testing::Message() << "hunger " << c.hunger << ", level " << c.level);
        auto s = inGym(c.hunger, c.xp, "[false, false, false, false, false]", c.level);
        GameRun& g = s->run();
        // In the first run a hand points the way: at the first exercise, then at its zone.
        auto handOn = [&](const char* path) {
            const eng::Rect b = g.rt->stage().findPath(path)->bounds(nullptr);
            // The hand counts as pointing only while its animation plays; its position alone could
            // be left over from an earlier step.
            return tutorial().handHint->playing() &&
                b.contains({tutorial().handHint->x(), tutorial().handHint->y() - 50});
        };
        EXPECT_EQ(handOn("root/GYM/panel/start_Genoflexiuni_0"), c.level < 1);
        if (c.level < 1) {
            s->play(std::string("tap ") + kSquats + "\nticks 2\n");
            EXPECT_TRUE(handOn("root/GYM/zone"));
            s->play("press 400 300\nticks 5\nrelease\n");  // beside the zone: the hand stays
            EXPECT_TRUE(handOn("root/GYM/zone"));
            // This one tick on the zone already fills the bar by one step, which is why the
            // tutorial case needs one tick fewer below.
            s->play("press zone\nticks 1\nrelease\n");  // on it: the hand has shown the way
            EXPECT_FALSE(tutorial().handHint->playing());
            s->play("ticks 1\n");
        } else {
            s->play(std::string("tap ") + kSquats + "\nticks 2\n");
        }
        // Each tick in the zone adds 0.003, so 333 ticks give 0.999, one step short of full. In
        // the tutorial the tick spent above and these 332 make the same sum.
        s->play(std::string("press zone\nticks ") + (c.level < 1 ? "332" : "333") + "\n");
        EXPECT_NEAR(gym(g).progress(), 0.999, 1e-9);
        EXPECT_NEAR(Needs::hungerValue(), c.hunger, 1e-9) << "not yet";
        // The 334th tick takes the bar past 1 and ends the exercise. Cost, experience and mark
        // come together in this tick, and the progress goes back to 0 although the finger is still
        // down.
        s->play("ticks 1\n");
        EXPECT_EQ(gym(g).progress(), 0);
        EXPECT_NEAR(Needs::hungerValue(), c.hungerAfter, 1e-9);
        EXPECT_GE(Needs::hungerValue(), 0);
        EXPECT_EQ(Data::currentCharacterLevel(), c.levelAfter);
        EXPECT_NEAR(Data::XP(), c.xpAfter, 1e-9);
        EXPECT_EQ(Data::gymStatus(), (std::vector<bool>{true, false, false, false, false}));
        EXPECT_EQ(startButton(g, kSquats)->currentFrame(), 2);
        EXPECT_EQ(plays(g, "Sparkle"), 1);
        // The finished exercise puts away its zone and bar and offers the menu button, the way
        // back to the panel for another exercise.
        EXPECT_FALSE(shown(gym(g).childByName("zone")));
        EXPECT_FALSE(shown(gym(g).childByName("loading_bar")));
        EXPECT_TRUE(shown(gym(g).childByName("menu")));
        // The mark is saved with the experience.
        s->play("release\nwait 1\n");
        EXPECT_TRUE(g.rt->stores().get("pomvela").get("gymStatus") != nullptr);
    }
}

TEST(Gym, OnlyAFingerInsideTheZoneFillsTheBarAndMovesThePet) {
    auto s = inGym(0.5);
    GameRun& g = s->run();
    game::Baby* baby = Data::global_baby();
    s->play("tap start_Aerobic_1\nticks 2\n");
    eng::DisplayObject* zone = gym(g).childByName("zone");
    // The first frame of the exercise's animation is the resting pose: until the zone is held, the
    // pet must stay on it.
    const int first = baby->frameOf(game::Baby::AEROBIC_ANIM);
    EXPECT_EQ(baby->currentFrame(), first);
    EXPECT_TRUE(shown(zone));
    EXPECT_TRUE(shown(gym(g).childByName("loading_bar")));

    // A second of holding outside the zone must not count, so pressing alone is not what drives
    // the bar.
    s->play("press 100 300\nticks 60\n");  // outside the zone
    EXPECT_EQ(gym(g).progress(), 0);
    EXPECT_EQ(baby->currentFrame(), first);

    // The finger is not lifted in between: what matters is where it is now, not where it was
    // pressed. A hundred ticks of 0.003 make 0.3.
    s->play("move zone\nticks 100\n");  // slid into it
    EXPECT_NEAR(gym(g).progress(), 0.3, 1e-9);
    EXPECT_NE(baby->currentFrame(), first);
    auto* mask = gym(g).childByName("loading_bar")->find("mask_bar");
    // The bar is drawn by scaling its mask, so the scale has to equal the progress as a fraction.
    EXPECT_NEAR(mask->scaleY(), 0.3, 1e-9);

    s->play("move 100 300\nticks 1\n");  // and out again: both stop where they are
    // Read one tick after the finger has left, when the stop has taken effect; from then on the
    // frame may not change.
    const int frame = baby->currentFrame();
    s->play("ticks 30\n");
    EXPECT_NEAR(gym(g).progress(), 0.3, 1e-9);
    EXPECT_EQ(baby->currentFrame(), frame);
}

TEST(Gym, LiftingTheFingerPausesAndPressingAgainContinuesFromTheSameProgress) {
    auto s = inGym(0.5);
    GameRun& g = s->run();
    game::Baby* baby = Data::global_baby();
    // 200 ticks make 0.6. After the pause 133 more bring it to 0.999, and the one after that
    // finishes, so no tick was lost or added by lifting the finger.
    s->play("tap start_Fandari_4\nticks 2\npress zone\nticks 200\nrelease\n");
    const int frame = baby->currentFrame();
    s->play("ticks 100\n");
    EXPECT_NEAR(gym(g).progress(), 0.6, 1e-9);
    EXPECT_EQ(baby->currentFrame(), frame);
    s->play("press zone\nticks 133\n");
    EXPECT_NEAR(gym(g).progress(), 0.999, 1e-9);
    s->play("ticks 1\n");
    // The number at the end of a button's name is the index of its mark: start_Fandari_4 sets
    // entry 4.
    EXPECT_TRUE(Data::gymStatus()[4]);
}

TEST(Gym, AMarkedExerciseCanBeDoneAgainAndEarnsAgain) {
    auto s = inGym(0.9, 0.3, "[false, false, false, true, false]");
    GameRun& g = s->run();
    ASSERT_EQ(startButton(g, "start_ExtensiiPicior_3")->currentFrame(), 2);
    // Each round is a whole exercise of 334 ticks. Starting from 0.3 and 0.9, the second round
    // ends at 0.38 experience and 0.6 hunger, so an old mark lessens neither the gain nor the
    // cost.
    for (int round = 1; round <= 2; ++round) {
        s->play("tap start_ExtensiiPicior_3\nticks 2\npress zone\nticks 334\nrelease\n");
        EXPECT_NEAR(Data::XP(), 0.3 + 0.04 * round, 1e-9) << round;
        EXPECT_NEAR(Needs::hungerValue(), 0.9 - 0.15 * round, 1e-9) << round;
        EXPECT_EQ(startButton(g, "start_ExtensiiPicior_3")->currentFrame(), 2);
        // The panel has to be opened again before the next round can tap its button.
        s->play("tap menu\nticks 2\n");
        EXPECT_TRUE(shown(gym(g).childByName("panel")));
        EXPECT_FALSE(shown(gym(g).childByName("menu")));
    }
}

TEST(Gym, LeavingInTheMiddleOfAnExerciseLeavesNothingBehind) {
    auto s = inGym(0.5);
    GameRun& g = s->run();
    // Moves away from the map and gives the room five seconds to settle, so that the number taken
    // next is that of a room at rest.
    s->play("tap need_RoomScreen\nwait 1\nwait 5\n");
    // The baseline for the check at the end. A frame listener left behind by the gym would run on
    // after its screen is gone, and would show as a larger number.
    const std::size_t listeners = g.rt->onEnterFrame.size();
    s->play(kToGym);
    // Held in the zone when the move starts, still held while the cover comes and goes.
    s->play("tap start_Genoflexiuni_0\nticks 2\npress zone\nticks 100\n");
    ASSERT_NEAR(gym(g).progress(), 0.3, 1e-9);
    // Moves by label while the finger still holds the zone. A tap on a button would first have to
    // lift the finger and so end the very situation under test.
    g.root().currentScreen()->gotoScreenLabel("RoomScreen");
    // The old press ends only after the change, and a new one follows in the room: neither may
    // reach the exercise that was left.
    s->play("wait 1\nrelease\npress 400 700\nticks 30\nrelease\nwait 5\n");
    ASSERT_EQ(g.label(), "RoomScreen");
    EXPECT_EQ(g.rt->onEnterFrame.size(), listeners);
    EXPECT_FALSE(Data::gymStatus()[0]);
    // An exercise broken off at 0.3 leaves hunger and mark as they were, since both change only
    // when the bar is full.
    EXPECT_NEAR(Needs::hungerValue(), 0.5, 1e-9);
    // The pet wears its own clothes again and moves by itself.
    game::Baby* baby = Data::global_baby();
    auto* clothes = dynamic_cast<eng::Clip*>(baby->findPath("bpart_tank_3/category_2"));
    EXPECT_EQ(clothes->currentFrame(), clothes->totalFrames()) << "nothing worn: the empty frame";
    EXPECT_TRUE(baby->tapReactionsArmed());
    EXPECT_TRUE(baby->playing());
}

// Falls asleep, wakes by the lamp and leaves, then checks that whatever the bedroom had switched
// on or held still has been undone for the next screen.
TEST(Sleep, LeavingTheBedroomAwakeLeavesNoPointerPotionOrStillPet) {
    Saved s(R"({"currentCharacterLevel": 1})", R"({"energyValue": 0.5})");
    GameRun& g = s.run();
    s.play("wait 5\n");
    // Taken after five seconds at rest in the room and compared after the same rest on return, so
    // short-lived listeners of a screen change do not disturb it.
    const std::size_t listeners = g.rt->onEnterFrame.size();
    s.play(kToBed);
    s.play(std::string("tap ") + kLamp + "\nwait 2\ntap " + kLamp + "\ntap need_RoomScreen\nwait 5\n");
    ASSERT_EQ(g.label(), "RoomScreen");
    EXPECT_EQ(g.rt->onEnterFrame.size(), listeners);
    EXPECT_FALSE(snoring(g));
    EXPECT_FALSE(shown(Needs::sleepTimerUI()));
    EXPECT_FALSE(shown(Needs::rewardVideo()));
    EXPECT_FALSE(Needs::sleepTimer()->running());
    game::Baby* baby = Data::global_baby();
    EXPECT_TRUE(baby->visible());
    EXPECT_TRUE(baby->tapReactionsArmed());
    EXPECT_NE(baby->charHead->currentFrame(), game::Baby::SLEEPING_FACE_FRAME);
}

TEST(Sleep, TheChosenLampIsTheOneSwitchedAndTheBlanketFollowsTheBed) {
    // Bedroom row: wallpaper 2, floor 3, bed 4, shelf 1, lamp 3.
    Saved s(R"({"currentCharacterLevel": 1, "decoPositionArray": [[0], [0, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1, 1, 1],
                                                                   [0, 2, 3, 4, 1, 3], [0, 1, 1, 1, 1]]})");
    GameRun& g = s.run();
    s.play(kToBed);
    game::Sleep& bed = bedroom(g);
    auto frameOf = [&](const char* path) { return dynamic_cast<eng::Clip*>(bed.findPath(path))->currentFrame(); };
    EXPECT_EQ(frameOf("room/category_5"), 3);
    EXPECT_EQ(frameOf("room/category_3"), 4);
    // The blanket is a layer of its own in front of the pet, so it has to take the bed's number,
    // 4, in step with the bed in the room.
    EXPECT_EQ(frameOf("over_3"), 4);
    EXPECT_EQ(frameOf("under_4"), 1);
    ASSERT_NE(bed.lamp, nullptr);
    // The lamp that is switched must be the one inside the chosen design; a lamp taken from
    // another design would change its frame unseen.
    EXPECT_EQ(bed.lamp->parent(), bed.findPath("room/category_5"));
    const eng::Rect r = bed.lamp->bounds(nullptr);
    EXPECT_GE(std::min(r.w, r.h), 120) << "big enough for a small finger";
    s.play(std::string("tap ") + kLamp + "\n");
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_EQ(bed.lamp->currentFrame(), 2);
}

TEST(SleepTutorial, BackInTheBedroomStillAsleepAfterARestartThePotionWaits) {
    // The save is one left asleep: the count stands at 170, ten below the 180 that energy 0.4
    // would start with. Coming in must keep the sleep going and not begin another.
    Saved s(R"({"currentCharacterLevel": 0, "XP": 0.7, "currentScreen": "BED"})",
            R"({"energyValue": 0.4, "isSleeping": true, "sleepCounter": 170})");
    GameRun& g = s.run();
    s.play(kToBed);
    game::Sleep& bed = bedroom(g);
    EXPECT_EQ(bed.lamp->currentFrame(), 2);
    EXPECT_TRUE(shown(tutorial().sleepPotion));
    EXPECT_FALSE(shown(Needs::rewardVideo()));
    EXPECT_FALSE(shown(bed.childByName("hint")));
    // The lamp is tapped first and has to stay without effect; it is the potion that then wakes
    // the pet, as the missing lamp sound confirms.
    s.play(std::string("tap ") + kLamp + "\ntap potion\n");
    EXPECT_FALSE(Needs::isSleeping());
    EXPECT_EQ(Needs::energyValue(), 1);
    EXPECT_EQ(plays(g, "Lamp"), 0) << "the lamp's part was done before the restart";
}

TEST(SleepTutorial, SuspendedAndResumedAsleepInTheBedroomTheVideoButtonStaysHidden) {
    Saved s(R"({"currentCharacterLevel": 0, "XP": 0.7, "currentScreen": "BED"})", R"({"energyValue": 0.4})");
    GameRun& g = s.run();
    s.play(kToBed);
    ASSERT_EQ(g.label(), "BED");
    s.play(std::string("tap ") + kLamp + "\nwait 2\nsuspend\nwait 10\nresume\nwait 1\n");
    // A video must be ready here. Otherwise the button would be hidden for lack of one, and the
    // last check would say nothing about the tutorial.
    ASSERT_TRUE(g.video->ready());
    EXPECT_TRUE(Needs::isSleeping());
    EXPECT_TRUE(shown(Needs::sleepTimerUI()));
    EXPECT_TRUE(shown(tutorial().sleepPotion));
    EXPECT_FALSE(shown(Needs::rewardVideo())) << "never in the tutorial, a resume included";
}
