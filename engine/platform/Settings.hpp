#pragma once
// The settings file: a JSON object of the few values the game is configured with (addresses,
// advertising identifiers).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

/// The largest settings file read; the real one is a few hundred bytes.
inline constexpr std::uintmax_t kMaxSettingsBytes = std::uintmax_t{4} << 20;
/// Lists and objects nest at most this deep in a settings file.
inline constexpr int kMaxSettingsDepth = 16;

/// A settings text that cannot be used; the message names it (`origin`) and why.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The settings in `text`: a JSON object. Throws SettingsError on anything else, or on deeper
/// nesting than kMaxSettingsDepth.
[[nodiscard]] nlohmann::json parseSettings(std::string_view text, const std::string& origin);

}  // namespace eng
