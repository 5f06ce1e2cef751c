// The character: its timeline (faces, one-shots back to the idle, loops), the 5-s idle wait and
// the extra idles, tap zones and hit sounds, the petting stroke, pausing, and the worn items,
// all on the real bunny art.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Eyes.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"
#include "support/Run.hpp"

namespace {

using game::Baby;
using game::Data;
using game::Needs;

// Built from the source folder given at compile time, so the tests can run from any working
// directory.
const std::filesystem::path BUNNY_ART = std::filesystem::path(BURROW_SOURCE_DIR) / "assets/scenes/bunny.json";
constexpr int TICKS = eng::TICKS_PER_SECOND;

/// A fresh runtime with the bunny art, and the character placed as a screen places it: inside a
/// container, moved and scaled, so that its own coordinates differ from the stage's.
class BabyTest : public ::testing::Test {
protected:
    // Game data, needs and sounds are static and shared by all tests in the process, so they are
    // put back before the runtime is built. The library then needs both the art and the class
    // bindings before a character can be created from it.
    void SetUp() override {
        Data::restoreDefaults();
        Needs::reset();
        game::Sounds::reset();
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir.path();
        // A fixed seed makes draws that a test does not script come out the same on each run.
        cfg.seed = 7;
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
        rt->library().loadFile(BUNNY_ART);
        game::registerPetClasses(rt->library());
        // Cheerful needs: no extra idle is sad unless a test says so.
        Needs::happinessValue() = Needs::hungerValue() = Needs::energyValue() = 0.8;
    }
    // The bare pointers are cleared first, because the objects they point to are destroyed with
    // the runtime. The shared game state is reset last, once no character is left that could still
    // use it.
    void TearDown() override {
        container = nullptr;
        baby = nullptr;
        rt.reset();
        Needs::reset();
        Data::restoreDefaults();
    }

    /// Places the character at (x, y) with `scale` in a container that is itself moved.
    void place(double x = 20, double y = 10, double scale = 1) {
        auto box = std::make_unique<eng::DisplayObject>("baby_container");
        // Moves the container so that stage and own coordinates differ: with the default arguments
        // the character's origin lies at (20 - 40, 10 + 30) = (-20, 40) on the stage.
        box->setPosition(-40, 30);
        container = rt->stage().addChild(std::move(box));
        auto made = rt->library().create("Baby");
        // The pointer is taken before the ownership moves into the container. The cast also shows
        // that the library built the bound class and not just a plain clip.
        baby = dynamic_cast<Baby*>(made.get());
        ASSERT_NE(baby, nullptr) << "\"Baby\" is not bound to its class";
        baby->setPosition(x, y);
        baby->setScale(scale);
        container->addChild(std::move(made));  // on the stage: the set-up runs
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) rt->tick();
    }

    [[nodiscard]] eng::DisplayObject* part(const std::string& name) const { return baby->childByName(name); }
    [[nodiscard]] eng::Clip* holder(const std::string& partName, const std::string& name) const {
        auto* p = part(partName);
        // Null when the part or the child is missing or the child is no clip, so a caller can
        // compare the result without a check of its own.
        return p ? dynamic_cast<eng::Clip*>(p->childByName(name)) : nullptr;
    }
    [[nodiscard]] std::string label() const { return baby->currentLabel(); }
    [[nodiscard]] std::string face() const { return baby->charHead->currentLabel(); }

    /// The stage point of a point in the character's own coordinates.
    [[nodiscard]] eng::Vec2 stageOf(eng::Vec2 own) const { return baby->localToGlobal(own); }
    /// The stage point of a point in a body part's own coordinates, checked to land on that part.
    [[nodiscard]] eng::Vec2 onPart(const std::string& partName, eng::Vec2 local) const {
        auto* p = part(partName);
        EXPECT_NE(p, nullptr) << partName;
        if (!p) return {};
        const eng::Vec2 at = p->localToGlobal(local);
        // The hit test may return a child deep inside the part, so containment is tested and not
        // equality. It fails when another part covers the point, which would make a later tap test
        // something else.
        EXPECT_TRUE(p->contains(rt->input().hitTarget(at))) << "the point does not touch " << partName;
        return at;
    }

    /// A stage point where a touch lands on the part (searched over its bounds).
    [[nodiscard]] eng::Vec2 somewhereOn(const std::string& partName) const {
        auto* p = part(partName);
        EXPECT_NE(p, nullptr) << partName;
        if (!p) return {};
        // Bounds in stage coordinates, the same ones the hit test takes.
        const eng::Rect r = p->bounds(nullptr);
        // Tries a grid of points 3 units apart, starting 2 inside the edges, since the middle of a
        // curved shape's box can be empty.
        for (double y = r.y + 2; y < r.bottom(); y += 3)
            for (double x = r.x + 2; x < r.right(); x += 3)
                if (p->contains(rt->input().hitTarget({x, y}))) return {x, y};
        ADD_FAILURE() << "nothing of " << partName << " can be touched";
        return {};
    }

    // Stamped with game time, which moves only with the ticks, so the gap between two taps does
    // not depend on how fast the test runs.
    void press(eng::Vec2 at) { rt->input().pointerDown(at, rt->gameMs()); }
    void moveTo(eng::Vec2 at) { rt->input().pointerMove(at); }
    void release(eng::Vec2 at) { rt->input().pointerUp(at, rt->gameMs()); }
    // Presses and releases on one spot without a tick between. The 30 ticks afterwards also play
    // the reaction, so a label read after a tap is already 30 frames into it and a reaction must
    // last longer than that to be seen.
    void tap(eng::Vec2 at) {
        press(at);
        release(at);
        ticks(30);  // well apart: no double taps
    }

    /// Every sound started since the last clear.
    [[nodiscard]] std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : rt->sound().history()) out.push_back(e.asset);
        return out;
    }

    // Declared before the runtime and so destroyed after it: the folder is still there while the
    // runtime shuts down.
    testing_support::TempDir dir;
    std::unique_ptr<eng::Runtime> rt;
    eng::DisplayObject* container = nullptr;
    Baby* baby = nullptr;
};

// --- the art contract --------------------------------------------------------------------------

TEST_F(BabyTest, EveryBodyPartTheCodeNamesIsThere) {
    place();
    for (const char* name :
         {"bpart_head_1",      "bpart_chest_2",   "bpart_tank_3",      "bpart_larm_4",     "bpart_lpalm_5",
          "bpart_lforearm_6",  "bpart_rarm_7",    "bpart_rpalm_8",     "bpart_rforearm_9", "bpart_lthigh_10",
          "bpart_llegdown_12", "bpart_rthigh_13", "bpart_rlegdown_15", "bpart_lear_16",    "bpart_rear_17",
          "bpart_extra_18",    "bpart_extra_19",  "bpart_headOver_20", "bpart_tail_21",    "hearts"})
        EXPECT_NE(dynamic_cast<eng::Clip*>(part(name)), nullptr) << name;
    // Stops the test here, because the lines below go through this pointer.
    ASSERT_NE(baby->charHead, nullptr);
    EXPECT_EQ(baby->charHead, part("bpart_head_1"));
    // The fields have to be the very clips found in the art by name, not look-alikes; the pointers
    // are compared for that.
    EXPECT_EQ(baby->skinTank, holder("bpart_tank_3", "category_1"));
    EXPECT_EQ(baby->heartsAnim, part("hearts"));
    // The sleeping face is reached by frame number, while the others have labels, so the clip must
    // be at least that long.
    EXPECT_GE(baby->charHead->totalFrames(), Baby::SLEEPING_FACE_FRAME);
    for (const char* f : {Baby::NORMAL_FACE, Baby::MAD_FACE, Baby::SAD_FACE, Baby::SAD_CLOSED_FACE, Baby::SLEEPY_FACE,
                          Baby::PETTED_FACE, Baby::EATING_FACE, Baby::HAPPY_FACE})
        EXPECT_TRUE(baby->charHead->hasLabel(f)) << f;
}

TEST_F(BabyTest, EveryHolderHasItsCategorysItemsAndAnEmptyLastFrame) {
    place();
    // items per category in the wardrobe's tables; the holder has one frame more (nothing), after
    // the labelled hand-kept pieces the wardrobe does not offer yet
    const int items[] = {0, 6, 17, 17, 18, 12, 13, 9};
    // Counted by category number. Index 0 is unused, and 7, the eye colour, sits in no holder and
    // is checked on its own below.
    int holders[8] = {};
    for (auto* p : baby->children()) {
        if (p->name().find("bpart") == std::string::npos) continue;
        for (auto* c : p->children()) {
            const std::string& n = c->name();
            // Searching backwards from position 0 can match only at the start of the name, so this
            // skips children that begin with neither prefix.
            if (n.rfind("category_", 0) != 0 && n.rfind("over_", 0) != 0) continue;
            // Takes the number behind the underscore: "category_3" gives 3 and "over_2" gives 2.
            const int cat = std::stoi(n.substr(n.find('_') + 1));
            // Keeps the index inside both tables before it is used, and fails if the art names a
            // category the tables do not have.
            ASSERT_TRUE(cat >= 1 && cat <= 6) << p->name() << "/" << n;
            auto* clip = dynamic_cast<eng::Clip*>(c);
            ASSERT_NE(clip, nullptr) << p->name() << "/" << n;
            const int pieces = static_cast<int>(clip->labels().size());
            for (const auto& [label, frame] : clip->labels())
                EXPECT_GT(frame, items[cat]) << p->name() << "/" << n << " labels an item's frame: " << label;
            // A category of 6 items with no labelled piece has 6 + 0 + 1 = 7 frames. The empty
            // frame has to stay the last, because a character wearing nothing there is shown by
            // going to the last frame.
            EXPECT_EQ(clip->totalFrames(), items[cat] + pieces + 1) << p->name() << "/" << n;
            ++holders[cat];
        }
    }
    for (int cat = 1; cat <= 6; ++cat) EXPECT_GT(holders[cat], 0) << "no holder for category " << cat;
    auto* colour = dynamic_cast<game::Eyes*>(baby->charHead->childByName("eyes")->childByName("color"));
    ASSERT_NE(colour, nullptr) << "the eye colour is not an Eyes";
    EXPECT_EQ(colour->totalFrames(), items[7] + 1);
}

TEST_F(BabyTest, TheHeartsRestOnTheirFirstFrameAndBurstFromTheSecond) {
    place();
    ticks(2);
    EXPECT_EQ(baby->heartsAnim->currentFrame(), 1);
    EXPECT_FALSE(baby->heartsAnim->playing());
    // The hearts lie over the body, so they must take no touches or they would catch taps and
    // strokes meant for it.
    EXPECT_FALSE(baby->heartsAnim->touchEnabled() || baby->heartsAnim->touchChildren());
    baby->heartsAnim->gotoAndPlay(2);
    // Starting on frame 2, this many ticks are enough to run past the last frame and come back to
    // the first.
    ticks(baby->heartsAnim->totalFrames());
    EXPECT_EQ(baby->heartsAnim->currentFrame(), 1) << "the burst ends back at rest";
    EXPECT_FALSE(baby->heartsAnim->playing());
}

// --- the timeline ----------------------------------------------------------------------------

TEST_F(BabyTest, TheSetUpShowsTheSadFaceOnFrameOneThenIdles) {
    place();
    EXPECT_EQ(label(), Baby::NORMAL_ANIM);
    EXPECT_EQ(face(), Baby::NORMAL_FACE);
    EXPECT_TRUE(baby->playing());
    // A jump to a frame runs that frame's script at once, so the face has changed without a tick.
    baby->gotoAndStop(1);
    EXPECT_EQ(face(), Baby::SAD_FACE) << "frame 1's script plays the face Sad";
}

// One animation and what it should do. A loop goes back to its own label after the last frame; the
// others go back to the idle.
struct AnimCase {
    const char* label;
    const char* face;  ///< null: the face is left as it was
    bool loop;
};

const AnimCase kAnims[] = {
    {Baby::NORMAL_ANIM, Baby::NORMAL_FACE, true},
    {Baby::PETTING_ANIM, Baby::PETTED_FACE, false},
    {Baby::HAPPY_ANIM, Baby::HAPPY_FACE, false},
    {Baby::RELAX_ANIM, Baby::NORMAL_FACE, false},
    {Baby::UNHAPPY_ANIM, Baby::SAD_FACE, false},
    {Baby::HUNGRY_ANIM, Baby::SAD_FACE, false},
    {Baby::SLEEPY_ANIM, Baby::SLEEPY_FACE, false},
    {Baby::TORSO_HIT, Baby::MAD_FACE, false},
    {Baby::TORSO_LEFT_HIT, Baby::SAD_FACE, false},
    {Baby::TORSO_RIGHT_HIT, Baby::SAD_FACE, false},
    {Baby::HEAD_HIT, Baby::SAD_CLOSED_FACE, false},
    {Baby::RIGHT_HEAD_HIT, Baby::MAD_FACE, false},
    {Baby::LEFT_HEAD_HIT, Baby::MAD_FACE, false},
    {Baby::RIGHT_LEG_HIT, Baby::SAD_FACE, false},
    {Baby::LEFT_LEG_HIT, Baby::SAD_FACE, false},
    {Baby::WASH_ANIM, nullptr, true},
    {Baby::SLEEP_ANIM, nullptr, true},
    {Baby::SQUATS_ANIM, Baby::NORMAL_FACE, true},
    {Baby::AEROBIC_ANIM, Baby::NORMAL_FACE, true},
    {Baby::HIP_EXTENSION_ANIM, Baby::NORMAL_FACE, true},
    {Baby::FEET_EXTENSION_ANIM, Baby::NORMAL_FACE, true},
    {Baby::LUNGE_ANIM, Baby::NORMAL_FACE, true},
};

/// Frames an animation lasts: from its label to the next label.
int lengthOf(const eng::Clip& c, const std::string& label) {
    // The labels are not taken to be in frame order, so the nearest later one is searched for. The
    // last label runs to the end of the clip: in a clip of 50 frames, a label on 41 with nothing
    // after it lasts 51 - 41 = 10.
    const int first = c.frameOf(label);
    int next = c.totalFrames() + 1;
    for (const auto& [n, f] : c.labels())
        if (f > first) next = std::min(next, f);
    return next - first;
}

TEST_F(BabyTest, EachAnimationSetsItsFaceAndEndsAsItsKindSays) {
    place();
    baby->pauseChar();  // no extra idle interferes
    for (const AnimCase& a : kAnims) {
        SCOPED_TRACE(a.label);
        ASSERT_TRUE(baby->hasLabel(a.label));
        baby->gotoAndStop(1);
        // Puts on a face that none of the rows expects, so a match below can only come from the
        // animation's own script and not from the row before.
        baby->charHead->gotoAndStop(Baby::SLEEPING_FACE_FRAME);
        baby->playFromLabel(a.label);
        EXPECT_EQ(baby->currentFrame(), baby->frameOf(a.label));
        if (a.face) {
            EXPECT_EQ(face(), a.face);
        }
        const int length = lengthOf(*baby, a.label);
        // The first frame is already showing, so a length of 21 needs 20 ticks to reach the last.
        // That frame's script jumps on at once, so the test never sees the last frame itself, only
        // where it leads.
        ticks(length - 1);  // on its last frame, which sends the playhead on at once
        EXPECT_EQ(label(), a.loop ? a.label : Baby::NORMAL_ANIM);
        EXPECT_EQ(baby->currentFrame(), baby->frameOf(a.loop ? a.label : Baby::NORMAL_ANIM));
        EXPECT_TRUE(baby->playing());
    }
}

TEST_F(BabyTest, HeadWashingHoldsTheSleepingFaceAndSleepBreathLeavesTheFace) {
    place();
    baby->pauseChar();
    baby->playFromLabel(Baby::WASH_ANIM);
    EXPECT_EQ(baby->charHead->currentFrame(), Baby::SLEEPING_FACE_FRAME);
    EXPECT_FALSE(baby->charHead->playing());
    baby->playFromLabel(Baby::NORMAL_ANIM);
    baby->charHead->gotoAndStop(Baby::SLEEPING_FACE_FRAME);
    baby->playFromLabel(Baby::SLEEP_ANIM);
    // Two full loops, so a script on any frame of the loop has had its chance to change the face.
    ticks(lengthOf(*baby, Baby::SLEEP_ANIM) * 2);
    EXPECT_EQ(label(), Baby::SLEEP_ANIM);
    EXPECT_EQ(baby->charHead->currentFrame(), Baby::SLEEPING_FACE_FRAME) << "asleep through its loops";
}

// --- the idle wait and the extra idles --------------------------------------------------------

struct MoodCase {
    double happiness, hunger, energy;
    double draw;  ///< the 1-or-2 draw when no need is low
    const char* expected;
};

class ExtraIdle : public BabyTest, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(ExtraIdle, ComesAfterFiveSecondsOfIdleAndFollowsTheNeeds) {
    const MoodCase& m = GetParam();
    Needs::happinessValue() = m.happiness;
    Needs::hungerValue() = m.hunger;
    Needs::energyValue() = m.energy;
    place();
    rt->random().script({m.draw});
    // Two ticks before the five seconds are up. The three that follow carry the test one tick past
    // them, so the wait has to end inside that narrow window.
    ticks(5 * TICKS - 2);
    EXPECT_EQ(label(), Baby::NORMAL_ANIM) << "not before 5 s, though the idle loop ran three times";
    ticks(3);
    EXPECT_EQ(label(), m.expected);
    const auto played = sounds();
    const bool yawned = std::find(played.begin(), played.end(), "Yawn") != played.end();
    // The sound must come with the sleepy idle and must be absent from each of the others.
    EXPECT_EQ(yawned, std::string(m.expected) == Baby::SLEEPY_ANIM);
}

INSTANTIATE_TEST_SUITE_P(
    Moods, ExtraIdle,
    ::testing::Values(MoodCase{0.2, 0.1, 0.1, 0.1, Baby::UNHAPPY_ANIM},   // happiness is tested first
                      MoodCase{0.25, 0.9, 0.9, 0.1, Baby::UNHAPPY_ANIM},  // 0.25 is low
                      MoodCase{0.26, 0.25, 0.1, 0.1, Baby::HUNGRY_ANIM},
                      MoodCase{0.9, 0.3, 0.25, 0.1, Baby::SLEEPY_ANIM}, MoodCase{0.9, 0.9, 0.9, 0.2, Baby::HAPPY_ANIM},
                      MoodCase{0.9, 0.9, 0.9, 0.7, Baby::RELAX_ANIM}));

TEST_F(BabyTest, AnUnhappyCharacterRepeatsItsMoodAfterEachIdleWait) {
    Needs::happinessValue() = 0.2;
    Needs::hungerValue() = 0.1;
    place();
    const int unhappy = lengthOf(*baby, Baby::UNHAPPY_ANIM);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ticks(5 * TICKS - 2);
        EXPECT_EQ(label(), Baby::NORMAL_ANIM);
        // Counts the ticks until the mood begins. The bound of 10 keeps the loop from running
        // forever if it never does.
        int n = 0;
        while (label() == Baby::NORMAL_ANIM && n < 10) ticks(1), ++n;
        ASSERT_EQ(label(), Baby::UNHAPPY_ANIM);
        EXPECT_LE(n, 3);
        EXPECT_FALSE(baby->idleWaitArmed());
        // its last frame sends it back to the idle, which starts a new wait
        n = 0;
        while (label() == Baby::UNHAPPY_ANIM && n < 2 * unhappy) ticks(1), ++n;
        EXPECT_EQ(label(), Baby::NORMAL_ANIM);
        // One less than the length: the first frame was shown on the tick that ended the wait, and
        // the last jumps back at once.
        EXPECT_EQ(n, unhappy - 1);
        // The return to the idle is what starts the next wait, so the mood comes round again
        // without anybody touching the character.
        EXPECT_TRUE(baby->idleWaitArmed());
    }
}

TEST_F(BabyTest, AnyOtherAnimationCancelsTheWaitAndTheIdleStartsItAfresh) {
    place();
    ticks(3 * TICKS);
    baby->playFromLabel(Baby::HAPPY_ANIM);
    EXPECT_FALSE(baby->idleWaitArmed());
    // Leaving the idle sets the count back to zero; pausing, in contrast, keeps it.
    EXPECT_EQ(baby->idleTimer.currentCount(), 0);
    EXPECT_FALSE(baby->idleTimer.running());
    const int applause = lengthOf(*baby, Baby::HAPPY_ANIM);
    // Plays the animation to its end, so the five seconds that follow are counted from the return
    // to the idle. The three seconds waited before it must not shorten them.
    ticks(applause - 1);
    ASSERT_EQ(label(), Baby::NORMAL_ANIM);
    ticks(5 * TICKS - 2);
    EXPECT_EQ(label(), Baby::NORMAL_ANIM) << "the wait began again at the idle";
    ticks(3);
    EXPECT_NE(label(), Baby::NORMAL_ANIM);
}

TEST_F(BabyTest, PlayingTheIdleAgainDoesNotRestartTheWait) {
    place();
    ticks(3 * TICKS);
    baby->playNormalAnim();
    baby->playFromLabel(Baby::NORMAL_ANIM);
    // Three seconds and then two and a tick make just over five in all. Had either call started
    // the wait again, the character would still be idling here.
    ticks(2 * TICKS + 1);
    EXPECT_NE(label(), Baby::NORMAL_ANIM);
}

TEST_F(BabyTest, APausedCharacterHasNoExtraIdleUntilItResumes) {
    place();
    // Three whole seconds and 20 ticks of the fourth.
    ticks(200);  // three of the five seconds counted
    baby->pauseChar();
    EXPECT_EQ(baby->currentFrame(), baby->frameOf(Baby::NORMAL_ANIM));
    EXPECT_FALSE(baby->playing());
    ticks(20 * TICKS);
    EXPECT_EQ(baby->currentFrame(), baby->frameOf(Baby::NORMAL_ANIM));
    EXPECT_EQ(baby->idleTimer.currentCount(), 3);
    baby->resumeChar();
    EXPECT_TRUE(baby->playing());
    // Two seconds are still to be counted, and they take 120 ticks although 20 ticks of the fourth
    // second had passed before the pause. So the whole seconds are kept and the begun one starts
    // again; otherwise the idle would have ended after 100.
    ticks(2 * TICKS - 3);
    EXPECT_EQ(label(), Baby::NORMAL_ANIM) << "the count goes on from where it was paused";
    ticks(5);
    EXPECT_NE(label(), Baby::NORMAL_ANIM);
}

// --- taps ------------------------------------------------------------------------------------

struct HeadCase {
    double x;
    const char* expected;
};

class HeadTap : public BabyTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadTap, TheHorizontalPositionInTheCharactersOwnCoordinatesPicksTheHit) {
    // Placed as the room places it: the stage x of the tap is nothing like its own x.
    place(467.85, 210.5, 0.75);
    // An own x of 390 lands at 467.85 - 40 + 390 * 0.75 = 720.35 on the stage. Comparing the stage
    // value with the zones would give the wrong hit.
    const eng::Vec2 at = stageOf({GetParam().x, 330});
    EXPECT_TRUE(baby->charHead->contains(rt->input().hitTarget(at)));
    tap(at);
    EXPECT_EQ(label(), GetParam().expected);
}

// The middle zone runs from 350 to 430 with both ends included. Less than 350 is the right head
// hit and more than 430 the left one, because sides are named from the character's point of view
// and it faces the player.
INSTANTIATE_TEST_SUITE_P(Zones, HeadTap,
                         ::testing::Values(HeadCase{350, Baby::HEAD_HIT}, HeadCase{390, Baby::HEAD_HIT},
                                           HeadCase{430, Baby::HEAD_HIT}, HeadCase{349.9, Baby::RIGHT_HEAD_HIT},
                                           HeadCase{230, Baby::RIGHT_HEAD_HIT}, HeadCase{430.1, Baby::LEFT_HEAD_HIT},
                                           HeadCase{560, Baby::LEFT_HEAD_HIT}));

TEST_F(BabyTest, TheEarsAndWhatIsWornOverTheHeadCountAsTheHead) {
    // Set before place(), because the character reads the worn items while it is set up.
    Data::itemsPositionArray()[4] = 11;  // a mop of curls over the head
    place();
    tap(onPart("bpart_lear_16", {0, -150}));
    EXPECT_EQ(label(), Baby::RIGHT_HEAD_HIT) << "the ear drawn on the left is on the head's left half";
    tap(onPart("bpart_rear_17", {0, -150}));
    EXPECT_EQ(label(), Baby::LEFT_HEAD_HIT);
    tap(onPart("bpart_headOver_20", {0, -335}));
    EXPECT_EQ(label(), Baby::HEAD_HIT);
}

struct PartCase {
    const char* part;
    eng::Vec2 local;
};

TEST_F(BabyTest, EveryTorsoPartDrawsAmongTheThreeTorsoHits) {
    place();
    const PartCase torso[] = {{"bpart_chest_2", {0, 60}},    {"bpart_tank_3", {0, 120}}, {"bpart_larm_4", {0, 30}},
                              {"bpart_lforearm_6", {0, 30}}, {"bpart_lpalm_5", {0, 22}}, {"bpart_rarm_7", {0, 30}},
                              {"bpart_rforearm_9", {0, 30}}, {"bpart_rpalm_8", {0, 22}}};
    // The draw is split into three equal parts, one for each hit, so one value from within each
    // third is enough.
    const std::pair<double, const char*> draws[] = {{0.1, Baby::TORSO_HIT},
                                                    {0.5, Baby::TORSO_LEFT_HIT},
                                                    {0.9, Baby::TORSO_RIGHT_HIT}};
    for (const PartCase& p : torso)
        for (const auto& [draw, expected] : draws) {
            SCOPED_TRACE(std::string(p.part) + " " + expected);
            // Back to the idle, so the label read afterwards is the work of this tap and not of
            // the one before.
            baby->playNormalAnim();
            // The first value picks the hit and the second is there for the choice of punch sound.
            rt->random().script({draw, 0.1});
            tap(onPart(p.part, p.local));
            EXPECT_EQ(label(), expected);
        }
}

TEST_F(BabyTest, TheLegsAreMirroredAndTheTailAndExtrasDoNothing) {
    place();
    const std::pair<PartCase, const char*> legs[] = {{{"bpart_lthigh_10", {0, 60}}, Baby::RIGHT_LEG_HIT},
                                                     {{"bpart_llegdown_12", {-10, 76}}, Baby::RIGHT_LEG_HIT},
                                                     {{"bpart_rthigh_13", {0, 60}}, Baby::LEFT_LEG_HIT},
                                                     {{"bpart_rlegdown_15", {10, 76}}, Baby::LEFT_LEG_HIT}};
    // The part drawn with an l in its name gives the right leg hit, and the other way round.
    for (const auto& [p, expected] : legs) {
        SCOPED_TRACE(p.part);
        baby->playNormalAnim();
        tap(onPart(p.part, p.local));
        EXPECT_EQ(label(), expected);
    }
    baby->playNormalAnim();
    rt->sound().clearHistory();
    const int before = baby->punchCounter();
    tap(somewhereOn("bpart_tail_21"));
    EXPECT_EQ(label(), Baby::NORMAL_ANIM);
    EXPECT_TRUE(sounds().empty());
    // The tail is touched but reacts to nothing, so it must not bring the next super punch nearer
    // either.
    EXPECT_EQ(baby->punchCounter(), before);
    // the shadow under the feet takes no touches: a tap there reaches what is beneath
    auto* shadow = part("bpart_extra_18");
    const eng::Vec2 under = shadow->localToGlobal({-140, 0});
    EXPECT_FALSE(baby->contains(rt->input().hitTarget(under)));
}

TEST_F(BabyTest, EveryTapSaysOuchAndPunchesWithASuperPunchEveryTwentieth) {
    place();
    const eng::Vec2 head = stageOf({390, 330});
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        rt->sound().clearHistory();
        // Mixes both punch sounds into the forty taps: a draw below 0.5 gives the first, the rest
        // the second.
        const double draw = n % 3 == 0 ? 0.75 : 0.25;
        rt->random().script({draw});
        tap(head);
        EXPECT_EQ(baby->punchCounter(), n);
        std::vector<std::string> expected = {"Ouch"};
        // On taps 20 and 40 the super punch takes the place of the ordinary one; it is not added
        // to it, so there are always two sounds.
        if (n % 20 == 0) expected.push_back("SuperPunch");
        else expected.push_back(draw < 0.5 ? "Punch1" : "Punch2");
        EXPECT_EQ(sounds(), expected);
    }
}

// --- petting ---------------------------------------------------------------------------------

struct StrokeCase {
    double scale;
    double dx, dy;  ///< how far the pointer moves, in stage units
    bool pets;
};

class Stroke : public BabyTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(Stroke, CountsOnlyBeyondAHundredOwnUnitsOnEitherAxis) {
    const StrokeCase& s = GetParam();
    place(100, 50, s.scale);
    Needs::happinessValue() = 0.5;
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    EXPECT_TRUE(baby->following());
    moveTo({start.x + s.dx, start.y + s.dy});
    // The distance is checked on the tick, not when the pointer moves, so the stroke cannot count
    // before this.
    ticks(1);
    EXPECT_EQ(label() == Baby::PETTING_ANIM, s.pets);
    EXPECT_EQ(Needs::happinessValue() > 0.5, s.pets);
    // A stroke that counted ends the following; one that fell short leaves it going, so the
    // pointer can still move farther.
    EXPECT_EQ(baby->following(), !s.pets);
}

// The limit has to be passed, not just reached, and each axis is judged alone: (-100, -100) is
// over 141 long and still does not count. At a scale of 0.75, 74 stage units are 98.7 own units
// and 76 are 101.3.
INSTANTIATE_TEST_SUITE_P(Distances, Stroke,
                         ::testing::Values(StrokeCase{1, 100, 0, false}, StrokeCase{1, 0, 100, false},
                                           StrokeCase{1, -100, -100, false}, StrokeCase{1, 100.5, 0, true},
                                           StrokeCase{1, 0, -100.5, true}, StrokeCase{1, -100.5, 30, true},
                                           StrokeCase{0.75, 74, 74, false}, StrokeCase{0.75, 76, 0, true},
                                           StrokeCase{0.75, 0, 76, true}));

TEST_F(BabyTest, PettingRaisesHappinessToItsCapAndAddsExperience) {
    place();
    Needs::happinessValue() = 0.9;
    Data::XP() = 0.5;
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    moveTo({start.x + 120, start.y});
    ticks(1);
    EXPECT_EQ(label(), Baby::PETTING_ANIM);
    EXPECT_EQ(face(), Baby::PETTED_FACE);
    // A stroke adds 0.125, and 0.9 + 0.125 would be 1.025, so the cap applies. The experience of
    // 0.03 is given in full all the same.
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), 1.0);
    EXPECT_DOUBLE_EQ(Data::XP(), 0.53);
    EXPECT_EQ(baby->heartsAnim->currentFrame(), 2);
    EXPECT_TRUE(baby->heartsAnim->playing());
    // the needs were written out
    EXPECT_TRUE(std::filesystem::exists(dir.path() / (std::string(Needs::STORE_NAME) + ".json")));
}

TEST_F(BabyTest, PettingAHappyCharacterGivesOnlyTheAnimationAndTheHearts) {
    place();
    Needs::happinessValue() = 1;
    Data::XP() = 0.5;
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    moveTo({start.x, start.y + 101});
    ticks(1);
    EXPECT_EQ(label(), Baby::PETTING_ANIM);
    EXPECT_EQ(baby->heartsAnim->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), 1.0);
    // With nothing left to raise, the stroke earns no experience, so a contented character cannot
    // be petted for levels.
    EXPECT_DOUBLE_EQ(Data::XP(), 0.5);
}

TEST_F(BabyTest, PettingExperienceGoesThroughTheLevelRule) {
    place();
    Needs::happinessValue() = 0.5;
    Data::XP() = 0.98;
    Data::currentCharacterLevel() = 4;
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    moveTo({start.x - 150, start.y});
    ticks(1);
    // 0.98 + 0.03 = 1.01 passes 1, so the level goes up by one and 0.01 is carried over. The
    // comparison below has a tolerance because that subtraction is not exact in doubles.
    EXPECT_EQ(Data::currentCharacterLevel(), 5);
    EXPECT_NEAR(Data::XP(), 0.01, 1e-12);
}

TEST_F(BabyTest, AStrokeNeedsANewPressAndAReleaseEndsTheFollowing) {
    place();
    Needs::happinessValue() = 0.25;
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    moveTo({start.x + 120, start.y});
    ticks(1);
    const double after = Needs::happinessValue();
    EXPECT_DOUBLE_EQ(after, 0.375);
    EXPECT_TRUE(baby->pressHandlerArmed());
    // 240 units from the last position and 120 from the start, enough for another stroke on either
    // count, had the following not ended.
    moveTo({start.x - 120, start.y});
    ticks(5);
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), after) << "still the same press: no second stroke";
    release({start.x - 120, start.y});
    // a press that stays near its start and is released does nothing but end the following
    press(start);
    // 50 on each axis stays within the limit, so the release finds a character that is still
    // following.
    moveTo({start.x + 50, start.y + 50});
    ticks(3);
    release({start.x + 50, start.y + 50});
    EXPECT_FALSE(baby->following());
    EXPECT_TRUE(baby->pressHandlerArmed());
    ticks(3);
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), after);
    // and a new press strokes again
    press(start);
    moveTo({start.x, start.y - 130});
    ticks(1);
    // The second stroke adds the same amount: 0.375 + 0.125.
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), 0.5);
}

TEST_F(BabyTest, AStrokeReleasedOverThePartItBeganOnEndsAsATap) {
    place();
    Needs::happinessValue() = 0.5;
    const eng::Vec2 start = onPart("bpart_tank_3", {0, 120});
    press(start);
    moveTo({start.x + 130, start.y});
    ticks(1);
    ASSERT_EQ(label(), Baby::PETTING_ANIM);
    // Brings the pointer back over the part where it was pressed, so the release completes a tap
    // although it travelled far in between.
    moveTo(start);
    rt->random().script({0.1, 0.1});
    release(start);
    EXPECT_EQ(label(), Baby::TORSO_HIT) << "the tap's reaction replaces the petting";
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), 0.625) << "the stroke still counted";
}

TEST_F(BabyTest, ACharacterDiscardedInTheMiddleOfAStrokeLeavesNothingBehind) {
    place();
    const eng::Vec2 start = stageOf({390, 640});
    press(start);
    ASSERT_TRUE(baby->following());
    // Destroys the character while the pointer is down and its stroke check is running, the moment
    // when most things still refer to it.
    container->removeAllChildren();
    baby = nullptr;
    moveTo({start.x + 200, start.y});
    // Longer than the five-second idle wait, so that timer would also have gone off by now.
    ticks(6 * TICKS);  // no stroke check, no idle wait calls into the gone character
    release({start.x + 200, start.y});
    // The value from the set-up: the long move after the removal earned nothing.
    EXPECT_DOUBLE_EQ(Needs::happinessValue(), 0.8);
}

TEST_F(BabyTest, APressDuringTheTutorialAnnouncesThePetting) {
    place();
    int announced = 0;
    baby->on(
        eng::EventType::Signal,
        [&](eng::Event& e) {
            // The event type is shared by many signals, so the name has to be compared too.
            if (e.name == Baby::CHARACTER_PETTED) ++announced;
        },
        eng::Unowned{});
    Data::currentCharacterLevel() = 0;
    // the tutorial pauses the character and arms only its press handler
    baby->pauseChar();
    // Has to follow the pause, which disarms this handler along with the tap reactions.
    baby->armPressHandler();
    const eng::Vec2 at = stageOf({390, 640});
    press(at);
    EXPECT_EQ(announced, 1);
    release(at);
    EXPECT_EQ(label(), Baby::NORMAL_ANIM) << "the paused character has no tap reactions";
    // From level 1 on, a press no longer makes the announcement, so the count stays where it was.
    Data::currentCharacterLevel() = 1;
    press(at);
    release(at);
    EXPECT_EQ(announced, 1);
}

TEST_F(BabyTest, APausedCharacterTakesNoTapsAndNoStrokesUntilResumed) {
    place();
    baby->pauseChar();
    EXPECT_FALSE(baby->tapReactionsArmed());
    EXPECT_FALSE(baby->pressHandlerArmed());
    rt->sound().clearHistory();
    const eng::Vec2 head = stageOf({390, 330});
    tap(head);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(baby->currentFrame(), baby->frameOf(Baby::NORMAL_ANIM));
    press(head);
    EXPECT_FALSE(baby->following());
    release(head);
    baby->resumeChar();
    baby->resumeChar();  // twice arms once
    tap(head);
    EXPECT_EQ(label(), Baby::HEAD_HIT);
    // One "Ouch" and one punch. Handlers armed a second time would have made it four.
    EXPECT_EQ(sounds().size(), 2u);
}

// --- worn items ------------------------------------------------------------------------------

/// Every holder of a category (named "category_N" or "over_N") in every body part.
std::vector<eng::Clip*> holdersOf(const Baby& b, int category) {
    std::vector<eng::Clip*> out;
    // Whole names are compared, so children that merely begin alike are left out.
    const std::string a = "category_" + std::to_string(category), o = "over_" + std::to_string(category);
    for (auto* p : b.children())
        if (p->name().find("bpart") != std::string::npos)
            for (auto* c : p->children())
                if (c->name() == a || c->name() == o)
                    if (auto* clip = dynamic_cast<eng::Clip*>(c)) out.push_back(clip);
    return out;
}

TEST_F(BabyTest, WornItemsShowOnEveryHolderOfTheirCategoryAndNoneShowsTheEmptyFrame) {
    // The index is the category and the value the item's number, which is also its frame. Index 0
    // is unused and index 7 is the eye colour.
    Data::itemsPositionArray() = {0, 3, 5, 7, 2, 4, 6, 8};
    place();
    for (int cat = 1; cat <= 6; ++cat) {
        SCOPED_TRACE(cat);
        for (auto* h : holdersOf(*baby, cat))
            EXPECT_EQ(h->currentFrame(), Data::itemsPositionArray()[cat]) << h->path();
    }
    auto* colour = baby->charHead->childByName("eyes")->childByName("color");
    EXPECT_EQ(dynamic_cast<eng::Clip*>(colour)->currentFrame(), 8);
    EXPECT_FALSE(baby->skinTank->visible()) << "clothes cover the tank's skin";

    Data::itemsPositionArray() = {0, 0, 0, 0, 0, 0, 0, 0};
    // Changing the record alone moves nothing; this call reads it again and sets the holders. A
    // value of 0 stands for nothing worn and leads to the last frame.
    baby->initCategories();
    for (int cat = 1; cat <= 6; ++cat)
        for (auto* h : holdersOf(*baby, cat)) EXPECT_EQ(h->currentFrame(), h->totalFrames()) << h->path();
    EXPECT_EQ(dynamic_cast<eng::Clip*>(colour)->currentFrame(), dynamic_cast<eng::Clip*>(colour)->totalFrames());
    EXPECT_TRUE(baby->skinTank->visible());
}

TEST_F(BabyTest, AHandKeptHatShowsOnTheHeadUnderItsFilesName) {
    rt->library().setArtDirectory(std::filesystem::path(BURROW_SOURCE_DIR) / "assets/art");
    place();
    eng::Clip* hat = nullptr;
    // Looks through all the parts, because several may have a holder of this category and just the
    // one with the label is wanted.
    for (auto* p : baby->children())
        if (auto* c = dynamic_cast<eng::Clip*>(p->childByName("over_2")); c && c->hasLabel("party_hat")) hat = c;
    ASSERT_NE(hat, nullptr) << "no costume-hat holder has the party hat of assets/art/hats";
    EXPECT_EQ(hat->currentFrame(), hat->totalFrames()) << "nothing worn: the empty frame";
    EXPECT_TRUE(hat->localBounds().empty);

    hat->gotoAndStop("party_hat");
    ASSERT_EQ(hat->numChildren(), 1u);
    auto* pic = dynamic_cast<eng::Picture*>(hat->children()[0]);
    ASSERT_NE(pic, nullptr) << "the hat is not drawn as its SVG picture";
    EXPECT_TRUE(pic->loaded()) << pic->file();
    // Bounds in the holder's own coordinates. A box of 120 by 150, centred on 0 and with its lower
    // edge at -333, begins at x = -60 and y = -483.
    const eng::Rect box = hat->localBounds();
    EXPECT_DOUBLE_EQ(box.w, 120);
    EXPECT_DOUBLE_EQ(box.h, 150);
    EXPECT_DOUBLE_EQ(box.x + box.w / 2, 0) << "centred on the head";
    EXPECT_DOUBLE_EQ(box.y + box.h, -333) << "standing on the top of the head";
}

TEST_F(BabyTest, OtherChildrenOfTheBodyPartsRestOnTheirLastFrame) {
    place();
    // any clip in a body part that is no holder, like a little animation added to the chest
    auto* extra = dynamic_cast<eng::Clip*>(part("bpart_chest_2")->addChild(rt->library().create("BunnyHearts")));
    ASSERT_NE(extra, nullptr);
    // A name without either holder prefix, so the clip is treated as some other child.
    extra->setName("sparkle");
    // Left playing away from its last frame, so that both checks below depend on the call and not
    // on how the clip began.
    extra->gotoAndPlay(2);
    baby->initCategories();
    EXPECT_EQ(extra->currentFrame(), extra->totalFrames());
    EXPECT_FALSE(extra->playing());
}

TEST_F(BabyTest, AnEyeColourMadeAfterTheSetUpShowsTheWornColour) {
    Data::itemsPositionArray()[7] = 4;
    place();
    auto fresh = rt->library().create(game::Eyes::SYMBOL);
    auto* eyes = dynamic_cast<game::Eyes*>(fresh.get());
    ASSERT_NE(eyes, nullptr);
    // Being put on the stage is what makes it read the record. No character is asked to set its
    // categories again, so a late-made eye finds its colour by itself.
    rt->stage().addChild(std::move(fresh));
    EXPECT_EQ(eyes->currentFrame(), 4);
}

TEST_F(BabyTest, TheGymOutfitAndTheBathUndressLeaveTheRecordAndInitCategoriesRestoresIt) {
    Data::itemsPositionArray() = {0, 2, 5, 7, 3, 1, 6, 2};
    // A copy and not a reference, so it keeps the values to compare with whatever happens to the
    // record.
    const auto stored = Data::itemsPositionArray();
    place();
    // Shows frame 1 on the costume and clothes holders without recording it, which is why the worn
    // items can be brought back afterwards.
    baby->initGym();
    for (auto* h : holdersOf(*baby, 2))
        if (h->name() == "category_2") {
            EXPECT_EQ(h->currentFrame(), 1) << h->path();
        }
    for (auto* h : holdersOf(*baby, 3)) EXPECT_EQ(h->currentFrame(), 1) << h->path();
    for (auto* h : holdersOf(*baby, 6)) EXPECT_EQ(h->currentFrame(), 6) << "glasses stay on";
    EXPECT_FALSE(baby->skinTank->visible());
    EXPECT_EQ(Data::itemsPositionArray(), stored);
    baby->initCategories();
    for (int cat = 1; cat <= 6; ++cat)
        for (auto* h : holdersOf(*baby, cat)) EXPECT_EQ(h->currentFrame(), stored[cat]) << h->path();

    baby->removeCategories();
    // These three come off for the bath; the check covers the holders of the "category_" kind and
    // leaves the "over_" ones aside.
    for (int cat : {2, 3, 6})
        for (auto* h : holdersOf(*baby, cat))
            if (h->name() == "category_" + std::to_string(cat)) {
                EXPECT_EQ(h->currentFrame(), h->totalFrames()) << h->path();
            }
    for (auto* h : holdersOf(*baby, 4)) EXPECT_EQ(h->currentFrame(), 3) << "hair stays";
    // With the clothes off, the skin beneath must show again, or the torso would have a gap.
    EXPECT_TRUE(baby->skinTank->visible());
    EXPECT_EQ(Data::itemsPositionArray(), stored);
    baby->initCategories();
    for (int cat = 1; cat <= 6; ++cat)
        for (auto* h : holdersOf(*baby, cat)) EXPECT_EQ(h->currentFrame(), stored[cat]) << h->path();
    EXPECT_FALSE(baby->skinTank->visible());
}

}  // namespace
