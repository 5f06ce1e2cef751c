// The window's way of drawing (only what changed, over a kept picture) on the real game: every
// tick drawn as the window draws it, checked against a drawing from nothing at moments where a
// missed damage would show (a trail of the breathing pet, a stale need label, a half-drawn panel).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "support/GameRun.hpp"

using testing_support::GameRun;
using testing_support::TempDir;

namespace {

// The window's size on an 800 x 1280 screen: the stage at 0.9.
constexpr int W = 720, H = 1152;

class WindowFrames : public testing::Test {
protected:
    TempDir dir;
    GameRun g{dir.path()};
    eng::Renderer renderer;
    eng::SurfacePtr window{cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H)};
    eng::SurfacePtr fresh{cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H)};
    std::uint64_t redrawn = 0, frames = 0;

    static void place(cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_clip(cr);
        cairo_scale(cr, W / 800.0, H / 1280.0);
    }
    /// Ticks the game, drawing every tick as the window does.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            g.rt->tick();
            eng::CairoPtr cr(cairo_create(window.get()));
            place(cr.get());
            renderer.render(cr.get(), g.rt->stage(), 3);
            redrawn += renderer.lastFrame().damagedPixels;
            ++frames;
        }
    }
    void play(const std::string& script) {
        // Script time passes headless at once: draw the frames it skipped over afterwards.
        ASSERT_EQ(g.play(script), 0) << g.lastError;
        ticks(1);
    }
    /// The largest difference of any channel between the window and a drawing from nothing.
    int difference() {
        {
            eng::CairoPtr cr(cairo_create(fresh.get()));
            place(cr.get());
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            eng::renderTree(cr.get(), g.rt->stage(), 3);
        }
        cairo_surface_flush(window.get());
        cairo_surface_flush(fresh.get());
        const int stride = cairo_image_surface_get_stride(window.get());
        const unsigned char* a = cairo_image_surface_get_data(window.get());
        const unsigned char* b = cairo_image_surface_get_data(fresh.get());
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W * 4; ++x) {
                if (x % 4 == 3) continue;  // the unused byte of a 24-bit pixel
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * stride + x;
                worst = std::max(worst, std::abs(a[at] - b[at]));
            }
        return worst;
    }
};

}  // namespace

TEST_F(WindowFrames, MatchADrawingFromNothingThroughTheRoomAndPetting) {
    ticks(1);
    g.toTitle();
    ticks(30);
    EXPECT_LE(difference(), 2) << "the title";

    play("tap goto_RoomScreen\n");
    ticks(90);  // the transition, then the pet breathing and the need labels fading
    EXPECT_LE(difference(), 2) << "the room";
    const std::uint64_t roomFrames = frames, roomRedrawn = redrawn;
    ticks(60);
    // The idle room redraws the pet and the labels, not the room under them.
    EXPECT_LT(static_cast<double>(redrawn - roomRedrawn) / static_cast<double>(frames - roomFrames), W * H * 0.4);
    EXPECT_LE(difference(), 2) << "the idle room";

    const eng::Vec2 chest = g.rt->stage().find("bpart_chest_2")->bounds(nullptr).centre();
    eng::Input& in = g.rt->input();
    for (int stroke = 0; stroke < 3; ++stroke) {
        in.pointerDown(chest, g.rt->gameMs());
        for (int i = 0; i < 6; ++i) {
            in.pointerMove({chest.x + (i % 2 ? 50 : -50), chest.y});
            ticks(2);
        }
        in.pointerUp(chest, g.rt->gameMs());
        ticks(10);
        EXPECT_LE(difference(), 2) << "petting, stroke " << stroke;
    }
    ticks(60);
    EXPECT_LE(difference(), 2) << "after petting";

    play("tap need_FOOD\n");
    for (int i = 0; i < 6; ++i) {
        ticks(15);  // across the transition and into the next screen
        EXPECT_LE(difference(), 2) << "leaving the room, " << i;
    }
}
