// The window backend: fitting the stage, and SDL's events turned into the game's input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/Letterbox.hpp"
#include "engine/backend/SdlHost.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"
#include "support/Run.hpp"

using namespace eng;

// The scale is the smaller of w / 800 and h / 1280, and what is left over is split evenly between
// two bars. For 1920 x 1080 that is min(2.4, 0.84375), so the stage is 675 wide and starts at
// (1920 - 675) / 2 = 622.5.
TEST(Letterbox, FitsTheStageAndMapsBack) {
    struct Case {
        double w, h, scale, ox, oy;
    };
    const Case cases[] = {
        {800, 1280, 1, 0, 0},
        {400, 640, 0.5, 0, 0},
        {1000, 1280, 1, 100, 0},  // bars left and right
        {800, 1600, 1, 0, 160},   // bars above and below
        {1920, 1080, 1080.0 / 1280, (1920 - 800 * 1080.0 / 1280) / 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Letterbox b = Letterbox::fit(c.w, c.h, 800, 1280);
        EXPECT_DOUBLE_EQ(b.scale, c.scale);
        EXPECT_DOUBLE_EQ(b.offsetX, c.ox);
        EXPECT_DOUBLE_EQ(b.offsetY, c.oy);
        // The two bars of a pair are equally wide, so the middle of the window is the middle of
        // the stage in each case, whatever the scale.
        Vec2 centre = b.toStage({c.w / 2, c.h / 2});
        EXPECT_NEAR(centre.x, 400, 1e-9);
        EXPECT_NEAR(centre.y, 640, 1e-9);
        // The stage's origin goes out to the window and back, which shows that the two mappings
        // undo each other, offsets included.
        Vec2 corner = b.toStage(b.toScreen({0, 0}));
        EXPECT_NEAR(corner.x, 0, 1e-9);
        EXPECT_NEAR(corner.y, 0, 1e-9);
    }
    // A click on a bar lands outside the stage, where nothing can be hit.
    EXPECT_LT(Letterbox::fit(1000, 1280, 800, 1280).toStage({50, 600}).x, 0);
    // A window shrunk to nothing does not divide by zero.
    EXPECT_DOUBLE_EQ(Letterbox::fit(0, 0, 800, 1280).scale, 1);
}

// A PixelRect holds left, top, right and bottom edges, not a width and height. Edges that fall
// between pixels are rounded: at 1366 x 705 the stage runs from 462.69 to 903.31, which becomes
// 463 to 903. At 481 x 768 it runs from 0.5 to 480.5, which becomes 1 to 481, so the spare column
// is on the left and there is no right bar.
TEST(Letterbox, TheBarsAreTheWholePixelsOutsideTheStage) {
    struct Case {
        int w, h;
        PixelRect stage;
        std::vector<PixelRect> bars;
    };
    const Case cases[] = {
        {800, 1280, {0, 0, 800, 1280}, {}},
        {1366, 768, {443, 0, 923, 768}, {{0, 0, 443, 768}, {923, 0, 1366, 768}}},    // a laptop, full screen
        {1366, 705, {463, 0, 903, 705}, {{0, 0, 463, 705}, {903, 0, 1366, 705}}},    // maximised under a title bar
        {800, 1600, {0, 160, 800, 1440}, {{0, 0, 800, 160}, {0, 1440, 800, 1600}}},  // a tall phone
        {481, 768, {1, 0, 481, 768}, {{0, 0, 1, 768}}},                              // one odd column: a bar of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox b = Letterbox::fit(c.w, c.h, 800, 1280);
        EXPECT_EQ(b.stagePixels(), c.stage);
        // The lists are compared in order: left before right, top before bottom, and a bar without
        // width is left out.
        EXPECT_EQ(b.bars(c.w, c.h), c.bars);
        std::int64_t covered = b.stagePixels().area();
        for (const PixelRect& r : b.bars(c.w, c.h)) covered += r.area();
        EXPECT_EQ(covered, std::int64_t{c.w} * c.h);  // stage and bars tile the window
    }
}

// The frame is taken off the work area first, then the largest 800:1280 shape is fitted into the
// rest. Under the panel the height left is 740 - 28 - 1 = 711 and the width 711 x 0.625 = 444.375,
// cut to 444. A remembered size need not have the stage's shape, and each of its sides is cut
// separately: 1600 x 900 becomes 1366 x 738 under a 30 pixel title bar. With no work area known,
// the window is half the stage's size.
TEST(Letterbox, FirstWindowIsTheLargestThatTheWorkAreaHoldsInTheStageShape) {
    struct Case {
        const char* what;
        int aw, ah;
        WindowBorders borders;
        std::optional<WindowSize> remembered;
        int w, h;
    };
    const Case cases[] = {
        {"laptop, no frame known", 1366, 768, {}, {}, 480, 768},
        {"laptop under a panel, with a title bar", 1366, 740, {28, 1, 1, 1}, {}, 444, 711},
        {"landscape desktop", 1920, 1080, {}, {}, 675, 1080},
        {"portrait display narrower than the stage shape", 1080, 1920, {}, {}, 1080, 1728},
        {"the size the player left it at", 1366, 768, {}, WindowSize{900, 600}, 900, 600},
        {"a remembered size too big for this screen is cut to it",
         1366,
         768,
         {30, 0, 0, 0},
         WindowSize{1600, 900},
         1366,
         738},
        {"no work area known", 0, 0, {}, {}, 400, 640},
        {"no work area known, a remembered size", 0, 0, {}, WindowSize{500, 700}, 500, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowSize s = initialWindowSize(c.aw, c.ah, 800, 1280, c.borders, c.remembered);
        EXPECT_EQ(s.w, c.w);
        EXPECT_EQ(s.h, c.h);
        // A work area of 0 means unknown, so there is nothing the window has to fit into.
        if (c.aw > 0) {
            EXPECT_LE(s.w + c.borders.left + c.borders.right, c.aw);
            EXPECT_LE(s.h + c.borders.top + c.borders.bottom, c.ah);
        }
    }
}

// The first size is the window in points, the second the same window in pixels. Equal sizes count
// as sharp, and so does a pixel size of 0 x 0.
TEST(Letterbox, TheWindowSurfaceIsSharpOnlyWherePointsArePixels) {
    EXPECT_TRUE(surfaceIsSharp({480, 768}, {480, 768}));
    EXPECT_FALSE(surfaceIsSharp({480, 768}, {960, 1536}));  // a screen at twice the density
    EXPECT_FALSE(surfaceIsSharp({480, 768}, {720, 1152}));  // at one and a half
    EXPECT_TRUE(surfaceIsSharp({480, 768}, {0, 0}));        // nothing known: as it was
}

namespace {

/// A wall over the whole stage and a small red dot in its middle.
std::pair<Shape*, Shape*> wallAndDot(Stage& stage) {
    auto* wall = stage.add(std::make_unique<Shape>());
    wall->graphics().beginFill(Color::rgb(0xeeddcc));
    wall->graphics().drawRect(0, 0, 800, 1280);
    wall->graphics().endFill();
    // The circle is drawn around the shape's own origin, so the position set below is the dot's
    // centre.
    auto* dot = stage.add(std::make_unique<Shape>());
    dot->graphics().beginFill(Color::rgb(0xff0000));
    dot->graphics().drawCircle(0, 0, 10);
    dot->graphics().endFill();
    dot->setPosition(400, 640);
    return {wall, dot};
}

/// A window on SDL's off-screen video driver: real events, no display needed.
class SdlHostTest : public testing::Test {
protected:
    void SetUp() override {
        // This has to come before the host is built, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        try {
            host = std::make_unique<SdlHost>(rt, 3);
        } catch (const std::exception& e) {
            // A skip in SetUp also keeps the test body from running, so the tests can use host
            // without checking it for null.
            GTEST_SKIP() << "no off-screen SDL video: " << e.what();
        }
        size = host->windowSize();
        // Each listener keeps its own copy of type, so what is recorded is the event listened for,
        // with its position on the stage. The three kinds share one list, which keeps their order
        // of arrival.
        for (auto type : {EventType::Press, EventType::Move, EventType::Release})
            rt.stage().on(
                type,
                [this, type](Event& e) {
                    pointer.push_back({type, e.stagePos});
                },
                Unowned{});
        rt.stage().on(
            EventType::Key, [this](Event& e) { keys.push_back(e.name); }, Unowned{});
    }

    // Puts the event in SDL's queue, where it waits until the host runs; tests therefore push
    // first and call runTicks afterwards. SDL_PushEvent gives 1 on success, 0 if a filter dropped
    // the event and a negative number on error. The ASSERT leaves this helper, not the test that
    // called it.
    static void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        // Motion and button data share memory in SDL's event union, so just the part that belongs
        // to the type may be filled in. Both positions are in window coordinates.
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        push(ev);
    }
    // SDL gives touch positions as fractions of the window, 0 to 1, unlike the mouse's window
    // coordinates.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        push(ev);
    }
    // SDL sends further key-down events while a key is held and marks them with repeat.
    static void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.repeat = repeat ? 1 : 0;
        push(ev);
    }
    static void window(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        push(ev);
    }

    struct Pointer {
        EventType type;
        Vec2 at;
    };
    // The host refers to rt, so rt is declared first and outlives it.
    Runtime rt;
    std::unique_ptr<SdlHost> host;
    WindowSize size;
    std::vector<Pointer> pointer;
    std::vector<std::string> keys;
};

}  // namespace

TEST_F(SdlHostTest, OpensAWindowInTheStageShape) {
    EXPECT_GT(size.w, 0);
    // The sides are whole pixels, so the shape can be slightly off 1.6.
    EXPECT_NEAR(static_cast<double>(size.h) / size.w, 1280.0 / 800, 0.01);
}

TEST_F(SdlHostTest, MouseAndTouchArriveInStageCoordinates) {
    mouse(SDL_MOUSEBUTTONDOWN, size.w / 2, size.h / 2);
    mouse(SDL_MOUSEMOTION, size.w / 4, size.h / 4);
    mouse(SDL_MOUSEBUTTONUP, size.w, size.h);
    host->runTicks(1);
    // A press at a new place arrives as Press alone, with no Move before it, and the release
    // likewise carries its own position. The tolerance of 2 stage units allows for whole window
    // pixels.
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].type, EventType::Press);
    EXPECT_NEAR(pointer[0].at.x, 400, 2);
    EXPECT_NEAR(pointer[0].at.y, 640, 2);
    EXPECT_EQ(pointer[1].type, EventType::Move);
    EXPECT_NEAR(pointer[1].at.x, 200, 2);
    EXPECT_NEAR(pointer[1].at.y, 320, 2);
    EXPECT_EQ(pointer[2].type, EventType::Release);
    EXPECT_NEAR(pointer[2].at.x, 800, 2);
    EXPECT_NEAR(pointer[2].at.y, 1280, 2);

    pointer.clear();
    // The first finger is the pointer; a second one on the glass is ignored.
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    // Finger 8 comes down, moves and lifts while finger 7 is still held. Its lift must not release
    // the pointer, or the last Release would be missing or come too early.
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    host->runTicks(1);
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].type, EventType::Press);
    // A quarter of 800 is 200, and three quarters of 1280 is 960.
    EXPECT_NEAR(pointer[0].at.x, 200, 2);
    EXPECT_NEAR(pointer[0].at.y, 960, 2);
    EXPECT_EQ(pointer[1].type, EventType::Move);
    EXPECT_NEAR(pointer[1].at.x, 400, 2);
    EXPECT_EQ(pointer[2].type, EventType::Release);
    EXPECT_FALSE(rt.input().pointerIsDown());
}

TEST_F(SdlHostTest, KeysArriveByName) {
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_a);
    key(SDLK_a, true);  // held down: not a new press
    key(SDLK_SPACE);
    host->runTicks(1);
    // Escape and the Android back key share one name, and the repeated a is dropped, so five
    // events give four names.
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "back", "a", "space"}));
}

TEST_F(SdlHostTest, MinimisingDeactivatesAndRestoringActivates) {
    int deactivated = 0, activated = 0;
    rt.onDeactivate.connect([&] { ++deactivated; }, Unowned{});
    rt.onActivate.connect([&] { ++activated; }, Unowned{});
    window(SDL_WINDOWEVENT_MINIMIZED);
    host->runTicks(1);
    EXPECT_FALSE(rt.active());
    // Both restore events are handled before the same tick, and the second finds the runtime
    // already active.
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);  // restored twice is still one return
    host->runTicks(1);
    EXPECT_TRUE(rt.active());
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(activated, 1);
}

TEST_F(SdlHostTest, TicksRunAndClosingEndsTheRun) {
    auto start = rt.tickCount();
    host->runTicks(5);
    EXPECT_EQ(rt.tickCount(), start + 5);

    int exits = 0;
    rt.onExit.connect([&] { ++exits; }, Unowned{});
    // The quit and the window's close are two requests to leave, yet onExit may fire just once.
    // They have to be queued before runUntilQuit, which otherwise has nothing to end it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window(SDL_WINDOWEVENT_CLOSE);
    host->runUntilQuit();  // returns: the close ends it
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(exits, 1);
    auto after = rt.tickCount();
    host->runTicks(3);  // nothing more runs once the game has quit
    EXPECT_EQ(rt.tickCount(), after);
}

TEST_F(SdlHostTest, AnIdleScreenIsNotDrawnAgain) {
    auto* s = rt.stage().add(std::make_unique<Shape>());
    s->graphics().beginFill(Color::rgb(0xff0000));
    s->graphics().drawRect(0, 0, 100, 100);
    s->graphics().endFill();
    host->runTicks(2);
    // The first ticks draw the new shape. From here on the count may rise by one per real change:
    // the move, and later the new quality, which calls for a fresh picture though no object moved.
    auto drawn = host->framesDrawn();
    EXPECT_GT(drawn, 0u);
    host->runTicks(6);
    EXPECT_EQ(host->framesDrawn(), drawn);
    s->setX(50);
    host->runTicks(1);
    EXPECT_EQ(host->framesDrawn(), drawn + 1);
    window(SDL_WINDOWEVENT_EXPOSED);  // shown again from the picture it has: nothing to draw
    host->runTicks(1);
    EXPECT_EQ(host->framesDrawn(), drawn + 1);
    rt.setQuality(1);
    host->runTicks(1);
    EXPECT_EQ(host->framesDrawn(), drawn + 2);
}

TEST_F(SdlHostTest, AStillScreenDrawsAndPushesNothingForASecond) {
    auto* s = rt.stage().add(std::make_unique<Shape>());
    s->graphics().beginFill(Color::rgb(0x3366cc));
    s->graphics().drawRect(0, 0, 800, 1280);
    s->graphics().endFill();
    host->runTicks(3);
    // Declared as a value, so this is a snapshot that later ticks cannot alter. The check below
    // makes sure that something was pushed at all, since two zeros would compare equal as well.
    const FrameStats::Totals before = host->stats().totals();
    EXPECT_GT(before.pushes, 0u);
    // Something sets a property to the value it has every tick: the stage is dirty, nothing changed.
    rt.onEnterFrame.connect([s] { s->setX(s->x()); }, *s);
    host->runTicks(60);
    const FrameStats::Totals after = host->stats().totals();
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_EQ(after.pushes, before.pushes);
    EXPECT_EQ(after.pushedPixels, before.pushedPixels);
}

TEST_F(SdlHostTest, ASmallMoverPushesOnlyAroundItself) {
    // The wall fills the stage behind the dot, so a host that redrew or pushed everything would
    // show up as a whole window of pixels.
    Shape* dot = wallAndDot(rt.stage()).second;
    host->runTicks(3);
    const FrameStats::Totals before = host->stats().totals();
    rt.onEnterFrame.connect([d = dot] { d->setX(d->x() + 2); }, *dot);
    host->runTicks(30);
    const FrameStats::Totals after = host->stats().totals();
    const auto frames = after.frames - before.frames;
    // A frame is not demanded for each of the 30 ticks, but there must be enough for a fair
    // average, and the division below needs more than zero.
    ASSERT_GT(frames, 20u);
    EXPECT_EQ(after.pushes - before.pushes, frames);
    // A window pixel is at most a stage unit here, so each push is well under 30 x 30 pixels.
    const double window = static_cast<double>(size.w) * size.h;
    const double perFrame = static_cast<double>(after.pushedPixels - before.pushedPixels) / static_cast<double>(frames);
    // The dot is 20 units across and moves 2, so its old and new places together span 22 x 20; the
    // rest of the 30 is room for soft edges and rounding.
    EXPECT_LT(perFrame, 30 * 30);
    EXPECT_LT(perFrame, window / 500);
}

TEST_F(SdlHostTest, ChangesBetweenTicksAreDrawnWithTheNextTicksFrameOnly) {
    // A dot moving every tick, and between ticks a second one moved as a finger or a script would.
    auto* dot = rt.stage().add(std::make_unique<Shape>());
    dot->graphics().beginFill(Color::rgb(0xff0000));
    dot->graphics().drawCircle(0, 0, 10);
    dot->graphics().endFill();
    auto* dragged = rt.stage().add(std::make_unique<Shape>());
    dragged->graphics().beginFill(Color::rgb(0x00aa00));
    dragged->graphics().drawRect(0, 0, 20, 20);
    dragged->graphics().endFill();
    host->runTicks(3);
    const auto moving = rt.onEnterFrame.connect([d = dot] { d->setX(d->x() + 2); }, *dot);
    const auto before = host->framesDrawn();
    for (int i = 0; i < 30; ++i) {
        // This change is made outside any tick. If it were drawn at once, and the dot's step again
        // in the tick, the count would come to about 60 instead of 30.
        dragged->setX(100 + 3 * i);
        host->runTicks(1);
    }
    EXPECT_EQ(host->framesDrawn() - before, 30u);
    // And the last change is on screen: a tick with no change draws nothing more.
    rt.onEnterFrame.disconnect(moving);
    // The dot had to be disconnected first, as its own steps would go on causing frames and hide
    // whether the last drag was still waiting to be drawn.
    host->runTicks(2);
    EXPECT_EQ(host->framesDrawn() - before, 30u);
}

TEST(SdlHostTexture, TheRendererWayUploadsOnlyTheChangedRectanglesToo) {
    // The fallback where the window's own surface cannot be drawn into: SDL's renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The variable has to be set before the host is built, which is why this test does not use the
    // fixture, whose SetUp has already opened one. It is removed on both ways out, so that later
    // tests in the same process get the usual way of presenting.
    setenv("BURROW_PRESENT", "texture", 1);
    Runtime rt;
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>(rt, 3);
    } catch (const std::exception& e) {
        // GTEST_SKIP returns from the test, so the variable has to go first.
        unsetenv("BURROW_PRESENT");
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    unsetenv("BURROW_PRESENT");
    auto* dot = rt.stage().add(std::make_unique<Shape>());
    dot->graphics().beginFill(Color::rgb(0xff0000));
    dot->graphics().drawCircle(0, 0, 10);
    dot->graphics().endFill();
    dot->setPosition(400, 640);
    host->runTicks(3);
    const FrameStats::Totals before = host->stats().totals();
    EXPECT_GT(before.frames, 0u);
    host->runTicks(10);
    EXPECT_EQ(host->stats().totals().pushes, before.pushes);  // still: nothing uploaded
    rt.onEnterFrame.connect([dot] { dot->setY(dot->y() + 2); }, *dot);
    host->runTicks(10);
    const FrameStats::Totals after = host->stats().totals();
    // Stops the test before the average below could divide by zero.
    ASSERT_GT(after.pushes, before.pushes);
    EXPECT_LT(static_cast<double>(after.pushedPixels - before.pushedPixels) /
                  static_cast<double>(after.pushes - before.pushes),
              30 * 30);
}

TEST_F(SdlHostTest, ScreenshotIsTheStage) {
    testing_support::TempDir dir;
    auto file = dir.path() / "shot.png";
    // No tick has run yet, so a screenshot does not depend on a frame having been drawn before.
    EXPECT_TRUE(host->screenshot(file));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SdlHostTest, F11TurnsFullScreenOnAndOffAndIsNotTheGamesKey) {
    ASSERT_FALSE(host->fullscreen());
    key(SDLK_F11);
    key(SDLK_F11, true);  // held: still one change
    host->runTicks(1);
    EXPECT_TRUE(host->fullscreen());
    EXPECT_TRUE(keys.empty());
    // The choice is written to the store as soon as it is made. A missing entry gives a null
    // pointer, hence the check before it is read.
    const Value* kept = rt.stores().get("BurrowWindow").get("fullscreen");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->asBool());
    key(SDLK_F11);
    host->runTicks(1);
    EXPECT_FALSE(host->fullscreen());
    EXPECT_FALSE(rt.stores().get("BurrowWindow").get("fullscreen")->asBool());
}

TEST(SdlHostWindow, OpensAsThePlayerLeftItAndKeepsFullScreenForTheNextRun) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the first run opens the folder.
    std::ofstream(dir.path() / "BurrowWindow.json") << R"({"width": 500, "height": 700, "fullscreen": false})";
    /// One run of the game on that data folder, in a window.
    struct Run {
        // The runtime takes its data folder when it is built, so the configuration is made inside
        // the initializer. If the window cannot be opened, host stays null and the caller decides
        // what that means.
        explicit Run(const std::filesystem::path& data, std::optional<WindowSize> size = std::nullopt)
            : rt([&] {
                  RuntimeConfig cfg;
                  cfg.dataDir = data;
                  return cfg;
              }()) {
            try {
                host = std::make_unique<SdlHost>(rt, 3, size);
            } catch (const std::exception&) {}
        }
        Runtime rt;
        std::unique_ptr<SdlHost> host;
    };
    {
        // Each run lives in its own block, so its host and runtime are gone before the next one
        // reads the folder. What one run passes to the next goes through the files alone.
        Run run(dir.path());
        if (!run.host) GTEST_SKIP() << "no off-screen SDL video";
        EXPECT_EQ(run.host->windowSize().w, 500);
        EXPECT_EQ(run.host->windowSize().h, 700);
        run.host->toggleFullscreen();
        run.host->runTicks(1);
    }
    {
        Run run(dir.path());
        ASSERT_TRUE(run.host);
        EXPECT_TRUE(run.host->fullscreen());
    }
    {
        // A size asked on the command line is that run's: not full screen, at that size...
        Run run(dir.path(), WindowSize{360, 576});
        ASSERT_TRUE(run.host);
        EXPECT_FALSE(run.host->fullscreen());
        EXPECT_EQ(run.host->windowSize().w, 360);
        // These ticks give the run a chance to store its size and mode, which the next block shows
        // it did not do.
        run.host->runTicks(2);
    }
    {
        // ...and is not kept: the next run opens as the player left it, and leaving full screen
        // gives back the window they had.
        Run run(dir.path());
        ASSERT_TRUE(run.host);
        EXPECT_TRUE(run.host->fullscreen());
        run.host->toggleFullscreen();
        run.host->runTicks(2);
        // The 500 x 700 comes from the file written at the start; it has survived two full-screen
        // runs and one run at another size.
        EXPECT_EQ(run.host->windowSize().w, 500);
        EXPECT_EQ(run.host->windowSize().h, 700);
    }
}

TEST(SdlHostWindow, AWideWindowFillsItsBarsOnceAndAStillScreenPushesNothing) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Runtime rt;
    std::unique_ptr<SdlHost> host;
    try {
        // The scale is min(900 / 800, 640 / 1280) = 0.5, so the stage is 400 x 640 and (900 - 400)
        // / 2 = 250 is left on either side.
        host = std::make_unique<SdlHost>(rt, 3, WindowSize{900, 640});  // the stage 400 wide, bars of 250
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL video: " << e.what();
    }
    // Before C++20 a lambda cannot capture a structured binding by its name, so the listener below
    // copies the pointer with d = dot.
    auto [wall, dot] = wallAndDot(rt.stage());
    host->runTicks(3);
    const FrameStats::Totals before = host->stats().totals();
    host->runTicks(10);
    EXPECT_EQ(host->stats().totals().pushes, before.pushes);
    EXPECT_EQ(host->stats().totals().frames, before.frames);
    // Something moving on the stage pushes only around itself, not the bars again.
    const auto moving = rt.onEnterFrame.connect([d = dot] { d->setX(d->x() + 2); }, *dot);
    host->runTicks(20);
    const FrameStats::Totals moved = host->stats().totals();
    ASSERT_GT(moved.pushes, before.pushes);
    // One bar alone is 250 x 640 = 160000 pixels, so an average under 900 per push leaves no room
    // for the bars.
    EXPECT_LT(static_cast<double>(moved.pushedPixels - before.pushedPixels) /
                  static_cast<double>(moved.pushes - before.pushes),
              30 * 30);
    rt.onEnterFrame.disconnect(moving);
    // The wall changes: both bars go to the screen with it.
    wall->graphics().clear();
    wall->graphics().beginFill(Color::rgb(0x223344));
    wall->graphics().drawRect(0, 0, 800, 1280);
    wall->graphics().endFill();
    wall->invalidate();
    host->runTicks(2);
    // The two bars make 320000 pixels and the stage 400 x 640 = 256000, so one push of the wall
    // without its bars would fall short of this limit.
    EXPECT_GE(host->stats().totals().pushedPixels - moved.pushedPixels, 2u * 250u * 640u);
}
