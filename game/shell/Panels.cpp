/*
 * Wires the buttons of the message panels to their actions and moves the tutorial pointers about.
 * A panel's initScreen runs the base start first, then looks up its art children by name and
 * attaches tap handlers, passing over a child the art lacks. Closing hides a panel without
 * destroying it, so the same object and handlers serve the next showing. Steps that reach past the
 * panel, such as opening another overlay or moving to another screen, go through the root or the
 * current screen. LevelUp also rests at scale 0 between showings, and the tutorial's static
 * helpers find their one overlay through the root.
 */
#include "game/shell/Panels.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/base/PausableGame.hpp"
#include "game/base/Squash.hpp"
#include "game/shell/Language.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"

namespace game {

void RootPanel::wire(std::string_view child, std::function<void()> fn) {
    if (auto* c = find(child)) {
        // The control takes the touch as a whole, so a tap on a part drawn inside it still counts
        // as a tap on the control.
        c->setTouchChildren(false);
        c->on(
            eng::EventType::Tap,
            [c, fn = std::move(fn)](eng::Event&) {
                // The squash comes before the action, since the action may hide the panel or start
                // a move to another screen.
                squash(*c);
                fn();
            },
            watch());
    }
}

// --- level-up -----------------------------------------------------------------------------

NeededNames LevelUp::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("char_text"), needs("close")});
}

// Leaves the panel at scale 0, the size updatePanelLevel grows it from.
void LevelUp::initScreen() {
    MainScreen::initScreen();
    if (auto* t = dynamic_cast<eng::TextField*>(find("char_text")))
        t->setText(std::to_string(Data::currentCharacterLevel()));
    wire("close", [this] { close(); });
    setScale(0);
}

// Reads the level afresh, because the text set at the start may be out of date by now. Only the
// scale is animated, to full size in 0.4 s; visibility is not touched, so a panel hidden by
// close() has to be made visible by whoever shows it again.
void LevelUp::updatePanelLevel(bool gained) {
    if (gained) Sounds::playCustomSound(snd::LvlUp);
    if (auto* t = dynamic_cast<eng::TextField*>(find("char_text")))
        t->setText(std::to_string(Data::currentCharacterLevel()));
    eng::TweenVars v;
    v.to = {{"scaleX", 1.0}, {"scaleY", 1.0}};
    eng::Runtime::get().tweens().to(*this, eng::Seconds{0.4}, v);
}

void LevelUp::close() {
    for (auto* c : children()) eng::Runtime::get().tweens().killTweensOf(*c);
    hide();
    // Back to 0 so that the next updatePanelLevel grows the panel again instead of finding it at
    // full size.
    setScale(0);
    Shell* r = root();
    MainScreen* s = r ? r->currentScreen() : nullptr;
    // Null on the loading screen, where there is nothing to move from.
    if (!s) return;
    // Over a game in progress the child goes back to it; the wardrobe is offered on the next screen.
    if (auto* game = dynamic_cast<PausableGame*>(s); game && game->inProgress()) {
        if (auto* main = MainClass::instance()) main->offerWardrobeLater();
        return;
    }
    // After every level-up the player goes to the wardrobe, where new items may be unlocked.
    s->gotoScreenLabel(DRESSUP_SCREEN);
}

// --- shortages ------------------------------------------------------------------------------

NeededNames NoMoney::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("close"), needs("open_minigames")});
}

void NoMoney::initScreen() {
    MainScreen::initScreen();
    wire("close", [this] { close(); });
    wire("open_minigames", [this] {
        Sounds::playCustomSound(snd::PopIn);
        // Closing first keeps the shortage notice from staying up together with the mini-game
        // menu. It also plays Tap, so this button sounds both PopIn and Tap.
        close();
        if (Shell* r = root())
            if (auto* menu = r->overlay("minigames_panel")) menu->setVisible(true);
    });
}

void NoMoney::close() {
    Sounds::playCustomSound(snd::Tap);
    hide();
}

NeededNames NoDiamonds::neededNames() const { return addNames(MainScreen::neededNames(), {needs("close")}); }

void NoDiamonds::initScreen() {
    MainScreen::initScreen();
    wire("close", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
    });
}

// --- exit question --------------------------------------------------------------------------

// The root wires "yes", "no" and "close"; "goto_BED" is the screen base's.
NeededNames ExitPanel::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("yes"), needs("no"), needs("close"), needs("goto_BED")});
}

// Hides before the label check, so the question goes away even when no move follows. The check
// matters because the navigator's gotoScreen does not compare labels: asked for the screen already
// shown, it would leave it and build it anew.
void ExitPanel::gotoScreen(eng::DisplayObject* control) {
    hide();
    Shell* r = root();
    if (r && r->currentLabel() == SLEEP_SCREEN) return;
    MainScreen::gotoScreen(control);
}

// --- rating prompt --------------------------------------------------------------------------

NeededNames RatePanel::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("rate"), needs("later"), needs("choice")});
}

void RatePanel::initScreen() {
    MainScreen::initScreen();
    const eng::Watch self = watch();
    auto tapOn = [&](std::string_view n, const std::function<void(eng::DisplayObject*)>& fn) {
        if (auto* c = find(n)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [fn, c](eng::Event&) { fn(c); }, self);
        }
    };
    tapOn("rate", [](eng::DisplayObject*) { showRate(); });
    tapOn("later", [this](eng::DisplayObject*) {
        Sounds::playCustomSound(snd::Tap);
        setVisible(false);
    });
    if (auto* choice = dynamic_cast<eng::Clip*>(find("choice"))) {
        choice->gotoAndStop(1);
        tapOn("choice", [choice](eng::DisplayObject*) {
            Sounds::playCustomSound(snd::Tap);
            // The frame is the tick's only state here: frame 1 is ticked, frame 2 is not. A tap on
            // frame 1 moves to frame 2 and stores false; the next tap returns to frame 1 and
            // stores true. The choice is saved at once.
            const bool ticked = choice->currentFrame() == 1;
            choice->gotoAndStop(ticked ? 2 : 1);
            Data::rateChoice() = !ticked;
            Data::saveData();
        });
    }
    Language::mirrorForRightToLeft(*this, {"choice", "choice_text"});
}

// Static, because ComingSoon calls it too; it therefore finds the prompt by its overlay name, and
// hiding it does no harm when it was not up.
void RatePanel::showRate() {
    Sounds::playCustomSound(snd::Tap);
    OutsideLinks::open(storePage());
    if (Shell* r = root())
        if (auto* p = r->overlay("rate_mc")) p->setVisible(false);
}

// --- small notices --------------------------------------------------------------------------

NeededNames Credits::neededNames() const { return addNames(MainScreen::neededNames(), {needs("close")}); }

void Credits::initScreen() {
    MainScreen::initScreen();
    wire("close", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
    });
}

NeededNames ComingSoon::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("close"), needs("rate")});
}

void ComingSoon::initScreen() {
    MainScreen::initScreen();
    wire("close", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
    });
    wire("rate", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
        RatePanel::showRate();
    });
}

NeededNames AdsNotAvailable::neededNames() const { return addNames(MainScreen::neededNames(), {needs("close")}); }

void AdsNotAvailable::initScreen() {
    MainScreen::initScreen();
    if (auto* c = find("close")) {
        c->setTouchChildren(false);
        c->on(
            eng::EventType::Tap,
            [this](eng::Event&) {
                Sounds::playCustomSound(snd::Tap);
                setVisible(false);
            },
            watch());
    }
}

NeededNames Tutorial::neededNames() const {
    return addNames(GeneralProperties::neededNames(), {needs("hint"), needs("pet"), needs("potion")});
}

Tutorial* Tutorial::overlay() {
    Shell* r = root();
    return r ? dynamic_cast<Tutorial*>(r->overlay("tutorial")) : nullptr;
}

void Tutorial::showHint(eng::Clip* hint, const eng::DisplayObject* target) {
    if (!hint) return;
    if (target && hint->parent()) {
        // Measured in the coordinates of the hint's parent, the space setPosition works in, so the
        // target may sit anywhere else in the tree. With empty bounds the hint keeps its old
        // position.
        const eng::Rect b = target->bounds(hint->parent());
        if (!b.empty) {
            Tutorial* t = overlay();
            // Only the hand is shifted: for a target centred at y 300 its origin goes to 350,
            // which puts the fingertip, 50 higher, on 300. The pet pointer is centred as it is.
            const double tip = t && hint == t->handHint ? HAND_TIP : 0;
            hint->setPosition(b.centre().x, b.centre().y + tip);
        }
    }
    hint->setVisible(true);
    hint->play();
}

void Tutorial::showHandAt(double x, double y) {
    Tutorial* t = overlay();
    if (!t || !t->handHint) return;
    // No fingertip shift here, unlike showHint: to point at y 300 the caller passes 350.
    t->handHint->setPosition(x, y);
    t->handHint->setVisible(true);
    t->handHint->play();
}

void Tutorial::hideHint(eng::Clip* hint) {
    if (!hint) return;
    // Only x changes; showHint and showHandAt set both coordinates when they place the pointer
    // again.
    hint->setX(OFF_SCREEN_X);
    hint->gotoAndStop(1);  // the pointers rest on an empty first frame
}

void Tutorial::hideHints() {
    if (Tutorial* t = overlay()) {
        hideHint(t->handHint);
        hideHint(t->petHint);
    }
}

void Tutorial::init() {
    GeneralProperties::init();
    handHint = dynamic_cast<eng::Clip*>(find("hint"));
    petHint = dynamic_cast<eng::Clip*>(find("pet"));
    sleepPotion = find("potion");
    // The pointers lie over the controls they point at: touches go through them. The potion is
    // tapped itself.
    setTouchEnabled(false);
    // The overlay's own touch is off but its children's is not, which keeps the potion tappable;
    // the two pointers therefore have to be switched off one by one.
    for (eng::DisplayObject* pointer :
         {static_cast<eng::DisplayObject*>(handHint), static_cast<eng::DisplayObject*>(petHint)})
        if (pointer) {
            pointer->setTouchEnabled(false);
            pointer->setTouchChildren(false);
        }
    if (handHint) handHint->stop();
    if (petHint) petHint->stop();
    if (sleepPotion) sleepPotion->setVisible(false);
}

}  // namespace game
