#include "game/wardrobe/ItemPanel.hpp"

#include <charconv>
#include <cmath>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/core/Runtime.hpp"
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
    return ec == std::errc{} && p == f.data() + f.size() && !f.empty() ? n : 0;
}

// --- the action button ---------------------------------------------------------------------------

void ActionButton::bind(eng::Clip* button, eng::Watch owner) {
    if (button_.get() == button) return;
    button_ = button;
    action_ = nullptr;
    if (!button) return;
    button->stop();
    // The card's badges and price tag are the button's own; the tap is the button's.
    button->setTouchChildren(false);
    button->on(eng::EventType::Tap,
               [this](eng::Event&) {
                   if (dragged_ && dragged_()) return;
                   // A copy: the action may set the next one.
                   if (auto fn = action_) fn();
               },
               owner);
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
    stage.on(eng::EventType::Move,
             [this](eng::Event& e) {
                 if (!pressed_ || !strip_) return;
                 const double dx = e.stagePos.x - pressX_;
                 if (std::abs(dx) >= DRAG_START) dragged_ = true;
                 if (dragged_) strip_->setX(restX_ + std::clamp(dx, -STEP, STEP));
             },
             owner.watch());
    stage.on(eng::EventType::Release,
             [this](eng::Event& e) {
                 if (!pressed_) return;
                 pressed_ = false;
                 if (!dragged_ || !strip_) return;
                 const double dx = std::clamp(e.stagePos.x - pressX_, -STEP, STEP);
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
    strip->on(eng::EventType::Press,
              [this](eng::Event& e) {
                  pressed_ = true;
                  dragged_ = false;
                  pressX_ = e.stagePos.x;
                  if (strip_) eng::Runtime::get().tweens().killTweensOf(*strip_);
                  if (strip_) pressX_ -= strip_->x() - restX_;  // caught mid-slide: carry on from there
              },
              owner_ ? owner_->watch() : strip->watch());
}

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

// --- the rewarded video --------------------------------------------------------------------------

bool VideoUnlock::ready() { return Needs::video && Needs::video->ready(); }

bool VideoUnlock::show(MainScreen& owner, std::function<void()> reward) {
    eng::RewardedVideo* service = Needs::video;
    if (!service || !service->ready()) return false;
    if (!listening_) {
        listening_ = true;
        service->finished.connect([this] { finished_ = true; }, owner.watch());
        service->closed.connect(
            [this, &owner](const std::string&) {
                eng::Runtime::get().sound().setGlobalVolume(1);
                auto fn = std::move(reward_);
                reward_ = nullptr;
                const bool earned = finished_;
                finished_ = false;
                Shell* r = Shell::current();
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
