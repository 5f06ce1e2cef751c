#pragma once
// The art library in memory: symbols read from assets/scenes/*.json.
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/display/Graphics.hpp"
#include "engine/display/TextField.hpp"
#include "engine/display/Timeline.hpp"

namespace eng {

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
