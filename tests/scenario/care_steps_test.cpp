// The washing screens, headless, through the real input: the bath, teeth care, the hair salon and
// the bath menu; the step rules, their sounds, their ends, and leaving them at any moment.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/input/Input.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/Bath.hpp"
#include "game/care/HairSalon.hpp"
#include "game/care/StepScreen.hpp"
#include "game/care/Teeth.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;
using game::Data;
using game::Needs;
using game::StepScreen;

namespace {

// Null bounds are in the same coordinates as the pointer scripts, so the result can be put
// straight into a "press" or "move".
eng::Vec2 centre(const eng::DisplayObject& o) {
    const eng::Rect b = o.bounds(nullptr);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

/// Display objects below `o`; the pet counts as one, since what its body shows changes with the
/// frame of its animation.
std::size_t countNodes(const eng::DisplayObject& o) {
    // The object itself counts, so a leaf gives 1 and a parent with two leaves gives 3. A screen
    // that leaves even one object behind therefore shifts the total.
    std::size_t n = 1;
    if (dynamic_cast<const game::Baby*>(&o)) return n;
    for (std::size_t i = 0; i < o.numChildren(); ++i) n += countNodes(*o.childAt(i));
    return n;
}

// Shared ground for the washing tests: a test enters a screen with go(), works its tools through
// pointer scripts, and reads the result back from the screen, the needs, the experience and the
// recorded sounds. Time moves only with the ticks the test asks for, 60 to a second, which is why
// the tests can count exact ticks.
class CareSteps : public ::testing::Test {
public:
    void SetUp() override {
        g = std::make_unique<GameRun>(dir.path());
        g->toRoom();
        // Level 0 is the tutorial, where other buttons show and experience is paid differently.
        // The tests that want it set the level back to 0 before they enter a screen.
        Data::currentCharacterLevel() = 1;
    }

    /// Moves to a screen as its navigation does, and lets the transition finish.
    void go(const std::string& label) {
        // The label is asked for directly, without tapping a button, so this also reaches screens
        // whose button is hidden at the moment.
        g->root().currentScreen()->gotoScreenLabel(label);
        g->ticks(60);
        // A failed ASSERT leaves only this helper, not the test that called it. The failure is
        // recorded, but the lines after go() still run.
        ASSERT_EQ(g->label(), label);
    }
    // A script gives 0 when each of its lines worked; otherwise lastError says what went wrong and
    // is added to the failure.
    void play(const std::string& script) { ASSERT_EQ(g->play(script), 0) << g->lastError; }
    // Looks up the current screen anew on each call, so it follows a change of screen. Call it
    // only while a step screen is showing: the expectation records a wrong screen but does not
    // stop the function, since ASSERT cannot be used where a value is returned.
    StepScreen& steps() {
        auto* s = dynamic_cast<StepScreen*>(g->root().currentScreen());
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // The pointer belongs to the screen showing now, so look the child up again after moving to
    // another screen.
    eng::DisplayObject* child(const char* name) { return g->root().currentScreen()->childByName(name); }
    // The cast is unchecked and relies on the headless run playing its sounds into the recording
    // backend.
    eng::RecordingSoundBackend& sound() { return static_cast<eng::RecordingSoundBackend&>(g->rt->sound().backend()); }

    /// Presses the tool and moves the pointer so that its hit box sits on `target`.
    void grabOnto(eng::DisplayObject& tool, eng::DisplayObject& target) {
        const eng::Vec2 p = centre(tool);
        play("press " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nticks 1\n");
        // The hit box is measured after the press and its tick, because taking a tool may already
        // have shifted it. A tool without a hit box is measured whole.
        eng::DisplayObject* hit = tool.find("hit_box");
        const eng::Vec2 from = centre(hit ? *hit : tool), to = centre(target);
        // The plus signs make the move relative: with the hit box at 300,900 and the target at
        // 320,500 the pointer goes by 20 and -400. The pointer stays down, and the closing tick
        // already counts as the first tick of contact.
        play("move +" + std::to_string(to.x - from.x) + " +" + std::to_string(to.y - from.y) + "\nticks 1\n");
    }

    /// The target a moving tool works on at this step.
    eng::DisplayObject* targetOf(const std::string& toolName) {
        // The names are matched by part, so the step number at their end does not matter. Tools
        // that match neither test, such as the sponge, the shower and button_drag_5, work on the
        // zone.
        if (toolName.find("dragBrush") != std::string::npos) return child("item_brush");
        if (toolName.find("floss") != std::string::npos) return child("airfloss_remove");
        return child("zone");
    }

    /// Works the offered tool as a child would: taps a press tool, holds a moving one on its
    /// target until its step is done, then waits for the next step.
    void workStep() {
        eng::DisplayObject* tool = steps().tool();
        // Between two steps no tool is offered. One tick passes here, so the caller's loop creeps
        // through the pause.
        if (!tool) {
            g->ticks(1);
            return;
        }
        const std::string name = tool->name();
        // The dragAnim tools are tapped in spite of their name, while button_drag_5 lacks the
        // "Anim" and is held like the sponge. A new press tool has to be added here, or it would
        // be dragged to a target.
        const bool press =
            name.find("dragAnim") != std::string::npos || name == "button_brush_1" || name == "button_paste_2";
        if (press) {
            play("tap " + name + "\nticks 90\n");
            return;
        }
        grabOnto(*tool, *targetOf(name));
        // With the tick inside grabOnto this makes 261 ticks of contact, more than the 200 that
        // the sponge and the brush need. The 60 ticks after the release outlast the 0.7 s wait
        // before the next tool.
        g->ticks(260);
        play("release\nticks 60\n");
    }
    void finishAll() {
        // The limit of 40 rounds turns a screen that gets stuck into a failed assertion instead of
        // an endless loop. Rounds spent in a pause count too, at one tick each.
        for (int i = 0; i < 40 && !steps().finished(); ++i) workStep();
        ASSERT_TRUE(steps().finished());
    }

    // Declared before the run so that it is destroyed after it: members go in reverse order, and
    // the run works in this directory to its end.
    TempDir dir;
    std::unique_ptr<GameRun> g;
};

// --- the bath ------------------------------------------------------------------------------------

struct PoopCase {
    // The poop value on entering, the value expected at the end, and the experience expected when
    // starting from 0.
    double before, after, xp;
};

// Runs at level 1, as SetUp leaves it; the tutorial has its own rules for the value and the
// experience and is tested separately below.
class BathAtPoop : public CareSteps, public ::testing::WithParamInterface<PoopCase> {};

TEST_P(BathAtPoop, EndsCleanWithExperienceOnlyWhenItWasDirty) {
    go("BATH");
    // Set after go(), so that the second the transition takes cannot change the starting value.
    Needs::poopValue() = GetParam().before;
    Data::XP() = 0;
    finishAll();
    EXPECT_DOUBLE_EQ(Needs::poopValue(), GetParam().after);
    EXPECT_NEAR(Data::XP(), GetParam().xp, 1e-12);
    // Outside the tutorial the finished bath leads back to its menu; the way on to the salon
    // belongs to the tutorial.
    EXPECT_TRUE(child("goto_BATHMENU_1")->visible());
    EXPECT_FALSE(child("goto_HAIRSALON_1")->visible());
    EXPECT_EQ(steps().tool(), nullptr);
    // Once: more ticks finish nothing again.
    g->ticks(300);
    EXPECT_NEAR(Data::XP(), GetParam().xp, 1e-12);
}

// The bath adds 0.5 and stops at 1: 0.2 becomes 0.7, while 0.79 would pass 1 and is held there.
// Experience comes at 0.79 but no longer at 0.85, so these two cases enclose the limit between
// dirty and clean.
INSTANTIATE_TEST_SUITE_P(Poop, BathAtPoop,
                         ::testing::Values(PoopCase{0.5, 1, 0.1}, PoopCase{0.85, 1, 0}, PoopCase{1, 1, 0},
                                           PoopCase{0.79, 1, 0.1}, PoopCase{0.2, 0.7, 0.1}));

// Walks the whole bath once and collects two lists, the tools as they are offered and the loops
// started while they are worked.
TEST_F(CareSteps, BathStepsRunInOrderWithTheirLoopSounds) {
    go("BATH");
    std::vector<std::string> tools, loops;
    for (int i = 0; i < 40 && !steps().finished(); ++i) {
        // A tool still on offer in the next round is listed once. The sponge and the shower appear
        // twice because other tools come between their turns.
        if (auto* t = steps().tool(); t && (tools.empty() || tools.back() != t->name())) tools.push_back(t->name());
        // The history only grows, so the entries from this index on are those added by the coming
        // round. Of them, music, one-shot sounds and "Snor" are left out, as they do not come from
        // a tool.
        const std::size_t before = g->rt->sound().history().size();
        workStep();
        const auto& h = g->rt->sound().history();
        for (std::size_t k = before; k < h.size(); ++k)
            if (h[k].loops > 0 && !h[k].music && h[k].asset != "Snor") loops.push_back(h[k].asset);
    }
    EXPECT_EQ(tools,
              (std::vector<std::string>{"button_dragAnim_1", "button_sponge", "button_shower", "button_dragAnim_3",
                                        "button_sponge", "button_shower", "button_drag_5"}));
    // Five loops for seven tools: the two tapped ones, button_dragAnim_1 and button_dragAnim_3,
    // start none.
    EXPECT_EQ(loops, (std::vector<std::string>{"Soap", "Shower", "Soap", "Shower", "Towel"}));
}

// Counts contact tick by tick: 100 in the first grab and 100 in the second must add up to exactly
// one full bar, with the foam and the gel fading in step with it.
TEST_F(CareSteps, TheSpongeFillsTheBarIn200TicksOfContactAndContinuesAfterARelease) {
    go("BATH");
    play("tap button_dragAnim_1\nticks 90\n");
    auto* sponge = steps().tool();
    ASSERT_NE(sponge, nullptr);
    ASSERT_EQ(sponge->name(), "button_sponge");
    auto* foam = child("item_2");
    auto* gel = child("item_1");
    EXPECT_TRUE(foam->visible());
    // The foam is already visible but fully transparent, so the step can bring it in through alpha
    // alone while the gel fades the other way.
    EXPECT_EQ(foam->alpha(), 0);
    EXPECT_EQ(gel->alpha(), 1);

    // Held away from the bunny: nothing.
    play("press button_sponge\nmove 640 1240\nticks 50\n");
    EXPECT_EQ(steps().progress(), 0);
    play("release\nticks 30\n");

    grabOnto(*sponge, *child("zone"));  // one tick of contact so far
    // 1 + 99 = 100 ticks of the 200 needed, so progress and foam stand at 0.5 and the gel at 1 -
    // 0.5.
    g->ticks(99);
    EXPECT_NEAR(steps().progress(), 0.5, 1e-9);
    EXPECT_NEAR(foam->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(gel->alpha(), 0.5, 1e-9);
    play("release\nticks 30\n");
    EXPECT_NEAR(steps().progress(), 0.5, 1e-9);        // a release keeps what was done
    EXPECT_NEAR(sponge->x(), steps().initialX, 1e-9);  // and the sponge went home

    grabOnto(*sponge, *child("zone"));
    // 100 ticks from before, one inside grabOnto and these 98 make 199, one short of the end, so
    // the sponge must still be the tool.
    g->ticks(98);
    EXPECT_LT(steps().progress(), 1);
    EXPECT_EQ(steps().tool(), sponge);
    g->ticks(1);  // the 200th tick of contact
    // Compared exactly, without a tolerance: the last tick has to land on 1, not merely near it.
    EXPECT_EQ(steps().progress(), 1);
    EXPECT_EQ(foam->alpha(), 1);
    EXPECT_FALSE(gel->visible());
    play("release\n");
    // 0.7 s later the shower.
    g->ticks(41);
    // 0.7 s is 42 ticks. After 41 there may be no tool at all, and the empty name stands in for
    // that so that a null pointer is not followed.
    EXPECT_NE(steps().tool() ? steps().tool()->name() : "", "button_shower");
    g->ticks(1);
    ASSERT_NE(steps().tool(), nullptr);
    EXPECT_EQ(steps().tool()->name(), "button_shower");
}

// Checks the size on the stage, after scaling, and takes hidden buttons in as well, because they
// appear later in the steps.
TEST_F(CareSteps, EveryToolIsBigEnoughForASmallFinger) {
    for (const char* label : {"BATH", "TEETH", "HAIRSALON"}) {
        go(label);
        for (auto* c : g->root().currentScreen()->children()) {
            // rfind with position 0 matches only at the start of the name, so this passes over
            // children that are neither tools nor ways out.
            if (c->name().rfind("button_", 0) != 0 && c->name().rfind("goto_", 0) != 0) continue;
            const eng::Rect b = c->bounds(nullptr);
            EXPECT_GE(b.w, 120) << label << " " << c->name();
            EXPECT_GE(b.h, 120) << label << " " << c->name();
        }
    }
}

// --- leaving at any moment -------------------------------------------------------------------

struct LeaveCase {
    // Also becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters and digits only.
    const char* name;
    // The screen the case starts on, entered through go() before its steps run.
    const char* label;
    /// Brings the screen to the moment it is left at.
    std::function<void(CareSteps&)> to;
    /// Left through the happiness indicator instead of the screen's own way.
    bool byIndicator = false;
};

// GoogleTest finds these by the argument's type and prints a case by its name; without them a
// failure would show the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const PoopCase& c, std::ostream* os) { *os << "poop " << c.before; }

// Each case stops a screen in the middle of something, such as a held tool, a pending wait or a
// running tween. The one test then compares the room after leaving with the room before.
class LeaveAt : public CareSteps, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveAt, LeavesNothingBehind) {
    auto& rt = *g->rt;
    // The room is entered once more by the same route that the test later takes back, so both
    // counts are made after the same kind of arrival.
    go("RoomScreen");
    g->ticks(120);
    // Running tweens are ended before both counts, and the same 120 ticks pass first, so that
    // passing effects do not tell the two apart.
    rt.tweens().killAll();
    const std::size_t nodesBefore = countNodes(g->root());
    const std::size_t soundsBefore = sound().playingCount();
    go(GetParam().label);
    GetParam().to(*this);
    // Remembered before leaving, because the way out may start a sound of its own and replace the
    // current channel.
    const eng::ChannelId loop = game::Sounds::currentSC();
    if (GetParam().byIndicator) {
        // The indicator leads to the room by another path than the screen's own buttons, so it has
        // to clean up just as well.
        play("tap need_RoomScreen\nwait 1\n");
        ASSERT_EQ(g->label(), "RoomScreen");
    } else {
        go("RoomScreen");
    }
    g->ticks(120);
    rt.tweens().killAll();
    g->ticks(1);
    // The remembered channel may still play only if it carries the Tap; any other sound there is a
    // loop that outlived its screen.
    EXPECT_FALSE(rt.sound().isPlaying(loop) && sound().asset(loop) != "Tap") << sound().asset(loop);
    EXPECT_LE(sound().playingCount(), soundsBefore + 1);  // at most the Tap of the way out
    EXPECT_EQ(countNodes(g->root()), nodesBefore);
    // A tool left as the dragged object would keep input tied to a screen that is gone.
    EXPECT_EQ(rt.input().dragged(), nullptr);
    // Nothing of the old screen runs on: the needs and experience stay still for a while.
    const double xp = Data::XP(), poop = Needs::poopValue();
    // Ten seconds, far longer than the 0.7 s wait between steps, so a delayed call left behind
    // would fire in this time and show in the values.
    g->ticks(600);
    EXPECT_EQ(Data::XP(), xp);
    EXPECT_EQ(Needs::poopValue(), poop);
    EXPECT_EQ(g->label(), "RoomScreen");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveAt,
    ::testing::Values(LeaveCase{"SpongeHeld", "BATH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_dragAnim_1\nticks 90\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("zone"));
                                    // 61 of 200 ticks, about 0.3 of the bar: the step is clearly
                                    // begun and its loop is running.
                                    l.g->ticks(60);
                                }},
                      LeaveCase{"InTheWaitAfterAStep", "BATH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_dragAnim_1\nticks 90\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("zone"));
                                    // 201 ticks with the one in grabOnto, so the step is complete
                                    // before the release that follows.
                                    l.g->ticks(200);
                                    l.play("release\nticks 20\n");  // the tool tweens home, the next step waits
                                }},
                      LeaveCase{"ThePressToolPlaying", "BATH",
                                [](CareSteps& c) { c.play("tap button_dragAnim_1\nticks 5\n"); }},
                      LeaveCase{"Brushing", "TEETH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("item_brush"));
                                    // 31 of the 200 ticks that brushing takes, so its loop is
                                    // heard and the foam is only partly in.
                                    l.g->ticks(30);
                                }},
                      LeaveCase{"TheFoodBitsFalling", "TEETH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("item_brush"));
                                    l.g->ticks(260);
                                    // The brush needs this pause to return before the floss is
                                    // offered; only then does steps().tool() below give the floss.
                                    l.play("release\nticks 30\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("airfloss_remove"));
                                    // 51 ticks of contact: the first bit starts after 36 ticks and
                                    // the second after 42, so the screen is left with bits already
                                    // on their way.
                                    l.g->ticks(50);
                                }},
                      LeaveCase{"BrushingByTheIndicator", "TEETH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("item_brush"));
                                    // Lifting the finger also frees the pointer for the tap on the
                                    // indicator that the test makes next.
                                    l.play("release\n");  // the brush stays with the pointer
                                    l.g->ticks(30);
                                },
                                true},
                      LeaveCase{"SpongeHeldByTheIndicator", "BATH",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    l.play("tap button_dragAnim_1\nticks 90\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("zone"));
                                    l.play("release\n");
                                    // Fewer than the 30 ticks that the sponge test allows for the
                                    // way home, so the tool is caught on its way back.
                                    l.g->ticks(10);
                                },
                                true},
                      LeaveCase{"Drying", "HAIRSALON",
                                [](CareSteps& c) {
                                    auto& l = c;
                                    // The chooser is closed first, since no tool is offered while
                                    // it is open. The tool then held is the sponge, which follows
                                    // button_dragAnim_1.
                                    l.play("tap close\nticks 10\ntap button_dragAnim_1\nticks 90\n");
                                    l.grabOnto(*l.steps().tool(), *l.child("zone"));
                                    l.g->ticks(20);
                                }}),
    [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

}  // namespace

// --- teeth care ----------------------------------------------------------------------------------

namespace {

// Reuses the cases and the level of the bath tests with the teeth's own numbers.
class TeethAtPoop : public CareSteps, public ::testing::WithParamInterface<PoopCase> {};

TEST_P(TeethAtPoop, EndsCleanAndHappy) {
    go("TEETH");
    Needs::poopValue() = GetParam().before;
    Data::XP() = 0;
    finishAll();
    EXPECT_DOUBLE_EQ(Needs::poopValue(), GetParam().after);
    EXPECT_NEAR(Data::XP(), GetParam().xp, 1e-12);
    EXPECT_FALSE(child("mouth")->visible());
    EXPECT_TRUE(child("goto_BATHMENU_1")->visible());
    // The way on to the bath is shown only in the tutorial; at level 1 the menu button is the one
    // that ends the visit.
    EXPECT_FALSE(child("goto_BATH_1")->visible());
    auto* baby = Data::global_baby();
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(baby->tapReactionsArmed());  // resumed after its applause
}

// The value 0.8 itself already counts as clean and pays nothing, while 0.7 is raised to 1 and pays
// 0.1.
INSTANTIATE_TEST_SUITE_P(Poop, TeethAtPoop,
                         ::testing::Values(PoopCase{0.7, 1, 0.1}, PoopCase{0.8, 1, 0}, PoopCase{1, 1, 0}));

/// Takes the brush and puts toothpaste on it: the brushing step waits.
void toBrushing(CareSteps& c) {
    // The 60 ticks after each tap let the press tool finish, so that the next one is on offer when
    // it is tapped. The assertions below end only this helper, not the calling test.
    c.play("tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\n");
    ASSERT_NE(c.steps().tool(), nullptr);
    ASSERT_EQ(c.steps().tool()->name(), "button_dragBrush_3");
}

// Unlike the sponge, the brush is not sent home by a release, so the test looks at three moments:
// on the teeth, away from them with the finger down, and away with it lifted.
TEST_F(CareSteps, BrushingOffTheTeethMutesItsSoundAndStopsTheProgress) {
    go("TEETH");
    toBrushing(*this);
    EXPECT_TRUE(child("loading_bar")->visible());
    auto* brush = steps().tool();
    grabOnto(*brush, *child("item_brush"));
    // 20 ticks of contact with the one in grabOnto; 20 / 200 gives the 0.1 expected below.
    g->ticks(19);
    const eng::ChannelId loop = game::Sounds::currentSC();
    EXPECT_EQ(sound().asset(loop), "TeethBrush");
    EXPECT_EQ(sound().volume(loop), 1.0);
    const double onTeeth = steps().progress();
    EXPECT_NEAR(onTeeth, 0.1, 1e-9);
    EXPECT_NEAR(child("item_brush")->alpha(), onTeeth, 1e-12);  // the progress is the foam
    EXPECT_NEAR(child("brush_remove")->alpha(), 1 - onTeeth, 1e-9);

    // Without plus signs this is a place on the stage, not a distance. The loop is silenced but
    // its channel stays the same, which is why it can be checked again later.
    play("move 120 1240\nticks 30\n");
    EXPECT_EQ(steps().progress(), onTeeth);
    EXPECT_EQ(sound().volume(loop), 0.0);

    // Lifting the finger does not put the brush back: it stays with the pointer.
    play("release\nticks 30\n");
    EXPECT_NEAR(brush->x(), 120, 1e-9);
    EXPECT_NEAR(brush->y(), 1240, 1e-9);
    grabOnto(*brush, *child("item_brush"));
    // 10 more ticks of contact add 10 / 200 = 0.05 and bring the progress to 0.15.
    g->ticks(9);
    EXPECT_EQ(sound().volume(loop), 1.0);
    EXPECT_NEAR(steps().progress(), onTeeth + 0.05, 1e-9);
    // Only 170 ticks are still missing, so the step ends in this time and its loop must have
    // stopped, not just gone quiet.
    g->ticks(200);
    EXPECT_EQ(child("brush_remove")->alpha(), 0);
    EXPECT_FALSE(sound().isPlaying(loop));
    g->ticks(30);  // back into the cup, then the floss
    ASSERT_NE(steps().tool(), nullptr);
    EXPECT_EQ(steps().tool()->name(), "button_floss_4");
    EXPECT_FALSE(child("item_brush")->visible());
}

// The bits start from the first contact with the plaque, not from taking the floss, and a second
// contact must not start them again.
TEST_F(CareSteps, TheFoodBitsFallOneAfterAnotherAndOnlyOnce) {
    go("TEETH");
    toBrushing(*this);
    grabOnto(*steps().tool(), *child("item_brush"));
    // 221 ticks of contact complete the brushing; after the release and its pause the floss is the
    // tool.
    g->ticks(220);
    play("release\nticks 30\n");
    auto* floss = steps().tool();
    ASSERT_EQ(floss->name(), "button_floss_4");
    auto* first = child("extra_1");
    auto* second = child("extra_2");
    // The resting heights; a bit counts as falling as soon as its y differs from these.
    const double y1 = first->y(), y2 = second->y();

    play("press button_floss_4\nmove 400 1240\nticks 60\n");  // away from the plaque: nothing falls
    EXPECT_EQ(first->y(), y1);
    grabOnto(*floss, *child("airfloss_remove"));  // the first contact
    g->ticks(36 + 3);                             // 0.6 s and a little
    EXPECT_NE(first->y(), y1);
    EXPECT_EQ(second->y(), y2);  // the next one waits 0.1 s more
    // The 9 ticks since the first bit was due are past the 6 that the second one waits, so both
    // have left their places.
    g->ticks(6);
    EXPECT_NE(second->y(), y2);
    g->ticks(60);
    // The eleven bits must exist, but only the first two are asked to have landed at 1600, as the
    // later ones start later.
    for (int i = 1; i <= 11; ++i) {
        auto* bit = child(("extra_" + std::to_string(i)).c_str());
        ASSERT_NE(bit, nullptr);
        if (i <= 2) {
            EXPECT_EQ(bit->y(), 1600) << i;
        }
    }
    // Lifting the floss and coming back does not throw the bits again.
    first->setY(y1);
    play("release\nticks 10\n");
    grabOnto(*floss, *child("airfloss_remove"));
    // Longer than the 36 ticks of the first delay, so a second throw would by now have moved the
    // bit off y1.
    g->ticks(80);
    EXPECT_EQ(first->y(), y1);
    g->ticks(200);
    EXPECT_EQ(child("airfloss_remove")->alpha(), 0);
}

// --- the tutorial's way through the bath menu, teeth care and the bath -----------------------------

TEST_F(CareSteps, InTheTutorialTheBathMenuLeadsStraightToTheTeethAndItsEndButtonAddsExperience) {
    // Has to be set before the screen is entered, since the tutorial decides where the bath menu
    // leads.
    Data::currentCharacterLevel() = 0;
    Needs::poopValue() = 0.3;
    Data::XP() = 0.4;
    // go() cannot be used here: it would expect the label BATHMENU, but the menu passes straight
    // on to the teeth.
    g->root().currentScreen()->gotoScreenLabel("BATHMENU");
    g->ticks(60);
    EXPECT_EQ(g->label(), "TEETH");
    EXPECT_FALSE(child("goto_BATHMENU")->visible());
    finishAll();
    EXPECT_EQ(Needs::poopValue(), 1);
    // In the tutorial the end of the steps pays nothing; the 0.1 comes with the tap on the way on,
    // which takes 0.4 to 0.5 below.
    EXPECT_NEAR(Data::XP(), 0.4, 1e-12);
    EXPECT_TRUE(child("goto_BATH_1")->visible());
    EXPECT_TRUE(child("goto_BATHMENU_1")->visible());
    // The second tap comes 3 ticks after the first, while the change of screen is still under way.
    play("tap goto_BATH_1\nticks 3\ntap goto_BATH_1\nwait 1\n");  // a second, eager tap pays nothing more
    EXPECT_NEAR(Data::XP(), 0.5, 1e-12);
    EXPECT_EQ(g->label(), "BATH");

    // The bath in the tutorial: poop 1 whatever it was, experience only from the way on.
    Needs::poopValue() = 0.9;
    EXPECT_FALSE(child("goto_BATHMENU")->visible());
    finishAll();
    EXPECT_EQ(Needs::poopValue(), 1);
    EXPECT_NEAR(Data::XP(), 0.5, 1e-12);
    EXPECT_TRUE(child("goto_HAIRSALON_1")->visible());
    play("tap goto_HAIRSALON_1\nwait 1\n");
    // The same rule for the bath: its steps left the experience at 0.5, and the way on brings it
    // to 0.6.
    EXPECT_NEAR(Data::XP(), 0.6, 1e-12);
    EXPECT_EQ(g->label(), "HAIRSALON");
}

TEST_F(CareSteps, WhileTheBunnySleepsTheBathMenuOffersNeitherTheBathNorTheTeeth) {
    Needs::isSleeping() = true;
    go("BATHMENU");
    EXPECT_FALSE(child("goto_BATH")->visible());
    EXPECT_FALSE(child("goto_TEETH")->visible());
    Needs::isSleeping() = false;
    // The menu is entered again, so the buttons are judged on a fresh start and not on what the
    // sleeping bunny left.
    go("BATHMENU");
    EXPECT_TRUE(child("goto_BATH")->visible());
    EXPECT_TRUE(child("goto_TEETH")->visible());
    play("tap goto_TEETH\nwait 1\n");
    EXPECT_EQ(g->label(), "TEETH");
}

// --- the hair salon ------------------------------------------------------------------------------

TEST_F(CareSteps, EveryWashInTheSalonAddsAFifthOfALevelAndChangesNoNeed) {
    Data::XP() = 0;
    // With the timer running the needs would drop on their own, and the exact comparisons at the
    // end could not tell that from a change made by the salon.
    Needs::needsTimer()->stop();  // no minute passes
    const double poop = Needs::poopValue(), hair = Needs::hairValue();
    for (int wash = 1; wash <= 3; ++wash) {
        go("HAIRSALON");
        EXPECT_EQ(steps().tool(), nullptr);  // the chooser first
        // The steps begin only once the chooser is closed; without this tap finishAll() would use
        // up its rounds with no tool.
        play("tap close\n");
        finishAll();
        // The total builds up over the visits: 0.2, 0.4, 0.6. Each wash pays, with no limit like
        // the one for a clean bunny in the bath.
        EXPECT_NEAR(Data::XP(), 0.2 * wash, 1e-12) << wash;
        EXPECT_TRUE(child("goto_RoomScreen_1")->visible());
        EXPECT_FALSE(child("goto_BED_1")->visible());
    }
    EXPECT_EQ(Needs::poopValue(), poop);
    EXPECT_EQ(Needs::hairValue(), hair);
}

TEST_F(CareSteps, TheSalonsDropsComeWithEachRinseAndGoWithTheLatherAndTheDryer) {
    go("HAIRSALON");
    play("tap close\n");
    auto* drops = child("remove_shower");
    std::vector<std::pair<std::string, double>> seen;  // each tool and the drops when it is done
    for (int i = 0; i < 40 && !steps().finished(); ++i) {
        // Taken before the work, because afterwards the step has moved on and tool() gives the
        // next tool or none.
        const std::string name = steps().tool() ? steps().tool()->name() : "";
        workStep();
        // Rounds without a tool are pauses and are passed over. A repeated tool is noted once,
        // except the sponge, which therefore has to be done in a single round.
        if (!name.empty() && (seen.empty() || seen.back().first != name || name == "button_sponge"))
            seen.emplace_back(name, drops->alpha());
    }
    // The drops stay through the tapped button_dragAnim_3 and go only when the second sponge has
    // worked; the last tool clears them for good.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, double>>{{"button_dragAnim_1", 0},
                                                           {"button_sponge", 0},
                                                           {"button_shower", 1},
                                                           {"button_dragAnim_3", 1},
                                                           {"button_sponge", 0},
                                                           {"button_shower", 1},
                                                           {"button_drag_5", 0}}));
    EXPECT_NE(std::find(g->rt->sound().recent().begin(), g->rt->sound().recent().end(), "HairDryer"),
              g->rt->sound().recent().end());
}

TEST_F(CareSteps, TheChooserWrapsAndAPickedHairstyleStaysWithoutAWash) {
    go("HAIRSALON");
    auto* chooser = dynamic_cast<eng::Clip*>(child("hair_container"));
    ASSERT_NE(chooser, nullptr);
    const int pages = chooser->totalFrames();
    ASSERT_GE(pages, 2);
    // Pages are frames counted from 1, so going left from page 1 has to land on the last one, and
    // right from there on page 1 again.
    play("tap left\n");
    EXPECT_EQ(chooser->currentFrame(), pages);
    play("tap right\n");
    EXPECT_EQ(chooser->currentFrame(), 1);
    // Every one of the eighteen hairstyles is on some page.
    std::set<int> offered;
    // Each round reads one page and then turns it. After as many turns as there are pages the
    // chooser is back on page 1, which the next tap relies on.
    for (int p = 1; p <= pages; ++p) {
        for (auto* c : chooser->children())
            if (c->name().rfind("hair_", 0) == 0) offered.insert(std::stoi(c->name().substr(5)));
        play("tap right\n");
    }
    EXPECT_EQ(offered.size(), 18u);
    play("tap right\ntap hair_8\n");
    // Slot 4 of the array belongs to category_4 of the bunny, and the clip shows the chosen number
    // as its frame.
    EXPECT_EQ(Data::itemsPositionArray()[4], 8);
    auto* hair = Data::global_baby()->findAs<eng::Clip>("category_4");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->currentFrame(), 8);
    // Leaves with the chooser still open, so no step was worked. The hair clip can still be read
    // afterwards because it hangs on the bunny, not on the salon.
    play("tap goto_RoomScreen\nwait 1\n");
    EXPECT_EQ(g->label(), "RoomScreen");
    EXPECT_EQ(Data::itemsPositionArray()[4], 8);
    EXPECT_EQ(hair->currentFrame(), 8);
}

// The salon pays 0.2 for a finished wash at level 1, but in the tutorial the steps pay nothing and
// the way to bed pays 0.1.
TEST_F(CareSteps, InTheTutorialOnlyTheSalonsWayToBedAddsExperience) {
    Data::currentCharacterLevel() = 0;
    Data::XP() = 0.5;
    go("HAIRSALON");
    EXPECT_FALSE(child("goto_RoomScreen")->visible());
    play("tap close\n");
    finishAll();
    EXPECT_NEAR(Data::XP(), 0.5, 1e-12);
    EXPECT_TRUE(child("goto_BED_1")->visible());
    EXPECT_FALSE(child("goto_RoomScreen_1")->visible());
    play("tap goto_BED_1\nwait 1\n");
    EXPECT_NEAR(Data::XP(), 0.6, 1e-12);
    EXPECT_EQ(g->label(), "BED");
}

}  // namespace

// Starts from a saved game instead of the fixture, and plays the scripts of the first run from
// start to room and from wash to bedtime as one.
TEST(FirstRunWash, TheTeethTheBathAndTheHairWashPlayedThroughTapsAndDrags) {
    TempDir dir;
    // Left after the kitchen's step: the hand points at the poop indicator.
    dir.write("pomvela.json", R"({"currentScreen": "BATHMENU", "XP": 0.4, "currentCharacterLevel": 0})");
    GameRun g(dir.path());
    ASSERT_EQ(g.play(firstRunParts("start", "room") + firstRunParts("wash", "bedtime")), 0) << g.lastError;
    EXPECT_EQ(g.label(), "BED");
    EXPECT_NEAR(Needs::poopValue(), 1, 0.02 + 1e-9);  // clean, less the minute that has passed since
    // The save starts at 0.4; teeth to bath, bath to salon and salon to bed add 0.1 each and make
    // 0.7.
    EXPECT_NEAR(Data::XP(), 0.7, 1e-9);               // 0.1 for each of the three ways on
    EXPECT_EQ(Data::currentCharacterLevel(), 0);
    EXPECT_EQ(Data::itemsPositionArray()[4], 3);
}

namespace {

// With three toys the frames seen would be 1, 2, 3, 1: one entry before the taps and one for each
// tap, the last of them back at the start.
TEST_F(CareSteps, ATapOnTheToysSparklesAndShowsTheNextToyAroundAndRound) {
    go("BATH");
    auto* toys = dynamic_cast<eng::Clip*>(child("toys"));
    ASSERT_NE(toys, nullptr);
    const int n = toys->totalFrames();
    ASSERT_GE(n, 2);
    std::vector<int> seen{toys->currentFrame()};
    for (int i = 0; i < n; ++i) {
        play("tap toys\n");
        EXPECT_EQ(g->rt->sound().recent().back(), "Sparkle");
        seen.push_back(toys->currentFrame());
    }
    std::vector<int> expected{1};
    for (int f = 2; f <= n; ++f) expected.push_back(f);
    expected.push_back(1);
    EXPECT_EQ(seen, expected);
    // They wobble by themselves every few seconds.
    double narrowest = 1;
    // Four seconds, looked at after each tick. The narrowest moment can fall between two ticks,
    // hence the loose tolerance.
    for (int t = 0; t < 4 * 60; ++t) {
        g->ticks(1);
        narrowest = std::min(narrowest, toys->scaleX());
    }
    EXPECT_NEAR(narrowest, 0.95, 1e-3);
}

}  // namespace

namespace {

TEST_F(CareSteps, AnUntouchedToolIsShownTheWayByTheHandWhichGoesAtATouch) {
    go("BATH");
    play("tap button_dragAnim_1\n");
    // Stops at the very tick the sponge is offered, since the wait for the hand is counted from
    // there. The limit of 120 keeps a sponge that does not come from hanging the test.
    for (int i = 0; i < 120 && !(steps().tool() && steps().tool()->name() == "button_sponge"); ++i) g->ticks(1);
    auto* hand = child("tool_hint");
    ASSERT_NE(hand, nullptr);
    const auto wait = static_cast<std::uint64_t>(StepScreen::HINT_AFTER_S * 60);
    // Stops 2 ticks before the hint is due and then goes 3 on, so the moment is fixed to within a
    // few ticks.
    g->ticks(wait - 2);
    EXPECT_FALSE(hand->visible());
    g->ticks(3);
    EXPECT_TRUE(hand->visibleOnStage());
    const double startY = hand->y();
    g->ticks(30);
    // y grows downwards, so a smaller value means the hand has risen.
    EXPECT_LT(hand->y(), startY - 50);  // on its way up from the sponge to the bunny
    play("press button_sponge\nticks 1\n");
    EXPECT_FALSE(hand->visible());
    play("release\n");
    // The wait starts over from the release; time gathered before the touch does not count.
    g->ticks(wait + 2);
    EXPECT_TRUE(hand->visible());  // left alone again
}

}  // namespace

// --- pages: one per frame of the screen ------------------------------------------------------------

namespace {

/// A screen of two pages, each with one press tool; it counts its finishes.
class TwoPages : public StepScreen {
public:
    // rules() is static because it is called for the base class, before this object is built.
    TwoPages() : StepScreen("TwoPages", rules()) {}
    // The base sets the screen up first, and then initStep() offers the tool of step 1. It runs
    // when the screen is placed on the stage.
    void initCaring() override {
        CaringScreen::initCaring();
        initStep();
    }
    int finishes = 0;

protected:
    // Replaces the screen's usual ending with a count, so that ending twice would show as 2.
    void finishTutorial() override { ++finishes; }

private:
    // One tool kind makes one step for each page; it is found as button_brush_1, the kind followed
    // by the number of the step.
    static game::StepRules rules() {
        game::StepRules r;
        r.order = {game::ToolKind::Brush};
        return r;
    }
};

// Both pages use the same name for their tool but place it at x 200 and x 600, so its position
// tells which page is showing. The pad is drawn around its own origin, which makes its centre
// equal to that x.
constexpr const char* kTwoPages = R"({"symbols": {
  "PageTool": {"type": "clip", "frames": 5, "actions": {"1": "stop"}, "layers": [
    {"name": "pad", "shape": [{"rect": [-80, -80, 160, 160], "fill": "#ff8fa3"}]}]},
  "TwoPages": {"type": "clip", "frames": 2, "actions": {"1": "stop", "2": "stop"}, "layers": [
    {"name": "button_brush_1", "symbol": "PageTool", "from": 1, "to": 1, "keys": [{"frame": 1, "x": 200, "y": 700}]},
    {"name": "button_brush_1", "symbol": "PageTool", "from": 2, "to": 2, "keys": [{"frame": 2, "x": 600, "y": 700}]}
  ]}}})";

TEST_F(CareSteps, EachFrameOfAStepScreenIsAPageAndTheLastPageFinishesOnce) {
    // Loaded before the screen is made, because TwoPages builds itself from the symbol of that
    // name.
    g->rt->library().loadText(kTwoPages, "two_pages");
    // The screen is added inside the room, so the room stays the current screen and steps() cannot
    // be used; the test keeps its own pointer.
    auto* screen = g->root().currentScreen()->add(std::make_unique<TwoPages>());
    g->ticks(1);
    ASSERT_NE(screen->tool(), nullptr);
    EXPECT_EQ(screen->currentFrame(), 1);
    EXPECT_NEAR(centre(*screen->tool()).x, 200, 1);
    play("tap button_brush_1\nticks 20\n");
    EXPECT_EQ(screen->currentFrame(), 2);  // the first page done: the second one starts at step 1
    EXPECT_EQ(screen->stepCounter, 1);
    ASSERT_NE(screen->tool(), nullptr);
    EXPECT_NEAR(centre(*screen->tool()).x, 600, 1);
    // The end of the first page only turns the page; the finish is kept for the last one.
    EXPECT_EQ(screen->finishes, 0);
    play("tap button_brush_1\nticks 20\n");
    EXPECT_EQ(screen->finishes, 1);
    EXPECT_TRUE(screen->finished());
    // Two more seconds, so that a delayed second finish would be counted too.
    g->ticks(120);
    EXPECT_EQ(screen->finishes, 1);
}

}  // namespace
