#include "engine/display/Stage.hpp"

#include <functional>

namespace eng {

Stage::Stage() : DisplayObject("stage") { setStageRecursive(this); }

Stage::~Stage() {
    removeAllChildren();
    stage_ = nullptr;  // the base destructor must not mark a half-destroyed stage dirty
}

void Stage::collect(const DisplayObject& o) {
    for (const auto& c : o.children_) {
        if (c->paused_) continue;  // a held subtree keeps its frames
        walk_.emplace_back(c.get());
        collect(*c);
    }
}

void Stage::advanceClips() {
    // Snapshot with watches: a frame action may discard whole screens while we walk. The list
    // keeps its room from tick to tick.
    ++frames_;
    walk_.clear();
    collect(*this);
    for (auto& r : walk_)
        if (DisplayObject* o = r; o && o->stage() == this) o->advanceFrame();
    walk_.clear();
}

}  // namespace eng
