/*
 * Plays a check-up as a chain of two tweens: the tool glides to the pet's chest, takes effect on
 * arrival, rests, then glides home. initScreen() stores the home position and connects the tap
 * that starts the chain. checking_ stays true from the tap until the tool is back, about 2.2
 * seconds (0.5 there, 1.2 resting, 0.5 back).
 */
#include "game/care/Hospital.hpp"

#include <algorithm>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"

namespace game {

namespace {

constexpr const char* CHECKUP = "checkup";
/// The part of the bunny the stethoscope listens at.
constexpr const char* CHEST = "bpart_chest_2";

}  // namespace

void Hospital::initScreen() {
    MainScreen::initScreen();
    if (auto* tool = childByName(CHECKUP)) {
        // Read once, before the tool ever moves, so each check-up returns it to the same spot.
        toolHome_ = {tool->x(), tool->y()};
        tool->setTouchChildren(false);
        tool->on(
            eng::EventType::Tap, [this](eng::Event&) { checkUp(); }, watch());
    }
}

void Hospital::checkUp() {
    auto* tool = childByName(CHECKUP);
    if (!tool) return;
    if (checking_) {
        // It answers, but one check-up at a time (a squash would stop the tool's way back).
        Sounds::playCustomSound(snd::Tap);
        return;
    }
    // On the chest where the bunny stands; in front of the bunny, where it is when none stands.
    eng::Vec2 at{toolHome_.x + 150, toolHome_.y - 150};
    if (baby)
        if (auto* chest = baby->find(CHEST)) {
            // Measured in this screen's coordinates, the space the tool's own x and y are in. A
            // chest at x 300 with width 80 gives 340.
            const eng::Rect b = chest->bounds(this);
            at = {b.x + b.w / 2, b.y + b.h / 2};
        }
    checking_ = true;
    Sounds::playCustomSound(snd::Tap);
    bringToFront(tool);
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(*tool);
    eng::TweenVars there;
    there.to = {{"x", at.x}, {"y", at.y}};
    there.ease = eng::Ease{eng::EaseKind::SineInOut};
    there.onComplete = {*this, [this, tool] {
                            Sounds::playCustomSound(snd::Heartbeat);
                            // The pet's state is tested on arrival, not at the tap. A sleeping pet
                            // is not animated, but its happiness still rises.
                            if (baby && !Needs::isSleeping()) {
                                baby->playFromLabel(Baby::PETTING_ANIM);
                                if (baby->heartsAnim) baby->heartsAnim->gotoAndPlay(2);
                            }
                            // Capped at 1: 0.98 becomes 1, not 1.03.
                            Needs::happinessValue() = std::min(1.0, Needs::happinessValue() + CHECKUP_HAPPINESS);
                            Needs::updateNeeds();
                            eng::TweenVars back;
                            back.to = {{"x", toolHome_.x}, {"y", toolHome_.y}};
                            back.delay = eng::Seconds{LISTEN_SECONDS};
                            back.ease = eng::Ease{eng::EaseKind::SineInOut};
                            // Cleared only once the tool is home.
                            back.onComplete = {*this, [this] { checking_ = false; }};
                            eng::Runtime::get().tweens().to(*tool, eng::Seconds{0.5}, std::move(back));
                        }};
    tweens.to(*tool, eng::Seconds{0.5}, std::move(there));
}

}  // namespace game
