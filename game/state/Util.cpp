/*
 * Draws random numbers from the runtime's generator and cuts decimals; the variants with
 * exclusions call randInt again until a value is allowed.
 */
#include "game/state/Util.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.hpp"
#include "engine/runtime/Runtime.hpp"

namespace game {

namespace {

double draw() { return eng::Runtime::get().random().uniform(); }

/// A whole-number argument: the fraction is cut toward zero (640.7 is 640, -12.9 is -12).
double whole(double v) { return std::trunc(v); }

}  // namespace

int Util::randInt(double min, double max) {
    // Both ends are cut first, and the + 1 below gives hi its own share: for 1 to 4, a draw of
    // 0.99 makes 4.96, cut to 4.
    const double lo = whole(min);
    const double hi = whole(max);
    // Cut toward zero, not rounded down, so a range reaching below 0 favours 0.
    return eng::clampedCast<int>(draw() * (hi - lo + 1) + lo);
}

double Util::randRange(double min, double max) { return draw() * (max - min) + min; }

int Util::randIntException(double min, double max, double excluded) {
    const double ex = whole(excluded);
    int v = 0;
    // Ends only if the range holds a whole number other than ex.
    do {
        v = randInt(min, max);
    } while (v == ex);
    return v;
}

int Util::randIntExceptionTwo(double min, double max, double excluded1, double excluded2) {
    const double ex1 = whole(excluded1);
    const double ex2 = whole(excluded2);
    int v = 0;
    do {
        v = randInt(min, max);
    } while (v == ex1 || v == ex2);
    return v;
}

// An empty list excludes nothing, so the first draw stands.
int Util::randIntArrayException(double min, double max, const std::vector<int>& excluded) {
    int v = 0;
    do {
        v = randInt(min, max);
    } while (std::find(excluded.begin(), excluded.end(), v) != excluded.end());
    return v;
}

// Rounds down, not toward zero: 1.239 gives 1.23, but -1.234 gives -1.24.
double Util::getFirstTwoDecimals(double x) { return std::floor(x * 100) / 100; }

}  // namespace game
