#pragma once
// Fitting the portrait stage into a screen area: the uniform scale, the bars, and the way back
// from screen pixels to stage units.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

struct Letterbox {
    double scale = 1;                 ///< screen pixels per stage unit
    double offsetX = 0, offsetY = 0;  ///< top left of the stage on the screen
    double stageW = 0, stageH = 0;

    /// The largest uniform fit of a stageW x stageH stage in a screenW x screenH area, centred.
    [[nodiscard]] static Letterbox fit(double screenW, double screenH, double stageW, double stageH) {
        Letterbox b;
        if (!(screenW > 0) || !(screenH > 0) || !(stageW > 0) || !(stageH > 0)) return b;
        b.scale = std::min(screenW / stageW, screenH / stageH);
        b.offsetX = (screenW - stageW * b.scale) / 2;
        b.offsetY = (screenH - stageH * b.scale) / 2;
        b.stageW = stageW;
        b.stageH = stageH;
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
    /// The stage's rectangle in whole screen pixels, so its edge is not blended into the bars.
    [[nodiscard]] PixelRect stagePixels() const {
        Vec2 tl = toScreen({0, 0}), br = toScreen({stageW, stageH});
        return {static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                static_cast<int>(std::lround(br.x)), static_cast<int>(std::lround(br.y))};
    }
    /// The screen pixels of a screenW x screenH area outside the stage: the bars beside it (full
    /// height) and above and below it (as wide as the stage), the empty ones left out.
    [[nodiscard]] std::vector<PixelRect> bars(int screenW, int screenH) const {
        const PixelRect s = stagePixels();
        std::vector<PixelRect> out;
        for (const PixelRect& r : {PixelRect{0, 0, s.x0, screenH}, PixelRect{s.x1, 0, screenW, screenH},
                                   PixelRect{std::max(s.x0, 0), 0, std::min(s.x1, screenW), s.y0},
                                   PixelRect{std::max(s.x0, 0), s.y1, std::min(s.x1, screenW), screenH}})
            if (!r.empty()) out.push_back(r);
        return out;
    }
};

struct WindowSize {
    int w = 0, h = 0;
};

/// What the window manager adds around a window (title bar, frame), in screen points.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

/// The window's inside for the stage on a desktop's work area (`areaW` x `areaH`, the screen less
/// its panels), with `borders` around it: the largest one in the stage's shape that fits whole, or
/// the size the player left it at last time (`remembered`), kept to what fits now. An unknown area
/// gives half the stage.
[[nodiscard]] inline WindowSize initialWindowSize(int areaW, int areaH, double stageW, double stageH,
                                                  WindowBorders borders = {},
                                                  std::optional<WindowSize> remembered = std::nullopt) {
    const int roomW = areaW - borders.left - borders.right, roomH = areaH - borders.top - borders.bottom;
    if (roomW <= 0 || roomH <= 0) {
        if (remembered && remembered->w > 0 && remembered->h > 0) return *remembered;
        return {static_cast<int>(stageW / 2), static_cast<int>(stageH / 2)};
    }
    if (remembered && remembered->w > 0 && remembered->h > 0)
        return {std::min(remembered->w, roomW), std::min(remembered->h, roomH)};
    // Rounded down: a window a point too big for the area would be pushed off it or cut.
    double h = roomH, w = std::floor(h * stageW / stageH);
    if (w > roomW) {
        w = roomW;
        h = std::floor(w * stageH / stageW);
    }
    return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

/// Whether a picture made at the window's size in points shows every pixel of the screen under
/// it (`pixels`, the window's size in pixels): not on a high-density screen, which scales it up.
[[nodiscard]] inline bool surfaceIsSharp(WindowSize points, WindowSize pixels) {
    return pixels.w <= points.w && pixels.h <= points.h;
}

}  // namespace eng
