#include "game/shell/Navigator.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/MainScreen.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Data.hpp"

namespace game {

Navigator::Navigator(MainClass& root, const ScreenRegistry& screens) : root_(root), screens_(screens) {}

eng::Clip* Navigator::transition() const { return dynamic_cast<eng::Clip*>(root_.childByName("transition_clip")); }

MainScreen* Navigator::current() const {
    if (label_.empty()) return nullptr;
    return dynamic_cast<MainScreen*>(root_.childAt(0));
}

MainScreen* Navigator::pendingMover() const { return pending_; }

void Navigator::init() {
    loadingScreen_ = root_.childByName("loading_screen");
    if (auto* ls = dynamic_cast<eng::Clip*>(loadingScreen_.get())) ls->gotoAndStop(1);
    eng::Clip* t = transition();
    if (!t) return;
    t->gotoAndStop(1);  // it rests there again after its last frame (the art stops on frame 1)
    // Touches go through it: a second touch while it covers restarts it.
    t->setTouchEnabled(false);
    t->setTouchChildren(false);
    t->on(
        eng::EventType::Signal,
        [this](eng::Event& e) {
            if (e.name == "MID_TRANSITION") onMiddle();
        },
        root_.watch());
}

void Navigator::playOpening() {
    eng::Clip* t = transition();
    if (!t) {
        moveTo(TitleScreen::TITLE_SCREEN);
        return;
    }
    opening_ = true;
    t->gotoAndPlay(2);
}

void Navigator::onMiddle() {
    eng::Clip* t = transition();
    if (t) t->play();  // it uncovers whatever happens here, even if its mover is gone
    if (opening_) {
        opening_ = false;
        if (auto* ls = dynamic_cast<eng::Clip*>(loadingScreen_.get())) ls->gotoAndStop(2);
        eng::Runtime::get().tweens().delayedCall(
            eng::Seconds{2}, [this] { moveTo(TitleScreen::TITLE_SCREEN); }, root_.watch());
        return;
    }
    MainScreen* mover = pendingMover();
    pending_ = nullptr;
    if (mover) changeScreen(*mover);
}

void Navigator::start(const std::string& label) {
    // A label without a screen would leave an emptied screen behind: no move at all.
    if (!screens_.has(label)) return;
    // The current screen is the one left, whoever asked: a panel, a shared button, the screen.
    MainScreen* leaving = current();
    if (!leaving) return;  // the loading screen: only the opening moves from there
    leaving->target_framelabel = label;
    // The way out is taken now: the screen tidies up once, then stands still under the
    // transition, so no clock of it runs out on the way.
    leave(*leaving);
    eng::Clip* t = transition();
    if (!t) {
        changeScreen(*leaving);  // no transition art: move at once
        return;
    }
    leaving->transitionClip = t;
    pending_ = leaving;
    t->gotoAndPlay(2);
}

void Navigator::gotoScreen(MainScreen& from, eng::DisplayObject* control) {
    from.current_target = control;
    from.target_framelabel = GeneralProperties::field(control->name(), 1);
    eng::Runtime::get().tweens().killAll();
    Sounds::playCustomSound(snd::Tap);
    start(from.target_framelabel);
}

void Navigator::gotoScreenLabel(MainScreen& from, const std::string& label) {
    from.target_framelabel = label;
    eng::Runtime::get().tweens().killAll();
    start(label);
}

void Navigator::gotoNeed(MainScreen& from, eng::DisplayObject* control) {
    const std::string label = GeneralProperties::field(control->name(), 1);
    // "need_name" and "needs_mask" carry the tag too but name no screen.
    if (!screens_.has(label)) return;
    if (!current()) return;  // the loading screen: the needs are not even loaded yet
    // The screen already shown: nothing at all, not even the target of a move under way.
    if (label == label_) return;
    from.target_framelabel = label;
    eng::Runtime::get().tweens().killAll();
    Sounds::playCustomSound(snd::Tap);
    start(label);
}

void Navigator::leave(MainScreen& screen) {
    if (screen.left()) return;
    screen.leave();
    // Only its ways out still answer while the transition covers it (a second touch picks
    // another label); nothing else may change what it has just handed back.
    for (eng::DisplayObject* c : screen.children())
        if (!GeneralProperties::hasTag(c->name(), GeneralProperties::GO_TO_SCREEN) &&
            !GeneralProperties::hasTag(c->name(), GeneralProperties::NEED_TAG)) {
            c->setTouchEnabled(false);
            c->setTouchChildren(false);
        }
    // Whatever panel of it is still up goes with it: an end panel, a shop, the privacy page.
    root_.closePanels();
}

void Navigator::changeScreen(MainScreen& mover) {
    // Only the current screen is ever left; a panel that asks moves it.
    MainScreen* current = this->current();
    if (!current) return;
    MainScreen& leaving = *current;
    if (&mover != &leaving) leaving.target_framelabel = mover.target_framelabel;
    if (pending_ == &leaving) pending_ = nullptr;
    leave(leaving);
    Sounds::stopSnor();
    MainScreen::updateMoney();
    MainScreen::updateLevel();
    leaving.removeCheck();
    Data::saveData();
    Baby* baby = leaving.baby;
    if (leaving.babyContainer && baby && baby->parent()) {
        baby->initCategories();
        if (baby->heartsAnim) baby->heartsAnim->gotoAndStop(1);
        Data::setGlobalBaby(baby);
        Data::holdBaby(baby->removeFromParent());
    }
    const std::string next = leaving.target_framelabel;
    leaving.removeAllChildren();
    moveTo(next);
}

void Navigator::moveTo(const std::string& requested) {
    // "Load" passes at once to "Reset", which brings the mini-game back behind a transition.
    const std::string label = requested == LOAD_GAME ? std::string(RESET_GAME) : requested;
    const ScreenRow* row = screens_.find(label);
    if (!row) return;  // no such screen: stay where we are

    // The old screen leaves the tree now and is destroyed at the end of the tick; the character
    // outlives it. A move without the transition (the pause menu's) runs its leave step here.
    if (MainScreen* leaving = current()) leave(*leaving);
    eng::DisplayObject* old = label_.empty() ? loadingScreen_.get() : root_.childAt(0);
    if (old && old->parent() == &root_) {
        if (pending_ == old) pending_ = nullptr;  // a screen on its way out moves no more
        if (Baby* b = Data::global_baby(); b && old->contains(b)) Data::holdBaby(b->removeFromParent());
        eng::Runtime::get().destroyLater(root_.removeChild(old));
    }
    loadingScreen_ = nullptr;

    label_ = label;
    if (row->minigame) Data::currentMinigameNR() = row->minigame;
    std::unique_ptr<MainScreen> screen = screens_.build(label);
    screen->setName(label);  // the screen's node is known by its label: "root/FOOD/..."
    MainScreen* arrived = screen.get();
    root_.addChildAt(std::move(screen), 0);  // placing it runs its common start
    // Keys go to the screen shown, unless a panel is up over it.
    eng::Runtime::get().input().setKeyFocus(arrived);
    root_.arrive(label);
}

void Navigator::placeCharacter(MainScreen& screen) {
    if (!screen.babyContainer) return;
    Baby* baby = Data::global_baby();
    std::unique_ptr<eng::DisplayObject> owned = Data::takeBaby();
    if (!owned && baby) owned = baby->removeFromParent();
    if (!owned) {
        owned = eng::Runtime::get().library().create("Baby");
        baby = dynamic_cast<Baby*>(owned.get());
        if (!baby) return;  // the art has no character
        Data::setGlobalBaby(baby);
        // This screen is still starting, so its holder is not on the stage yet: start the new pet
        // on the root first, or its own set-up would undo the pose given below.
        if (root_.stage()) {
            root_.addChild(std::move(owned));
            owned = baby->removeFromParent();
        }
    }
    screen.baby = baby;
    baby->setPosition(screen.babyX, screen.babyY);
    baby->setRotation(screen.babyRotation);
    baby->setScale(screen.babyScale);
    screen.babyContainer->addChild(std::move(owned));
    if (Needs::isSleeping()) {
        baby->pauseChar();
        baby->playFromLabel(Baby::SLEEP_ANIM);
        if (baby->charHead) baby->charHead->gotoAndStop(Baby::SLEEPING_FACE_FRAME);
        if (screen.darkLayer) {
            screen.darkLayer->setVisible(true);
            baby->setVisible(false);
            Sounds::startSnor();
        } else {
            baby->setVisible(true);
        }
    } else {
        baby->setVisible(true);
    }
}

}  // namespace game
