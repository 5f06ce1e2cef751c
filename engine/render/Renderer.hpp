#pragma once
// Draws the display tree with cairo.
#include <filesystem>

typedef struct _cairo cairo_t;

namespace eng {

class DisplayObject;
class Stage;

/// Draws `root` and its visible children onto `cr` (already scaled to stage units).
/// Quality 1/2/3 = antialiasing none / fast / best.
void renderTree(cairo_t* cr, const DisplayObject& root, int quality);

/// Draws the whole stage (white background) into an 800 x 1280 PNG. False when it cannot be written.
bool writeScreenshot(const Stage& stage, const std::filesystem::path& file, int quality);

}  // namespace eng
