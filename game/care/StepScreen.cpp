/*
 * Runs care screens built from numbered tool steps, one page per frame of the screen's clip.
 * initStep() hides a page's tools and items, then updateStep() counts up, offers the tool bearing
 * that number and arms its press. The press plays the tool's animation or starts a per-tick
 * handler that fades items and fills the bar, and the end of the work leads back to updateStep().
 * A number with no tool ends the page in nextStep(), which turns to the next frame or finishes the
 * tutorial. stepCounter, currentButton and stepItem_ are shared by all these handlers, so they
 * must be set before a tool's press can act on them.
 */
#include "game/care/StepScreen.hpp"

#include <algorithm>
#include <memory>

#include "engine/audio/Sound.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

// Gives the middle part of a tool's child name: in updateStep(), kind Drag at step 3 looks for
// BUTTON_TAG + "_drag_3". The art's names must match these strings exactly.
const char* tagOf(ToolKind k) {
    switch (k) {
    case ToolKind::Drag:
        return "drag";
    case ToolKind::DragAnim:
        return "dragAnim";
    case ToolKind::Brush:
        return "brush";
    case ToolKind::Paste:
        return "paste";
    case ToolKind::DragBrush:
        return "dragBrush";
    case ToolKind::Floss:
        return "floss";
    }
    // Reached only by a value outside the enumerators above; the switch has no default.
    return "";
}

// These kinds need one press and then run by their own animation; the others have to be moved over
// a target.
bool isPressKind(ToolKind k) { return k == ToolKind::DragAnim || k == ToolKind::Brush || k == ToolKind::Paste; }

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

}  // namespace

StepScreen::StepScreen(std::string_view symbol, StepRules rules) : CaringScreen(symbol), rules_(std::move(rules)) {}

// The runtime is checked first because stopWork() reaches through it for input, tweens and sound,
// and at shutdown it may already be gone.
StepScreen::~StepScreen() {
    // Leaving in the middle of a step: the loop and the drag of this screen end with it.
    if (eng::Runtime::exists()) stopWork();
}

// May run at any moment and more than once: the ids it kills are reset to 0, and the tick list is
// emptied.
void StepScreen::stopWork() {
    stopTicking();
    stopListeningRelease();
    auto& input = eng::Runtime::get().input();
    // A drag is ended only if the dragged object lies inside this screen, so a drag that belongs
    // elsewhere goes on.
    if (auto* d = input.dragged(); d && contains(d)) input.stopDrag();
    stopLoop();
    if (hintCall_ != 0) tweens().kill(hintCall_);
    hintCall_ = 0;
}

void StepScreen::removeAllChildren() {
    stopWork();
    // Dropped before the children go, so that no handler finds a tool or an item of the removed
    // content through these members.
    currentButton = stepItem_ = previousItem_ = hintTarget_ = nullptr;
    CaringScreen::removeAllChildren();
}

// Null when the page has no such item. Callers count on that: at step 1 the previous item is
// item(0), which need not exist.
eng::DisplayObject* StepScreen::item(int n) const {
    return childByName(std::string(ITEM_TAG) + "_" + std::to_string(n));
}

eng::Clip* StepScreen::clipNamed(std::string_view n) const { return dynamic_cast<eng::Clip*>(childByName(n)); }

// Moves the alpha by delta and returns the new value, or 0 for null. The clamp lets the alpha land
// on exactly 0 or 1, which the end tests "a >= 1" and "a <= 0" rely on. Since a missing object
// also gives 0, the washing handlers check stepItem_ before they trust the result.
double StepScreen::fade(eng::DisplayObject* o, double delta) {
    if (!o) return 0;
    o->setAlpha(std::clamp(o->alpha() + delta, 0.0, 1.0));
    return o->alpha();
}

// --- the progress bar ------------------------------------------------------------------------

double StepScreen::progress() const {
    // The mask's vertical scale is itself the stored progress; there is no separate counter.
    // Without a bar this stays 0, and a step then ends by its item's alpha alone.
    auto* bar = childByName("loading_bar");
    auto* mask = bar ? bar->find("mask_bar") : nullptr;
    return mask ? mask->scaleY() : 0;
}

void StepScreen::setProgress(double p) {
    if (auto* bar = childByName("loading_bar"))
        if (auto* mask = bar->find("mask_bar")) mask->setScaleY(std::clamp(p, 0.0, 1.0));
}

// Also empties the bar, so each step that hides it and shows it again starts from 0.
void StepScreen::hideBar() {
    if (auto* bar = childByName("loading_bar")) bar->setVisible(false);
    setProgress(0);
}

void StepScreen::showBar() {
    if (auto* bar = childByName("loading_bar")) bar->setVisible(true);
}

// --- ticks, presses and releases ---------------------------------------------------------------

void StepScreen::tickEvery(std::function<void()> fn) {
    // Handlers add up until stopTicking() drops them all. Starting the same work twice without a
    // stop between would advance it twice per tick.
    ticks_.push_back(eng::Runtime::get().onEnterFrame.connect(std::move(fn), watch()));
}

void StepScreen::stopTicking() {
    for (auto id : ticks_) eng::Runtime::get().onEnterFrame.disconnect(id);
    ticks_.clear();
}

// Listens on the stage and not on the tool, so the finger may lift anywhere. One listener at a
// time: a new one replaces the last.
void StepScreen::listenRelease(std::function<void()> fn) {
    stopListeningRelease();
    releaseId_ = eng::Runtime::get().stage().on(
        eng::EventType::Release, [fn = std::move(fn)](eng::Event&) { fn(); }, watch());
}

void StepScreen::stopListeningRelease() {
    if (releaseId_ != 0) eng::Runtime::get().stage().off(eng::EventType::Release, releaseId_);
    releaseId_ = 0;
}

// A tool holds at most one press handler, as the old one is taken off first; offering the same
// sponge again does not make one press act twice.
void StepScreen::armPress(eng::DisplayObject* tool, std::function<void()> fn) {
    if (!tool) return;
    disarmPress(tool);
    presses_.push_back({tool,
                        tool->on(
                            eng::EventType::Press, [fn = std::move(fn)](eng::Event&) { fn(); }, watch())});
}

void StepScreen::disarmPress(eng::DisplayObject* tool) {
    std::erase_if(presses_, [tool](const Press& p) {
        if (!p.tool) return true;  // gone, and its handler with it
        if (p.tool != tool) return false;
        p.tool->off(eng::EventType::Press, p.id);
        return true;
    });
}

// Cancels the pending hint as well as the moving ones; without that, a hand scheduled for the
// previous tool could still come up.
void StepScreen::hideHints() {
    if (hintCall_ != 0) tweens().kill(hintCall_);
    hintCall_ = 0;
    for (auto* c : children())
        if (hasTag(c->name(), HINT_TAG)) tweens().killTweensOf(*c);
    initHints();
}

// Starts the wait anew, with one pending call at most. The tool must not be null here.
void StepScreen::scheduleHint(eng::DisplayObject* tool) {
    if (hintCall_ != 0) tweens().kill(hintCall_);
    const eng::Watch alive = tool->watch();
    hintCall_ = tweens().delayedCall(
        eng::Seconds{HINT_AFTER_S},
        [this, tool, alive] {
            // Cleared first, since this call has now fired and its id must not be killed later.
            // The hint is dropped if the tool is gone, is no longer the current one, or a finger
            // is down; releaseTool() schedules the next. hintTarget_ is read now and not at
            // scheduling, so callers may set it after offer().
            hintCall_ = 0;
            auto* hint = clipNamed("tool_hint");
            if (!hint || !alive.alive() || currentButton != tool || eng::Runtime::get().input().pointerIsDown()) return;
            slideHint(*hint, *tool, hintTarget_);
        },
        watch());
}

void StepScreen::afterPause(std::function<void()> fn) {
    tweens().delayedCall(eng::Seconds{NEXT_STEP_DELAY_S}, std::move(fn), watch());
}

// Keeps the channel of the loop just started, so stopLoop() ends this loop and not whatever sound
// is current by then.
void StepScreen::startLoop(SoundAsset asset) {
    Sounds::playCustomLoopSound(asset);
    loopChannel_ = Sounds::currentSC();
}

void StepScreen::stopLoop() {
    if (loopChannel_ != 0) eng::Runtime::get().sound().stop(loopChannel_);
    loopChannel_ = 0;
}

// The tool's hit box counts if it has one, else the whole tool. Touching either the step's item or
// the page's zone is enough.
bool StepScreen::touchesTarget(eng::DisplayObject& tool) const {
    eng::DisplayObject* hit = tool.find(HIT_BOX);
    if (!hit) hit = &tool;
    if (stepItem_ && hit->hitTestObject(*stepItem_)) return true;
    auto* zone = childByName(ZONE_TAG);
    return zone && hit->hitTestObject(*zone);
}

// The pointer is in stage coordinates while a position is in the parent's, hence the conversion.
void StepScreen::followPointer(eng::DisplayObject& tool) const {
    const eng::Vec2 p = eng::Runtime::get().input().pointer();
    const eng::Vec2 local = tool.parent() ? tool.parent()->globalToLocal(p) : p;
    tool.setPosition(local.x, local.y);
}

// --- the wobble ------------------------------------------------------------------------------

void StepScreen::animateButton(eng::DisplayObject* tool) {
    if (!tool) return;
    const eng::Watch alive = tool->watch();
    // Squeezed across, then down, and again, until stopButton.
    eng::TweenVars across;
    across.to = {{"scaleX", 0.95}, {"scaleY", 1}};
    // Each half starts the other when it completes, so the wobble runs on until the tool's tweens
    // are killed. The tool is watched separately from the screen, because a page can lose its tool
    // while the screen lives on.
    across.onComplete = {*this, [this, tool, alive] {
                             if (!alive.alive()) return;
                             eng::TweenVars down;
                             down.to = {{"scaleX", 1}, {"scaleY", 0.95}};
                             down.onComplete = {*this, [this, tool, alive] {
                                                    if (alive.alive()) animateButton(tool);
                                                }};
                             tweens().to(*tool, eng::Seconds{WOBBLE_S}, std::move(down));
                         }};
    tweens().to(*tool, eng::Seconds{WOBBLE_S}, std::move(across));
}

// Killing the tweens can leave the tool squeezed at, say, 0.97 by 1, so the scale is put back to
// 1.
void StepScreen::stopButton(eng::DisplayObject* tool) {
    if (!tool) return;
    tweens().killTweensOf(*tool);
    tool->setScale(1);
}

// --- pages and steps -------------------------------------------------------------------------

void StepScreen::initStep() {
    hideHints();
    // updateStep() counts up before it looks, so the first tool of a page is number 1.
    stepCounter = 0;
    for (auto* c : children()) {
        const std::string& n = c->name();
        auto* clip = dynamic_cast<eng::Clip*>(c);
        if (hasTag(n, ITEM_TAG)) {
            c->setVisible(false);
            // Items start transparent as well as hidden: the drag tools make them visible at once
            // and then raise the alpha with the rubbing.
            c->setAlpha(0);
            if (clip) clip->stop();
        } else if (hasTag(n, ANIM_TAG) || hasTag(n, BUTTON_TAG)) {
            c->setVisible(false);
            if (clip) clip->stop();
        }
    }
    updateStep();
}

// With rememberStart the present place becomes the one the tool returns to; otherwise
// startWashing() notes it at the press. The hint target is cleared here, so a caller sets its own
// only after this call.
void StepScreen::offer(eng::DisplayObject* tool, bool rememberStart) {
    currentButton = tool;
    tool->setVisible(true);
    if (rememberStart) {
        initialX = tool->x();
        initialY = tool->y();
    }
    animateButton(tool);
    hintTarget_ = nullptr;
    scheduleHint(tool);
}

// Tries the kinds in the order of the rules and takes the first whose tool exists for this number.
// The sponge uses up a number of its own: after dragAnim 1 comes the sponge as step 2, then its
// shower, still step 2, and the next tool sought is number 3. A number with no tool ends the page.
void StepScreen::updateStep() {
    ++stepCounter;
    hideHints();
    hideBar();
    if (currentButton) currentButton->setVisible(false);
    currentButton = nullptr;
    stepItem_ = previousItem_ = nullptr;
    const std::string n = std::to_string(stepCounter);
    for (ToolKind kind : rules_.order) {
        auto* tool = clipNamed(std::string(BUTTON_TAG) + "_" + tagOf(kind) + "_" + n);
        if (!tool) continue;
        if (isPressKind(kind)) offerPressTool(tool, kind);
        else if (kind == ToolKind::Drag) offerDragTool(tool);
        else {
            // The teeth's moving tools: the start is where the tool rests, and the bar shows.
            offer(tool);
            showBar();
            if (kind == ToolKind::DragBrush) {
                stepItem_ = hintTarget_ = childByName("item_brush");
                armPress(tool, [this, tool] { startBrushing(tool); });
            } else {
                hintTarget_ = childByName("airfloss_remove");
                armPress(tool, [this, tool] { startFlossing(tool); });
            }
        }
        return;
    }
    nextStep();
}

void StepScreen::offerPressTool(eng::Clip* tool, ToolKind kind) {
    offer(tool);
    pressKind_ = kind;
    stepItem_ = item(stepCounter);
    if (rules_.barOnPressSteps) showBar();
    armPress(tool, [this] { onDragAnimButton(); });
}

// Plays the tool's animation once and finishes the step on its last frame. The press is disarmed
// so that a second tap cannot restart it, and the kind is copied because pressKind_ belongs to
// whichever press tool was offered last.
void StepScreen::onDragAnimButton() {
    auto* tool = dynamic_cast<eng::Clip*>(currentButton.get());
    if (!tool) return;
    const ToolKind kind = pressKind_;
    hideHints();
    if (!rules_.pressKeepsWobbling) stopButton(tool);
    Sounds::playCustomSound("Tap");
    disarmPress(tool);
    const int last = tool->totalFrames();
    tool->addFrameAction(last, [this, tool, kind, last] {
        // Removed as soon as it fires, or a later pass over the last frame would finish a step
        // again.
        tool->removeFrameAction(last);
        pressToolDone(tool, kind);
    });
    if (kind == ToolKind::DragAnim) {
        tool->gotoAndPlay(1);
    } else {
        if (kind == ToolKind::Paste) tool->gotoAndStop(2);
        tool->play();
    }
    if (last <= 1 || tool->currentFrame() == last) {  // no animation to wait for
        tool->removeFrameAction(last);
        pressToolDone(tool, kind);
    }
}

// A DragAnim tool leaves its item fully shown and hands over to the sponge; Brush and Paste go
// straight to the next number.
void StepScreen::pressToolDone(eng::Clip* tool, ToolKind kind) {
    stopButton(tool);
    currentButton = nullptr;
    if (kind == ToolKind::DragAnim) {
        tool->gotoAndStop(1);
        tool->setVisible(false);
        if (stepItem_) {
            stepItem_->setAlpha(1);
            stepItem_->setVisible(true);
        }
        if (!rules_.pressKeepsWobbling) Sounds::playCustomSound("Sparkle");
        updateSponge();
    } else {
        tool->stop();
        tool->setVisible(false);
        Sounds::playCustomSound("Sparkle");
        updateStep();
    }
}

void StepScreen::updateSponge() {
    // The sponge takes the next number, so the item just laid on becomes its previous one: after
    // item 1, the sponge fades item 2 in and item 1 out.
    ++stepCounter;
    hideHints();
    hideBar();
    if (currentButton) currentButton->setVisible(false);
    currentButton = nullptr;
    if (auto* sponge = clipNamed("button_sponge")) offerDragTool(sponge);
}

// Washes the step's item in while the item one number lower fades out. The press stays armed
// through releases, so the tool can be put down and picked up again.
void StepScreen::offerDragTool(eng::Clip* tool) {
    offer(tool, !rules_.startOnPress);
    stepItem_ = item(stepCounter);
    previousItem_ = item(stepCounter - 1);
    if (stepItem_) stepItem_->setVisible(true);
    hintTarget_ = childByName(ZONE_TAG);
    showBar();
    armPress(tool, [this] { onDragButton(); });
}

// Keeps the sponge's step number, so stepItem_ is the same item the sponge has just brought in,
// and the shower now fades it out. A page without a shower goes on to the next step.
void StepScreen::updateShower() {
    hideHints();
    hideBar();
    if (currentButton) currentButton->setVisible(false);
    currentButton = nullptr;
    auto* shower = clipNamed("button_shower");
    if (!shower) {
        updateStep();
        return;
    }
    armPress(shower, [this] { onShowerButton(); });
    offer(shower, !rules_.startOnPress);
    stepItem_ = item(stepCounter);
    previousItem_ = nullptr;
    if (stepItem_) stepItem_->setVisible(true);
    hintTarget_ = childByName(ZONE_TAG);
    showBar();
}

// --- washing: the sponge, the drag tools and the shower ----------------------------------------

void StepScreen::startWashing(bool rinsing) {
    // Shared start of sponge, drag tool and shower. Killing the tool's tweens also ends a return
    // still under way from the last release, which would otherwise pull against the finger.
    auto* tool = dynamic_cast<eng::Clip*>(currentButton.get());
    if (!tool) return;
    if (rules_.washing) stopButton(tool);
    else tweens().killTweensOf(*tool);  // the scale stays where the wobble had it
    // Noted before the drag begins, since from then on the position follows the finger.
    if (rules_.startOnPress) {
        initialX = tool->x();
        initialY = tool->y();
    }
    hideHints();
    eng::Runtime::get().input().startDrag(*tool);
    tool->gotoAndStop(2);
    if (rinsing) startLoop("Shower");
    else startLoop(stepCounter < 5 ? snd::Soap : rules_.lateLoop);
    if (rules_.washing) {
        if (baby) baby->playFromLabel(Baby::WASH_ANIM);
        if (auto* it = dynamic_cast<eng::Clip*>(stepItem_.get())) it->gotoAndPlay(1);
    }
    if (rinsing && rules_.showerDrops)
        if (auto* drops = childByName("remove_shower")) drops->setVisible(true);
}

void StepScreen::onDragButton() {
    startWashing(false);
    tickEvery([this] { handleDrag(); });
    listenRelease([this] { onDragUp(); });
}

void StepScreen::onShowerButton() {
    startWashing(true);
    tickEvery([this] { handleShower(); });
    listenRelease([this] { onShowerUp(); });
}

// Runs per tick while the tool is held, and advances only while it touches the target. Nothing is
// reset on release, so the next press carries on from the same alpha and bar.
void StepScreen::handleDrag() {
    if (!currentButton || !touchesTarget(*currentButton)) return;
    fade(childByName(std::string(REMOVE_TAG) + "_" + std::to_string(stepCounter)), -PROGRESS_PER_TICK);
    const double a = fade(stepItem_, PROGRESS_PER_TICK);
    fade(previousItem_, -PROGRESS_PER_TICK);
    if (rules_.showerDrops && stepCounter >= 5) fade(childByName("remove_shower"), -PROGRESS_PER_TICK);
    setProgress(progress() + PROGRESS_PER_TICK);
    // Either measure ends the step: the item fully shown, or, for a step without an item, the bar
    // full.
    if ((stepItem_ && a >= 1) || progress() >= 1) dragDone();
}

// The reverse of handleDrag(): the step's item fades out under the water. With showerDrops the
// drops fade in meanwhile; without them the matching REMOVE_TAG child fades away.
void StepScreen::handleShower() {
    if (!currentButton || !touchesTarget(*currentButton)) return;
    if (rules_.showerDrops) {
        if (auto* drops = childByName("remove_shower"); drops && drops->alpha() < 1) fade(drops, PROGRESS_PER_TICK);
    } else {
        fade(childByName(std::string(REMOVE_TAG) + "_" + std::to_string(stepCounter)), -PROGRESS_PER_TICK);
    }
    const double a = fade(stepItem_, -PROGRESS_PER_TICK);
    setProgress(progress() + PROGRESS_PER_TICK);
    if ((stepItem_ && a <= 0) || progress() >= 1) showerDone();
}

void StepScreen::stopWashing() {
    stopTicking();
    stopListeningRelease();
    eng::Runtime::get().input().stopDrag();
    stopLoop();
    hideHints();
    if (rules_.washing) {
        if (baby) baby->pauseChar();
        if (auto* it = dynamic_cast<eng::Clip*>(stepItem_.get())) it->gotoAndStop(1);
    }
}

// Disarmed first, so the tool cannot be grabbed again on its way home. The values are then set to
// their ends, because bar and item may not get there on the same tick.
void StepScreen::dragDone() {
    disarmPress(currentButton);
    stopWashing();
    if (rules_.washing) Sounds::playCustomSound("Sparkle");
    setProgress(1);
    if (stepItem_) stepItem_->setAlpha(1);
    if (auto* rem = childByName(std::string(REMOVE_TAG) + "_" + std::to_string(stepCounter))) rem->setVisible(false);
    if (previousItem_) previousItem_->setVisible(false);
    if (rules_.showerDrops)
        if (auto* drops = childByName("remove_shower")) drops->setAlpha(0);
    tweenButtonOut();
    afterPause([this] {
        // Tested after the pause, with the counter unchanged: steps 1 to 4 are followed by a rinse
        // under the same number, and from step 5 on the next number comes at once.
        if (stepCounter < 5) updateShower();
        else updateStep();
    });
}

void StepScreen::showerDone() {
    disarmPress(currentButton);
    stopWashing();
    if (rules_.washing) Sounds::playCustomSound("Sparkle");
    setProgress(1);
    if (auto* rem = childByName(std::string(REMOVE_TAG) + "_" + std::to_string(stepCounter))) rem->setVisible(false);
    if (rules_.showerDrops)
        if (auto* drops = childByName("remove_shower")) drops->setAlpha(1);
    // The rinsed item is hidden as well as transparent; its part is over.
    if (stepItem_) {
        stepItem_->setAlpha(0);
        stepItem_->setVisible(false);
    }
    tweenButtonOut();
    afterPause([this] { updateStep(); });
}

// The finger lifted before the step was done. Unlike dragDone(), this keeps currentButton and its
// press, and the tool glides back to its start, ready for another try.
void StepScreen::releaseTool() {
    stopTicking();
    stopListeningRelease();
    eng::Runtime::get().input().stopDrag();
    stopLoop();
    hideHints();
    if (rules_.washing) {
        if (baby) baby->pauseChar();
        if (auto* it = dynamic_cast<eng::Clip*>(stepItem_.get())) it->gotoAndStop(1);
    }
    auto* tool = dynamic_cast<eng::Clip*>(currentButton.get());
    if (!tool) return;
    tool->gotoAndStop(1);
    scheduleHint(tool);  // left alone again, the hand shows the way once more
    if (!tweens().isTweening(*tool)) {
        eng::TweenVars back;
        back.to = {{"x", initialX}, {"y", initialY}};
        tweens().to(*tool, eng::Seconds{RELEASE_TWEEN_S}, std::move(back));
    }
}

void StepScreen::onDragUp() { releaseTool(); }

void StepScreen::onShowerUp() { releaseTool(); }

void StepScreen::tweenButtonOut() {
    auto* tool = dynamic_cast<eng::Clip*>(currentButton.get());
    if (!tool) return;
    tweens().killTweensOf(*tool);
    // Where the rules do not set washing, startWashing() left the scale in mid-wobble, so it is
    // evened out here.
    tool->setScale(1);
    eng::TweenVars back;
    back.to = {{"x", initialX}, {"y", initialY}};
    const eng::Watch alive = tool->watch();
    back.onComplete = {*this, [this, tool, alive] {
                           if (!alive.alive()) return;
                           tool->setVisible(false);
                           tool->gotoAndStop(1);
                           if (currentButton == tool) currentButton = nullptr;  // no tool while the next step waits
                       }};
    tweens().to(*tool, eng::Seconds{DONE_TWEEN_S}, std::move(back));
}

// --- the teeth: brushing and flossing -----------------------------------------------------------

void StepScreen::startBrushing(eng::Clip* tool) {
    // One press picks the brush up for the whole step: the press is disarmed, no release is
    // listened for, and the brush follows the pointer until the teeth are done.
    hideHints();
    stopButton(tool);
    disarmPress(tool);
    tool->gotoAndStop(2);
    if (stepItem_) stepItem_->setVisible(true);
    startLoop("TeethBrush");
    // The loop starts silent; brushTick() lets it sound while the brush touches its item.
    Sounds::pauseSound();
    tickEvery([this, tool, alive = tool->watch()] {
        if (alive.alive()) brushTick(tool);
    });
}

void StepScreen::brushTick(eng::Clip* tool) {
    followPointer(*tool);
    auto* hit = tool->find(HIT_BOX);
    if (!stepItem_ || !(hit ? hit : tool)->hitTestObject(*stepItem_)) {
        // Pause and resume act on the current sound, so they are used only while that is the
        // brush's own loop.
        if (Sounds::currentSC() == loopChannel_) Sounds::pauseSound();
        return;
    }
    if (Sounds::currentSC() == loopChannel_) Sounds::resumeSound();
    fade(childByName("brush_remove"), -PROGRESS_PER_TICK);
    const double a = fade(stepItem_, PROGRESS_PER_TICK);
    // The bar copies the item's alpha, so 0.4 shown is a bar at 0.4.
    setProgress(a);
    if (a < 1 && progress() < 1) return;
    stopTicking();
    if (auto* dirt = childByName("brush_remove")) dirt->setAlpha(0);
    stopLoop();
    Sounds::playCustomSound("Sparkle");
    setProgress(1);
    tool->gotoAndStop(1);
    // The brush goes back into its cup, where the first step took it from.
    eng::DisplayObject* cup = childByName("button_brush_1");
    eng::TweenVars back;
    // Falls back to the brush's own resting place when the page has no cup.
    back.to = {{"x", cup ? cup->x() : initialX}, {"y", cup ? cup->y() : initialY}};
    const eng::Watch alive = tool->watch();
    back.onComplete = {*this, [this, tool, alive] {
                           if (!alive.alive()) return;
                           if (stepItem_) stepItem_->setVisible(false);
                           tool->setVisible(false);
                           if (auto* cupClip = clipNamed("button_brush_1")) cupClip->gotoAndStop(1);
                           updateStep();
                       }};
    tweens().to(*tool, eng::Seconds{RELEASE_TWEEN_S}, std::move(back));
}

void StepScreen::startFlossing(eng::Clip* tool) {
    hideHints();
    stopButton(tool);
    disarmPress(tool);
    tool->gotoAndStop(2);
    startLoop("Floss");
    // Set anew for each flossing, so the bits fall once, at the first touch of the plaque.
    bitsFallen_ = false;
    tickEvery([this, tool, alive = tool->watch()] {
        if (alive.alive()) flossTick(tool);
    });
}

void StepScreen::flossTick(eng::Clip* tool) {
    followPointer(*tool);
    auto* plaque = childByName("airfloss_remove");
    auto* hit = tool->find(HIT_BOX);
    if (!plaque || !(hit ? hit : tool)->hitTestObject(*plaque)) return;
    const double a = fade(plaque, -PROGRESS_PER_TICK);
    // Here the plaque goes instead of an item coming, so the bar is the part removed: alpha 0.7
    // left gives 0.3.
    setProgress(1 - a);
    if (!bitsFallen_) dropFoodBits();
    if (a > 0) return;
    plaque->setAlpha(0);
    stopLoop();
    setProgress(1);
    stopTicking();
    tool->gotoAndStop(1);
    eng::TweenVars back;
    back.to = {{"x", initialX}, {"y", initialY}};
    const eng::Watch alive = tool->watch();
    back.onComplete = {*this, [this, tool, alive] {
                           if (!alive.alive()) return;
                           tool->setVisible(false);
                           Sounds::playCustomSound("Sparkle");
                           updateStep();
                       }};
    tweens().to(*tool, eng::Seconds{RELEASE_TWEEN_S}, std::move(back));
}

void StepScreen::dropFoodBits() {
    bitsFallen_ = true;
    // The bits fall one after another: the first starts after 0.6 s, the third after 0.8 s,
    // landing at 1.5 s.
    double delay = 0.6;
    for (auto* c : children()) {
        if (!hasTag(c->name(), EXTRA_TAG)) continue;
        eng::TweenVars fall;
        fall.to = {{"y", 1600}};
        fall.delay = eng::Seconds{delay};
        tweens().to(*c, eng::Seconds{0.7}, std::move(fall));
        delay += 0.1;
    }
}

// --- the end of a page ---------------------------------------------------------------------------

void StepScreen::nextStep() {
    tweens().killAll(true, false);
    currentButton = nullptr;
    if (currentFrame() < totalFrames()) {
        // At the start of the next tick: the last tool's own frame action may be what got here,
        // and the page it stands on must not be replaced while the clips are being advanced.
        const eng::Watch self = watch();
        eng::Runtime::get().post([this, self] {
            // By the time the posted call runs the screen may have been destroyed or taken off the
            // stage; then no page is turned. initStep() comes after the frame change because it
            // works on the new page's children.
            if (!self.alive() || !stage()) return;
            gotoAndStop(currentFrame() + 1);
            initStep();
        });
        return;
    }
    // On the last frame the ending runs once, however often the steps run out.
    if (finished_) return;
    finished_ = true;
    finishTutorial();
}

void StepScreen::offerTutorialButton(std::string_view name) {
    auto* button = childByName(name);
    if (!button) return;
    button->setVisible(true);
    // Once: a second tap while the screen is already covered moves no further, nor pays again.
    auto id = std::make_shared<eng::ConnectionId>(0);
    *id = button->on(
        eng::EventType::Tap,
        [button, id](eng::Event&) {
            button->off(eng::EventType::Tap, *id);
            Data::XP() += 0.1;
            updateLevel();
        },
        watch());
    showHandHint(button);
}

void StepScreen::celebrate() {
    if (baby) {
        // Washing ends with the pet paused, so it is set going again before the happy animation.
        baby->resumeChar();
        baby->playFromLabel(Baby::HAPPY_ANIM);
    }
    playStars(baby);
}

// Ends the step's work first, then the sound, and leaves the pet moving even if a wash was broken
// off while it was paused.
void StepScreen::leaveSteps() {
    stopWork();
    Sounds::stopSound();
    if (baby) baby->resumeChar();
}

}  // namespace game
