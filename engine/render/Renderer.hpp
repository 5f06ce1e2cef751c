#pragma once
// Draws the display tree with cairo.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/display/Graphics.hpp"

typedef struct _cairo cairo_t;

namespace eng {

class DisplayObject;
class Stage;

/// Draws `root` and its visible children onto `cr` (already scaled to stage units).
/// Quality 1/2/3 = antialiasing none / fast / best.
void renderTree(cairo_t* cr, const DisplayObject& root, int quality);

/// Draws the whole stage (white background) into an 800 x 1280 PNG. False when it cannot be written.
bool writeScreenshot(const Stage& stage, const std::filesystem::path& file, int quality);

/// A renderer for a window that redraws every frame: it draws what renderTree draws, but keeps
/// the picture of the bottom of the tree that has not changed for a few frames, and draws what
/// is moving on several threads at once.
///
/// It knows which objects changed by their placement and their content (a Shape's drawing, a
/// TextField's text and style, a Picture). Objects of other kinds that report content bounds are
/// drawn every frame; those that report none are taken to draw nothing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Fills the clip of `cr` with `background`, then draws `root` over it. `cr` should draw into
    /// an image surface (others are drawn without any keeping).
    void render(cairo_t* cr, const DisplayObject& root, int quality, Color background = Color::rgb(0xffffff));
    /// Forgets the kept picture (the next frame draws everything).
    void reset();

    /// What the last render did, for tests and tuning.
    struct Stats {
        std::size_t units = 0;     ///< drawn pieces in the tree
        std::size_t kept = 0;      ///< pieces shown from the kept picture
        bool rebuilt = false;      ///< the kept picture was drawn again from nothing
        bool threaded = false;     ///< some pieces were drawn on several threads
    };
    [[nodiscard]] const Stats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
