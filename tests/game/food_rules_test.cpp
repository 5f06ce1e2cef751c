// Feeding's own rules: the experience of every food, and which food the arrows and an eaten last
// unit lead to.
#include <gtest/gtest.h>

#include "game/care/Food.hpp"
#include "game/state/Data.hpp"

using game::Data;
using game::Food;

namespace {

struct FreshRecord : ::testing::Test {
    void SetUp() override { Data::restoreDefaults(); }
    void TearDown() override { Data::restoreDefaults(); }
    /// Only the listed foods in stock, one unit each.
    static void stock(std::initializer_list<int> foods) {
        Data::foodQuantityArray().assign(game::FOOD_COUNT + 1, 0);
        for (int f : foods) Data::foodQuantityArray()[static_cast<std::size_t>(f)] = 1;
    }
};

}  // namespace

using FoodExperience = FreshRecord;

TEST_F(FoodExperience, EveryFoodGivesExactlyTheExperienceOfTheTable) {
    // A fifth of the hunger value, cut to two decimals, compared bit for bit with the table's
    // printed values: a value a cent low would show here.
    const double table[17] = {0,    0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                              0.02, 0.04, 0.06, 0.06, 0.12, 0.12, 0.16, 0.2};
    for (int i = 1; i <= game::FOOD_COUNT; ++i) EXPECT_EQ(Food::experienceOf(i), table[i]) << "food " << i;
    EXPECT_EQ(Food::experienceOf(0), 0);
    EXPECT_EQ(Food::experienceOf(17), 0);
}

using FoodPaging = FreshRecord;

TEST_F(FoodPaging, PreviousAndNextWrapRoundTheFoodsInStock) {
    struct Case {
        std::initializer_list<int> inStock;
        int from, previous, next;
    };
    const Case cases[] = {
        {{2, 7, 12}, 7, 2, 12}, {{2, 7, 12}, 12, 7, 2},  // past the highest: round to the lowest
        {{2, 7, 12}, 2, 12, 7},                          // below the lowest: round to the highest
        {{7}, 7, 7, 7},                                  // a single food leads to itself both ways
        {{3, 9}, 5, 3, 9},                               // the last unit of 5 eaten: the one below comes first
        {{9}, 5, 9, 9},                                  // nothing below: round to the one above
        {{}, 5, 0, 0},                                   // nothing left: the empty plate
        {{1, 16}, 0, 16, 1},                             // from nothing shown yet
    };
    for (const Case& c : cases) {
        stock(c.inStock);
        EXPECT_EQ(Food::previousInStock(c.from), c.previous) << "from " << c.from;
        EXPECT_EQ(Food::nextInStock(c.from), c.next) << "from " << c.from;
    }
}

TEST_F(FoodPaging, AStoredListOfTheWrongLengthIsReadSafely) {
    Data::foodQuantityArray() = {0, 0, 4};  // a short list kept as it was stored
    EXPECT_EQ(Food::stockOf(2), 4);
    EXPECT_EQ(Food::stockOf(16), 0);
    EXPECT_EQ(Food::nextInStock(2), 2);
    Data::foodQuantityArray() = {5};  // the placeholder is never a food
    EXPECT_EQ(Food::nextInStock(0), 0);
}
