#pragma once
// The path strings of scene files: the SVG path subset an artist's tool writes.
#include <stdexcept>
#include <string_view>

#include "engine/display/Graphics.hpp"

namespace eng {

/// A path string that cannot be drawn; the message says what and at which character.
class PathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Draws `s` into `g`: M L H V Q C Z, upper case absolute, lower case relative, numbers separated
/// by spaces or commas. Throws PathError.
void parseSvgPath(std::string_view s, Graphics& g);

}  // namespace eng
