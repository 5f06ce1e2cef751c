// The bars beside the stage: the screen's scenery mirrored out from its edges.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/backend/Backdrop.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/Stage.hpp"

using namespace eng;

namespace {

Shape* rect(DisplayObject& parent, double x, double y, double w, double h, std::uint32_t rgb) {
    auto* s = parent.add(std::make_unique<Shape>());
    s->graphics().beginFill(Color::rgb(rgb));
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

/// A window picture of w x h with the stage letterboxed in it.
struct Window {
    Window(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)),
          box(Letterbox::fit(w, h, 800, 1280)) {
        CairoPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0.5, 0.5, 0.5);
        cairo_paint(cr.get());
    }
    std::vector<PixelRect> update(const Stage& stage) { return backdrop.update(surface.get(), stage, box, 3); }
    std::uint32_t at(int x, int y) const {
        cairo_surface_flush(surface.get());
        const auto* row = cairo_image_surface_get_data(surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
    }
    SurfacePtr surface;
    Letterbox box;
    Backdrop backdrop;
};

constexpr std::uint32_t WALL = 0xf0c0a0, STRIPE = 0x40a040, FLOOR = 0x806040, TOYBOX = 0x101010, DIM = 0x000080;

}  // namespace

TEST(Backdrop, TheBarsBesideTheStageMirrorItsSceneryAndNothingStandingInFront) {
    Stage stage;
    rect(stage, 0, 0, 800, 1280, WALL);
    rect(stage, 0, 0, 20, 1280, STRIPE);  // drawn on the wall, but not across it: not scenery
    Shape* floor = rect(stage, 0, 1000, 800, 280, FLOOR);
    rect(stage, 0, 500, 50, 100, TOYBOX);  // a toy box at the stage's left edge
    Shape* hidden = rect(stage, 0, 0, 800, 300, 0xff0000);
    hidden->setVisible(false);

    Window win(1000, 1280);  // bars of 100 pixels at each side, one pixel a stage unit
    const std::vector<PixelRect> bars = win.update(stage);
    EXPECT_EQ(bars, (std::vector<PixelRect>{{0, 0, 100, 1280}, {900, 0, 1000, 1280}}));
    EXPECT_EQ(win.at(99, 200), WALL);  // the stripe is not the wall's: the wall goes on plain
    EXPECT_EQ(win.at(95, 550), WALL);  // the toy box stays on the stage
    EXPECT_EQ(win.at(0, 200), WALL);
    EXPECT_EQ(win.at(950, 100), WALL);  // not the hidden piece
    EXPECT_EQ(win.at(50, 1100), FLOOR);
    EXPECT_EQ(win.at(999, 1279), FLOOR);
    EXPECT_EQ(win.at(500, 550), 0x808080u);  // the stage itself is the renderer's: left alone

    // Nothing of the scenery changed: nothing is painted, whatever moves in front of it.
    EXPECT_TRUE(win.update(stage).empty());
    rect(stage, 300, 300, 100, 100, TOYBOX)->setX(50);
    EXPECT_TRUE(win.update(stage).empty());

    // The floor moves up: the bars follow.
    floor->setY(-100);
    EXPECT_EQ(win.update(stage), bars);
    EXPECT_EQ(win.at(50, 950), FLOOR);

    // A veil dims the whole screen (a modal question): the bars are dimmed with it.
    Shape* veil = rect(stage, 0, 0, 800, 1280, DIM);
    veil->setAlpha(0.5);
    EXPECT_EQ(win.update(stage), bars);
    const std::uint32_t dimmed = win.at(50, 200);
    EXPECT_NE(dimmed, WALL);
    EXPECT_NEAR(static_cast<double>(dimmed & 0xff), ((WALL & 0xff) + 0x80) / 2.0, 2);
    // A new target is painted afresh.
    win.backdrop.reset();
    EXPECT_EQ(win.update(stage), bars);
}

TEST(Backdrop, TheSeamIsAMirrorOfTheStagesEdge) {
    // Scenery that changes across its width: a wall with a band at each edge.
    Stage stage;
    auto* wall = stage.add(std::make_unique<Shape>());
    wall->graphics().beginFill(Color::rgb(0x2050a0));
    wall->graphics().drawRect(0, 0, 800, 1280);
    wall->graphics().endFill();
    wall->graphics().beginFill(Color::rgb(0xe0e040));
    wall->graphics().drawRect(0, 0, 10, 1280);  // a band at each edge, inside the wall's own drawing
    wall->graphics().drawRect(790, 0, 10, 1280);
    wall->graphics().endFill();
    Window win(1000, 1280);
    ASSERT_FALSE(win.update(stage).empty());
    for (int k : {0, 5, 9}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(win.at(99 - k, 640), 0xe0e040u);  // the band, mirrored
        EXPECT_EQ(win.at(900 + k, 640), 0xe0e040u);
    }
    EXPECT_EQ(win.at(85, 640), 0x2050a0u);  // and the wall beyond it
    EXPECT_EQ(win.at(914, 640), 0x2050a0u);
}

TEST(Backdrop, BarsAboveAndBelowTakeWhatRunsTheStagesFullHeight) {
    Stage stage;
    rect(stage, 0, 0, 800, 600, WALL);     // across the width only: not for these bars
    rect(stage, 0, 0, 400, 1280, STRIPE);  // top to bottom on the left half
    Window win(800, 1600);
    EXPECT_EQ(win.update(stage), (std::vector<PixelRect>{{0, 0, 800, 160}, {0, 1440, 800, 1600}}));
    EXPECT_EQ(win.at(100, 10), STRIPE);
    EXPECT_EQ(win.at(600, 10), 0xffffffu);  // under the scenery, white, as under the stage
    EXPECT_EQ(win.at(100, 1599), STRIPE);

    // A window in the stage's own shape has no bars to paint.
    Window exact(400, 640);
    EXPECT_TRUE(exact.update(stage).empty());
}
