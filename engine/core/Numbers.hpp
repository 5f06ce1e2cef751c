#pragma once
// Turning a real into a whole number without undefined behaviour.
#include <concepts>
#include <limits>

namespace eng {

/// `d` cut toward zero, held within T's range; NaN gives 0. A plain cast is undefined for a real
/// outside T's range, and a stored or computed real can be anything.
template <std::integral T>
[[nodiscard]] constexpr T clampedCast(double d) noexcept {
    if (d != d) return 0;  // NaN
    if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

}  // namespace eng
