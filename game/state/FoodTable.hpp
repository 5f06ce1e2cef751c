#pragma once
// The foods, one row each: the record's price, hunger and stock rows and the food count come from
// here, and tools/art/care_food.py draws one picture per row (by its name), so a new food is a
// row here and a drawing there.
#include <array>

namespace game {

struct FoodRow {
    /// The art's name: the picture "Food_NAME", drawn by the function of that name.
    const char* name;
    /// In money; foods 1 to 8 are free.
    int price;
    /// The fraction of the hunger bar one unit restores (experience is a fifth of it).
    double hunger;
};

// Food i is row i - 1; one line a row (the art generator reads them).
inline constexpr std::array FOODS{
    FoodRow{"apple", 0, 0.05},      FoodRow{"carrot", 0, 0.05},   FoodRow{"banana", 0, 0.05},
    FoodRow{"strawberry", 0, 0.05}, FoodRow{"pear", 0, 0.05},     FoodRow{"grapes", 0, 0.05},
    FoodRow{"cherries", 0, 0.05},   FoodRow{"orange", 0, 0.05},   FoodRow{"cookie", 3, 0.1},
    FoodRow{"cupcake", 5, 0.2},     FoodRow{"sandwich", 10, 0.3}, FoodRow{"cheese", 10, 0.3},
    FoodRow{"pizza", 30, 0.6},      FoodRow{"pancakes", 30, 0.6}, FoodRow{"spaghetti", 50, 0.8},
    FoodRow{"cake", 60, 1},
};

/// Foods are numbered 1 to FOOD_COUNT; entry 0 of the record's food rows is a placeholder.
inline constexpr int FOOD_COUNT = static_cast<int>(FOODS.size());
/// The first run's meal: one unit in stock at the first start and on entering in the tutorial.
inline constexpr int TUTORIAL_FOOD = 16;
static_assert(TUTORIAL_FOOD >= 1 && TUTORIAL_FOOD <= FOOD_COUNT);

}  // namespace game
