#pragma once
// Feeding ("FOOD"): the bunny sits at the kitchen table; one food from the stock lies on the plate
// with the number left. Dragged to the mouth, it is eaten: hunger rises by the food's value, poop
// falls by half of it and experience rises by a fifth of it. A bite at full hunger is one too many
// and comes back up. The arrows page through the foods in stock; the empty plate leads to the shop.
#include <array>
#include <string>

#include "engine/core/Signal.hpp"
#include "game/care/CaringScreen.hpp"
#include "game/state/FoodTable.hpp"

namespace eng {
class TextField;
}

namespace game {

class Food : public CaringScreen {
public:
    // Frame i of the food clip shows food i (FOOD_COUNT and TUTORIAL_FOOD: the food table).
    /// Where a food leaves and comes from when the arrows page.
    static constexpr double PAGE_LEFT_X = 240;
    static constexpr double PAGE_RIGHT_X = 1200;
    static constexpr double PAGE_SECONDS = 0.4;
    static constexpr double RETURN_SECONDS = 0.6;
    static constexpr double EATING_SECONDS = 2;

    [[nodiscard]] NeededNames neededNames() const override;

    /// What the screen is doing, for tests and the dump.
    enum class State { Waiting, Dragging, Returning, Eating, ThrowingUp, Paging, Empty };

    /// An untouched food is shown dragged to the mouth by the hand "food_hint" after this long.
    static constexpr double HINT_AFTER_S = 3;

    Food();
    ~Food() override;
    void advanceFrame() override;

    void initCaring() override;
    /// However the kitchen is left, the food drops and the pet is itself again.
    void onLeave() override;

    /// Hunger, poop and experience for one bite of food i; false when the bunny was already full.
    static bool feed(int food);
    /// Experience of one bite of food i: a fifth of its hunger value, cut to two decimals.
    [[nodiscard]] static double experienceOf(int food);
    /// Units in stock of food i (0 outside 1 to 16 or the stored list).
    [[nodiscard]] static int stockOf(int food);
    /// The previous / next food in stock from position p, wrapping round; 0 when nothing is left.
    [[nodiscard]] static int previousInStock(int p);
    [[nodiscard]] static int nextInStock(int p);

    /// The food shown (0 = the empty plate or nothing shown yet).
    [[nodiscard]] int position() const { return position_; }
    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool overfed() const { return overfed_; }

private:
    void show(int food);
    void armFood();
    void disarmFood();
    void armArrows();
    void disarmArrows();
    void onFoodPress();
    void onDragTick();
    void onDragRelease();
    void endDrag();
    void eat();
    void endEating();
    void throwUp();
    void endThrowUp();
    void afterBite();
    void page(bool left);
    /// Leaving at any moment: hints away, sounds stopped, the bunny free again.
    void cleanUp();

    eng::Ref<eng::Clip> food_;
    eng::Ref<eng::DisplayObject> foodUI_;
    eng::Ref<eng::TextField> foodText_;
    eng::Ref<eng::DisplayObject> zone_;
    eng::Ref<eng::Clip> barf_;
    eng::Ref<eng::DisplayObject> left_;
    eng::Ref<eng::DisplayObject> right_;

    int position_ = 0;
    int idleTicks_ = 0;  ///< ticks the food has waited untouched
    bool overfed_ = false;
    State state_ = State::Waiting;
    bool cleaned_ = false;

    eng::ConnectionId pressId_ = 0;
    eng::ConnectionId tapId_ = 0;
    eng::ConnectionId leftId_ = 0;
    eng::ConnectionId rightId_ = 0;
    eng::ConnectionId dragTickId_ = 0;
    eng::ConnectionId releaseId_ = 0;
    bool pressArmed_ = false, tapArmed_ = false, arrowsArmed_ = false, dragging_ = false;
};

}  // namespace game
