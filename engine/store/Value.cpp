/*
 * Typed reads over one variant. The as-readers answer a mismatch with the fallback or a shared
 * empty object, the to-readers with nullopt, so a caller can tell a wrong type from a real value.
 * Casts from real to whole number pass one range check first. Only list() changes the value.
 */
#include "engine/store/Value.hpp"

#include <cmath>
#include <limits>

namespace eng {

namespace {
// Handed out by reference, so these must outlive the call.
const std::string kEmptyText;
const Value::List kEmptyList;

// The reals a cast to a 64-bit whole number is defined for: finite, and within its range once cut.
bool castsToInt64(double d) {
    // INT64_MAX has no exact double and would round up to 2^63, so the upper bound is exclusive;
    // -2^63 itself fits.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    return std::isfinite(d) && d >= -kLimit && d < kLimit;
}
}  // namespace

double Value::asNumber(double fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    return fallback;
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    // Truncate like a cast would, but only where the cast is defined.
    if (const auto* d = std::get_if<double>(&v_); d && castsToInt64(*d)) return static_cast<std::int64_t>(*d);
    return fallback;
}

std::optional<std::int64_t> Value::wholeNumber() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    // 3.0 gives 3, 3.5 gives nullopt; infinity equals its own trunc, so the range check must
    // reject it.
    if (const auto* d = std::get_if<double>(&v_); d && castsToInt64(*d) && std::trunc(*d) == *d) {
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<bool> Value::toFlag() const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    const std::optional<std::int64_t> n = wholeNumber();
    // An empty optional equals neither number, so *n is read only when set.
    if (n == 0 || n == 1) return *n == 1;
    return std::nullopt;
}

std::optional<double> Value::toReal() const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v_); d && std::isfinite(*d)) return *d;
    return std::nullopt;
}

bool Value::asBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

const std::string& Value::asString() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    return kEmptyText;
}

const Value::List& Value::asList() const {
    if (const auto* l = std::get_if<List>(&v_)) return *l;
    return kEmptyList;
}

Value::List& Value::list() {
    // Replaces any other held value, which is lost.
    if (!isList()) v_ = List{};
    return std::get<List>(v_);
}

}  // namespace eng
