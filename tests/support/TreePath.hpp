#pragma once
// A display object's path below the stage, "root/HOSPITAL/goto_MapScreen", as failures name it.
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace testing_support {

inline std::string pathOf(const eng::DisplayObject& o) {
    std::string p = o.name();
    for (auto* a = o.parent(); a && a->parent(); a = a->parent()) p = a->name() + "/" + p;
    return p;
}

}  // namespace testing_support
