#include "engine/display/Stage.hpp"

#include <functional>

namespace eng {

Stage::Stage() : DisplayObject("stage") { setStageRecursive(this); }

Stage::~Stage() {
    removeAllChildren();
    stage_ = nullptr;  // the base destructor must not mark a half-destroyed stage dirty
}

void Stage::advanceClips() {
    // Snapshot with watches: a frame action may discard whole screens while we walk.
    std::vector<std::pair<DisplayObject*, Watch>> all;
    std::function<void(DisplayObject*)> collect = [&](DisplayObject* o) {
        for (auto* c : o->children()) {
            all.emplace_back(c, c->watch());
            collect(c);
        }
    };
    collect(this);
    for (auto& [o, w] : all)
        if (w.alive() && o->stage() == this) o->advanceFrame();
}

}  // namespace eng
