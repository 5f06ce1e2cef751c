/*
 * Sells food from a paged shop. Each page is a frame of one clip, so the buy buttons are connected
 * and the prices written again after a page turn. A purchase checks stock and money, changes and
 * saves both, and only then flies the food to the basket as decoration. Two flags guard the
 * overlaps: turning_ blocks a second page turn, and buying_ leaves the connecting of buttons to
 * the landing.
 */
#include "game/care/BuyFood.hpp"

#include <charconv>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Squash.hpp"
#include "game/care/Food.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

eng::Runtime& rt() { return eng::Runtime::get(); }

/// The food number in the second field of "buy_7" or "price_7"; 0 when there is none.
int foodOf(std::string_view name) {
    const std::string f = GeneralProperties::field(name, 1);
    int n = 0;
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    // The whole field must be a number in range: "buy_7" gives 7, while "buy_7a" gives 0, which
    // buy ignores.
    return ec == std::errc{} && p == f.data() + f.size() && n >= 1 && n <= FOOD_COUNT ? n : 0;
}

// Prices are indexed by food number. A food without an entry costs 0, so it counts as free and its
// price tag is hidden.
int priceOf(int food) {
    const auto& prices = Data::foodPricesArray();
    return food >= 1 && static_cast<std::size_t>(food) < prices.size() ? prices[static_cast<std::size_t>(food)] : 0;
}

void scaleTo(eng::DisplayObject& o, double s, double seconds) {
    eng::TweenVars v;
    v.to = {{"scaleX", s}, {"scaleY", s}};
    rt().tweens().to(o, eng::Seconds{seconds}, std::move(v));
}

}  // namespace

BuyFood::BuyFood() : MainScreen(BUY_FOOD_SCREEN) {}

NeededNames BuyFood::neededNames() const {
    return addNames(MainScreen::neededNames(),
                    {needs("buttons_container"), needs("food_item"), needs("goto_FOOD"), needs("goto_RoomScreen")});
}

BuyFood::~BuyFood() = default;

void BuyFood::initScreen() {
    MainScreen::initScreen();
    pages_ = dynamic_cast<eng::Clip*>(childByName("buttons_container"));
    flying_ = dynamic_cast<eng::Clip*>(childByName("food_item"));
    if (flying_) {
        flying_->stop();
        flying_->setVisible(false);
        // The flying food must not catch taps meant for the cards it passes over.
        flying_->setTouchEnabled(false);
        flying_->setTouchChildren(false);
    }
    if (!pages_) return;
    pages_->stop();
    if (auto* l = pages_->childByName(LEFT_TAG))
        l->on(
            eng::EventType::Tap, [this](eng::Event&) { turnPage(true); }, watch());
    if (auto* r = pages_->childByName(RIGHT_TAG))
        r->on(
            eng::EventType::Tap, [this](eng::Event&) { turnPage(false); }, watch());
    armBuyButtons();
    writePrices();
}

void BuyFood::armBuyButtons() {
    // Drops the earlier connections first, so arming twice never leaves a button that buys two
    // units on one tap.
    disarmBuyButtons();
    if (!pages_) return;
    for (auto* c : pages_->children()) {
        const std::string& n = c->name();
        if (hasTag(n, TWEEN_TAG) || hasTag(n, PRICE_TAG)) {
            c->setTouchEnabled(false);
            c->setTouchChildren(false);
        }
        if (!hasTag(n, "buy")) continue;
        const int food = foodOf(n);
        const eng::ConnectionId id = c->on(
            eng::EventType::Tap, [this, food, c](eng::Event&) { buy(food, c); }, watch());
        // The connection id is kept with the button so that exactly this handler can be removed
        // later.
        buyButtons_.push_back({c, id});
    }
}

void BuyFood::disarmBuyButtons() {
    for (const Armed& a : buyButtons_)
        if (a.button) a.button->off(eng::EventType::Tap, a.id);
    buyButtons_.clear();
}

void BuyFood::writePrices() {
    if (!pages_) return;
    for (auto* c : pages_->children()) {
        if (!hasTag(c->name(), PRICE_TAG)) continue;
        const int price = priceOf(foodOf(c->name()));
        if (auto* t = dynamic_cast<eng::TextField*>(c->find("price_text"))) t->setText(std::to_string(price));
        // A free food has no price to read: a "0" pill looked like a card that could not be had.
        c->setVisible(price > 0);
    }
}

void BuyFood::turnPage(bool left) {
    // One turn takes two spans of TURN_SECONDS, 0.3 s in all: the foods shrink, the frame changes
    // while they are gone, then the new ones grow. Further arrow taps are ignored until the end.
    if (turning_ || !pages_) return;
    turning_ = true;
    Sounds::playCustomSound("Tap");
    if (auto* arrow = pages_->childByName(left ? LEFT_TAG : RIGHT_TAG)) squash(*arrow);
    for (auto* c : pages_->children())
        if (hasTag(c->name(), TWEEN_TAG)) scaleTo(*c, 0, TURN_SECONDS);
    rt().tweens().delayedCall(
        eng::Seconds{TURN_SECONDS},
        [this, left] {
            const int total = pages_->totalFrames();
            const int f = pages_->currentFrame();
            // Pages wrap at both ends: with three pages, left from 1 goes to 3 and right from 3
            // goes to 1.
            pages_->gotoAndStop(left ? (f <= 1 ? total : f - 1) : (f >= total ? 1 : f + 1));
            if (!buying_) armBuyButtons();  // a food in flight arms them when it lands
            writePrices();
            for (auto* c : pages_->children())
                if (hasTag(c->name(), TWEEN_TAG)) {
                    // The new frame's foods start from nothing, or they would show at full size
                    // before growing.
                    c->setScale(0);
                    scaleTo(*c, 1, TURN_SECONDS);
                }
            rt().tweens().delayedCall(
                eng::Seconds{TURN_SECONDS}, [this] { turning_ = false; }, watch());
        },
        watch());
}

void BuyFood::buy(int food, eng::DisplayObject* button) {
    if (food == 0) return;
    if (button) squash(*button, 0.9);
    // A full stock takes no more: nothing is paid for what could not be kept.
    const auto at = static_cast<std::size_t>(food);
    if (at < Data::foodQuantityArray().size() && Data::foodQuantityArray()[at] >= Data::MAX_COUNT) return;
    const int price = priceOf(food);
    // Refused before anything changes, so stock, money and the save stay as they were.
    if (price > Data::money()) {
        noMoney();
        return;
    }
    Sounds::playCustomSound("Cash");
    // No card can be bought while this food is in flight; landed connects the buttons again on
    // both paths below.
    disarmBuyButtons();
    buying_ = true;
    // The stock array may be shorter than the food number, so it grows with zeros before the unit
    // is added.
    if (Data::foodQuantityArray().size() <= static_cast<std::size_t>(food))
        Data::foodQuantityArray().resize(static_cast<std::size_t>(food) + 1, 0);
    Data::foodQuantityArray()[static_cast<std::size_t>(food)] += 1;
    Data::money() -= price;
    // Saved once both the unit and the payment are in, and before the flight, so leaving during
    // the animation loses neither.
    Data::saveData();
    updateMoney();
    auto landed = [this] {
        if (flying_) flying_->setVisible(false);
        buying_ = false;
        armBuyButtons();
    };
    // Without a clip to fly or a card to start from, the purchase still stands and the landing
    // happens at once.
    if (!flying_ || !button || !flying_->parent()) {
        landed();
        return;
    }
    // From the card's middle, in the flying food's own parent space.
    const eng::Vec2 from = flying_->parent()->globalToLocal(button->localToGlobal({0, 0}));
    // The clip's frame number is the food number.
    flying_->gotoAndStop(food);
    flying_->setPosition(from.x, from.y);
    flying_->setScale(1);
    flying_->setVisible(true);
    eng::TweenVars v;
    v.to = {{"x", FLY_TO_X}, {"y", FLY_TO_Y}, {"scaleX", 0.55}, {"scaleY", 0.55}};
    // The path arcs through the horizontal midpoint, 160 above the higher end: from (230, 600) to
    // (430, 1100) it passes through (330, 440).
    v.through = eng::Vec2{(from.x + FLY_TO_X) / 2, std::min(from.y, FLY_TO_Y) - 160};
    v.onComplete = {*this, landed};
    rt().tweens().to(*flying_, eng::Seconds{FLY_SECONDS}, std::move(v));
}

}  // namespace game
