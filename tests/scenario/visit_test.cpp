// Visiting every screen of the sequence and coming back to the room leaves nothing behind: no
// tween, timer, per-frame listener, loop sound or display object of a screen outlives it.
#include <gtest/gtest.h>

#include "engine/audio/RecordingBackend.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/MainClass.hpp"
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;

namespace {

/// Display objects on the stage; the pet counts as one, since what its body shows changes with
/// the frame of its animation.
std::size_t countObjects(const eng::DisplayObject& o) {
    std::size_t n = 1;
    if (dynamic_cast<const game::Baby*>(&o)) return n;
    for (auto* c : o.children()) n += countObjects(*c);
    return n;
}

struct Live {
    std::size_t tweens, timers, frameListeners, sounds, objects;
    bool operator==(const Live&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Live& l) {
    return os << "{tweens " << l.tweens << ", timers " << l.timers << ", per-frame listeners " << l.frameListeners
              << ", sounds " << l.sounds << ", display objects " << l.objects << "}";
}

Live live(GameRun& g) {
    auto& sound = dynamic_cast<eng::RecordingSoundBackend&>(g.rt->sound().backend());
    return {g.rt->tweens().activeCount(), g.rt->timers().size(), g.rt->onEnterFrame.size(), sound.playingCount(),
            countObjects(g.rt->stage())};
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
            const std::string arrived = label == "Load"                        ? std::string("Reset")
                                        : tutorial && label == "BATHMENU" ? std::string("TEETH")
                                                                           : label;
            EXPECT_EQ(g.label(), arrived) << "tutorial " << tutorial;
            g.play("ticks 7\n");  // something is going on when the move starts
            moveTo(g, "RoomScreen");
            ASSERT_EQ(g.label(), "RoomScreen") << "back from " << label;
            g.play("wait 5\n");
            EXPECT_EQ(live(g), before) << "after " << label << ", tutorial " << tutorial;
        }
    }
}
