/*
 * Runs the settings panel, the button that toggles it, and the pause menu with its button. Volumes
 * and quality live in Sounds and Data while the game runs; init fills them from the device store,
 * and each change is written back with a flush request. The settings panel fades in and out
 * through one static toggle shared by its button and its close controls, while the pause menu
 * appears and disappears at once and tells MainClass about it.
 */
#include "game/shell/Settings.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/MusicHandler.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/PausableGame.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/shell/Corner.hpp"
#include "game/shell/LanguagePanel.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

eng::LocalStore& soundStore() { return eng::Runtime::get().stores().get(Settings::STORE); }

/// A stored number wins (whatever it is); a missing one is put in from the field.
void takeOrPut(eng::LocalStore& store, const char* key, double& field) {
    // A stored value that does not convert to a number leaves both the field and the store as they
    // are; only a missing or null one is replaced by the field's value.
    if (const eng::Value* v = store.get(key); v && !v->isNull()) {
        if (auto r = v->toReal()) field = *r;
    } else {
        store.set(key, field);
    }
}

// Rounds to the nearest level and holds it within 1 to 3: 0 gives 1, 1.4 gives 1, 1.5 gives 2 and
// 2.5 gives 3.
int qualityOf(double q) { return q <= 1 ? 1 : q >= 3 ? 3 : static_cast<int>(q + 0.5); }

}  // namespace

// --- the settings panel ---------------------------------------------------------------------

NeededNames Settings::neededNames() const {
    return addNames(RootPanel::neededNames(),
                    {needs("music_button"), needs("sound_button"), needs("quality_1"), needs("quality_2"),
                     needs("quality_3"), needs("close"), mayLack("close_1", "one close button is enough"),
                     needs("language"), needs("grownups")});
}

void Settings::init() {
    // The stored values must be in their fields before RootPanel::init, since the initScreen it
    // leads to calls showQuality, which reads Data::quality().
    auto& store = soundStore();
    takeOrPut(store, "musicVolume", Sounds::musicVolume());
    takeOrPut(store, "effectsVolume", Sounds::effectsVolume());
    takeOrPut(store, "quality", Data::quality());
    store.requestFlush();
    RootPanel::init();  // the screen-base start, then initScreen below
    if (MusicHandler* music = MusicHandler::current()) music->updateOnce();
}

void Settings::initScreen() {
    RootPanel::initScreen();
    showQuality();
    for (int q = 1; q <= 3; ++q) wire("quality_" + std::to_string(q), [this, q] { chooseQuality(q); });
    for (const char* c : {"close", "close_1"}) wire(c, [] { SettingsButton::handleSettingsPanel(); });
    // The language and the grown-ups' corner are a grown-up's: the gate first.
    auto pastTheGate = [this](const std::function<void()>& open) {
        Sounds::playCustomSound(snd::Tap);
        // Hidden at once, without the toggle's fade, so the panel is out of the way before the
        // gate is asked.
        setVisible(false);
        OutsideLinks::pastGate(open);
    };
    wire("language", [pastTheGate] {
        // The overlay is looked up only when the gate lets the grown-up through, so no panel
        // pointer is held while waiting.
        pastTheGate([] {
            if (Shell* r = root())
                if (auto* p = dynamic_cast<LanguagePanel*>(r->overlay("language_panel"))) p->open();
        });
    });
    wire("grownups", [pastTheGate] {
        pastTheGate([] {
            if (Shell* r = root())
                if (auto* p = dynamic_cast<GrownUpsCorner*>(r->overlay("grownups_corner"))) p->open();
        });
    });
}

void Settings::setSounds() {
    auto& store = soundStore();
    // Both volumes are written whichever of them changed; quality has its own write in
    // chooseQualityOf.
    store.set("musicVolume", Sounds::musicVolume());
    store.set("effectsVolume", Sounds::effectsVolume());
    store.requestFlush();
}

// Works on any panel with quality_1 to quality_3 clips, which is how the settings and the
// grown-ups' corner share it. Frame 2 marks the chosen button and frame 1 the others. It also
// hands the level to the runtime, so it applies the choice as well as drawing it.
void Settings::showQualityOn(eng::DisplayObject& panel) {
    const int chosen = qualityOf(Data::quality());
    for (int q = 1; q <= 3; ++q)
        if (auto* b = dynamic_cast<eng::Clip*>(panel.find("quality_" + std::to_string(q))))
            b->gotoAndStop(q == chosen ? 2 : 1);
    eng::Runtime::get().setQuality(chosen);
}

void Settings::showQuality() { showQualityOn(*this); }

// Records the choice but neither redraws the buttons nor tells the runtime; showQualityOn has to
// follow, as in chooseQuality.
void Settings::chooseQualityOf(int quality) {
    Sounds::playCustomSound(snd::Tap);
    Data::quality() = quality;
    // Written out at once like every other store write: a game killed later keeps the choice.
    auto& store = soundStore();
    store.set("quality", Data::quality());
    store.requestFlush();
}

void Settings::chooseQuality(int quality) {
    chooseQualityOf(quality);
    showQuality();
    // The corner shows the same choice.
    if (Shell* r = root())
        if (auto* corner = r->overlay("grownups_corner")) showQualityOn(*corner);
}

// --- the settings button --------------------------------------------------------------------

void SettingsButton::initGeneralButton() {
    GeneralButton::initGeneralButton();
    on(
        eng::EventType::Tap, [](eng::Event&) { handleSettingsPanel(); }, *this);
}

// A hidden panel is shown and faded in, a fully shown one is faded out, and a tap on a visible
// panel still in a fade is ignored. Without an overlay under SETTINGS_TAG nothing happens.
void SettingsButton::handleSettingsPanel() {
    Shell* r = root();
    auto* panel = r ? r->overlay(SETTINGS_TAG) : nullptr;
    if (!panel) return;
    auto& tweens = eng::Runtime::get().tweens();
    const bool fading = tweens.isTweening(*panel);
    if (!panel->visible()) {
        // The sound buttons are set up again at each opening, because the pause menu has its own
        // pair that may have changed the sound since.
        if (auto* m = dynamic_cast<MusicButton*>(panel->find("music_button"))) m->initMusicButton();
        if (auto* s = dynamic_cast<SoundButton*>(panel->find("sound_button"))) s->initSoundButton();
        panel->setAlpha(0);
        panel->setVisible(true);
        if (panel->parent()) panel->parent()->bringToFront(panel);
        Sounds::playCustomSound(snd::PopIn);
        // A fade still running on a panel that was hidden meanwhile is not joined by a second one
        // on the same alpha.
        if (!fading) {
            eng::TweenVars v;
            v.to = {{"alpha", 1.0}};
            v.ease = eng::Ease{eng::EaseKind::Linear};
            tweens.to(*panel, eng::Seconds{FADE_S}, v);
        }
    } else if (!fading) {
        eng::TweenVars v;
        v.to = {{"alpha", 0.0}};
        v.ease = eng::Ease{eng::EaseKind::Linear};
        // The callback runs after this function has returned, so it holds a Ref and tests it
        // before use. The panel stays visible until then, which is what makes taps during the
        // fade-out count as fading.
        eng::Ref<eng::DisplayObject> p = panel;
        v.onComplete = {*panel, [p] {
                            if (p) p->setVisible(false);
                            Sounds::playCustomSound(snd::PopOut);
                        }};
        tweens.to(*panel, eng::Seconds{FADE_S}, v);
    }
}

// --- the pause menu -------------------------------------------------------------------------

NeededNames PauseMenu::neededNames() const {
    return addNames(RootPanel::neededNames(),
                    {needs("music_button"), needs("sound_button"), needs("restart"), needs("exit")});
}

void PauseMenu::initScreen() {
    RootPanel::initScreen();
    // Every child carrying the close tag is wired, so the art may have several close controls.
    for (eng::DisplayObject* c : children())
        if (hasTag(c->name(), CLOSE_TAG)) wire(c->name(), [this] { close(); });
    wire("restart", [this] { restart(); });
    wire("exit", [this] { exitGame(); });
}

void PauseMenu::open() {
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
    if (auto* m = dynamic_cast<MusicButton*>(find("music_button"))) m->initMusicButton();
    if (auto* s = dynamic_cast<SoundButton*>(find("sound_button"))) s->initSoundButton();
    // The same call without arguments serves open and close, so in both it comes after the
    // visibility has been changed.
    if (auto* main = MainClass::instance()) main->holdCoveredGame();
}

void PauseMenu::close() {
    Sounds::playCustomSound(snd::Tap);
    setVisible(false);
    if (auto* main = MainClass::instance()) main->holdCoveredGame();
}

// Tells the running game it is being left, if the current screen is a PausableGame. This must come
// before gotoLabel, while currentScreen is still that game; restart and exitGame both keep this
// order.
void PauseMenu::leaveGame() {
    if (Shell* r = root())
        if (auto* game = dynamic_cast<PausableGame*>(r->currentScreen())) game->handleExitGame();
    Sounds::playCustomSound(snd::Tap);
    setVisible(false);
}

void PauseMenu::restart() {
    leaveGame();
    // The reload goes through a screen in between: in the table of Screens.cpp LOAD_GAME builds
    // ResetScreen, which moves on to Data::currentMinigame after one second.
    if (auto* root = MainClass::instance()) root->gotoLabel(LOAD_GAME);
}

void PauseMenu::exitGame() {
    leaveGame();
    if (auto* root = MainClass::instance()) root->gotoLabel(ROOM_SCREEN);
}

// --- the pause button -----------------------------------------------------------------------

void PauseButton::initGeneralButton() {
    // The base set-up runs first, then the tap is added; the handler captures nothing and reaches
    // the menu through a static call.
    GeneralButton::initGeneralButton();
    on(
        eng::EventType::Tap, [](eng::Event&) { PausableGame::openPauseMenu(); }, *this);
}

}  // namespace game
