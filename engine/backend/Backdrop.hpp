#pragma once
// The bars beside the stage, filled with the screen's own scenery: the pieces that run across the
// whole stage (a wall, a floor, the sky, a dimming veil) drawn on their own, without the things
// standing in front of them, and mirrored outwards from the stage's edges. Nothing is stretched,
// and the seam at each edge meets the stage's own pixels.
#include <cstdint>
#include <vector>

#include "engine/backend/Letterbox.hpp"
#include "engine/display/CairoPtr.hpp"

namespace eng {

class DisplayObject;

class Backdrop {
public:
    /// Paints the bars of `target` (the window's picture, `box` placing the stage in it) when the
    /// scenery differs from what they show; returns the rectangles painted, none when it is the same.
    std::vector<PixelRect> update(cairo_surface_t* target, const DisplayObject& stage, const Letterbox& box,
                                  int quality);
    /// Forgets what the bars show (a new target): the next update paints them.
    void reset() { key_ = 0; }

    /// The pieces the bars are made of, in drawing order: every shown shape or picture whose
    /// drawing spans the stage from edge to edge across the bars (its full width for bars at the
    /// sides, its full height for bars above and below).
    struct Piece {
        const DisplayObject* object = nullptr;
        Matrix m;  ///< into stage units
        double alpha = 1;
    };
    [[nodiscard]] static std::vector<Piece> scenery(const DisplayObject& stage, double stageW, double stageH,
                                                    bool acrossWidth);

private:
    std::uint64_t key_ = 0;
    SurfacePtr picture_;  ///< the scenery at the stage's size in pixels
};

}  // namespace eng
