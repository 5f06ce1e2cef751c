#include "game/base/NeededNames.hpp"

#include "engine/display/DisplayObject.hpp"

namespace game {

namespace {

/// Follows "a/b/c", each name anywhere below the previous; findAll does not count as a lookup miss.
const eng::DisplayObject* lookUp(const eng::DisplayObject& from, std::string_view path) {
    const eng::DisplayObject* cur = &from;
    while (cur && !path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const auto all = cur->findAll(part);
        cur = all.empty() ? nullptr : all.front();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

}  // namespace

std::vector<std::string> missingNames(const eng::DisplayObject& art, const NeededNames& names, bool withOptional) {
    std::vector<std::string> out;
    for (const NeededName& n : names)
        if ((withOptional || !n.optional) && !lookUp(art, n.name)) out.emplace_back(n.name);
    return out;
}

}  // namespace game
