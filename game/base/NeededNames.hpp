#pragma once
// The instance names a class looks up in its art, stated beside the class so that a test can
// check that every registered screen's art holds the ones it cannot do without.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class DisplayObject;
}

namespace game {

struct NeededName {
    /// An instance name, or a path "a/b" where each name is looked for below the one before.
    std::string_view name;
    /// Without an optional name the object simply lacks that feature.
    bool optional = false;
    /// For an optional name: what is missing without it, or what brings it later.
    std::string_view note = {};
};

using NeededNames = std::vector<NeededName>;

/// A name the class cannot work without.
constexpr NeededName needs(std::string_view name) { return {name, false, {}}; }
/// A name whose absence only takes a feature away.
constexpr NeededName mayLack(std::string_view name, std::string_view note) { return {name, true, note}; }

/// A base class's names followed by an override's own.
inline NeededNames addNames(NeededNames base, std::initializer_list<NeededName> own) {
    base.insert(base.end(), own.begin(), own.end());
    return base;
}

/// The names of `names` that `art` lacks: with `withOptional`, the optional ones too.
[[nodiscard]] std::vector<std::string> missingNames(const eng::DisplayObject& art, const NeededNames& names,
                                                    bool withOptional = false);

}  // namespace game
