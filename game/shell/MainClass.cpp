#include "game/shell/MainClass.hpp"

#include "engine/ads/RewardedVideo.hpp"
#include "engine/core/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

MainClass* g_root = nullptr;

/// The advertising identifiers come from the settings; every request is child-directed.
const eng::AdRequest kChildSafeRequest{"G", true, true};

int minigameNumber(const std::string& label) {
    static const std::pair<const char*, int> table[] = {
        {"FruitNinja", 1}, {"CoinGuess", 2}, {"BalloonGame", 3}, {"SoundGame", 4},
        {"Match3", 5},     {"SadOne", 6},    {"Flappy", 7},
    };
    for (auto& [l, n] : table)
        if (label == l) return n;
    return 0;
}

}  // namespace

MainClass::MainClass(eng::RewardedVideo& video) : GeneralProperties("MainClass", "root"), video_(video) {
    g_root = this;
}

MainClass::~MainClass() {
    if (g_root == this) g_root = nullptr;
}

MainClass* MainClass::instance() { return g_root; }

eng::Clip* MainClass::transition() const { return dynamic_cast<eng::Clip*>(childByName("transition_clip")); }

MainScreen* MainClass::currentScreen() const {
    if (!beyondLoading()) return nullptr;
    return dynamic_cast<MainScreen*>(childAt(0));
}

void MainClass::init() {
    GeneralProperties::init();
    auto& rt = eng::Runtime::get();
    const eng::Watch self = watch();

    // 1. Held at the loading screen: the art's first child.
    gotoAndStop(1);
    loadingScreen_ = childByName("loading_screen");
    if (auto* ls = dynamic_cast<eng::Clip*>(loadingScreen_)) ls->gotoAndStop(1);
    // 2. The record, before any overlay starts (their common start saves).
    Data::initData();
    // 3. The advertising service.
    video_.start(Data::adAppId);
    requestVideo();
    video_.opened.connect([] { eng::Runtime::get().sound().setGlobalVolume(0); }, self);
    video_.leftApp.connect([] { eng::Runtime::get().sound().setGlobalVolume(0); }, self);
    video_.closed.connect(
        [this](const std::string& type) {
            eng::Runtime::get().sound().setGlobalVolume(1);
            if (type == "rewarded") requestVideo();
        },
        self);
    // 4. The opening transition, 1 s from now.
    rt.tweens().delayedCall(eng::Seconds{1}, [this] { openingTransition(); }, self);
    // 5. Lifecycle and keys.
    rt.onDeactivate.connect([this] { suspend(); }, self);
    rt.onActivate.connect([this] { resume(); }, self);
    rt.onExit.connect([this] { handleExit(); }, self);
    rt.stage().on(eng::EventType::Key,
                  [this](eng::Event& e) {
                      if (e.name != "back") return;
                      e.preventDefault();
                      e.stopPropagation();
                      backKey();
                  },
                  self);

    if (eng::Clip* t = transition()) {
        t->gotoAndStop(1);  // it rests there again after its last frame (the art stops on frame 1)
        // Touches go through it: a second touch while it covers restarts it.
        t->setTouchEnabled(false);
        t->setTouchChildren(false);
    }
    for (const char* panel : {"exit_panel", "level_up", "rate_mc", "nomoney_panel", "nodiamonds_panel", "coming_soon",
                              "credits", "sleep_timer_UI"})
        if (auto* p = childByName(panel)) p->setVisible(false);

    rt.addDumpSection("screen", [this] { return nlohmann::json(label_); }, self);
    rt.addDumpSection("data", [] { return Data::toJson(); }, self);
    rt.addDumpSection("needs", [] { return Needs::toJson(); }, self);
    rt.addDumpSection("sounds", [] { return nlohmann::json(eng::Runtime::get().sound().recent()); }, self);
}

void MainClass::requestVideo() { video_.request(Data::adRewardedUnitId, kChildSafeRequest); }

void MainClass::openingTransition() {
    eng::Clip* t = transition();
    if (!t) {
        gotoLabel(TITLE_SCREEN);
        return;
    }
    auto id = std::make_shared<eng::ConnectionId>(0);
    *id = t->on(
        eng::EventType::Signal,
        [this, t, id](eng::Event& e) {
            if (e.name != "MID_TRANSITION") return;
            if (auto* ls = dynamic_cast<eng::Clip*>(loadingScreen_)) ls->gotoAndStop(2);
            t->off(eng::EventType::Signal, *id);
            t->play();
            eng::Runtime::get().tweens().delayedCall(eng::Seconds{2}, [this] { gotoLabel(TITLE_SCREEN); }, watch());
        },
        watch());
    t->gotoAndPlay(2);
}

void MainClass::gotoLabel(const std::string& requested) {
    // "Load" passes at once to "Reset", which brings the mini-game back behind a transition.
    const std::string label = requested == LOAD_GAME ? std::string(RESET_GAME) : requested;
    auto& factories = screenFactories();
    auto f = factories.find(label);
    if (f == factories.end()) return;  // no such screen: stay where we are

    // The old screen goes; the character outlives it.
    DisplayObject* old = beyondLoading() ? childAt(0) : loadingScreen_;
    if (old && old->parent() == this) {
        if (Baby* b = Data::global_baby(); b && old->contains(b)) Data::holdBaby(b->removeFromParent());
        removeChild(old).reset();
    }
    loadingScreen_ = nullptr;

    label_ = label;
    if (int nr = minigameNumber(label)) Data::currentMinigameNR = nr;
    std::unique_ptr<MainScreen> screen = f->second();
    screen->setName(label);  // a script or a test reaches it as root/LABEL/...
    addChildAt(std::move(screen), 0);  // placing it runs its common start
    arrive(label);
}

void MainClass::arrive(const std::string& label) {
    if (label == TITLE_SCREEN && !titleReached_) {
        titleReached_ = true;
        Needs::_root = this;
        Needs::initNeeds();
        Needs::initTimer();
        if (auto* exitPanel = childByName("exit_panel")) {
            const eng::Watch self = watch();
            if (auto* yes = exitPanel->find("yes")) yes->on(eng::EventType::Tap, [this](eng::Event&) { handleExit(); }, self);
            for (const char* n : {"no", "close"})
                if (auto* c = exitPanel->find(n)) c->on(eng::EventType::Tap, [this](eng::Event&) { closeExit(); }, self);
        }
    }
    if (onGameScreen()) Needs::updateNeeds();
}

MainScreen* MainClass::pendingMover() const { return pendingMoverWatch_.alive() ? pendingMover_ : nullptr; }

void MainClass::setPendingMover(MainScreen& mover) {
    pendingMover_ = &mover;
    pendingMoverWatch_ = mover.watch();
}

void MainClass::handleExit() {
    auto& rt = eng::Runtime::get();
    // The needs are stored with the time of leaving, so they fall while the game is closed.
    if (beyondLoading()) {
        Needs::savedTime = static_cast<double>(rt.clock().nowMs());
        Needs::setNeeds();
    }
    Data::saveData();
    rt.requestQuit();
}

void MainClass::closeExit() {
    if (auto* p = childByName("exit_panel")) p->setVisible(false);
}

void MainClass::suspend() {
    auto& rt = eng::Runtime::get();
    rt.sound().setGlobalVolume(0);
    Sounds::stopSound();
    if (beyondLoading()) {
        Needs::savedTime = static_cast<double>(rt.clock().nowMs());
        Needs::setNeeds();
        if (Needs::needsTimer) Needs::needsTimer->stop();
        if (Needs::sleepTimer && Needs::sleepTimer->running()) Needs::sleepTimer->stop();
        Needs::updateNeeds();
        if (onGameScreen()) Data::currentScreen = label_;
    }
    if (MainScreen* s = currentScreen()) s->onSuspend();  // working copies of the wardrobe and rooms
    if (beyondLoading()) Needs::setNeeds();
    Data::saveData();

    exitCountdown_ = std::make_unique<eng::Timer>(eng::Millis{1000}, 180);
    exitCountdown_->onComplete.connect(
        [](eng::Timer&) {
            Data::saveData();
            eng::Runtime::get().requestQuit();
        },
        watch());
    exitCountdown_->start();
}

void MainClass::resume() {
    auto& rt = eng::Runtime::get();
    rt.sound().setGlobalVolume(1);
    if (beyondLoading()) {
        Needs::initNeeds();
        Needs::updateNeeds();
        if (Needs::needsTimer) Needs::needsTimer->start();
        if (Needs::isSleeping && Needs::sleepTimer && Needs::sleepTimer->currentCount() < 300) {
            Needs::sleepTimer->start();
            if (label_ == SLEEP_SCREEN && Needs::sleepTimerUI) Needs::sleepTimerUI->setVisible(true);
        }
    }
    if (exitCountdown_) {
        exitCountdown_->onComplete.clear();
        exitCountdown_->reset();
    }
}

void MainClass::backKey() {
    // From the title on: before it the exit question's buttons are not wired yet.
    if (!titleReached_) return;
    if (auto* p = childByName("exit_panel")) {
        p->setVisible(true);
        bringToFront(p);
    }
}

}  // namespace game
