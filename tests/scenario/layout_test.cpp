// The root's overlays (the settings gear, the purse, the level badge, the need indicators, the
// sleep countdown) are drawn over every screen: none of them may lie over a control of the
// screen below, or a child's tap lands on the overlay instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Event.hpp"
#include "game/base/MainScreen.hpp"
#include "game/pet/Baby.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;

namespace {

constexpr const char* kOverlays[] = {
    "settings_button", "global_money", "global_diamonds", "char_level", "energy",
    "hunger",          "poop",         "happiness",       "hair",       "sleep_timer_UI"};

/// Parts of names that make a control, listened to or not (some are armed later).
constexpr std::string_view kControlTags[] = {"goto_", "need_", "button", "Button", "close", "shop", "start_", "open_"};

bool isControl(const eng::DisplayObject& o) {
    using T = eng::EventType;
    for (T t : {T::Tap, T::Press, T::DoubleTap})
        if (o.listenerCount(t) > 0) return true;
    return std::any_of(std::begin(kControlTags), std::end(kControlTags),
                       [&](std::string_view tag) { return o.name().find(tag) != std::string::npos; });
}

/// Whether the pet listens: to strokes on itself or to taps on any of its parts.
bool takesTouches(const eng::DisplayObject& pet) {
    if (pet.listenerCount() > 0) return true;
    for (const eng::DisplayObject* part : pet.children())
        if (part->listenerCount() > 0) return true;
    return false;
}

struct Control {
    std::string path;
    const eng::DisplayObject* object;
};

/// The visible controls under `o`. A control holding controls (a page of cards, a menu) counts
/// by its parts; the pet is one control, whatever parts of it take taps.
void collect(const eng::DisplayObject& o, const std::string& path, std::vector<Control>& out) {
    for (const eng::DisplayObject* c : o.children()) {
        if (!c->visible()) continue;
        const std::string p = path + "/" + c->name();
        if (dynamic_cast<const game::Baby*>(c)) {
            if (takesTouches(*c)) out.push_back({p, c});
            continue;
        }
        const std::size_t before = out.size();
        collect(*c, p, out);
        if (out.size() == before && isControl(*c)) out.push_back({p, c});
    }
}

/// The area two root-space rectangles share (0 when they only touch).
double sharedArea(const eng::Rect& a, const eng::Rect& b) {
    if (a.empty || b.empty) return 0;
    const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

/// The bounds of what of a control must stay free. The pet stands tall on some screens: the
/// bar of indicators may lie over its ears, never over its head, body or limbs.
eng::Rect touchBounds(const eng::DisplayObject& control) {
    if (!dynamic_cast<const game::Baby*>(&control)) return control.bounds(nullptr);
    eng::Rect body;
    for (const eng::DisplayObject* part : control.children()) {
        const std::string& n = part->name();
        if (!part->visible() || n.rfind("bpart_", 0) != 0) continue;
        if (n.rfind("bpart_lear", 0) == 0 || n.rfind("bpart_rear", 0) == 0 || n.rfind("bpart_extra", 0) == 0) continue;
        body.unite(part->bounds(nullptr));
    }
    return body;
}

/// Every overlap of a visible root overlay with a control of the current screen.
std::vector<std::string> overlaps(GameRun& g) {
    const std::string label = g.label();
    std::vector<Control> controls;
    collect(*g.root().currentScreen(), label, controls);
    // Scenery that only wobbles when poked is no control: an overlay may stand in front of it.
    std::erase_if(controls, [&](const Control& c) { return g.root().currentScreen()->isScenery(*c.object); });
    std::vector<std::string> found;
    for (const char* name : kOverlays) {
        const eng::DisplayObject* overlay = g.root().overlay(name);
        if (!overlay || !overlay->visibleOnStage()) continue;
        const eng::Rect over = overlay->bounds(nullptr);
        for (const Control& c : controls) {
            const double area = sharedArea(touchBounds(*c.object), over);
            if (area > 0)
                found.push_back(std::string(name) + " covers " + c.path + " (" + std::to_string(area) +
                                " square units)");
        }
    }
    return found;
}

/// A pet past the first run, or (`firstRun`) one in its tutorial, which hides and shows
/// controls and indicators of its own.
struct Layout {
    explicit Layout(bool firstRun = false) {
        std::ofstream(dir.path() / "pomvela.json")
            << (firstRun ? R"({"currentCharacterLevel": 0})" : R"({"currentCharacterLevel": 2, "XP": 0.5})");
        g = std::make_unique<GameRun>(dir.path());
        g->toRoom(firstRun);
    }
    void moveTo(const std::string& label) {
        g->root().currentScreen()->gotoScreenLabel(label);
        g->play("wait 1\n");
    }
    TempDir dir;
    std::unique_ptr<GameRun> g;
};

}  // namespace

TEST(ScreenLayout, NoRootOverlayCoversAControlOfAnyScreen) {
    for (bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run" : "level 2");
        Layout s(firstRun);
        std::size_t checked = 0;
        for (const std::string& label : s.g->root().screens().labels()) {
            s.moveTo(label);
            // "Load" passes straight on to "Reset", the tutorial's bath menu to teeth care:
            // each is checked under its own label.
            if (s.g->label() != label) continue;
            ++checked;
            for (const std::string& o : overlaps(*s.g)) ADD_FAILURE() << label << ": " << o;
        }
        EXPECT_GT(checked, 20u);
    }
}

TEST(ScreenLayout, NoRootOverlayCoversAControlShownLater) {
    // Screens whose controls change as they are played: the sleep countdown comes up over the
    // bedroom, the match-3 board shows once its goals are presented, the fruit flies.
    const std::pair<const char*, const char*> cases[] = {
        {"BED", "tap category_5/lamp\nwait 2\n"},
        {"Match3", "wait 4\n"},
        {"FruitNinja", "wait 3\n"},
    };
    for (auto [label, script] : cases) {
        SCOPED_TRACE(label);
        Layout s;
        s.moveTo(label);
        ASSERT_EQ(s.g->play(script), 0) << s.g->lastError;
        ASSERT_EQ(s.g->label(), label);
        for (const std::string& o : overlaps(*s.g)) ADD_FAILURE() << label << ": " << o;
    }
}
