#pragma once
// A value held in a local store: whole number, real, flag, text or a nested list.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value {
public:
    using List = std::vector<Value>;

    Value() = default;  ///< null
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(List l) : v_(std::move(l)) {}

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    [[nodiscard]] bool isBool() const { return std::holds_alternative<bool>(v_); }
    [[nodiscard]] bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    [[nodiscard]] bool isReal() const { return std::holds_alternative<double>(v_); }
    [[nodiscard]] bool isNumber() const { return isInt() || isReal(); }
    [[nodiscard]] bool isString() const { return std::holds_alternative<std::string>(v_); }
    [[nodiscard]] bool isList() const { return std::holds_alternative<List>(v_); }

    /// The number as a real (whole numbers convert); `fallback` when not a number.
    [[nodiscard]] double asNumber(double fallback = 0) const;
    /// The number as a whole number (reals truncate toward zero); `fallback` when not a number
    /// or out of range.
    [[nodiscard]] std::int64_t asInt(std::int64_t fallback = 0) const;
    /// The flag; `fallback` when not a flag.
    [[nodiscard]] bool asBool(bool fallback = false) const;
    // Reading a stored value as a field's type: a near type counts, anything else is no value.
    /// A flag, or the whole number 0 or 1 (also written as a real, 1.0).
    [[nodiscard]] std::optional<bool> toFlag() const;
    /// A whole number, or a real without a fraction, that T can hold.
    template <std::integral T = std::int64_t>
    [[nodiscard]] std::optional<T> toWhole() const {
        const std::optional<std::int64_t> n = wholeNumber();
        if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(*n);
    }
    /// A finite real, or a whole number as a real.
    [[nodiscard]] std::optional<double> toReal() const;

    [[nodiscard]] const std::string& asString() const;  ///< empty when not text
    [[nodiscard]] const List& asList() const;           ///< empty when not a list
    [[nodiscard]] List& list();                         ///< makes this a list if it is not

    friend bool operator==(const Value&, const Value&) = default;

private:
    [[nodiscard]] std::optional<std::int64_t> wholeNumber() const;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List> v_;
};

}  // namespace eng
