#pragma once
// The food shop ("BUYFOOD"): pages of foods, each on a card that buys one unit for its price. A
// bought food flies into the basket that leads back to the kitchen.
#include <array>
#include <vector>

#include "engine/core/Signal.hpp"
#include "game/base/MainScreen.hpp"

namespace game {

class BuyFood : public MainScreen {
public:
    static constexpr const char* BUY_FOOD_SCREEN = "BUYFOOD";
    /// How long the page's foods take to shrink away, and to grow back.
    static constexpr double TURN_SECONDS = 0.15;
    /// The bought food's flight to the basket.
    static constexpr double FLY_SECONDS = 0.45;
    static constexpr double FLY_TO_X = 430;
    static constexpr double FLY_TO_Y = 1100;

    /// Each page of "buttons_container" also holds the arrows and "buy_i", "price_i" (with
    /// "price_text") and "tween_i" for each of its foods.
    [[nodiscard]] NeededNames neededNames() const override;

    BuyFood();
    ~BuyFood() override;

    void initScreen() override;

    /// One unit of food i for its price; the no-money panel when the purse is too light.
    void buy(int food, eng::DisplayObject* button);

    [[nodiscard]] bool turning() const { return turning_; }
    [[nodiscard]] bool buying() const { return buying_; }

private:
    /// The page's buy buttons take taps; its price tags and foods let them through to the card.
    void armBuyButtons();
    void disarmBuyButtons();
    void writePrices();
    void turnPage(bool left);

    struct Armed {
        eng::Ref<eng::DisplayObject> button;
        eng::ConnectionId id;
    };

    eng::Ref<eng::Clip> pages_;
    eng::Ref<eng::Clip> flying_;
    std::vector<Armed> buyButtons_;
    bool turning_ = false;
    bool buying_ = false;
};

}  // namespace game
