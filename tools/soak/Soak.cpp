#include "Soak.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include <cairo.h>
#include <malloc.h>

#include <nlohmann/json.hpp>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include "engine/ads/RewardedVideo.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/RecordingBackend.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/Fetcher.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Picture.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/TextFile.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"
#include "game/base/MainScreen.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/ProfileRow.hpp"
#include "game/shell/Profiles.hpp"
#include "game/state/Data.hpp"

namespace fs = std::filesystem;

namespace soak {

// --- the command line -----------------------------------------------------------------------

std::string usage() {
    return "usage: burrow_soak [--hours H] [--seed N] [--sample-minutes M] [--warmup-minutes M]\n"
           "                   [--restart-minutes M] [--render-every TICKS] [--data-dir DIR] [--trace]\n"
           "Plays the game at random on the headless runtime for H hours of game time (24),\n"
           "starting it again every M game minutes (360), samples what it holds every M game\n"
           "minutes (60) and fails if that grows after the warm-up (60), a screen is never\n"
           "reached, or anything throws. A frame is drawn every TICKS ticks (60). --trace writes\n"
           "every action to stderr with its tick and screen, to replay a fault.\n";
}

namespace {

double positive(const std::string& flag, const std::string& text, double least) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v) && v >= least) return v;
    } catch (const std::exception&) {}
    std::ostringstream msg;
    msg << flag << " needs a number of at least " << least << ", not \"" << text << "\"";
    throw UsageError(msg.str());
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--trace") {
            o.trace = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument \"" + a + "\"");
        const std::string& v = args[++i];
        if (a == "--hours") o.hours = positive(a, v, 0.01);
        else if (a == "--seed") o.seed = static_cast<std::uint64_t>(positive(a, v, 0));
        else if (a == "--sample-minutes") o.sampleMinutes = positive(a, v, 1);
        else if (a == "--warmup-minutes") o.warmupMinutes = positive(a, v, 0);
        else if (a == "--restart-minutes") o.restartMinutes = positive(a, v, 1);
        else if (a == "--render-every") o.renderEvery = static_cast<int>(positive(a, v, 0));
        else if (a == "--data-dir") o.dataDir = v;
        else throw UsageError("unknown argument \"" + a + "\"");
    }
    if (o.sampleMinutes > o.hours * 60) throw UsageError("--sample-minutes is longer than the run");
    return o;
}

// --- growth -----------------------------------------------------------------------------------

namespace {

#ifdef SOAK_ASAN
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Measure {
    const char* name;
    double (*get)(const Sample&);
    double relative;  ///< allowance as a share of the baseline
    double absolute;  ///< and on top of it
};

// The room is sampled in whatever state the play left the pet in (asleep, dirty, dressed, a
// panel up), so the counts move a little from one hour to the next; a leak of one object per
// visit of one screen grows by a hundred an hour and passes these within two hours. The RSS also
// holds what a fragmented heap cannot give back and the kept pictures still filling up after the
// warm-up (16 MB at most): its allowance is wide; the heap's, which counts live bytes less the
// kept pictures, narrower (cairo's own caches of glyphs grow by about 0.1 MB an hour).
const Measure kMeasures[] = {
    {"RSS kB", [](const Sample& s) { return double(s.rssKb); }, 0.10, 32 * 1024},
    // The kept pictures fill up to their own limits over the first hours (counted apart below).
    {"heap kB", [](const Sample& s) { return double(s.heapKb) - double(s.rasterKb) - double(s.pictureKb); }, 0.10,
     8 * 1024},
    {"display objects", [](const Sample& s) { return double(s.objects); }, 0.05, 40},
    {"listeners", [](const Sample& s) { return double(s.listeners); }, 0.05, 20},
    {"tweens", [](const Sample& s) { return double(s.tweens); }, 0, 12},
    {"timers", [](const Sample& s) { return double(s.timers); }, 0, 4},
    {"per-tick handlers", [](const Sample& s) { return double(s.frameListeners); }, 0, 4},
    {"sounds playing", [](const Sample& s) { return double(s.sounds); }, 0, 3},
    {"SVG files open", [](const Sample& s) { return double(s.pictures); }, 0.10, 10},
    {"SVG raster kB", [](const Sample& s) { return double(s.pictureKb); }, 0.25, 8 * 1024},
    {"group raster kB", [](const Sample& s) { return double(s.rasterKb); }, 0, 16 * 1024},
    {"save bytes", [](const Sample& s) { return double(s.saveBytes); }, 0.10, 1024},
};

}  // namespace

std::vector<Growth> findGrowth(const std::vector<Sample>& samples, double warmupHours) {
    std::vector<const Sample*> after;
    for (const Sample& s : samples)
        if (s.gameHours >= warmupHours - 1e-9) after.push_back(&s);
    std::vector<Growth> out;
    if (after.size() < 2) return out;
    for (const Measure& m : kMeasures) {
        // The address sanitizer keeps freed blocks in quarantine and maps shadow pages as it
        // goes: its RSS swings by a hundred MB from one hour to the next. Its heap count holds.
        if (kSanitized && std::string_view(m.name) == "RSS kB") continue;
        const double base = m.get(*after[0]);
        const double allowed = base * (1 + m.relative) + m.absolute;
        for (std::size_t i = 1; i < after.size(); ++i) {
            const double v = m.get(*after[i]);
            if (v > allowed) {
                out.push_back({m.name, base, allowed, v, after[i]->gameHours});
                break;
            }
        }
    }
    return out;
}

// --- the play ---------------------------------------------------------------------------------

namespace {

constexpr int TPS = 60;

/// Bytes handed out by the allocator and not yet freed: unlike the RSS, it does not keep what
/// a fragmented heap cannot give back.
long heapKb() {
#ifdef SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#endif
}

long rssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::size_t folderBytes(const fs::path& dir) {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) n += static_cast<std::size_t>(it->file_size(ec));
    return n;
}

void countTree(const eng::DisplayObject& o, std::size_t& objects, std::size_t& listeners) {
    ++objects;
    listeners += o.listenerCount();
    // What the pet's body shows changes with its animation's frame: it counts as one.
    if (dynamic_cast<const game::Baby*>(&o)) return;
    for (auto* c : o.children()) countTree(*c, objects, listeners);
}

bool takesPointer(const eng::DisplayObject& o) {
    using T = eng::EventType;
    for (T t : {T::Press, T::Release, T::Tap, T::DoubleTap, T::ReleaseOutside})
        if (o.listenerCount(t) > 0) return true;
    return false;
}

std::uint64_t mix(std::uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;
}

/// One start of the game: the runtime, the game on it and the counted screens.
struct Session {
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<eng::Renderer> renderer;
    eng::SurfacePtr frame;
    game::ScreenRegistry original;
    ~Session() {
        renderer.reset();
        game.reset();
        video.reset();
        host.reset();
        rt.reset();
    }
};

class Soak {
public:
    Soak(const Options& o, std::ostream& table) : o_(o), table_(table), rng_(o.seed) {}

    Report run() {
        const auto began = std::chrono::steady_clock::now();
        assets_ = fs::path(BURROW_SOURCE_DIR) / "assets";
        settings_ =
            eng::parseSettings(eng::readTextFile(assets_ / "settings.json", eng::kMaxSettingsBytes), "settings.json");
        makeFolder();
        const std::uint64_t total = static_cast<std::uint64_t>(std::llround(o_.hours * 3600 * TPS));
        const std::uint64_t sampleEvery = static_cast<std::uint64_t>(std::llround(o_.sampleMinutes * 60 * TPS));
        const std::uint64_t restartEvery = static_cast<std::uint64_t>(std::llround(o_.restartMinutes * 60 * TPS));
        nextSample_ = sampleEvery;
        nextRestart_ = restartEvery;
        table_
            << "  hour    RSS kB   heap kB  objects listeners tweens timers perTick sounds  svgs  svg kB  group kB  save B screens  where\n";
        try {
            // The first start is a child's first: the whole tutorial, as first_run.txt plays it.
            start(StartKind::Fresh);
            while (ticks_ < total) {
                step();
                if (ticks_ >= nextSample_) {
                    sample();
                    nextSample_ += sampleEvery;
                }
                if (ticks_ >= nextRestart_) {
                    restart();
                    nextRestart_ += restartEvery;
                }
            }
            s_.reset();
        } catch (const std::exception& e) {
            fault(std::string("exception: ") + e.what());
        }
        for (const Growth& g : findGrowth(r_.samples, o_.warmupMinutes / 60)) {
            std::ostringstream msg;
            msg << g.measure << " grew to " << g.seen << " at hour " << g.atHour << " (first after the warm-up "
                << g.baseline << ", allowed " << g.allowed << ")";
            fault(msg.str());
        }
        for (const auto& [label, n] : r_.visits)
            if (n == 0) fault("the screen \"" + label + "\" was never reached");
        if (tutorials_ == 0) fault("the first-run tutorial was never played");
        if (childChoices_ == 0 && restarts_ > 0) fault("no start ever played another child");
        r_.ticks = ticks_;
        r_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        r_.digest = digest_;
        if (tempFolder_) {
            std::error_code ec;
            fs::remove_all(root_, ec);
        }
        return r_;
    }

private:
    enum class StartKind { Continue, Seeded, Fresh };

    // --- randomness, one source for the whole run ---
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }

    void note(std::string_view what) {
        if (o_.trace) std::cerr << "[" << ticks_ << " " << root().currentLabel() << "] " << what << '\n';
        digest_ = mix(digest_, what);
        ++r_.actions[std::string(what.substr(0, what.find(' ')))];
    }
    void fault(const std::string& what) {
        std::ostringstream msg;
        msg << "[hour " << std::fixed << std::setprecision(2) << hours() << "] " << what;
        r_.faults.push_back(msg.str());
    }
    [[nodiscard]] double hours() const { return static_cast<double>(ticks_) / (3600.0 * TPS); }

    void makeFolder() {
        if (!o_.dataDir.empty()) {
            root_ = o_.dataDir;
            fs::create_directories(root_);
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "burrow-soak-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = tmpl;
        tempFolder_ = true;
    }

    // --- starting and leaving the game ---
    void start(StartKind kind) {
        if (kind != StartKind::Continue) {
            data_ = root_ / ("save-" + std::to_string(++saves_));
            fs::create_directories(data_);
        }
        if (kind == StartKind::Seeded) {
            // A player past the tutorial, as a returning child's save has it.
            std::ofstream(data_ / "pomvela.json")
                << R"({"currentCharacterLevel": 1, "playingFirstTime": false})" << '\n';
        }
        s_ = std::make_unique<Session>();
        eng::RuntimeConfig cfg;
        cfg.dataDir = data_;
        cfg.seed = o_.seed * 1000 + starts_;
        cfg.startWallMs = wallMs_;
        cfg.sound = eng::makeRecordingSoundBackend(fs::path(BURROW_BINARY_DIR) / "sounds");
        s_->rt = std::make_unique<eng::Runtime>(std::move(cfg));
        s_->rt->library().setArtDirectory(assets_ / "art");
        s_->rt->library().loadDirectory(assets_ / "scenes");
        s_->video = std::make_unique<eng::LocalRewardedVideo>(s_->rt->stage(), chance(0.8));
        s_->game = std::make_unique<game::Game>(*s_->rt, *s_->video, settings_);
        s_->host = std::make_unique<eng::HeadlessHost>(*s_->rt);
        s_->renderer = std::make_unique<eng::Renderer>();
        s_->frame.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
        countScreens();
        ++starts_;
        note(kind == StartKind::Fresh ? "start fresh" : kind == StartKind::Seeded ? "start seeded" : "start again");
        if (kind == StartKind::Fresh) tutorial();
        else chooseChild();
        nextJump_ = ticks_ + static_cast<std::uint64_t>(between(10, 40) * TPS);
    }

    /// Two children share the device: a start on a save plays the other child's bunny, chosen at
    /// the title (a second child is added past the gate the first time, and plays its first run).
    void chooseChild() {
        for (int i = 0; i < 10 * TPS && root().currentLabel() != "TitleScreen"; ++i)
            if (!advance(1)) return;
        const std::vector<int> children = game::Profiles::all();
        const int before = game::Profiles::current();
        if (children.size() < 2) {
            note("add child");
            game::ProfileRow::addChild();
            if (!answerGate(true)) fault("the gate before a second child could not be answered");
        } else {
            int other = game::Profiles::current();
            while (other == game::Profiles::current()) other = pick(children);
            note("choose child " + std::to_string(other));
            eng::ScriptRunner runner(*s_->host, "soak");
            std::ostringstream err;
            if (runner.run(eng::parseScript("tap face_" + std::to_string(other) + "\n", "soak"), err) != 0)
                fault("the face of child " + std::to_string(other) + " could not be touched: " + err.str());
        }
        if (!advance(2)) return;
        for (int i = 0; i < 10 * TPS && root().currentLabel() != "TitleScreen"; ++i)
            if (!advance(1)) return;
        if (game::Profiles::current() == before) fault("choosing another child changed nothing");
        ++childChoices_;
        countScreens();
        if (game::Data::currentCharacterLevel() < 1) tutorial();
    }

    /// Every build of a screen is counted under its label: the registry's rows go through here.
    void countScreens() {
        hooked_ = &root();
        game::ScreenRegistry& screens = root().screens();
        s_->original = screens;
        for (const std::string& label : screens.labels()) {
            r_.visits.try_emplace(label, 0);
            screens.find(label)->make = [this, label] {
                ++r_.visits[label];
                digest_ = mix(digest_, label);
                return s_->original.build(label);
            };
        }
    }

    void tutorial() {
        std::ifstream in(fs::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / "first_run.txt");
        std::stringstream text;
        text << in.rdbuf();
        eng::ScriptRunner runner(*s_->host, "first_run.txt");
        std::ostringstream err;
        const std::uint64_t before = s_->rt->tickCount();
        const int code = runner.run(eng::parseScript(text.str(), "first_run.txt"), err);
        ticks_ += s_->rt->tickCount() - before;
        ++tutorials_;
        if (code != 0) fault("the first-run tutorial stopped: " + err.str());
        else if (game::Data::currentCharacterLevel() < 1) fault("the first-run tutorial ended below level 1");
    }

    /// Leaves as the window's close button does, or now and then as a killed process does (what
    /// the last tick wrote stays); the next start comes some time later.
    void stop() {
        if (!s_) return;
        if (s_->rt->quitRequested()) {
        } else if (chance(0.3)) {
            note("kill");
        } else {
            s_->rt->close();
        }
        wallMs_ = s_->rt->clock().nowMs() + static_cast<std::int64_t>(uniform(60e3, 8 * 3600e3));
        s_.reset();
    }

    /// Every fourth start is a fresh save (the tutorial again), every fourth after it a seeded one.
    void restart() {
        stop();
        ++restarts_;
        start(restarts_ % 4 == 0 ? StartKind::Fresh : restarts_ % 4 == 2 ? StartKind::Seeded : StartKind::Continue);
    }

    game::MainClass& root() { return s_->game->root(); }
    eng::Runtime& rt() { return *s_->rt; }

    // --- time ---
    /// Lets game time pass; false (and no more ticks) once the game has asked to quit.
    bool advance(int n) {
        for (int i = 0; i < n; ++i) {
            if (rt().quitRequested()) return false;
            rt().net().waitIdle(std::chrono::minutes{2});
            rt().tick();
            ++ticks_;
            if (o_.renderEvery > 0 && ticks_ % static_cast<std::uint64_t>(o_.renderEvery) == 0) draw();
        }
        return !rt().quitRequested();
    }

    void draw() {
        eng::CairoPtr cr(cairo_create(s_->frame.get()));
        s_->renderer->render(cr.get(), rt().stage(), rt().quality());
        ++r_.frames;
        // Now and then a whole picture from nothing, as a screenshot draws it.
        if (ticks_ % (static_cast<std::uint64_t>(o_.renderEvery) * 97) == 0) {
            eng::SurfacePtr shot(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
            eng::CairoPtr sc(cairo_create(shot.get()));
            eng::renderTree(sc.get(), rt().stage(), rt().quality());
        }
    }

    // --- controls ---
    /// Objects that answer the pointer and would get it at `at`: visible, taking touches, on top there.
    std::vector<eng::DisplayObject*> controls() {
        std::vector<eng::DisplayObject*> out;
        collect(rt().stage(), out);
        return out;
    }
    void collect(eng::DisplayObject& o, std::vector<eng::DisplayObject*>& out) {
        if (!o.visible()) return;
        if (&o != &rt().stage() && o.touchEnabled() && takesPointer(o)) out.push_back(&o);
        if (!o.touchChildren()) return;
        for (auto* c : o.children()) collect(*c, out);
    }
    /// A stage point where a press reaches `c` (or something inside it), if there is one.
    std::optional<eng::Vec2> pointOn(eng::DisplayObject& c) {
        const eng::Rect b = c.bounds(nullptr);
        if (b.empty) return std::nullopt;
        for (int attempt = 0; attempt < 6; ++attempt) {
            eng::Vec2 p = attempt == 0 ? eng::Vec2{b.x + b.w / 2, b.y + b.h / 2}
                                       : eng::Vec2{uniform(b.x, b.right()), uniform(b.y, b.bottom())};
            if (p.x < 0 || p.y < 0 || p.x > 800 || p.y > 1280) continue;
            if (c.contains(rt().input().hitTarget(p))) return p;
        }
        return std::nullopt;
    }

    /// A control to touch, steered away from the exit question's "yes" and the corner's day-enders
    /// most of the time.
    std::optional<std::pair<eng::DisplayObject*, eng::Vec2>> target() {
        auto all = controls();
        for (int attempt = 0; attempt < 8 && !all.empty(); ++attempt) {
            eng::DisplayObject* c = pick(all);
            if (c->name() == "yes" && c->parent() && c->parent()->name() == "exit_panel" && !chance(0.03)) {
                if (auto* no = c->parent()->find("no")) c = no;
            }
            // A parent seldom ends play for the day, cuts the links or wipes the game: the corner
            // mostly closes again, so the run still goes round every screen.
            if (auto* corner = root().overlay("grownups_corner"); corner && corner->contains(c) && !chance(0.1)) {
                const std::string& n = c->name();
                if ((n.starts_with("limit_") && n != "limit_0") || n == "links" || n == "yes")
                    if (auto* close = corner->find("close")) c = close;
            }
            if (auto p = pointOn(*c)) return std::make_pair(c, *p);
        }
        return std::nullopt;
    }

    void tap() {
        auto t = target();
        if (!t) return wait();
        note("tap " + t->first->name());
        const int times = chance(0.1) ? 2 : 1;
        for (int i = 0; i < times; ++i) {
            rt().input().pointerDown(t->second, rt().gameMs());
            if (!advance(between(1, 4))) return;
            rt().input().pointerUp(t->second, rt().gameMs());
            if (!advance(between(1, 6))) return;
        }
    }

    void drag() {
        auto t = target();
        if (!t) return wait();
        note("drag " + t->first->name());
        eng::Vec2 p = t->second;
        rt().input().pointerDown(p, rt().gameMs());
        if (!advance(between(1, 3))) return;
        // Toward another control (the sponge to the pet, the food to the mouth) or anywhere.
        eng::Vec2 to{uniform(0, 800), uniform(0, 1280)};
        if (chance(0.5))
            if (auto other = target()) to = other->second;
        const int steps = between(3, 14);
        for (int i = 1; i <= steps; ++i) {
            const double k = double(i) / steps;
            rt().input().pointerMove(
                {p.x + (to.x - p.x) * k + uniform(-6, 6), p.y + (to.y - p.y) * k + uniform(-6, 6)});
            if (!advance(between(1, 4))) return;
        }
        if (chance(0.3) && !advance(between(10, 200))) return;  // held there: a squat, a scrub
        rt().input().pointerUp(rt().input().pointer(), rt().gameMs());
    }

    void key() {
        static const std::vector<std::string> keys{"back", "back", "back", "space", "z", "s", "x", "d", "c", "a"};
        const std::string& k = pick(keys);
        note("key " + k);
        // An unanswered back key leaves the app, as the platform would.
        if (!rt().input().key(k) && k == "back") rt().close();
        advance(between(5, 30));
    }

    void suspend() {
        note("suspend");
        rt().deactivate();
        rt().clock().shift(static_cast<std::int64_t>(uniform(1e3, chance(0.2) ? 6 * 3600e3 : 600e3)));
        if (!advance(between(1, 30))) return;
        rt().activate();
        advance(between(10, 60));
    }

    void clockJump() {
        // Mostly forward (a night, a weekend); now and then back (a clock set right).
        const bool back = chance(0.2);
        const double ms = back ? -uniform(60e3, 2 * 3600e3) : uniform(60e3, chance(0.1) ? 48 * 3600e3 : 3 * 3600e3);
        note(back ? "clock back" : "clock forward");
        rt().clock().shift(static_cast<std::int64_t>(ms));
        advance(between(5, 30));
    }

    void wait() { advance(between(10, 5 * TPS)); }

    /// Through the game's own navigation to the screen reached least so far.
    void jump() {
        game::MainScreen* cur = root().currentScreen();
        if (!cur) return;
        int least = std::numeric_limits<int>::max();
        for (const auto& [label, n] : r_.visits) least = std::min(least, n);
        std::vector<std::string> rare;
        for (const auto& [label, n] : r_.visits)
            if (n == least) rare.push_back(label);
        const std::string label = pick(rare);
        note("jump " + label);
        if (rt().input().pointerIsDown()) rt().input().pointerUp(rt().input().pointer(), rt().gameMs());
        cur->gotoScreenLabel(label);
        const int before = r_.visits[label];
        // Now and then the next touch comes while the transition still covers the screen.
        if (!advance(chance(0.2) ? between(1, 25) : between(30, 90))) return;
        // "Load" has a row but the navigator moves a request for it on to "Reset" at once.
        if (label == "Load" && r_.visits[label] == before && root().currentLabel() == "Reset") ++r_.visits[label];
    }

    /// The grown-ups' gate asks a sum: a parent answers it right, most of the time, digit by digit
    /// (`surely`: every digit, right).
    bool answerGate(bool surely = false) {
        auto* gate = dynamic_cast<game::GrownUpsGate*>(root().overlay("grownups_gate"));
        if (!gate || !gate->visibleOnStage() || (!surely && !chance(0.7))) return false;
        const std::string digits = std::to_string(gate->answer());
        if (gate->typed().size() >= digits.size()) return false;
        // Surely: every digit now, one tap each; else the next digit (the next call types the rest).
        while (surely && gate->typed().size() + 1 < digits.size())
            if (!tapGateDigit(*gate, digits[gate->typed().size()])) return false;
        return tapGateDigit(*gate, digits[gate->typed().size()]);
    }

    /// One tap on the gate's digit button.
    bool tapGateDigit(game::GrownUpsGate& gate, char digit) {
        auto* button = gate.find(std::string("number_") + digit);
        if (!button) return false;
        auto p = pointOn(*button);
        if (!p) return false;
        note("gate");
        rt().input().pointerDown(*p, rt().gameMs());
        if (advance(2)) rt().input().pointerUp(*p, rt().gameMs());
        advance(between(10, 30));
        return true;
    }

    /// Shops and games want coins and diamonds: the purse never runs dry for long.
    void topUp() {
        if (game::Data::currentCharacterLevel() < 1) return;
        if (game::Data::money() < 300) game::Data::money() = 3000;
        if (game::Data::diamonds() < 10) game::Data::diamonds() = 60;
    }

    void watchPanels() {
        std::set<std::string> now;
        for (auto* parent :
             {static_cast<eng::DisplayObject*>(&rt().stage()), static_cast<eng::DisplayObject*>(&root())})
            for (auto* c : parent->children())
                if (c->visible() && c != root().currentScreen() && !c->name().empty() &&
                    (dynamic_cast<game::MainScreen*>(c) || parent == &rt().stage()) && c != &root())
                    now.insert(c->name());
        for (const auto& n : now)
            if (!shownPanels_.contains(n)) ++r_.panels[n];
        shownPanels_ = std::move(now);
    }

    void step() {
        // A face touched at the title built the game again on another child.
        if (&root() != hooked_) countScreens();
        topUp();
        if (ticks_ >= nextJump_) {
            jump();
            nextJump_ = ticks_ + static_cast<std::uint64_t>(between(15, 75) * TPS);
        } else if (!answerGate()) {
            const double r = uniform(0, 100);
            if (r < 52) tap();
            else if (r < 72) drag();
            else if (r < 76) key();
            else if (r < 77.5) suspend();
            else if (r < 78.5) clockJump();
            else wait();
        }
        advance(between(3, 30));
        if (rt().quitRequested()) {
            note("quit");
            restart();
        }
        watchPanels();
    }

    /// In the room, once it has settled.
    void sample() {
        if (rt().input().pointerIsDown()) rt().input().pointerUp(rt().input().pointer(), rt().gameMs());
        for (int i = 0; i < 3 && root().currentLabel() != "RoomScreen"; ++i) {
            if (auto* cur = root().currentScreen()) cur->gotoScreenLabel("RoomScreen");
            if (!advance(2 * TPS)) restart();
        }
        if (!advance(5 * TPS)) restart();
        Sample s;
        s.gameHours = hours();
        s.rssKb = rssKb();
        s.heapKb = heapKb();
        countTree(rt().stage(), s.objects, s.listeners);
        s.tweens = rt().tweens().activeCount();
        s.timers = rt().timers().size();
        s.frameListeners = rt().onEnterFrame.size();
        s.sounds = dynamic_cast<eng::RecordingSoundBackend&>(rt().sound().backend()).playingCount();
        const eng::PictureCacheStats svg = eng::pictureCacheStats();
        s.pictures = svg.documents;
        s.pictureKb = svg.bytes / 1024;
        s.rasterKb = eng::rasterCacheStats().bytes / 1024;
        // One child's saves: a second child added doubles the folder without anything growing.
        s.saveBytes = folderBytes(game::Profiles::storeFolder());
        s.screensVisited = static_cast<std::size_t>(
            std::count_if(r_.visits.begin(), r_.visits.end(), [](const auto& v) { return v.second > 0; }));
        s.label = root().currentLabel();
        r_.samples.push_back(s);
        table_ << std::fixed << std::setprecision(2) << std::setw(6) << s.gameHours << std::setw(10) << s.rssKb
               << std::setw(10) << s.heapKb << std::setw(9) << s.objects << std::setw(10) << s.listeners << std::setw(7)
               << s.tweens << std::setw(7) << s.timers << std::setw(8) << s.frameListeners << std::setw(7) << s.sounds
               << std::setw(6) << s.pictures << std::setw(8) << s.pictureKb << std::setw(10) << s.rasterKb
               << std::setw(8) << s.saveBytes << std::setw(5) << s.screensVisited << "/" << std::setw(2) << std::left
               << r_.visits.size() << std::right << "  " << s.label << std::endl;
    }

    const Options& o_;
    std::ostream& table_;
    std::mt19937_64 rng_;
    Report r_;
    fs::path assets_, root_, data_;
    nlohmann::json settings_;
    bool tempFolder_ = false;
    std::unique_ptr<Session> s_;
    std::uint64_t ticks_ = 0, nextSample_ = 0, nextRestart_ = 0, nextJump_ = 0;
    std::int64_t wallMs_ = 1'800'000'000'000;
    int saves_ = 0, starts_ = 0, restarts_ = 0, tutorials_ = 0, childChoices_ = 0;
    game::MainClass* hooked_ = nullptr;  ///< the root whose screens are counted
    std::uint64_t digest_ = 1469598103934665603ull;
    std::set<std::string> shownPanels_;
};

}  // namespace

Report run(const Options& options, std::ostream& table) { return Soak(options, table).run(); }

void printSummary(const Report& r, std::ostream& out) {
    out << "screens (builds):";
    for (const auto& [label, n] : r.visits) out << ' ' << label << '=' << n;
    out << "\npanels shown:";
    for (const auto& [name, n] : r.panels) out << ' ' << name << '=' << n;
    out << "\nactions:";
    for (const auto& [what, n] : r.actions) out << ' ' << what << '=' << n;
    const double gameSeconds = static_cast<double>(r.ticks) / TPS;
    out << "\n"
        << std::fixed << std::setprecision(2) << gameSeconds / 3600 << " game hours in " << r.wallSeconds
        << " s: " << std::setprecision(0) << static_cast<double>(r.ticks) / std::max(r.wallSeconds, 1e-9)
        << " ticks/s, " << r.frames << " frames drawn\n";
    out << "digest " << std::hex << r.digest << std::dec << "\n";
    if (r.ok()) out << "no faults\n";
    for (const auto& f : r.faults) out << "FAULT " << f << "\n";
}

}  // namespace soak
