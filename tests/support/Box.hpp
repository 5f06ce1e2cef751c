#pragma once
// A plain display object with a fixed drawn rectangle: enough for tree, bounds and input tests.
#include <memory>

#include "engine/display/DisplayObject.hpp"

namespace testing_support {

class Box : public eng::DisplayObject {
public:
    Box(std::string name, eng::Rect r) : DisplayObject(std::move(name)), r_(r) {}
    [[nodiscard]] eng::Rect contentBounds() const override { return r_; }

private:
    eng::Rect r_;
};

inline std::unique_ptr<Box> box(std::string name, double x, double y, double w, double h) {
    return std::make_unique<Box>(std::move(name), eng::Rect::of(x, y, w, h));
}

}  // namespace testing_support
