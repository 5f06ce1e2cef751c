// A hint never takes a touch meant for what lies below it: the pointing hand and the stroke lie
// over what they point at, and that answers through them; the bedroom's ring answers as its lamp.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/script/Script.hpp"
#include "game/base/MainScreen.hpp"
#include "game/care/Food.hpp"
#include "game/care/StepScreen.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"
#include "support/TreePath.hpp"

using namespace testing_support;

namespace {

void collectHints(eng::DisplayObject& o, std::vector<eng::DisplayObject*>& out) {
    if (!o.visible()) return;
    if (game::GeneralProperties::hasTag(o.name(), game::GeneralProperties::HINT_TAG)) {
        out.push_back(&o);
        return;
    }
    for (auto* c : o.children()) collectHints(*c, out);
}

/// Every pointer drawn now: the screen's own hints and the tutorial's hand and stroke.
std::vector<eng::DisplayObject*> shownHints(GameRun& g) {
    std::vector<eng::DisplayObject*> hints;
    if (auto* screen = g.root().currentScreen()) collectHints(*screen, hints);
    if (auto* tut = g.root().overlay("tutorial"); tut && tut->visible())
        for (const char* n : {"hint", "pet"})
            if (auto* p = tut->find(n); p && p->visible()) hints.push_back(p);
    std::erase_if(hints, [](eng::DisplayObject* h) { return h->bounds(nullptr).empty; });
    return hints;
}

/// A hint that answers a touch itself, as what it points at does, by the rules of its screen.
struct AnsweringHint {
    const char* path;
    const char* answersAs;  ///< the path of what it points at
};
const AnsweringHint kAnsweringHints[] = {
    {"root/BED/hint", "root/BED/room/category_5/lamp"},  // a tap on the ring switches the light too
};

/// The answering hint that `o` is, or is part of.
const AnsweringHint* answering(const eng::DisplayObject& o) {
    for (const eng::DisplayObject* h = &o; h; h = h->parent())
        for (const AnsweringHint& a : kAnsweringHints)
            if (pathOf(*h) == a.path) return &a;
    return nullptr;
}

/// Over a grid of points on each hint shown, a touch reaches the same object with the hint drawn
/// as without it.
void expectHintsPassTouches(GameRun& g, const std::string& where) {
    auto& input = g.rt->input();
    for (eng::DisplayObject* hint : shownHints(g)) {
        if (const AnsweringHint* a = answering(*hint)) {
            // It takes the touch over all of it, and answers as what it points at.
            EXPECT_TRUE(hint->contains(input.hitTarget(hint->bounds(nullptr).centre()))) << where;
            EXPECT_EQ(hint->listenerCount(eng::EventType::Tap), 1u) << where;
            const eng::DisplayObject* target = g.rt->stage().findPath(a->answersAs);
            ASSERT_NE(target, nullptr) << a->answersAs;
            EXPECT_EQ(target->listenerCount(eng::EventType::Tap), 1u) << where;
            continue;
        }
        const eng::Rect b = hint->bounds(nullptr);
        constexpr int N = 6;
        for (int i = 0; i <= N; ++i)
            for (int j = 0; j <= N; ++j) {
                const eng::Vec2 p{b.x + b.w * i / N, b.y + b.h * j / N};
                eng::DisplayObject* withHint = input.hitTarget(p);
                hint->setVisible(false);
                eng::DisplayObject* without = input.hitTarget(p);
                hint->setVisible(true);
                EXPECT_EQ(withHint, without)
                    << where << ": " << pathOf(*hint) << " takes the touch at (" << p.x << ", " << p.y << ") meant for "
                    << pathOf(*without) << " (it reaches " << pathOf(*withHint) << ")";
            }
    }
}

std::string readScript(const char* name) {
    std::ifstream in(std::filesystem::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Hints, TheWholeTutorialPlayedThroughItsPointersReachesLevelOne) {
    // The first run as a child plays it, but each control is touched only once its pointer has
    // had time to show over it: every press goes through the pointer to the control.
    TempDir dir;
    GameRun g(dir.path());
    std::istringstream lines(readScript("first_run.txt"));
    std::string line;
    int touched = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string verb, name, more;
        words >> verb >> name >> more;
        const bool touchByName = (verb == "tap" || verb == "press") && more.empty() && g.label() != "TitleScreen";
        if (touchByName) {
            g.play("wait 3.5\n");
            expectHintsPassTouches(g, g.label() + " before \"" + line + "\"");
            // Where the script touches, the control itself is reached.
            eng::DisplayObject* control = eng::findControl(g.rt->stage(), name);
            ASSERT_NE(control, nullptr) << line;
            const eng::DisplayObject* reached = g.rt->input().hitTarget(control->bounds(nullptr).centre());
            const AnsweringHint* a = answering(*reached);
            EXPECT_TRUE(control->contains(reached) || (a && pathOf(*control) == a->answersAs))
                << line << " reaches " << pathOf(*reached);
            ++touched;
        }
        ASSERT_EQ(g.play(line + "\n"), 0) << g.lastError;
        if (!touchByName) expectHintsPassTouches(g, g.label() + " after \"" + line + "\"");
    }
    EXPECT_GT(touched, 30);
    EXPECT_EQ(game::Data::currentCharacterLevel(), 1) << "a step did not answer through its pointer";
}

TEST(Hints, NoHintOfAnyScreenTakesATouchOnceItShows) {
    for (bool tutorial : {false, true}) {
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom(tutorial);
        for (const auto& label : g.root().screens().labels()) {
            g.root().currentScreen()->gotoScreenLabel(label);
            g.play("wait 1\n");
            // The care steps point at an untouched tool after a few seconds; look twice, as the
            // hand slides from a moving tool to its target.
            g.play("wait 3.2\n");
            expectHintsPassTouches(g, g.label() + (tutorial ? " (tutorial)" : ""));
            g.play("wait 0.6\n");
            expectHintsPassTouches(g, g.label() + (tutorial ? " (tutorial)" : ""));
        }
    }
}

namespace {

/// A tool dragged to a target, and the hand that shows it.
struct DragHint {
    const char* label;
    const char* before;  ///< brings the screen to the drag step
    const char* hint;
    const char* tool;
    const char* target;
};

const DragHint kDragHints[] = {
    {"FOOD", "", "food_hint", "food_BUYFOOD", "zone"},
    {"BATH", "tap button_dragAnim_1\nwait 1.5\n", "tool_hint", "button_sponge", "zone"},
    {"TEETH", "tap button_brush_1\nwait 1\ntap button_paste_2\nwait 1\n", "tool_hint", "button_dragBrush_3",
     "item_brush"},
};

/// Where the hand's fingertip points: its origin is 50 below it.
eng::Vec2 fingertip(const eng::DisplayObject& hand) { return hand.localToGlobal({0, -50}); }

}  // namespace

TEST(Hints, AHintForADragGoesSlowlyFromTheToolToItsTargetAndBackUntilTheToolIsTaken) {
    for (const DragHint& c : kDragHints) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom();
        g.root().currentScreen()->gotoScreenLabel(c.label);
        ASSERT_EQ(g.play(std::string("wait 1\n") + c.before), 0) << g.lastError;
        auto* screen = static_cast<eng::DisplayObject*>(g.root().currentScreen());
        eng::DisplayObject* hand = screen->find(c.hint);
        eng::DisplayObject* tool = screen->find(c.tool);
        eng::DisplayObject* target = screen->find(c.target);
        ASSERT_TRUE(hand && tool && target);
        const eng::Vec2 from = tool->bounds(nullptr).centre(), to = target->bounds(nullptr).centre();
        ASSERT_GT(std::hypot(to.x - from.x, to.y - from.y), 150);
        auto distance = [&](eng::Vec2 p) { return std::hypot(fingertip(*hand).x - p.x, fingertip(*hand).y - p.y); };

        // Left untouched a few seconds, the hand shows.
        int waited = 0;
        for (; waited < 5 * 60 && !hand->visibleOnStage(); ++waited) g.ticks(1);
        ASSERT_TRUE(hand->visibleOnStage());
        EXPECT_GT(waited, 30) << "not at once";
        EXPECT_LT(distance(from), 5) << "it starts on the tool";
        // Slowly: a good second on its way, then at the target, then back on the tool.
        g.ticks(static_cast<std::uint64_t>(game::MainScreen::HINT_SLIDE_S * 60 / 2));
        EXPECT_GT(distance(from), 40);
        EXPECT_GT(distance(to), 40);
        g.ticks(static_cast<std::uint64_t>(game::MainScreen::HINT_SLIDE_S * 60 / 2));
        EXPECT_LT(distance(to), 5) << "it reaches the target";
        g.ticks(static_cast<std::uint64_t>(game::MainScreen::HINT_SLIDE_S * 60));
        EXPECT_LT(distance(from), 5) << "and comes back";
        g.ticks(static_cast<std::uint64_t>(game::MainScreen::HINT_SLIDE_S * 60 * 4));  // back on the tool
        EXPECT_TRUE(hand->visibleOnStage()) << "again and again";

        // Taken through the hand: the hand goes.
        const eng::Vec2 at = fingertip(*hand);
        EXPECT_LT(distance(from), 5);
        ASSERT_EQ(g.play("press " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nticks 2\n"), 0);
        EXPECT_FALSE(hand->visibleOnStage());
        // Dragged, or following the finger with its working picture (the brush).
        auto* clip = dynamic_cast<eng::Clip*>(tool);
        EXPECT_TRUE(g.rt->input().dragged() == tool ||
                    (c.label == std::string("TEETH") && clip && clip->currentFrame() == 2))
            << "the press took the tool";
        g.play("release\n");
    }
}
