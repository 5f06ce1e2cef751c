#include "game/shell/MainClass.hpp"

#include <nlohmann/json.hpp>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/PausableGame.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Squash.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "engine/web/WebView.hpp"
#include "game/shell/Panels.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Current.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// The advertising identifiers come from the settings; every request is child-directed.
const eng::AdRequest kChildSafeRequest{"G", true, true};

}  // namespace

MainClass::MainClass(eng::RewardedVideo& video, ScreenRegistry screens)
    : GeneralProperties("MainClass", "root"),
      video_(video),
      screens_(std::move(screens)),
      navigator_(*this, screens_) {
    Current<MainClass>::set(*this);
}

MainClass::~MainClass() {
    webViewOff_.reset();
    Current<MainClass>::clear(*this);
}

MainClass* MainClass::instance() { return Current<MainClass>::get(); }

NeededNames MainClass::neededNames() const {
    return addNames(
        GeneralProperties::neededNames(),
        {needs("loading_screen"), needs("transition_clip"), needs("music_handler"), needs("global_money/money_text"),
         needs("global_diamonds/money_text"), needs("char_level/lvl_mask"), needs("char_level/char_text"),
         needs("exit_panel"), needs("level_up"), needs("rate_mc"), needs("nomoney_panel"), needs("nodiamonds_panel"),
         needs("coming_soon"), needs("credits"), needs("energy"), needs("hunger"), needs("poop"), needs("happiness"),
         needs("hair"), needs("sleep_timer_UI/timer_text"), needs("sleep_timer_UI/reward_video"), needs("settings"),
         needs("settings_button"), needs("pause_panel"), needs("privacy_bar"), needs("close_privacy"),
         needs("learn_more"), mayLack("privacy_button", "the bar's link is a way too"), needs("privacy_panel/dispose"),
         needs("age_panel"), needs("grownups_gate"), needs("grownups_corner"), needs("rest_panel"), needs("bedtime"),
         // The promotion service's (it is no display object, so its names are listed here).
         needs("ad_mc2/close"), needs("ad_mc2/buttons_mc/bg"), needs("ad_mc2/left_arrow"), needs("ad_mc2/right_arrow"),
         needs("ad_mc2/dots"), needs("ad_mc2/buttons_mc/inside_0"), needs("ad_mc2/buttons_mc/inside_10"),
         needs("items_shop"), mayLack("minigames_panel", "the mini-games menu comes with the mini-game frame")});
}

void MainClass::init() {
    GeneralProperties::init();
    auto& rt = eng::Runtime::get();
    const eng::Watch self = watch();

    // 1. Held at the loading screen: the art's first child.
    gotoAndStop(1);
    navigator_.init();
    // 2. The record, before any overlay starts (their common start saves).
    Data::initData();
    // 3. The advertising service.
    video_.start(Data::adAppId());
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
    rt.tweens().delayedCall(
        eng::Seconds{1}, [this] { navigator_.playOpening(); }, self);
    // 5. Lifecycle and keys.
    rt.onDeactivate.connect([this] { suspend(); }, self);
    rt.onActivate.connect([this] { resume(); }, self);
    rt.onExit.connect([this] { handleExit(); }, self);
    rt.stage().on(
        eng::EventType::Key,
        [this](eng::Event& e) {
            if (e.name != "back") return;
            e.preventDefault();
            e.stopPropagation();
            backKey();
        },
        self);

    for (const char* panel : {"exit_panel", "level_up", "rate_mc", "nomoney_panel", "nodiamonds_panel", "coming_soon",
                              "credits", "sleep_timer_UI"})
        if (auto* p = childByName(panel)) p->setVisible(false);
    // A panel that is up takes every touch and key meant for what lies below it.
    for (const char* panel : MODAL_PANELS)
        if (auto* p = childByName(panel)) p->setModal(true);
    rt.onTickStart.connect([this] { holdCoveredGame(); }, self);

    rt.addDumpSection(
        "screen", [this] { return nlohmann::json(currentLabel()); }, self);
    rt.addDumpSection(
        "data", [] { return Data::toJson(); }, self);
    rt.addDumpSection(
        "needs", [] { return Needs::toJson(); }, self);
    rt.addDumpSection(
        "sounds", [] { return nlohmann::json(eng::Runtime::get().sound().recent()); }, self);
}

void MainClass::requestVideo() { video_.request(Data::adRewardedUnitId(), kChildSafeRequest); }

bool MainClass::onGameScreen() const { return beyondLoading() && currentLabel() != TitleScreen::TITLE_SCREEN; }

void MainClass::arrive(const std::string& label) {
    if (label == TitleScreen::TITLE_SCREEN && !titleReached_) {
        titleReached_ = true;
        ConsentBar::setUp(*this);
        Needs::_root() = this;
        Needs::video() = &video_;
        Needs::initNeeds();
        Needs::initTimer();
        // Reached in the background (suspended on the loading screen): the minute timer runs
        // only while the game is active, and the resume catches up from here.
        if (!eng::Runtime::get().active()) pauseNeeds();
        if (auto* exitPanel = childByName("exit_panel")) {
            const eng::Watch self = watch();
            if (auto* yes = exitPanel->find("yes"))
                yes->on(
                    eng::EventType::Tap, [this](eng::Event&) { handleExit(); }, self);
            for (const char* n : {"no", "close"})
                if (auto* c = exitPanel->find(n))
                    c->on(
                        eng::EventType::Tap, [this](eng::Event&) { closeExit(); }, self);
        }
    }
    // The consent bar and the way to the privacy page are the title's: over a game screen the
    // bar would cover the controls along its bottom edge.
    if (auto* info = childByName("privacy_button")) info->setVisible(label == TitleScreen::TITLE_SCREEN);
    ConsentBar::showOnTitle(*this, label == TitleScreen::TITLE_SCREEN);
    if (auto* gear = childByName("settings_button")) {
        const ScreenRow* row = screens_.find(label);
        gear->setVisible(!row || row->settingsButton);
    }
    // In the first run the hints are the only way on: an indicator tapped on the title would
    // skip the tutorial's steps. The room shows the one its step needs.
    if (label == TitleScreen::TITLE_SCREEN && Data::currentCharacterLevel() < 1) {
        Needs::hideNeeds();
        if (Needs::hairUI()) Needs::hairUI()->setVisible(false);
    }
    if (onGameScreen()) Needs::updateNeeds();
    // The level gained during a game is told again on the next screen that is no game, and its
    // close leads to the wardrobe as usual.
    if (wardrobeOffered_ && !dynamic_cast<PausableGame*>(currentScreen()) && label != TitleScreen::TITLE_SCREEN) {
        wardrobeOffered_ = false;
        if (auto* up = dynamic_cast<LevelUp*>(overlay("level_up")); up && !up->visible()) {
            up->setVisible(true);
            up->updatePanelLevel(false);
        }
    }
    if (const ScreenRow* row = screens_.find(label); row && row->firstRunStep) Data::reachFirstRunStep(label);
}

void MainClass::holdCoveredGame() {
    MainScreen* screen = currentScreen();
    auto* game = dynamic_cast<PausableGame*>(screen);
    if (!game) return;
    // Only the root's own panels count (a modal offer inside a screen is the screen's business),
    // so the root's children are all there is to look at on this per-tick path.
    bool covered = false;
    for (std::size_t i = 0; i < numChildren() && !covered; ++i) covered = childAt(i)->modal() && childAt(i)->visible();
    const bool held = heldGame_.get() == screen;
    if (covered == held) return;
    if (covered) {
        heldGame_ = screen;
        game->pauseGame();
    } else {
        heldGame_ = nullptr;
        game->resumeGame();
    }
}

void MainClass::closePanels() {
    for (const char* panel : MODAL_PANELS)
        // The bedtime screen stays over whatever screen play ended on.
        if (std::string_view(panel) != "level_up" && std::string_view(panel) != "rate_mc" &&
            std::string_view(panel) != "bedtime")
            if (auto* p = childByName(panel)) p->setVisible(false);
    hideWebView();
}

void MainClass::setWebView(std::unique_ptr<eng::WebView> view) {
    hideWebView();
    webViewOff_.reset();
    webView_ = view.get();
    webViewOff_ = std::move(view);
}

eng::WebView* MainClass::showWebView() {
    if (webViewOff_) addChild(std::move(webViewOff_));
    if (webView_) bringToFront(webView_.get());
    return webView_.get();
}

void MainClass::hideWebView() {
    if (!webView_ || webView_->parent() != this) return;
    auto owned = removeChild(webView_.get());
    webViewOff_.reset(static_cast<eng::WebView*>(owned.release()));
}

void MainClass::keepCharacter(MainScreen& screen) {
    if (screen.baby) Data::setGlobalBaby(screen.baby.get());
}

void MainClass::showLevelUp() {
    if (auto* up = dynamic_cast<LevelUp*>(overlay("level_up"))) {
        up->setVisible(true);
        up->updatePanelLevel();
    }
}

void MainClass::saveAll() {
    // The needs are stored with the time of leaving, so they fall while the game is closed.
    if (beyondLoading()) {
        Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
        Needs::setNeeds();
    }
    if (MainScreen* s = currentScreen()) s->onSuspend();  // a preview is never what is stored
    Data::saveData();
}

void MainClass::handleExit() {
    saveAll();
    eng::Runtime::get().requestQuit();
}

void MainClass::closeExit() {
    Sounds::playCustomSound(snd::Tap);
    if (auto* p = childByName("exit_panel")) p->setVisible(false);
}

void MainClass::suspend() {
    auto& rt = eng::Runtime::get();
    rt.sound().setGlobalVolume(0);
    Sounds::stopSound();
    if (beyondLoading()) {
        pauseNeeds();
        // In the first run the step is stored as it is reached (a suspend on the room must not
        // take the tutorial back to its first step).
        if (onGameScreen() && Data::currentCharacterLevel() >= 1) Data::currentScreen() = currentLabel();
    }
    if (MainScreen* s = currentScreen()) {
        s->onSuspend();  // working copies of the wardrobe and rooms
        // In the background the screen stands still; only the exit countdown below counts on.
        s->setStill(MainScreen::Still::Suspended, true);
    }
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

void MainClass::pauseNeeds() {
    Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
    Needs::setNeeds();
    if (Needs::needsTimer()) Needs::needsTimer()->stop();
    if (Needs::sleepTimer() && Needs::sleepTimer()->running()) Needs::sleepTimer()->stop();
    Needs::updateNeeds();
}

void MainClass::resume() {
    auto& rt = eng::Runtime::get();
    rt.sound().setGlobalVolume(1);
    if (MainScreen* s = currentScreen()) s->setStill(MainScreen::Still::Suspended, false);
    if (beyondLoading()) {
        Needs::initNeeds();
        Needs::updateNeeds();
        if (Needs::needsTimer()) Needs::needsTimer()->start();
        if (Needs::isSleeping() && Needs::sleepTimer() && Needs::sleepTimer()->currentCount() < 300) {
            Needs::sleepTimer()->start();
            if (currentLabel() == SLEEP_SCREEN && Needs::sleepTimerUI()) Needs::sleepTimerUI()->setVisible(true);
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
        Sounds::playCustomSound(snd::PopIn);
        p->setVisible(true);
        bringToFront(p);
    }
}

}  // namespace game
