/*
 * Runs the kitchen, where the player pages through the foods in stock and drags one to the pet's
 * mouth. A single clip plays every food, and state_ decides what it may do: a press starts a drag,
 * and the drag ends either in a bite or in a glide back to the plate. A bite updates needs,
 * experience and stock in one go, then plays out through timed callbacks that finish by arming the
 * plate again. Input handlers are connected only while the food rests, and leaving the screen
 * drops a drag under way.
 */
#include "game/care/Food.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/Tweens.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Squash.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/Shell.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

eng::Runtime& rt() { return eng::Runtime::get(); }

bool validFood(int i) { return i >= 1 && i <= FOOD_COUNT; }

// An unknown food or a missing entry feeds nothing.
double hungerValueOf(int i) {
    const auto& pct = Data::foodPercentageArray();
    return validFood(i) && static_cast<std::size_t>(i) < pct.size() ? pct[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

Food::Food() : CaringScreen(FOOD_SCREEN) {}

NeededNames Food::neededNames() const {
    return addNames(CaringScreen::neededNames(),
                    {needs("food_BUYFOOD"), needs("food_UI"), needs("food_UI/food_text"), needs("zone"), needs("barf"),
                     needs("left"), needs("right"), needs("baby_container"), needs("shop"), needs("goto_MapScreen")});
}

Food::~Food() = default;

// --- the rules -------------------------------------------------------------------------------

int Food::stockOf(int i) {
    // The saved stock may be shorter than the list of foods; a missing entry counts as none.
    const auto& q = Data::foodQuantityArray();
    return validFood(i) && static_cast<std::size_t>(i) < q.size() ? q[static_cast<std::size_t>(i)] : 0;
}

double Food::experienceOf(int i) { return Util::getFirstTwoDecimals(hungerValueOf(i) / 5); }

bool Food::feed(int i) {
    // Refuses before changing anything, and only when the pet is already full. eat takes this
    // answer as overfeeding.
    if (Needs::hungerValue() >= 1) return false;  // one bite too many
    const double value = hungerValueOf(i);
    Needs::hungerValue() += value;
    Data::XP() += experienceOf(i);
    updateLevel();
    // The meal is capped at full, but experience and poop use its whole value. A food worth 0.5 at
    // hunger 0.8 leaves hunger at 1, not 1.3, and lowers poop by 0.25, never below 0.
    Needs::hungerValue() = std::min(Needs::hungerValue(), 1.0);
    Needs::poopValue() = std::max(Needs::poopValue() - value / 2, 0.0);
    return true;
}

int Food::previousInStock(int p) {
    // Searches downwards from p, then from the top back to p itself. With only foods 2 and 5 in
    // stock, 2 leads to 5. If p alone is in stock it comes back unchanged, and 0 means that
    // nothing is left.
    for (int i = std::min(p - 1, FOOD_COUNT); i >= 1; --i)
        if (stockOf(i) > 0) return i;
    for (int i = FOOD_COUNT; i >= std::max(p, 1); --i)
        if (stockOf(i) > 0) return i;
    return 0;
}

int Food::nextInStock(int p) {
    // The mirror of previousInStock. Called with 0 it finds the lowest food in stock, as the
    // second loop then has nothing to visit.
    for (int i = std::max(p + 1, 1); i <= FOOD_COUNT; ++i)
        if (stockOf(i) > 0) return i;
    for (int i = 1; i <= std::min(p, FOOD_COUNT); ++i)
        if (stockOf(i) > 0) return i;
    return 0;
}

// --- set-up ------------------------------------------------------------------------------------

void Food::initCaring() {
    decoType = roomNumber("KitchenArt");
    CaringScreen::initCaring();
    if (baby) baby->pauseChar();
    food_ = dynamic_cast<eng::Clip*>(childByName("food_BUYFOOD"));
    foodUI_ = childByName("food_UI");
    foodText_ = foodUI_ ? dynamic_cast<eng::TextField*>(foodUI_->find("food_text")) : nullptr;
    zone_ = childByName(ZONE_TAG);
    barf_ = dynamic_cast<eng::Clip*>(childByName("barf"));
    left_ = childByName(LEFT_TAG);
    right_ = childByName(RIGHT_TAG);
    // The mouth and the stock badge only show; they must not catch a finger meant for the food.
    for (eng::DisplayObject* o : {zone_, foodUI_})
        if (o) {
            o->setTouchEnabled(false);
            o->setTouchChildren(false);
        }
    if (barf_) {
        barf_->stop();
        barf_->setVisible(false);
    }
    if (food_) {
        // The resting place is read before anything moves the plate; returning, eating and paging
        // all bring the food back to it.
        initialX = food_->x();
        initialY = food_->y();
    }
    initHints();
    if (inTutorial()) {
        // The hints are the only way on: no arrows, no way home.
        for (eng::DisplayObject* a : {left_.get(), right_.get(), childByName("goto_RoomScreen")})
            if (a) a->setVisible(false);
        // The base set-up has just hidden the indicators for the tutorial; this one comes back so
        // that the meal can be seen to work.
        if (Needs::hungerUI()) Needs::hungerUI()->setVisible(true);
        if (Data::foodQuantityArray().size() <= static_cast<std::size_t>(TUTORIAL_FOOD))
            Data::foodQuantityArray().resize(TUTORIAL_FOOD + 1, 0);
        // Guarantees one unit, so the search below cannot end on the empty plate while the
        // tutorial waits for a meal.
        Data::foodQuantityArray()[TUTORIAL_FOOD] = 1;
        if (Tutorial* t = tutorial(); t && t->petHint) {
            t->petHint->setRotation(90);  // the stroke points from the plate up to the mouth
            showHint(t->petHint, food_);
        }
    } else {
        armArrows();
    }
    // Must come before armFood, which chooses its handler by the position set here.
    show(nextInStock(0));
    armFood();
    rt().addDumpSection(
        "food",
        [this] {
            return nlohmann::json{{"position", position_},
                                  {"state", static_cast<int>(state_)},
                                  {"overfed", overfed_},
                                  {"stock", Data::foodQuantityArray()}};
        },
        watch());
}

void Food::show(int i) {
    position_ = i;
    state_ = i == 0 ? State::Empty : State::Waiting;
    if (!food_) return;
    // Frames are numbered like the foods, and the clip's last frame is the empty plate.
    food_->gotoAndStop(i == 0 ? food_->totalFrames() : i);
    if (foodUI_) foodUI_->setVisible(i != 0);
    if (foodText_ && i != 0) foodText_->setText(std::to_string(stockOf(i)));
}

void Food::armFood() {
    // Clears the old handler first, because the plate has either the tap to the shop or the press
    // to drag, never both. Call this after each change between food and empty plate.
    disarmFood();
    if (!food_) return;
    if (position_ == 0) {
        // The empty plate leads to the shop: the label after "_" in its name.
        tapId_ = food_->on(
            eng::EventType::Tap, [this](eng::Event&) { gotoScreen(food_); }, watch());
        tapArmed_ = true;
    } else {
        pressId_ = food_->on(
            eng::EventType::Press, [this](eng::Event&) { onFoodPress(); }, watch());
        pressArmed_ = true;
    }
}

void Food::disarmFood() {
    if (!food_) return;
    if (pressArmed_) food_->off(eng::EventType::Press, pressId_);
    if (tapArmed_) food_->off(eng::EventType::Tap, tapId_);
    pressArmed_ = tapArmed_ = false;
}

void Food::armArrows() {
    // The flag keeps a repeated call from connecting a second pair of handlers, which would turn
    // two foods on one tap.
    if (arrowsArmed_) return;
    if (left_)
        leftId_ = left_->on(
            eng::EventType::Tap, [this](eng::Event&) { page(true); }, watch());
    if (right_)
        rightId_ = right_->on(
            eng::EventType::Tap, [this](eng::Event&) { page(false); }, watch());
    arrowsArmed_ = true;
}

void Food::disarmArrows() {
    if (!arrowsArmed_) return;
    if (left_) left_->off(eng::EventType::Tap, leftId_);
    if (right_) right_->off(eng::EventType::Tap, rightId_);
    arrowsArmed_ = false;
}

// --- dragging --------------------------------------------------------------------------------

void Food::onFoodPress() {
    if (state_ != State::Waiting || !food_) return;
    Sounds::playCustomSound("Tap");
    state_ = State::Dragging;
    // Hands the food to the base's tool check, which hides it while it is in the top band.
    currentButton = food_;
    disarmFood();
    initialX = food_->x();
    initialY = food_->y();
    rt().input().startDrag(*food_);
    dragging_ = true;
    dragTickId_ = rt().onEnterFrame.connect([this] { onDragTick(); }, watch());
    // Heard on the stage, so the release counts even when the finger is no longer over the food.
    releaseId_ = rt().stage().on(
        eng::EventType::Release, [this](eng::Event&) { onDragRelease(); }, watch());
    // Picked up: the food grows a little under the finger.
    eng::TweenVars v;
    v.to = {{"scaleX", 1.12}, {"scaleY", 1.12}};
    rt().tweens().to(*food_, eng::Seconds{0.12}, std::move(v));
}

void Food::onDragTick() {
    // Tested on each tick of the drag, so the food is eaten as soon as it touches the mouth,
    // without waiting for the release.
    if (dragging_ && food_ && zone_ && food_->hitTestObject(*zone_)) eat();
}

void Food::endDrag() {
    if (!dragging_) return;
    // Cleared first, so the second of two calls does nothing. Eating, releasing and leaving all
    // end the drag here.
    dragging_ = false;
    // The input may already be dragging something else, which must not be dropped.
    if (rt().input().dragged() == food_) rt().input().stopDrag();
    rt().onEnterFrame.disconnect(dragTickId_);
    rt().stage().off(eng::EventType::Release, releaseId_);
    // Ends the base's tool check for the food. If it stayed set, the next tick would show the food
    // that eat hides.
    currentButton = nullptr;
}

void Food::onDragRelease() {
    if (!dragging_ || !food_) return;
    endDrag();
    // Stops the growth begun at the press, or it would compete with the return for the scale.
    rt().tweens().killTweensOf(*food_);
    eng::TweenVars v;
    v.to = {{"x", initialX}, {"y", initialY}, {"scaleX", 1}, {"scaleY", 1}};
    v.onComplete = {*this, [this] {
                        state_ = State::Waiting;
                        armFood();
                    }};
    state_ = State::Returning;  // no press, no paging until it rests
    rt().tweens().to(*food_, eng::Seconds{RETURN_SECONDS}, std::move(v));
}

// --- eating ------------------------------------------------------------------------------------

void Food::eat() {
    // Comes first: it stops the per-tick check, so one touch of the mouth is one bite, and it lets
    // go of the food before the lines below move and hide it.
    endDrag();
    const int i = position_;
    state_ = State::Eating;
    rt().tweens().killTweensOf(*food_);
    // Hidden at the mouth and put back on the plate at full size, ready for endEating to show it
    // there.
    food_->setVisible(false);
    food_->setPosition(initialX, initialY);
    food_->setScale(1);
    // The tutorial's meal skips feed: it fills hunger completely, gives a fixed 0.2 experience and
    // can never count as overfeeding.
    if (inTutorial()) {
        if (Tutorial* t = tutorial()) hideHint(t->petHint);
        Needs::hungerValue() = 1;
        Data::XP() += 0.2;
        updateLevel();
        overfed_ = false;
    } else {
        overfed_ = !feed(i);
    }
    Needs::updateNeeds();
    if (validFood(i) && static_cast<std::size_t>(i) < Data::foodQuantityArray().size())
        Data::foodQuantityArray()[static_cast<std::size_t>(i)] -= 1;
    // The whole bite in one save: the experience above and the unit eaten, so a game killed now
    // never finds the food back on the plate.
    Data::saveData();
    if (foodText_) foodText_->setText(std::to_string(stockOf(i)));
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::EATING_FACE);
    Sounds::playCustomSound("Crunch");
    rt().tweens().delayedCall(
        eng::Seconds{EATING_SECONDS}, [this] { endEating(); }, watch());
}

void Food::endEating() {
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::NORMAL_FACE);
    Sounds::stopSound();
    // The food stays hidden and unarmed on this path, so the tutorial cannot be fed a second time.
    if (inTutorial()) {
        // The tutorial's meal is a single bite: on to the bath by the poop indicator.
        state_ = State::Waiting;
        playStars(zone_);
        if (Needs::poopUI()) {
            Needs::poopUI()->setVisible(true);
            showHandHint(Needs::poopUI());
        }
        Data::reachFirstRunStep(BATH_MENU_SCREEN);  // next: the wash, by the poop indicator
        return;
    }
    food_->setVisible(true);
    if (overfed_) throwUp();
    else afterBite();
}

void Food::throwUp() {
    // Without the art there is no last frame to wait for, so the plate is made ready at once.
    if (!barf_) {
        afterBite();
        return;
    }
    state_ = State::ThrowingUp;
    barf_->setVisible(true);
    // The clip's last frame ends the scene. The action is added before playing starts and removed
    // in endThrowUp, so that it does not pile up over several meals.
    barf_->addFrameAction(barf_->totalFrames(), [this] { endThrowUp(); });
    barf_->gotoAndPlay(1);
    Sounds::playCustomSound("Barf");
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::SAD_CLOSED_FACE);  // queasy
}

void Food::endThrowUp() {
    barf_->removeFrameAction(barf_->totalFrames());
    barf_->gotoAndStop(1);
    barf_->setVisible(false);
    Sounds::stopSound();
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::NORMAL_FACE);
    afterBite();
}

void Food::afterBite() {
    // The same food stays on the plate while units remain; its count was already rewritten by eat.
    // After the last unit the previous food in stock takes its place, or the empty plate, and
    // armFood then connects the handler that fits.
    if (stockOf(position_) > 0) state_ = State::Waiting;
    else show(previousInStock(position_));
    armFood();
}

// --- paging ------------------------------------------------------------------------------------

void Food::page(bool left) {
    // The arrow answers the finger even when the food is too busy to change.
    if (eng::DisplayObject* arrow = left ? left_ : right_) squash(*arrow);
    Sounds::playCustomSound("Tap");
    // Nothing in stock, or the food is busy (on the finger, in the mouth, on its way back).
    if (state_ != State::Waiting || !food_) return;
    // Both stay disconnected until the new food has slid in, so neither a second page nor a drag
    // can cut into the tweens.
    disarmArrows();
    disarmFood();
    state_ = State::Paging;
    // The slide in ends at the resting place, not at wherever the food stands now.
    const double x0 = initialX;
    eng::TweenVars out;
    // Paging left sends the food out to the right and brings the next one in from the left; paging
    // right mirrors this.
    out.to = {{"x", left ? PAGE_RIGHT_X : PAGE_LEFT_X}, {"alpha", 0}};
    out.onComplete = {*this, [this, left, x0] {
                          show(left ? previousInStock(position_) : nextInStock(position_));
                          // show has just set Waiting or Empty, which is too early: the food is
                          // still sliding in.
                          state_ = State::Paging;
                          food_->setX(left ? PAGE_LEFT_X : PAGE_RIGHT_X);
                          eng::TweenVars in;
                          in.to = {{"x", x0}, {"alpha", 1}};
                          in.onComplete = {*this, [this] {
                                               // The state is worked out again from the position,
                                               // because Paging overwrote the one that show chose.
                                               state_ = position_ == 0 ? State::Empty : State::Waiting;
                                               armArrows();
                                               armFood();
                                           }};
                          rt().tweens().to(*food_, eng::Seconds{PAGE_SECONDS}, std::move(in));
                      }};
    rt().tweens().to(*food_, eng::Seconds{PAGE_SECONDS}, std::move(out));
}

// --- the hand that shows the way to the mouth ------------------------------------------------------

void Food::advanceFrame() {
    CaringScreen::advanceFrame();
    eng::DisplayObject* hint = childByName("food_hint");
    if (!hint || !food_ || !zone_) return;
    // The tutorial strokes from the plate to the mouth with its own hint.
    const bool untouched = state_ == State::Waiting && !inTutorial() && !left() && !rt().input().pointerIsDown();
    if (!untouched) {
        // Any touch or change of state starts the wait from zero, and a hint already on the screen
        // is stopped and reset.
        idleTicks_ = 0;
        if (hint->visible()) {
            rt().tweens().killTweensOf(*hint);
            initHints();
        }
        return;
    }
    // Compares for equality while the count runs on, so the hint is started once in each idle
    // spell and not again on every tick.
    if (++idleTicks_ == static_cast<int>(HINT_AFTER_S * eng::TICKS_PER_SECOND)) slideHint(*hint, *food_, zone_);
}

// --- leaving -------------------------------------------------------------------------------------

void Food::cleanUp() {
    // The food may be picked up again while the transition covers the kitchen: every step of
    // leaving drops it, or its per-tick check would outlive the food emptied at the middle.
    endDrag();
    // Only the drag has to be dropped on every call; the rest is done once.
    if (cleaned_) return;
    cleaned_ = true;
    if (Tutorial* t = tutorial()) {
        hideHint(t->handHint);
        hideHint(t->petHint);
        if (t->petHint) t->petHint->setRotation(0);  // the room's stroke hint lies flat
    }
    // The player may leave while the pet is throwing up, before endThrowUp has removed this
    // action.
    if (barf_) barf_->removeFrameAction(barf_->totalFrames());
    Sounds::stopSound();
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::NORMAL_FACE);
    // Matches the pause made in initCaring, so the pet moves again on the next screen.
    if (baby) baby->resumeChar();
}

void Food::onLeave() {
    CaringScreen::onLeave();
    cleanUp();
}

}  // namespace game
