// Made for small hands: each control of every screen, and the scenery a child pokes first, plays
// a sound or changes its picture within 0.2 s of a tap, and every control is a finger tip across.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"
#include "game/base/MainScreen.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"
#include "support/TreePath.hpp"

using namespace testing_support;

namespace {

constexpr int kAnswerTicks = 12;  // 0.2 s
constexpr int kFingerTicks = 4;

bool listens(const eng::DisplayObject& o) {
    return o.listenerCount(eng::EventType::Tap) + o.listenerCount(eng::EventType::Press) > 0;
}

/// What a control shows: each node's place, size, frame, fade and text.
std::string picture(const eng::DisplayObject& o) {
    std::ostringstream s;
    s << o.name() << ' ' << o.visibleOnStage();
    if (o.visible()) {
        const eng::Rect b = o.bounds(nullptr);
        s << ' ' << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h << ' ' << o.alpha() << ' ' << o.rotation();
        if (auto* c = dynamic_cast<const eng::Clip*>(&o)) s << " f" << c->currentFrame();
        if (auto* t = dynamic_cast<const eng::TextField*>(&o)) s << " '" << t->text() << "'";
        s << " {";
        for (auto* c : o.children()) s << picture(*c) << ';';
        s << '}';
    }
    return s.str();
}

/// A point where a touch reaches `o` itself (not a control inside it), if there is one.
std::optional<eng::Vec2> touchPoint(GameRun& g, eng::DisplayObject& o) {
    const eng::Rect b = o.bounds(nullptr);
    if (b.empty) return std::nullopt;
    constexpr int N = 8;
    for (int k = 0; k <= N * N; ++k) {
        // From the middle outwards: the middle first, then a grid, cell k - 1 row by row.
        const int column = (k - 1) % N, row = (k - 1) / N;
        const eng::Vec2 p =
            k == 0 ? b.centre() : eng::Vec2{b.x + b.w * (column + 0.5) / N, b.y + b.h * (row + 0.5) / N};
        eng::DisplayObject* hit = g.rt->input().hitTarget(p);
        eng::DisplayObject* answering = hit;
        while (answering && !listens(*answering)) answering = answering->parent();
        if (answering == &o) return p;
    }
    return std::nullopt;
}

void collectControls(eng::DisplayObject& o, const eng::DisplayObject* screen, std::vector<eng::DisplayObject*>& out) {
    if (!o.visible() || dynamic_cast<game::Baby*>(&o)) return;  // the pet answers by its own rules
    if (&o != screen && listens(o)) out.push_back(&o);
    for (auto* c : o.children()) collectControls(*c, screen, out);
}

/// Scenery that looks touchable, by screen: it answers with a wobble and a small sound.
struct Scenery {
    const char* label;
    const char* path;  ///< below the screen
};
const Scenery kScenery[] = {
    {"RoomScreen", "room/lamp"},
    {"RoomScreen", "room/picture"},
    {"RoomScreen", "room/category_3"},  // window
    {"RoomScreen", "room/category_5"},  // rug
    {"FOOD", "room/category_4"},        // fridge
    {"FOOD", "room/category_6"},        // window
    {"BED", "room/window"},
    {"BED", "room/category_4"},   // shelf
    {"FOOD", "room/category_3"},  // cupboards
    {"BATH", "room/category_3"},
    {"BATH", "room/category_4"},  // mirror, towels
    {"MapScreen", "tree"},
    {"HOSPITAL", "plant"},
    {"HOSPITAL", "cabinet"},
};

/// Controls that answer in another way than a sound or a change of their own picture.
struct Exception {
    const char* label;
    const char* path;  ///< the control's path from the root, or the start of the paths of a group
    const char* why;
};
const Exception kExceptions[] = {
    {"RoomScreen", "root/exit_panel/yes", "it closes the game at once"},
    {"CoinGuess", "root/CoinGuess/holder_mc/zone_1", "a guess waits while the cups shuffle, and the cups are moving"},
    {"CoinGuess", "root/CoinGuess/holder_mc/zone_2", "a guess waits while the cups shuffle, and the cups are moving"},
    {"CoinGuess", "root/CoinGuess/holder_mc/zone_3", "a guess waits while the cups shuffle, and the cups are moving"},
    {"SadOne", "root/SadOne/close_button", "the game's how-to card lies over the screen with its own close"},
    // Every gem: the first level's how-to card lies over the middle of the board until "next".
    {"Match3", "root/Match3/r_", "the level's how-to card lies over the board until its \"next\""},
};

const char* exceptionFor(const std::string& label, const std::string& path) {
    for (const Exception& e : kExceptions)
        if (label == e.label && path.starts_with(e.path)) return e.why;
    return nullptr;
}

/// A state of a screen to try the controls of: the screen as it arrives, or a panel opened over
/// it, or a state prepared by code.
struct Situation {
    const char* label;
    const char* script = "";
    std::function<void()> before = [] {};
    const char* only = "";  ///< the start of the paths of the controls tried here (a panel's), or all
};

/// A pet past the first run and the puzzle's first level: the map offers the power-ups.
void pastLevelOne() {
    game::Data::currentCharacterLevel() = 2;
    game::Data::XP() = 0.5;
    game::Data::currentMatchLevel() = game::Data::actualMatchLevel() = 2;
}

const std::vector<Situation>& extraSituations() {
    static const std::vector<Situation> list = {
        {"RoomScreen", "tap open_minigames\nwait 1\n"},  // the games menu
        {"RoomScreen", "key back\nwait 0.5\n"},          // the exit question
        {"FOOD", "",
         [] { game::Data::foodQuantityArray().assign(game::Data::foodQuantityArray().size(), 0); }},  // an empty plate
        // The power-ups; the map lies under the panel.
        {"MapScreen", "tap open_match3\nwait 0.5\n", pastLevelOne, "root/booster_panel"},
    };
    return list;
}

struct Probe {
    Situation where;
    std::string path;  ///< from the root's parent: "root/FOOD/..."; "key:NAME" for a key
    bool scenery = false;
};

void moveTo(GameRun& g, const std::string& label) {
    g.root().currentScreen()->gotoScreenLabel(label);
    g.play("wait 1\n");
}

void arrive(GameRun& g, const Situation& s) {
    g.toRoom();
    s.before();
    if (std::string(s.label) != "RoomScreen") moveTo(g, s.label);
    ASSERT_EQ(g.play(std::string("wait 2\n") + s.script), 0) << g.lastError;
}

bool soundPlayed(GameRun& g) {
    for (const auto& e : g.rt->sound().history())
        if (!e.music) return true;
    return false;
}

/// Touches the control of `probe` in a fresh game; empty when it answered.
std::string tapAndListen(const Probe& probe) {
    TempDir dir;
    GameRun g(dir.path());
    arrive(g, probe.where);
    if (probe.path.rfind("key:", 0) == 0) {
        g.rt->sound().clearHistory();
        g.play("key " + probe.path.substr(4) + "\n");
        g.ticks(kAnswerTicks);
        return soundPlayed(g) ? "" : "no sound";
    }
    eng::DisplayObject* o = g.rt->stage().findPath(probe.path);
    if (!o || !o->visibleOnStage()) return probe.scenery ? "not shown" : "";  // only in another state
    const auto at = touchPoint(g, *o);
    if (!at) {
        // Another control drawn over it answers there (a control out of reach is the layout's
        // business); scenery is meant to be poked.
        eng::DisplayObject* hit = g.rt->input().hitTarget(o->bounds(nullptr).centre());
        eng::DisplayObject* answering = hit;
        while (answering && !listens(*answering)) answering = answering->parent();
        if (answering && !probe.scenery) return {};
        return "cannot be touched: its middle reaches " + pathOf(*hit);
    }
    const std::string first = picture(*o);
    g.ticks(kAnswerTicks);
    const std::string still = picture(*o);
    const bool movesByItself = first != still;
    g.rt->sound().clearHistory();
    const eng::Watch alive = o->watch();
    // A small finger rests on the glass a few ticks.
    g.play("press " + std::to_string(at->x) + " " + std::to_string(at->y) + "\n");
    bool changed = false;
    for (int t = 0; t < kAnswerTicks && !changed; ++t) {
        if (t == kFingerTicks) g.play("release\n");
        changed = !alive.alive() || picture(*o) != still;
        g.ticks(1);
    }
    g.play("release\n");
    if (soundPlayed(g) || (changed && !movesByItself)) return {};
    return movesByItself ? "no sound (it moves by itself)" : "no sound, no change";
}

/// Every registered screen as it arrives (but the loading ones, which pass on by themselves),
/// then the extra situations.
std::vector<Situation> allSituations() {
    static std::vector<std::string> labels;  // the situations point into it
    if (labels.empty()) {
        TempDir dir;
        GameRun g(dir.path());
        for (const auto& label : g.root().screens().labels())
            if (label != "Load" && label != "Reset") labels.push_back(label);
    }
    std::vector<Situation> situations;
    for (const auto& l : labels) situations.push_back({l.c_str()});
    for (const auto& s : extraSituations()) situations.push_back(s);
    return situations;
}

/// Calls `fn(game, situation, control, path)` once for every control met in every situation;
/// the root's counters and indicators, the same on every screen, once in all.
void forEachControl(
    const std::function<void(GameRun&, const Situation&, eng::DisplayObject&, const std::string&)>& fn) {
    std::set<std::string> seen;
    for (const Situation& where : allSituations()) {
        TempDir dir;
        GameRun g(dir.path());
        arrive(g, where);
        if (g.label() != where.label) continue;
        std::vector<eng::DisplayObject*> controls;
        auto* screen = static_cast<eng::DisplayObject*>(g.root().currentScreen());
        collectControls(g.root(), screen, controls);
        for (auto* c : controls) {
            const std::string path = pathOf(*c);
            if (!path.starts_with(where.only)) continue;
            if (seen.insert(screen->contains(c) ? std::string(where.label) + "|" + path : path).second)
                fn(g, where, *c, path);
        }
    }
}

}  // namespace

TEST(TouchAnswers, EveryControlAndNamedSceneryOfEveryScreenAnswersATapWithinAFifthOfASecond) {
    std::vector<Probe> probes;
    forEachControl([&](GameRun&, const Situation& where, eng::DisplayObject&, const std::string& path) {
        probes.push_back({where, path});
    });
    for (const Situation& where : allSituations())
        if (*where.script == '\0')
            for (const Scenery& s : kScenery)
                if (std::string_view(where.label) == s.label)
                    probes.push_back({where, std::string("root/") + where.label + "/" + s.path, true});
    probes.push_back({{"RoomScreen"}, "key:back"});  // the exit question opens
    ASSERT_GT(probes.size(), 50u);
    for (const Probe& p : probes) {
        const std::string silent = tapAndListen(p);
        if (silent.empty()) continue;
        const char* why = exceptionFor(p.where.label, p.path);
        if (!why)
            ADD_FAILURE() << p.where.label << (*p.where.script ? " (after a script)" : "") << ": " << p.path << ": "
                          << silent;
    }
}

namespace {

constexpr double kMinTarget = 120;  // stage units: a small finger's tip

/// Controls whose layout leaves no room for a target of kMinTarget, with the reason.
struct SmallTarget {
    const char* label;  ///< "*": on every screen
    const char* path;   ///< the start of the paths of a group
    double side;        ///< the least it still has across
    const char* why;
};
const SmallTarget kSmallTargets[] = {
    {"Match3", "root/Match3/r_", 100, "eight gems across the 800-unit board"},
    // The five need badges share the top band with the level badge and the counters: each one's
    // touch area fills its 102-unit share of the width (and is 125 high).
    {"*", "root/energy", 101, "a need badge's share of the top band"},
    {"*", "root/hunger", 101, "a need badge's share of the top band"},
    {"*", "root/poop", 101, "a need badge's share of the top band"},
    {"*", "root/happiness", 101, "a need badge's share of the top band"},
    {"*", "root/hair", 101, "a need badge's share of the top band"},
};

/// The least a control must have across, wherever it stands.
double leastSide(const std::string& label, const std::string& path) {
    for (const SmallTarget& e : kSmallTargets)
        if ((label == e.label || std::string_view(e.label) == "*") && path.starts_with(e.path)) return e.side;
    // Scenery is no control: a poke is a bonus.
    for (const Scenery& s : kScenery)
        if (label == s.label && path.ends_with(std::string("/") + s.path)) return 0;
    return kMinTarget;
}

}  // namespace

TEST(TouchTargets, EveryControlOfEveryScreenIsAtLeastAFingerTipWideAndHigh) {
    forEachControl([](GameRun& g, const Situation& where, eng::DisplayObject& c, const std::string& path) {
        const std::string label = where.label;
        // A control inside a bigger one that answers for it is measured as that one.
        const eng::DisplayObject* screen = g.root().currentScreen();
        for (auto* a = c.parent(); a && a != screen && a != &g.root(); a = a->parent())
            if (listens(*a)) return;
        const eng::Rect b = c.bounds(nullptr);
        if (b.empty) return;
        EXPECT_GE(std::min(b.w, b.h), leastSide(label, path)) << label << ": " << path << " is " << b.w << " x " << b.h;
        for (const char* badge : {"root/energy", "root/hunger", "root/poop", "root/happiness", "root/hair"})
            if (path == badge) {
                EXPECT_GE(b.h, kMinTarget) << path << " is " << b.w << " x " << b.h;
            }
    });
}
