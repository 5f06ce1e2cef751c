// Visiting every screen of the sequence and coming back to the room leaves nothing behind: no
// tween, timer, per-frame listener, loop sound or display object of a screen outlives it.
#include <gtest/gtest.h>

#include "engine/anim/Timer.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/RecordingBackend.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/Stage.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/MainClass.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/PausableGame.hpp"
#include <functional>
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;

namespace {

/// Display objects on the stage; the pet counts as one, since what its body shows changes with
/// the frame of its animation, and so does a hidden object (a hidden toggle shows the frame of
/// the last time it was refreshed).
std::size_t countObjects(const eng::DisplayObject& o) {
    std::size_t n = 1;
    if (dynamic_cast<const game::Baby*>(&o) || !o.visible()) return n;
    for (auto* c : o.children()) n += countObjects(*c);
    return n;
}

struct Live {
    std::size_t tweens, timers, frameListeners, sounds, objects, stageListeners;
    bool operator==(const Live&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Live& l) {
    return os << "{tweens " << l.tweens << ", timers " << l.timers << ", per-frame listeners " << l.frameListeners
              << ", sounds " << l.sounds << ", display objects " << l.objects << ", stage listeners "
              << l.stageListeners << "}";
}

Live live(GameRun& g) {
    auto& sound = dynamic_cast<eng::RecordingSoundBackend&>(g.rt->sound().backend());
    return {g.rt->tweens().activeCount(), g.rt->timers().size(),       g.rt->onEnterFrame.size(),
            sound.playingCount(),         countObjects(g.rt->stage()), g.rt->stage().listenerCount()};
}

void moveTo(GameRun& g, const std::string& label) {
    g.root().currentScreen()->gotoScreenLabel(label);
    g.play("wait 1\n");
}

}  // namespace

TEST(VisitEveryScreen, ComingBackToTheRoomLeavesNothingBehind) {
    // Level 1 is the everyday game; level 0 leaves the room in the middle of the tutorial's
    // petting step every time.
    for (bool tutorial : {false, true}) {
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom(tutorial);
        g.play("wait 5\n");  // the one-shot sounds of arriving are over
        const Live before = live(g);
        for (const auto& label : g.root().screens().labels()) {
            moveTo(g, label);
            // "Load" passes to "Reset", which has no mini-game to bring back and stays; the
            // tutorial's bath menu goes straight on to teeth care.
            const std::string arrived = label == "Load" ? std::string("Reset")
                : tutorial && label == "BATHMENU"       ? std::string("TEETH")
                                                        : label;
            EXPECT_EQ(g.label(), arrived) << "tutorial " << tutorial;
            g.play("ticks 7\n");  // something is going on when the move starts
            // Arriving on a tutorial screen stores it as the step reached, and the room would go
            // straight on to it: back in the room, the tutorial is kept at its petting step.
            if (tutorial) game::Data::currentScreen() = "RoomScreen";
            moveTo(g, "RoomScreen");
            ASSERT_EQ(g.label(), "RoomScreen") << "back from " << label;
            g.play("wait 5\n");
            EXPECT_EQ(live(g), before) << "after " << label << ", tutorial " << tutorial;
        }
    }
}

namespace {

constexpr const char* kByIndicator = "tap need_RoomScreen\nwait 1\n";
/// The exit question's way to bed: the panel performs the move, not the screen left.
/// The kitchen's own way home starts the move, and the food is picked up while the transition
/// covers the kitchen: the screen is emptied at its middle with the food still on the finger.
constexpr const char* kHomeGrabbingTheFood =
    "tap goto_RoomScreen\nticks 3\npress food_BUYFOOD\nmove +0 -80\nwait 1\nrelease\n";
constexpr const char* kByExitToBed =
    "key back\nwait 0.5\ntap exit_panel/goto_BED\nwait 1\ntap need_RoomScreen\nwait 1\n";

/// A care screen left by a need indicator (or the exit question) in the middle of something.
struct MidActivity {
    const char* label;
    /// Brings the screen to the moment it is left at.
    const char* during;
    /// Played back in the room, to end what rightly goes on (a sleep).
    const char* after = "";
    /// How it is left, ending in the room.
    const char* leave = kByIndicator;
};

const MidActivity kMidActivities[] = {
    {"RoomScreen", "press bpart_chest_2\nmove +70 +0\nticks 2\nmove -70 +0\nticks 2\nmove +70 +0\nticks 2\n",
     "",  // stroking the pet
     "tap need_FOOD\nwait 1\ntap need_RoomScreen\nwait 1\n"},
    {"FOOD", "press food_BUYFOOD\nmove +0 -80\nticks 2\n"},                   // the food on the finger
    {"FOOD", "press food_BUYFOOD\nmove zone\nticks 2\nrelease\nticks 30\n"},  // chewing
    {"BUYFOOD", "tap buy_1\nticks 5\n"},                                      // the bought food flies
    {"BATHMENU", "tap goto_BATH\nticks 5\n"},                                 // on the way to the bath
    {"BATH", "tap button_dragAnim_1\nticks 90\npress button_sponge\nmove 400 640\nticks 20\n"},  // lathering
    {"BATH", "tap button_dragAnim_1\nticks 20\n"},                                               // the gel's animation
    {"TEETH",
     "tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\npress button_dragBrush_3\nmove 400 880\nticks 20\n"},
    {"HAIRSALON", "tap close\ntap button_dragAnim_1\nwait 1.5\npress button_sponge\nmove 400 330\nticks 20\n"},
    {"BED", "tap category_5/lamp\nwait 2\n",
     "tap need_BED\nwait 1\ntap category_5/lamp\ntap need_RoomScreen\nwait 1\n"},
    {"GYM", "tap start_Genoflexiuni_0\nticks 2\npress zone\nticks 100\n"},  // squatting
    {"FOOD", "press food_BUYFOOD\nmove +0 -80\nticks 2\n", "", kByExitToBed},
    {"FOOD", "wait 0.5\n", "", kHomeGrabbingTheFood},
    {"BATH", "tap button_dragAnim_1\nticks 90\npress button_sponge\nmove 400 640\nticks 20\n", "", kByExitToBed},
    {"TEETH",
     "tap button_brush_1\nticks 60\ntap button_paste_2\nticks 60\npress button_dragBrush_3\nmove 400 880\nticks 20\n",
     "", kByExitToBed},
    {"GYM", "tap start_Genoflexiuni_0\nticks 2\npress zone\nticks 100\n", "", kByExitToBed},
};

}  // namespace

TEST(VisitEveryScreen, LeavingACareScreenMidActivityByAnIndicatorOrTheExitQuestionLeavesNothingBehind) {
    for (const MidActivity& c : kMidActivities) {
        SCOPED_TRACE(std::string(c.label) + ": " + c.during + " then " + c.leave);
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom();
        game::Data::money() = 100;
        g.play("wait 5\n");
        const Live before = live(g);
        moveTo(g, c.label);
        ASSERT_EQ(g.label(), c.label);
        ASSERT_EQ(g.play(c.during), 0) << g.lastError;
        EXPECT_NE(live(g), before) << "something goes on when it is left";
        ASSERT_EQ(g.play(c.leave), 0) << g.lastError;
        ASSERT_EQ(g.label(), "RoomScreen");
        g.play("release\n");  // a finger still down lifts
        ASSERT_EQ(g.play(c.after), 0) << g.lastError;
        g.play("wait 5\n");
        EXPECT_EQ(live(g), before);
        // The pet moves by itself again and answers a touch.
        game::Baby* baby = game::Data::global_baby();
        ASSERT_NE(baby, nullptr);
        EXPECT_TRUE(baby->playing());
        EXPECT_TRUE(baby->tapReactionsArmed());
    }
}

namespace {

/// One way out of whatever screen is shown, ending on another screen.
struct WayOut {
    const char* name;
    /// Leaves the screen shown as `label`; false when this way is not offered there.
    std::function<bool(GameRun&, const std::string& label)> leave;
};

bool played(GameRun& g, const std::string& script) { return g.play(script) == 0; }

const WayOut kWaysOut[] = {
    {"a move from code",
     [](GameRun& g, const std::string& label) {
         g.root().currentScreen()->gotoScreenLabel(label == "MapScreen" ? "FOOD" : "MapScreen");
         return played(g, "wait 1\n");
     }},
    {"a need indicator",
     [](GameRun& g, const std::string& label) {
         return played(g, label == "FOOD" ? "tap need_RoomScreen\nwait 1\n" : "tap need_FOOD\nwait 1\n");
     }},
    {"the exit question's bed",
     [](GameRun& g, const std::string& label) {
         if (label == "BED") return false;  // there it only closes the question
         return played(g, "key back\nwait 0.5\ntap exit_panel/goto_BED\nwait 1\n");
     }},
    {"the level-up panel",
     [](GameRun& g, const std::string&) {
         game::Data::XP() = 1;
         game::MainScreen::updateLevel();
         if (!played(g, "wait 0.5\ntap root/level_up/close\nwait 1\n")) return false;
         // The rating prompt of level 3 is the character's: it waits for its own answer.
         if (g.root().overlay("rate_mc")->visible() && !played(g, "tap rate_mc/later\n")) return false;
         // Over a game the child goes back to it; the wardrobe comes with the next screen.
         if (dynamic_cast<game::PausableGame*>(g.root().currentScreen()))
             return played(g, "tap need_FOOD\nwait 1\ntap root/level_up/close\nwait 1\n");
         return true;
     }},
    {"a shop link",
     [](GameRun& g, const std::string&) {
         auto* shop = dynamic_cast<game::MainScreen*>(g.root().overlay("items_shop"));
         if (!shop) return false;
         shop->initTweens();
         return played(g, "wait 0.5\ntap goto_DRESSUP_tween\nwait 1\n");
     }},
};

/// The frame each of the pet's item holders shows: what it wears.
std::vector<int> outfit(const eng::DisplayObject& o) {
    std::vector<int> frames;
    for (auto* c : o.children()) {
        if (auto* clip = dynamic_cast<const eng::Clip*>(c); clip && c->name().rfind("category_", 0) == 0)
            frames.push_back(clip->currentFrame());
        for (int f : outfit(*c)) frames.push_back(f);
    }
    return frames;
}

bool anyRootPanelUp(GameRun& g) {
    for (const char* name : game::MainClass::MODAL_PANELS)
        if (auto* p = g.root().overlay(name); p && p->visible() && std::string_view(name) != "rate_mc") return true;
    return false;
}

}  // namespace

TEST(VisitEveryScreen, EveryWayOutOfEveryScreenMidActivityLeavesNothingBehindAndThePetMoving) {
    for (const WayOut& way : kWaysOut) {
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom();
        g.play("suspend\nresume\nwait 5\n");  // the root keeps its exit countdown from then on
        const Live before = live(g);
        const std::vector<int> dressed = outfit(*game::Data::global_baby());
        ASSERT_FALSE(dressed.empty());
        for (const auto& label : g.root().screens().labels()) {
            if (label == "Load" || label == "Reset" || label == "TitleScreen") continue;  // no way out but their own
            SCOPED_TRACE(label + ", left by " + way.name);
            moveTo(g, label);
            ASSERT_EQ(g.label(), label);
            g.play("ticks 7\n");  // something is going on
            if (auto* game = dynamic_cast<game::PausableGame*>(g.root().currentScreen())) {
                ASSERT_TRUE(game->inProgress());
                // Held and let go again on the way: the background, then the pause menu.
                ASSERT_EQ(g.play("suspend\nwait 30\nresume\nticks 3\n"), 0) << g.lastError;
                game::PausableGame::openPauseMenu();
                ASSERT_EQ(g.play("ticks 3\ntap pause_panel/close1\nticks 3\n"), 0) << g.lastError;
                EXPECT_TRUE(game->inProgress());
            }
            const eng::Watch shown = g.root().currentScreen()->watch();
            if (!way.leave(g, label)) {
                g.play("key back\nwait 0.5\ntap exit_panel/no\n");
                continue;
            }
            EXPECT_FALSE(shown.alive()) << "left for " << g.label();
            moveTo(g, "RoomScreen");
            ASSERT_EQ(g.label(), "RoomScreen");
            g.play("release\nwait 5\n");
            EXPECT_EQ(live(g), before);

            EXPECT_FALSE(anyRootPanelUp(g));
            game::Baby* baby = game::Data::global_baby();
            ASSERT_NE(baby, nullptr);
            EXPECT_TRUE(baby->playing());
            EXPECT_TRUE(baby->tapReactionsArmed());
            EXPECT_EQ(outfit(*baby), dressed) << "the pet wears what was chosen, not the gym's or the bath's";
        }
    }
}
