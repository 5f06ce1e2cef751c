#pragma once
// Fitting the portrait stage into a screen area: the uniform scale, the bars, and the way back
// from screen pixels to stage units.
#include <algorithm>

#include "engine/core/Geometry.hpp"

namespace eng {

struct Letterbox {
    double scale = 1;               ///< screen pixels per stage unit
    double offsetX = 0, offsetY = 0;  ///< top left of the stage on the screen

    /// The largest uniform fit of a stageW x stageH stage in a screenW x screenH area, centred.
    [[nodiscard]] static Letterbox fit(double screenW, double screenH, double stageW, double stageH) {
        Letterbox b;
        if (!(screenW > 0) || !(screenH > 0) || !(stageW > 0) || !(stageH > 0)) return b;
        b.scale = std::min(screenW / stageW, screenH / stageH);
        b.offsetX = (screenW - stageW * b.scale) / 2;
        b.offsetY = (screenH - stageH * b.scale) / 2;
        return b;
    }
    /// A screen point in stage units (points on the bars land outside the stage).
    [[nodiscard]] Vec2 toStage(Vec2 screen) const {
        return {(screen.x - offsetX) / scale, (screen.y - offsetY) / scale};
    }
    /// A stage point on the screen.
    [[nodiscard]] Vec2 toScreen(Vec2 stagePt) const {
        return {stagePt.x * scale + offsetX, stagePt.y * scale + offsetY};
    }
};

struct WindowSize {
    int w = 0, h = 0;
};

/// A first window for the stage on a display area: `fraction` of its height (or of its width when
/// the area is the narrower one), keeping the stage's shape.
[[nodiscard]] inline WindowSize initialWindowSize(int areaW, int areaH, double stageW, double stageH,
                                                  double fraction = 0.9) {
    if (areaW <= 0 || areaH <= 0) return {static_cast<int>(stageW / 2), static_cast<int>(stageH / 2)};
    double h = areaH * fraction, w = h * stageW / stageH;
    if (w > areaW * fraction) {
        w = areaW * fraction;
        h = w * stageH / stageW;
    }
    return {std::max(1, static_cast<int>(w + 0.5)), std::max(1, static_cast<int>(h + 0.5))};
}

}  // namespace eng
