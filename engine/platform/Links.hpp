#pragma once
// Outside links: only http, https and market addresses are opened, through the system's URL
// opener (never a shell). Headless runs only record them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

/// Whether an address starts with one of `prefixes` (lower case, like "https://"), in any case,
/// has something after it, and holds no space or control character.
[[nodiscard]] bool hasSchemeOf(std::string_view address, std::initializer_list<std::string_view> prefixes);

/// Whether an address is one the game may open outside (http, https or market scheme, no spaces
/// or control characters).
[[nodiscard]] bool isOpenableLink(std::string_view address);

}  // namespace eng
