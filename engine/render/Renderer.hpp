#pragma once
// Draws the display tree with cairo.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/display/Graphics.hpp"

typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier): cairo's own name

namespace eng {

class DisplayObject;
class Stage;

/// Draws `root` and its visible children onto `cr` (already scaled to stage units).
/// Quality 1/2/3 = antialiasing none / fast / best.
void renderTree(cairo_t* cr, const DisplayObject& root, int quality);

/// Draws the whole stage (white background) into an 800 x 1280 PNG. False when it cannot be written.
bool writeScreenshot(const Stage& stage, const std::filesystem::path& file, int quality);

/// What the kept pictures did since the last clearRasterCache(), for tests.
struct RasterCacheStats {
    std::uint64_t hits = 0;          ///< times a faded subtree's kept picture was laid down again
    std::uint64_t builds = 0;        ///< times one was drawn (first use, or its subtree looked different)
    std::uint64_t bottomHits = 0;    ///< faded subtrees drawn over a kept picture of their still bottom
    std::uint64_t bottomBuilds = 0;  ///< pictures of such a bottom drawn
    std::uint64_t pieceHits = 0;     ///< still shapes and texts laid down from their kept picture
    std::uint64_t pieceBuilds = 0;   ///< pictures of such a piece drawn
    std::size_t bytes = 0;           ///< memory they all hold (within one budget)
};
[[nodiscard]] RasterCacheStats rasterCacheStats();
/// Forgets every kept picture (of faded subtrees, their bottoms, still pieces), and the counts.
void clearRasterCache();

/// A rectangle of whole device pixels: columns x0 to x1 - 1, rows y0 to y1 - 1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A renderer for a window: it draws what renderTree draws, but only where the picture changed
/// since its last render into the same target, and leaves the other pixels as they are.
///
/// Each frame the tree is listed as drawn pieces, each with its device matrix and what it draws
/// (a Shape's drawing, a TextField's text and style, a Picture, a faded group's whole content).
/// The old and new device bounds of every piece that moved, changed, appeared, went away or
/// changed places in the drawing order are merged into a few rectangles, and the tree is drawn
/// again clipped to them, over a kept picture of the bottom pieces that have stayed the same for
/// a few frames (so a moving pet is drawn again, the room under it only copied). Objects of other kinds that report content bounds are drawn again
/// every frame; those that report none are taken to draw nothing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Brings the clip of `cr` up to date with `root` over `background`. The target must still
    /// hold what the last render drew into it; an image surface keeps its pixels, so only the
    /// damage is drawn there (other targets are drawn whole every time).
    void render(cairo_t* cr, const DisplayObject& root, int quality, Color background = Color::rgb(0xffffff));
    /// Forgets the last picture (the next frame draws everything).
    void reset();
    /// The device rectangles the last render drew (disjoint, within the clip): what must reach the screen.
    [[nodiscard]] const std::vector<PixelRect>& damage() const;

    /// What the last render did, for tests and tuning.
    struct Stats {
        std::size_t units = 0;            ///< drawn pieces in the tree
        std::size_t drawn = 0;            ///< pieces drawn again
        std::uint64_t damagedPixels = 0;  ///< pixels drawn again
        bool full = false;                ///< the whole picture was drawn (first frame, new target or quality)
        bool rebuilt = false;             ///< the kept picture of the still bottom pieces was drawn from nothing
        std::uint64_t cutRows = 0;        ///< rows of it drawn again to cut it back below a piece that changed
        bool threaded = false;            ///< some pieces were drawn on several threads
    };
    [[nodiscard]] const Stats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
