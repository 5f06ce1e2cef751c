#include "engine/runtime/Runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/anim/Timer.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/Fetcher.hpp"
#include "engine/platform/Links.hpp"
#include "engine/platform/StopSignals.hpp"
#include "engine/scene/Library.hpp"
#include "engine/store/LocalStore.hpp"

namespace eng {

namespace {
Runtime* g_current = nullptr;
}

RuntimeConfig::RuntimeConfig() : openerFolders(systemProgramFolders()) {}
RuntimeConfig::~RuntimeConfig() = default;
RuntimeConfig::RuntimeConfig(RuntimeConfig&&) noexcept = default;
RuntimeConfig& RuntimeConfig::operator=(RuntimeConfig&&) noexcept = default;

Runtime::Runtime(RuntimeConfig cfg)
    : tweens_(std::make_unique<Tweens>()),
      timers_(std::make_unique<Timers>()),
      clock_(cfg.virtualTime, cfg.startWallMs),
      random_(cfg.seed),
      stores_(std::make_unique<Stores>(cfg.dataDir)),
      library_(std::make_unique<Library>()),
      quality_(std::clamp(cfg.quality, 1, 3)),
      openerFolders_(std::move(cfg.openerFolders)) {
    // Installed before anything is built: timers and clips made from here on find this runtime.
    g_current = this;
    Timers::setCurrent(timers_.get());
    stage_ = std::make_unique<Stage>();
    input_ = std::make_unique<Input>(*stage_);
    sound_ = std::make_unique<Sound>(cfg.sound ? std::move(cfg.sound) : makeRecordingSoundBackend({}));
    net_ = std::make_unique<Fetcher>([this](std::function<void()> fn) { post(std::move(fn)); });
}

Runtime::~Runtime() {
    net_.reset();  // no answer is posted from here on
    // The program may end right after this: nothing asked to be written is lost.
    flushStores();
    // The tree goes first, while the services its objects unregister from still exist.
    tweens_->killAll();
    destroyRetired();
    input_.reset();
    stage_.reset();
    if (Timers::current() == timers_.get()) Timers::setCurrent(nullptr);
    if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::get() {
    if (g_current == nullptr) {
        std::fputs("burrow: the runtime was used before it was made or after it was gone\n", stderr);
        std::abort();
    }
    return *g_current;
}
bool Runtime::exists() { return g_current != nullptr; }

void Runtime::tick() {
    // A stop asked by a signal ends the run as the close button does: with the exit save.
    if (stopSignal() != 0 && !quit_) {
        close();
        return;
    }
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();

    ++ticks_;
    const double dtMs = 1000.0 / TICKS_PER_SECOND;
    clock_.advance(dtMs);
    // The tick's time is spent at its start: what it starts counts from the next tick.
    tweens_->setHolding(true);
    onTickStart.emit();
    stage_->advanceClips();
    onEnterFrame.emitUnheld();
    timers_->update(Seconds{1.0 / TICKS_PER_SECOND});
    tweens_->update(Seconds{1.0 / TICKS_PER_SECOND});
    tweens_->setHolding(false);
    sound_->update(dtMs);
    // The end of the tick: what was left now returns nowhere, and one write covers every save.
    destroyRetired();
    flushStores();
    // A save that could not land (a full or read-only disk) is tried again once a second.
    if (ticks_ % TICKS_PER_SECOND == 0) stores_->retryFailed();
}

void Runtime::destroyRetired() {
    // A destructor may leave more behind; each round destroys what the last one left.
    while (!retired_.empty()) {
        std::vector<std::unique_ptr<DisplayObject>> gone;
        gone.swap(retired_);
        gone.clear();
    }
}

void Runtime::destroyLater(std::unique_ptr<DisplayObject> object) {
    if (object) retired_.push_back(std::move(object));
}

void Runtime::flushStores() { stores_->flushPending(); }

void Runtime::requestQuit() {
    flushStores();
    quit_ = true;
}

void Runtime::activate() {
    if (active_) return;
    active_ = true;
    onActivate.emit();
}

void Runtime::deactivate() {
    if (!active_) return;
    active_ = false;
    onDeactivate.emit();
    // In the background the app may be ended at any moment.
    flushStores();
}

void Runtime::close() {
    onExit.emit();
    flushStores();
    quit_ = true;
}

void Runtime::setQuality(int q) {
    quality_ = std::clamp(q, 1, 3);
    stage_->setDirty();
}

bool Runtime::openLink(const std::string& address) {
    if (!isOpenableLink(address)) return false;
    links_.push_back(address);
    if (clock_.isVirtual()) return true;
    return openWithSystem(address, openerFolders_);
}

void Runtime::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Runtime::addDumpSection(const std::string& key, std::function<nlohmann::json()> fn, const Owner& owner) {
    std::erase_if(dumpSections_, [&](const DumpSection& s) { return s.key == key; });
    dumpSections_.push_back({key, std::move(fn), owner.watch()});
}

nlohmann::json Runtime::dumpTree(const DisplayObject& o) {
    nlohmann::json node;
    node["name"] = o.name();
    node["visible"] = o.visible();
    if (auto* clip = dynamic_cast<const Clip*>(&o)) node["frame"] = clip->currentFrame();
    else node["frame"] = nullptr;
    node["x"] = o.x();
    node["y"] = o.y();
    node["alpha"] = o.alpha();
    // Where it lies on the stage, so a driver outside the game can touch it as `tap` would.
    if (const Rect b = o.bounds(nullptr); !b.empty) node["bounds"] = {b.x, b.y, b.w, b.h};
    nlohmann::json kids = nlohmann::json::array();
    for (auto* c : o.children()) kids.push_back(dumpTree(*c));
    node["children"] = std::move(kids);
    return node;
}

nlohmann::json Runtime::dump() {
    nlohmann::json out = nlohmann::json::object();
    std::erase_if(dumpSections_, [](const DumpSection& s) { return !s.owner.alive(); });
    for (auto& s : dumpSections_) out[s.key] = s.fn();
    out["tree"] = dumpTree(*stage_);
    return out;
}

}  // namespace eng
