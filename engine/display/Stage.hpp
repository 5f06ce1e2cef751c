#pragma once
// The root of the display tree: the 800 x 1280 portrait stage.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace eng {

inline constexpr double STAGE_WIDTH = 800;
inline constexpr double STAGE_HEIGHT = 1280;

class Stage : public DisplayObject {
public:
    Stage();
    ~Stage() override;

    [[nodiscard]] double stageWidth() const { return STAGE_WIDTH; }
    [[nodiscard]] double stageHeight() const { return STAGE_HEIGHT; }

    /// Something visible changed since the last draw.
    [[nodiscard]] bool dirty() const { return dirty_; }
    void setDirty() { dirty_ = true; }
    void clearDirty() { dirty_ = false; }

    /// Advances every clip in the tree by one frame (the frame phase of a tick).
    void advanceClips();
    /// Frames advanced so far: clips placed every N frames are placed on the same ones.
    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }

private:
    void collect(const DisplayObject& o);
    bool dirty_ = true;
    std::uint64_t frames_ = 0;
    std::vector<Ref<DisplayObject>> walk_;
};

}  // namespace eng
