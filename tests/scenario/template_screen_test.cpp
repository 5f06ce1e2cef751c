// The template of docs/adding-a-screen.md, built and visited: what a screen starts (a timer, a
// tween, a delayed call, a per-tick handler, a looping sound) stands still with it and ends
// with it, with no code but the sound's stop in its leave step.
#include <gtest/gtest.h>

#include "engine/anim/Timer.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/RecordingBackend.hpp"
#include "engine/audio/Sound.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/MainScreen.hpp"
#include "game/care/CareScreens.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;

namespace {

class TemplateScreen : public game::MainScreen {
public:
    // The hospital's art stands in for the template's own symbol.
    TemplateScreen() : MainScreen(game::HOSPITAL_SCREEN) {}

    void initScreen() override {
        MainScreen::initScreen();
        auto& rt = eng::Runtime::get();
        clock_.setOwner(*this);  // owned: it counts only while the screen moves
        clock_.onTick.connect([this](eng::Timer&) { ++seconds; }, watch());
        clock_.start();
        rt.onEnterFrame.connect([this] { ++ticks; }, watch());
        rt.tweens().delayedCall(
            eng::Seconds{100}, [this] { called = true; }, watch());
        eng::TweenVars v;
        v.to = {{"alpha", 0.5}};
        v.repeat = -1;
        v.yoyo = true;
        if (eng::DisplayObject* first = childAt(0)) rt.tweens().to(*first, eng::Seconds{1}, v);
        loop_ = rt.sound().play(game::snd::Snor.str(), 1, -1);
    }
    // What lies outside the screen's subtree is its leave step's: here, the looping sound.
    void onLeave() override {
        MainScreen::onLeave();
        eng::Runtime::get().sound().stop(loop_);
    }

    int seconds = 0;
    int ticks = 0;
    bool called = false;

private:
    eng::Timer clock_{eng::Millis{1000}};
    eng::ChannelId loop_ = 0;
};

struct Live {
    std::size_t tweens, timers, frameListeners, sounds;
    bool operator==(const Live&) const = default;
};

Live live(GameRun& g) {
    auto& sound = dynamic_cast<eng::RecordingSoundBackend&>(g.rt->sound().backend());
    return {g.rt->tweens().activeCount(), g.rt->timers().size(), g.rt->onEnterFrame.size(), sound.playingCount()};
}

}  // namespace

TEST(TemplateScreen, StandsStillInTheBackgroundAndLeavesNothingBehind) {
    TempDir dir;
    GameRun g(dir.path());
    g.root().screens().add({.label = "TEMPLATE", .make = game::ScreenRegistry::make<TemplateScreen>()});
    g.toRoom();
    g.play("suspend\nresume\nwait 5\n");
    const Live before = live(g);
    g.root().currentScreen()->gotoScreenLabel("TEMPLATE");
    ASSERT_EQ(g.play("wait 1\n"), 0) << g.lastError;
    auto* screen = dynamic_cast<TemplateScreen*>(g.root().currentScreen());
    ASSERT_NE(screen, nullptr);
    g.play("wait 2\n");
    EXPECT_NE(live(g), before);
    const int seconds = screen->seconds, ticks = screen->ticks;
    EXPECT_GE(seconds, 2);
    // In the background nothing of it counts on.
    ASSERT_EQ(g.play("suspend\nwait 30\nresume\n"), 0) << g.lastError;
    EXPECT_EQ(screen->seconds, seconds);
    EXPECT_EQ(screen->ticks, ticks);
    // Left by a need indicator: all it started is gone.
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "FOOD");
    g.root().currentScreen()->gotoScreenLabel("RoomScreen");
    g.play("wait 5\n");
    EXPECT_EQ(live(g), before);
}
