/*
 * Runs a match-3 level's goal panel, success panel, step tutorial and multicolour ray by steering
 * clip frames and looking children up by name. A frame is chosen first and the child fetched after
 * it, since the frame can decide which child is there. The tutorial shares one flag between its
 * methods: setUp raises it, the end of the last step clears it, and both ways forward go through
 * advance. The success panel runs the caller's clean-up before it asks the root for another
 * screen.
 */
#include "game/match3/Match3Panels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/care/CareScreens.hpp"
#include "game/match3/Match3.hpp"
#include "game/pet/Baby.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

// A null parent or a missing field is skipped, so callers can ask for names that only some of the
// art has.
void setText(const eng::DisplayObject* in, std::string_view name, const std::string& t) {
    if (!in) return;
    if (auto* f = in->findAs<eng::TextField>(name)) f->setText(t);
}

void showFrame(const eng::DisplayObject* in, std::string_view name, int frame) {
    if (!in) return;
    if (auto* c = in->findAs<eng::Clip>(name)) c->gotoAndStop(frame);
}

/// Moves the current screen to `label` (the root's labelled switch).
void switchTo(const std::string& label) {
    if (Shell* r = GeneralProperties::root())
        if (MainScreen* s = r->currentScreen()) s->gotoScreenLabel(label);
}

}  // namespace

// --- target panel ---

NeededNames Match3TargetPanel::neededNames() const {
    return {needs("inner"), mayLack("candyUI", "no target gems shown")};
}

void Match3TargetPanel::startPanel(int frame, int targetColour, int targetCount, int collectibleKind,
                                   int collectiblesWanted) {
    setVisible(true);
    gotoAndStop(frame);
    // Must follow gotoAndStop(frame): the inner clip is taken from the frame now showing.
    auto* inner = dynamic_cast<eng::Clip*>(childAt(0));
    if (!inner) return;
    inner->gotoAndPlay(1);
    Sounds::playCustomSound(snd::PopIn);
    eng::Ref<eng::Clip> in(inner);
    // Runs after this method has returned, so the counts are captured by value and the clip is
    // held through a Ref that is checked again before use.
    inner->addFrameAction(3, [in, targetColour, targetCount, collectibleKind, collectiblesWanted] {
        if (!in) return;
        if (in->find("candyUI")) {
            setText(in.get(), "candy_text", std::to_string(targetCount));
            showFrame(in->find("candyUI"), "candy", targetColour);
        }
        // Tested apart from the gems: on a frame without this part, the collectible arguments are
        // simply ignored.
        if (in->find("collectibleUI")) {
            setText(in.get(), "collectible_text", std::to_string(collectiblesWanted));
            showFrame(in->find("collectibleUI"), "collectible", collectibleKind);
        }
    });
    eng::Ref<Match3TargetPanel> self(this);
    // The last frame ends the panel by itself: the inner clip is parked on frame 1 and the whole
    // panel hidden, with no call needed from the game.
    inner->addFrameAction(inner->totalFrames(), [in, self] {
        if (!in || !self) return;
        in->gotoAndStop(1);
        Sounds::playCustomSound(snd::PopOut);
        self->setVisible(false);
    });
}

// --- success panel ---

NeededNames Match3EndPanel::neededNames() const {
    return {needs("inner"),
            mayLack("level_text", "no level number"),
            mayLack("cookie_anim", "no cookie"),
            needs("next"),
            mayLack("home", "only next"),
            mayLack("food", "only next")};
}

void Match3EndPanel::handleSuccesPanel(int frame, int cookieKind, std::function<void()> leave) {
    // Kept until a button is pressed; go() runs it before the screen changes.
    leave_ = std::move(leave);
    setVisible(true);
    gotoAndStop(frame);
    auto* inner = dynamic_cast<eng::Clip*>(childAt(0));
    if (!inner) return;
    inner->gotoAndStop(1);
    setText(inner, "level_text", std::to_string(Data::actualMatchLevel()));
    if (auto* cookie = inner->findAs<eng::Clip>("cookie_anim")) {
        // The outer animation is held while the picture inside it is chosen, then set going. Kinds
        // 1 to 3 pick their own frame and anything else falls back to 1: kind 2 shows frame 2,
        // kind 0 shows frame 1.
        cookie->stop();
        // A level without collectibles shows the cookie.
        showFrame(cookie, "cookie", cookieKind >= 1 && cookieKind <= 3 ? cookieKind : 1);
        cookie->play();
    }
    // A button the art lacks is passed over. With its children closed to touch, the tap lands on
    // the button itself, the object that carries the handler.
    auto wire = [this, inner](const char* name, const char* label, bool reload) {
        if (auto* c = inner->find(name)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [this, label, reload](eng::Event&) { go(label, reload); }, *this);
        }
    };
    wire("next", LOAD_GAME, true);
    wire("home", ROOM_SCREEN, false);
    wire("food", FOOD_SCREEN, false);
    Sounds::playCustomSound(snd::Match3EndPanelSound);
}

void Match3EndPanel::go(const char* label, bool reload) {
    Sounds::stopSound();
    Sounds::playCustomSound(snd::PopOut);
    if (auto* inner = dynamic_cast<eng::Clip*>(childAt(0))) {
        // The handlers come off first, so a second tap cannot run the clean-up and the screen
        // switch again.
        for (const char* n : {"next", "home", "food"})
            if (auto* c = inner->find(n)) c->offAll(eng::EventType::Tap);
        if (auto* cookie = inner->findAs<eng::Clip>("cookie_anim")) cookie->stop();
        inner->gotoAndStop(1);
    }
    // The clean-up comes before switchTo, while the level's screen is still the current one.
    if (leave_) leave_();
    if (reload) setVisible(false);  // the inner panel goes with the screen
    switchTo(label);
}

// --- tutorial ---

NeededNames Match3Tutorial::neededNames() const { return {needs("baby_container/tutorial_baby")}; }

// Searches the children of the frame now showing, so the answer can change with each gotoAndStop.
// Null means this level's frame holds no step sequence.
eng::Clip* Match3Tutorial::steps() const {
    // The pet's holder spans every frame: the steps are the one child of the level's own.
    for (auto* c : children())
        if (auto* s = dynamic_cast<Match3LevelTutorial*>(c)) return s;
    return nullptr;
}

// Looked up anew on each call, because moving to another step can replace the content; don't keep
// the pointer across a frame change.
eng::DisplayObject* Match3Tutorial::content() const {
    eng::Clip* s = steps();
    return s ? s->childAt(0) : nullptr;
}

// Clears the old state before looking for steps, so a level without any leaves the tutorial
// inactive even if the one before was cut short.
void Match3Tutorial::setUp(int level) {
    stop();
    active_ = false;
    if (auto* copy = findAs<Baby>("tutorial_baby")) {
        // Placed with the screen, the copy starts after this: it takes the pose once it has.
        if (copy->stage()) copyCharacter(*copy);
        else copy->afterSetUp = [this](Baby& b) { copyCharacter(b); };
    }
    // Levels count from 1, like frames. With 6 frames, level 7 skips this block and is hidden
    // below, and so is a level whose frame has no steps clip.
    if (totalFrames() >= level && level >= 1) {
        gotoAndStop(level);
        if (eng::Clip* s = steps()) {
            s->gotoAndStop(1);
            active_ = true;
            setVisible(true);
            showStep();
            return;
        }
    }
    setVisible(false);
}

// Called after each change of step: touch, the counter text and the "next" handler all belong to
// the content just reached.
void Match3Tutorial::showStep() {
    eng::DisplayObject* c = content();
    if (!c) return;
    // A step with "next" holds the board until it is pressed; a pointing hand lets touches through.
    const bool holds = c->find(NEXT_TAG) != nullptr;
    // Both switches go together: with them off, neither the tutorial nor its children take the
    // touch meant for the board.
    setTouchEnabled(holds);
    setTouchChildren(holds);
    setText(c, COUNTER_TAG, std::to_string(Match3::itemsRemaining()));
    if (auto* next = c->find(NEXT_TAG)) {
        next->setTouchChildren(false);
        next->on(
            eng::EventType::Tap, [this](eng::Event&) { handleNextTutorial(); }, *this);
    }
}

// Makes the tutorial visible again, as hideStep may have hidden it during the move. Callers check
// first that a further step exists.
void Match3Tutorial::advance() {
    eng::Clip* s = steps();
    if (!s) return;
    setVisible(true);
    s->gotoAndStop(s->currentFrame() + 1);
    showStep();
}

void Match3Tutorial::handleTutorial() {
    if (!active_) return;
    eng::Clip* s = steps();
    eng::DisplayObject* c = content();
    if (!s || !c) return;
    if (c->find(NEXT_TAG)) {
        setVisible(true);  // a step with "next" waits for it: shown again if a move hid it
        return;
    }
    // With three steps, a call on step 2 shows step 3; a call on step 3 hides the tutorial and
    // clears the flag, so later calls return at the top.
    if (s->currentFrame() < s->totalFrames()) {
        advance();
    } else {
        setVisible(false);
        active_ = false;
    }
}

void Match3Tutorial::handleNextTutorial() {
    Sounds::playCustomSound(snd::Tap);
    eng::Clip* s = steps();
    // The handler is removed before the frame changes, so the step being left cannot advance the
    // sequence twice.
    if (eng::DisplayObject* c = content())
        if (auto* next = c->find(NEXT_TAG)) next->offAll(eng::EventType::Tap);
    if (!s || s->currentFrame() >= s->totalFrames()) {
        setVisible(false);
        active_ = false;
        return;
    }
    advance();
}

// Leaves active_ alone: the sequence is only out of sight, and handleTutorial can still pick it
// up.
void Match3Tutorial::hideStep() { setVisible(false); }

void Match3Tutorial::copyCharacter(Baby& copy) {
    Baby* pet = Data::global_baby();
    if (!pet) {
        auto made = eng::Runtime::get().library().create("Baby");
        pet = dynamic_cast<Baby*>(made.get());
        if (!pet) return;
        // The raw pointer is registered before ownership moves to Data; moving the unique_ptr does
        // not move the pet, so the pointer still holds.
        Data::setGlobalBaby(pet);
        Data::holdBaby(std::move(made));
    }
    // A picture, not a second pet: no idle, no reactions to touch.
    copy.pauseChar();
    // Its own set-up wore the items; the frames of the parts (and of the head's) follow the pet's.
    auto follow = [](const eng::DisplayObject& from, const eng::DisplayObject& to) {
        // Parts are paired by index, so pet and copy must list their children in the same order.
        // The smaller count bounds the loop, and pairs that are not both clips are skipped.
        const std::size_t n = std::min(from.numChildren(), to.numChildren());
        for (std::size_t i = 0; i < n; ++i) {
            auto* src = dynamic_cast<eng::Clip*>(from.childAt(i));
            auto* dst = dynamic_cast<eng::Clip*>(to.childAt(i));
            if (src && dst) dst->gotoAndStop(src->currentFrame());
        }
    };
    eng::Clip* petHead = pet->charHead.get();
    eng::Clip* copyHead = copy.charHead.get();
    const std::size_t n = std::min(pet->numChildren(), copy.numChildren());
    for (std::size_t i = 0; i < n; ++i) {
        eng::DisplayObject* to = copy.childAt(i);
        // The head is matched part by part inside, where the other children just take over the
        // frame of their counterpart.
        if (to == copyHead && petHead) follow(*petHead, *copyHead);
        else if (auto* src = dynamic_cast<eng::Clip*>(pet->childAt(i)))
            if (auto* dst = dynamic_cast<eng::Clip*>(to)) dst->gotoAndStop(src->currentFrame());
    }
    copy.stop();
    if (copyHead) copyHead->stop();
}

// --- ray ---

void MultiColorEffect::tweenEffect(eng::Vec2 from, eng::Vec2 to, int colour) {
    gotoAndStop(colour);
    setPosition(from.x, from.y);
    const double dx = to.x - from.x, dy = to.y - from.y;
    setRotation(std::round(std::atan2(dy, dx) * 180 / std::numbers::pi));
    setScaleX(0);
    eng::TweenVars v;
    // Scale is distance over art length. From (0, 0) to (300, 400) the distance is 500, so scaleX
    // ends near 0.59 and the angle is 53 degrees.
    v.to = {{"scaleX", std::hypot(dx, dy) / LENGTH}};
    v.ease = {eng::EaseKind::Linear};
    // The full ray stays for another 0.1 seconds before it is removed, 0.2 seconds in all.
    v.onComplete = {*this, [this] {
                        eng::Runtime::get().tweens().delayedCall(
                            eng::Seconds{0.1}, [this] { (void)removeFromParent(); }, *this);
                    }};
    eng::Runtime::get().tweens().to(*this, eng::Seconds{0.1}, v);
}

}  // namespace game
