#include "engine/platform/Links.hpp"

#include <cctype>

namespace eng {

bool isOpenableLink(std::string_view a) {
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return false;
    auto starts = [&](std::string_view p) {
        if (a.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://") || starts("market://");
}

}  // namespace eng
