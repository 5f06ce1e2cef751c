#pragma once
// Random draws, deep copies and the two-decimal floor.
#include <vector>

namespace game {

class Util {
public:
    /// r × (max − min + 1) + min with the fraction dropped toward zero.
    [[nodiscard]] static int randInt(double min, double max);
    /// r × (max − min) + min.
    [[nodiscard]] static double randRange(double min, double max);
    /// randInt repeated until it differs from `excluded`.
    [[nodiscard]] static int randIntException(double min, double max, double excluded);
    [[nodiscard]] static int randIntExceptionTwo(double min, double max, double excluded1, double excluded2);
    [[nodiscard]] static int randIntArrayException(double min, double max, const std::vector<int>& excluded);
    /// A deep copy (value types copy deeply in C++; kept so the game reads as designed).
    template <typename T>
    [[nodiscard]] static T cloneObject(const T& v) {
        return v;
    }
    /// floor(x × 100) / 100.
    [[nodiscard]] static double getFirstTwoDecimals(double x);
};

}  // namespace game
