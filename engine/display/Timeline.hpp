#pragma once
// A clip's timeline as the art defines it (frames, labels, layers with their keyframes), and the
// source a clip builds the instances on its layers from. The art library is that source; the clip
// knows it only through this interface, so the display tree stands below the scene files.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ease.hpp"

namespace eng {

class DisplayObject;

/// Where a layer's instance sits on one keyframe.
struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    int frame = 0;                ///< frame the instance (a clip) is sent to on this key; 0 = leave it
    bool tween = false;           ///< interpolate from this key to the layer's next key
    /// Ease of that interpolation (named in the file, resolved on reading): a kind only, as the
    /// art names no swing or overshoot, which keeps the art's ten thousand keys small.
    EaseKind ease = EaseKind::Linear;
};

struct Keyframe {
    int frame = 1;
    Placement at;
};

/// One instance of a symbol on a clip's timeline, present from `from` to `to` (inclusive).
struct Layer {
    std::string name;    ///< instance name (what code finds it by); may be empty
    std::string symbol;  ///< the symbol it shows
    int from = 1;
    int to = 1;
    std::vector<Keyframe> keys;  ///< sorted by frame; the first is at `from`
};

struct ClipSymbol {
    int totalFrames = 1;
    std::vector<std::pair<std::string, int>> labels;  ///< in frame order
    std::vector<Layer> layers;                        ///< bottom first
    std::map<int, std::vector<std::string>> actions;  ///< "stop" / "play" per frame
    std::map<int, std::vector<std::string>> signals;  ///< signal names per frame
};

/// Where a clip finds the symbols its layers show.
class SymbolSource {
public:
    virtual ~SymbolSource() = default;
    /// The clip symbol of that name; null when there is none or it is not a clip.
    [[nodiscard]] virtual const ClipSymbol* findClip(std::string_view name) const = 0;
    /// A new display object showing the symbol; null when there is no such symbol.
    [[nodiscard]] virtual std::unique_ptr<DisplayObject> create(std::string_view name) const = 0;
};

}  // namespace eng
