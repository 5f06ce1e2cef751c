/*
 * Decides by prefix alone whether an address may be opened; nothing is parsed or contacted.
 */
#include "engine/platform/Links.hpp"

#include <cctype>

namespace eng {

bool hasSchemeOf(std::string_view a, std::initializer_list<std::string_view> prefixes) {
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return false;
    auto starts = [&](std::string_view p) {
        if (a.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    for (std::string_view p : prefixes)
        if (starts(p)) return true;
    return false;
}

bool isOpenableLink(std::string_view a) { return hasSchemeOf(a, {"http://", "https://", "market://"}); }

}  // namespace eng
