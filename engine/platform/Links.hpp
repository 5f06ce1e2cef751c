#pragma once
// Outside links: only http, https and market addresses are opened, by the system's URL opener
// (xdg-open) taken from the system's own folders, never looked up through PATH, and started
// directly with the address as its one argument. Headless runs only record them.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Whether an address starts with one of `prefixes` (lower case, like "https://"), in any case,
/// has something after it, and holds no space or control character.
[[nodiscard]] bool hasSchemeOf(std::string_view address, std::initializer_list<std::string_view> prefixes);

/// Whether an address is one the game may open outside (http, https or market scheme, no spaces
/// or control characters).
[[nodiscard]] bool isOpenableLink(std::string_view address);

/// The folders the system's own programs live in: /usr/bin, /bin, /usr/local/bin.
[[nodiscard]] std::vector<std::filesystem::path> systemProgramFolders();

/// The first regular, executable file `name` in `folders`, in their order; empty when none.
[[nodiscard]] std::filesystem::path findProgram(std::string_view name,
                                                const std::vector<std::filesystem::path>& folders);

/// Opens `address` with the xdg-open of `folders`: started without a shell, the address its one
/// argument, waited for. True when it ran and reported success.
bool openWithSystem(const std::string& address, const std::vector<std::filesystem::path>& folders);

}  // namespace eng
