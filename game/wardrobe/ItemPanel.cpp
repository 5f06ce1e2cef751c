/*
 * Holds the browsing parts that the wardrobe and room screens share: the paged panel, its
 * draggable strip, the action button and the rewarded video. Arrow taps and finger swipes both end
 * in the screen's browse callback, which is expected to call ItemPanel::step; the scroller then
 * slides the strip to rest. init must come before goToPage, since it stores the owner and panel
 * the later bindings use. A drag starts with a press on the strip, but its moves and release are
 * heard on the stage, so it can go on outside the strip.
 */
#include "game/wardrobe/ItemPanel.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/Ease.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/Shell.hpp"
#include "game/pet/Needs.hpp"

namespace game {

int numberField(std::string_view name, std::size_t field) {
    const std::string f = GeneralProperties::field(name, field);
    int n = 0;
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    // The whole field must be a number: "12" gives 12, while "3a", an empty field or one too large
    // for int gives 0.
    return ec == std::errc{} && p == f.data() + f.size() && !f.empty() ? n : 0;
}

void pop(eng::DisplayObject& o) {
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(o);
    // A quick second tap may catch the scale part-way. It is set to 1 first because the from-tween
    // ends at the scale the object has when it starts.
    o.setScale(1);
    eng::TweenVars v;
    v.to = {{"scaleX", 0.86}, {"scaleY", 0.86}};
    v.ease = {eng::EaseKind::BackOut};
    tweens.from(o, eng::Seconds{0.22}, std::move(v));
}

// --- the action button ---------------------------------------------------------------------------

void ActionButton::bind(eng::Clip* button, eng::Watch owner) {
    // Binding the same clip again would add a second listener and run the action twice per tap, so
    // the call ends here and keeps the action.
    if (button_.get() == button) return;
    button_ = button;
    action_ = nullptr;
    if (!button) return;
    button->stop();
    // The card's badges and price tag are the button's own; the tap is the button's.
    button->setTouchChildren(false);
    button->on(
        eng::EventType::Tap,
        [this](eng::Event&) {
            // dragged_ outlives the release and is cleared by the next press, so a tap that ends a
            // drag is ignored.
            if (dragged_ && dragged_()) return;
            if (button_) pop(*button_);
            // A copy: the action may set the next one.
            if (auto fn = action_) fn();
        },
        std::move(owner));
}

void ActionButton::show(Frame f) {
    if (button_) button_->gotoAndStop(static_cast<int>(f));
}

void ActionButton::setPrice(int price) {
    if (!button_) return;
    if (auto* t = dynamic_cast<eng::TextField*>(button_->find("price_text"))) t->setText(std::to_string(price));
}

// --- the strip under the finger -----------------------------------------------------------------

void StripScroller::arm(MainScreen& owner, std::function<void(int)> onStep) {
    owner_ = &owner;
    onStep_ = std::move(onStep);
    eng::Stage& stage = eng::Runtime::get().stage();
    stage.on(
        eng::EventType::Move,
        [this](eng::Event& e) {
            if (!pressed_ || !strip_) return;
            const double dx = e.stagePos.x - pressX_;
            if (std::abs(dx) >= DRAG_START) dragged_ = true;
            if (dragged_) strip_->setX(restX_ + std::clamp(dx, -STEP, STEP));
        },
        owner.watch());
    stage.on(
        eng::EventType::Release,
        [this](eng::Event& e) {
            if (!pressed_) return;
            pressed_ = false;
            if (!dragged_ || !strip_) return;
            const double dx = std::clamp(e.stagePos.x - pressX_, -STEP, STEP);
            // If a release at -0.6 STEP passes the threshold, step is +1 and the strip restarts at
            // -0.6 + 1 = 0.4 STEP right of rest, then slides left into place. A shorter drag
            // slides back with the same item.
            if (std::abs(dx) >= STEP * STEP_SHARE && onStep_) {
                const int step = dx < 0 ? 1 : -1;  // a finger moving left brings the next item in
                onStep_(step);
                // The new frame's card stands where the old frame's neighbour was let go.
                settle(restX_ + dx + step * STEP);
            } else {
                settle(restX_ + dx);
            }
        },
        owner.watch());
}

void StripScroller::bind(eng::Clip* strip) {
    if (strip_.get() == strip) return;
    strip_ = strip;
    pressed_ = false;
    if (!strip) return;
    restX_ = strip->x();
    strip->on(
        eng::EventType::Press,
        [this](eng::Event& e) {
            pressed_ = true;
            dragged_ = false;
            pressX_ = e.stagePos.x;
            if (strip_) eng::Runtime::get().tweens().killTweensOf(*strip_);
            // Caught 30 to the right by a press at 200, pressX_ becomes 170, so a move at 200
            // gives dx = 30 and the strip does not jump.
            if (strip_) pressX_ -= strip_->x() - restX_;  // caught mid-slide: carry on from there
        },
        owner_ ? owner_->watch() : strip->watch());
}

// An arrow tap has no finger offset to start from, so the item comes in from 0.35 STEP away, on
// the right for step 1.
void StripScroller::arrived(int step) { settle(restX_ + step * STEP * 0.35); }

void StripScroller::settle(double from) {
    if (!strip_) return;
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(*strip_);
    strip_->setX(from);
    eng::TweenVars v;
    v.to = {{"x", restX_}};
    tweens.to(*strip_, eng::Seconds{SETTLE_SECONDS}, std::move(v));
}

// --- the panel -----------------------------------------------------------------------------------

void ItemPanel::init(MainScreen& owner, eng::Clip* panel, std::function<void(int)> browse) {
    panel_ = panel;
    owner_ = owner.watch();
    if (!panel) return;
    panel->setVisible(false);
    for (const char* arrow : {GeneralProperties::LEFT_TAG, GeneralProperties::RIGHT_TAG})
        if (auto* a = panel->childByName(arrow)) {
            const int dir = std::string_view(arrow) == GeneralProperties::LEFT_TAG ? -1 : 1;
            a->setTouchChildren(false);
            a->on(
                eng::EventType::Tap,
                [this, a, dir, browse](eng::Event&) {
                    pop(*a);
                    browse(dir);
                    scroller_.arrived(dir);
                },
                owner.watch());
        }
    // Moved only now, after the arrow handlers have taken their copies of browse.
    scroller_.arm(owner, std::move(browse));
    button_.setSuppressed([this] { return scroller_.dragged(); });
}

void ItemPanel::goToPage(int page, int item) {
    if (!panel_) return;
    panel_->gotoAndStop(page);
    // Looked up after the page change, as the children may differ between frames. Child 1 is taken
    // as the strip; if it is no Clip, the scroller is unbound and the call ends.
    auto* strip = panel_->numChildren() > 1 ? dynamic_cast<eng::Clip*>(panel_->childAt(1)) : nullptr;
    scroller_.bind(strip);
    if (!strip) return;
    strip->gotoAndStop(item >= 1 && item <= strip->totalFrames() ? item : 1);
    button_.bind(dynamic_cast<eng::Clip*>(strip->find(GeneralProperties::ITEM_TAG)), owner_);
    letTapsThrough();
}

void ItemPanel::step(int step) {
    eng::Clip* strip = scroller_.strip();
    if (!strip) return;
    const int count = std::max(1, strip->totalFrames());
    // Wraps both ways: with 4 items, frame 1 and step -1 give -1, then 3, then frame 4.
    strip->gotoAndStop(((strip->currentFrame() - 1 + step) % count + count) % count + 1);
    // The new frame may bring its own picture and lock, so their touch is switched off again.
    letTapsThrough();
}

void ItemPanel::show() {
    if (panel_) panel_->setVisible(true);
}

void ItemPanel::letTapsThrough() {
    // The card's picture and lock lie over its button: a tap on them is a tap on the button.
    eng::Clip* strip = scroller_.strip();
    if (!strip) return;
    for (const char* over : {"picture", GeneralProperties::LOCKED_TAG})
        if (auto* o = strip->childByName(over)) {
            o->setTouchEnabled(false);
            o->setTouchChildren(false);
        }
}

void ItemPanel::select(const std::vector<eng::Clip*>& buttons, const eng::DisplayObject* selected) {
    for (eng::Clip* b : buttons)
        if (b) b->gotoAndStop(b == selected ? 2 : 1);
}

// --- the rewarded video --------------------------------------------------------------------------

bool VideoUnlock::ready() { return Needs::video() && Needs::video()->ready(); }

bool VideoUnlock::show(MainScreen& owner, std::function<void()> reward) {
    eng::RewardedVideo* service = Needs::video();
    if (!service || !service->ready()) return false;
    // Connected on the first video only, so later ones add no second set of listeners. The closed
    // handler keeps that first owner by reference, so one VideoUnlock has to serve one screen.
    if (!listening_) {
        listening_ = true;
        service->finished.connect([this] { finished_ = true; }, owner.watch());
        service->closed.connect(
            [this, &owner](const std::string&) {
                eng::Runtime::get().sound().setGlobalVolume(1);
                // The reward and the finished flag are cleared before fn runs, so a reward is
                // given once and may itself start a new video.
                auto fn = std::move(reward_);
                reward_ = nullptr;
                const bool earned = finished_;
                finished_ = false;
                Shell* r = Shell::current();
                // Pays only if finished came before closed and the owner's screen is still the
                // current one; otherwise the reward is dropped.
                if (earned && fn && r && r->currentLabel() == owner.label()) fn();
            },
            owner.watch());
    }
    finished_ = false;
    reward_ = std::move(reward);
    service->show();
    return true;
}

}  // namespace game
