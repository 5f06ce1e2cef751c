#pragma once
// The art library in memory: symbols read from assets/scenes/*.json.
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/anim/Ease.hpp"
#include "engine/display/Graphics.hpp"
#include "engine/display/TextField.hpp"

namespace eng {

/// Where a layer's instance sits on one keyframe.
struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    int frame = 0;           ///< frame the instance (a clip) is sent to on this key; 0 = leave it
    bool tween = false;      ///< interpolate from this key to the layer's next key
    Ease ease{EaseKind::Linear};  ///< ease of that interpolation (named in the file, resolved on reading)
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
    std::vector<std::pair<std::string, int>> labels;            ///< in frame order
    std::vector<Layer> layers;                                  ///< bottom first
    std::map<int, std::vector<std::string>> actions;            ///< "stop" / "play" per frame
    std::map<int, std::vector<std::string>> signals;            ///< signal names per frame
};

struct ShapeSymbol {
    Graphics graphics;
};

struct TextSymbol {
    std::string text;
    TextStyle style;
    double width = 100, height = 40;
};

/// An SVG picture from assets/art, drawn at (0, 0) with the size given.
struct PictureSymbol {
    std::string file;  ///< path relative to the art folder
    double width = 0, height = 0;
};

struct Symbol {
    std::string name;
    std::string file;  ///< the scene file it came from
    std::variant<ClipSymbol, ShapeSymbol, TextSymbol, PictureSymbol> def;
};

}  // namespace eng
