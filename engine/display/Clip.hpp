#pragma once
// A display object with a timeline: frames numbered from 1, labels, frame actions and signals.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace eng {

struct ClipSymbol;
class SymbolSource;

class Clip : public DisplayObject {
public:
    using FrameAction = std::function<void()>;

    /// An empty one-frame clip (a plain container).
    explicit Clip(std::string name = {});
    /// A clip showing a clip symbol of `lib` (the art library); both must outlive the clip.
    Clip(const SymbolSource& lib, const ClipSymbol& sym, std::string name = {});
    /// Builds from the library symbol of that name; an unknown name gives an empty clip.
    Clip(const SymbolSource& lib, std::string_view symbolName, std::string name = {});

    [[nodiscard]] int currentFrame() const { return frame_; }
    [[nodiscard]] int totalFrames() const;
    /// The label of the current frame or the nearest labelled frame before it; empty if none.
    [[nodiscard]] std::string currentLabel() const;
    /// Frame number of a label, or 0.
    [[nodiscard]] int frameOf(std::string_view label) const;
    [[nodiscard]] bool hasLabel(std::string_view label) const { return frameOf(label) > 0; }
    [[nodiscard]] const std::vector<std::pair<std::string, int>>& labels() const;
    [[nodiscard]] bool playing() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    /// Shows a frame (clamped to 1..total) and stops there; runs the frame's actions if it changed.
    void gotoAndStop(int frame);
    /// Shows a labelled frame; an unknown label is ignored.
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void nextFrame() { gotoAndStop(frame_ + 1); }
    void prevFrame() { gotoAndStop(frame_ - 1); }

    /// While the clip plays on its own, its layers are placed on every `ticks`-th frame of the
    /// stage (1: every frame; clips with the same number are placed on the same frames); the
    /// frames in between run their actions and add or remove layers as usual, but keep the last
    /// placement. A jump (gotoAndStop, gotoAndPlay) places them at once. A character whose every
    /// part moves each frame costs half the drawing at 2.
    void setPlacementEvery(int ticks);
    [[nodiscard]] int placementEvery() const { return placementEvery_; }

    /// Runs `fn` every time the playhead arrives at `frame` (one action per frame; a new one replaces it).
    void addFrameAction(int frame, FrameAction fn);
    void removeFrameAction(int frame) { actions_.erase(frame); }

    std::optional<double> property(std::string_view n) const override;
    bool setProperty(std::string_view n, double v) override;
    void advanceFrame() override;

protected:
    /// Called whenever the playhead arrives at a frame, after the art's actions, before the code's.
    virtual void onFrame(int frame) { (void)frame; }

private:
    void enterFrame(int frame, bool place = true);
    /// Adds and removes the layers of the current frame; places them when `place` (new ones always).
    void applyTimeline(bool place = true);
    void runFrameActions();

    const SymbolSource* lib_ = nullptr;
    const ClipSymbol* sym_ = nullptr;
    int frame_ = 1;
    bool playing_ = false;
    bool pendingEnter_ = true;  ///< frame 1's actions wait for the first tick, as timelines do
    int placementEvery_ = 1;
    bool placementHeld_ = false;  ///< the layers keep a placement of an earlier frame
    std::map<int, FrameAction> actions_;
    std::vector<Ref<DisplayObject>> layerObjects_;  ///< one slot per layer; null when absent
    std::vector<bool> layerPresent_;                ///< the layer's span held the previous frame shown
};

}  // namespace eng
