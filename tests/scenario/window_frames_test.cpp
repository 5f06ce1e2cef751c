// The window's way of drawing (only what changed, over a kept picture) on the real game: every
// tick drawn as the window draws it, checked against a drawing from nothing at moments where a
// missed damage would show (a trail of the breathing pet, a stale need label, a half-drawn panel).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "game/state/Data.hpp"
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
    /// The largest difference of any channel between the window and a drawing from nothing;
    /// `keepNoPictures` draws that without the kept pictures of faded subtrees (else it lays them
    /// down as the window does).
    int difference(bool keepNoPictures = false) {
        if (keepNoPictures) eng::clearRasterCache();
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
    // Its kept pictures are what it lays down again, a few MB, not the whole 16 MB budget: the room
    // under the pet is in the kept bottom picture alone, and the title's pictures have gone.
    EXPECT_LT(eng::rasterCacheStats().bytes, std::size_t{4} << 20);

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

TEST_F(WindowFrames, MatchADrawingFromNothingInTheBathWithTheBunnyUnderTheFoamAndTheTub) {
    ticks(1);
    g.toRoom();
    play("tap need_BATHMENU\nwait 1\ntap goto_BATH\nwait 1\ntap button_dragAnim_1\nwait 1.5\n");
    ASSERT_EQ(g.label(), "BATH");
    // The sponge worked over the bunny: the foam comes up over it, under the tub's front.
    play("press button_sponge\nmove 400 640\n");
    for (int i = 0; i < 3; ++i) {
        ticks(70);
        EXPECT_LE(difference(true), 2) << "foaming, " << i;
    }
    // The shower over it: the foam fades while its froth bobs, the water falls, the bar fills.
    play("release\nwait 1\npress button_shower\nmove 400 560\n");
    for (int i = 0; i < 4; ++i) {
        ticks(25);
        // The tub's front is laid down over the bunny, the foam drawn over its kept bottom.
        EXPECT_GT(eng::rasterCacheStats().pieceHits, 0u);
        EXPECT_GT(eng::rasterCacheStats().bottomHits, 0u);
        EXPECT_LE(difference(true), 2) << "rinsing, " << i;
    }
    play("release\n");
    ticks(30);
    EXPECT_LE(difference(true), 2) << "after the rinse";
}

TEST_F(WindowFrames, MatchADrawingFromNothingWhileTheWardrobeStripSlides) {
    ticks(1);
    g.toTitle();
    game::Data::currentCharacterLevel() = 2;
    play("tap goto_RoomScreen\nwait 1.5\ntap goto_MapScreen\nwait 1.5\ntap goto_MALL\nwait 1.5\n"
         "tap goto_DRESSUP_tween\nwait 1.5\ntap frame_2\n");
    ticks(30);
    ASSERT_EQ(g.label(), "DRESSUP");
    EXPECT_LE(difference(true), 2) << "the wardrobe";
    eng::Input& in = g.rt->input();
    for (int card = 0; card < 2; ++card) {
        // A finger slides the strip to the next card (by whole and part pixels of the window),
        // lets go, and the strip settles while the bunny tries the card on.
        in.pointerMove({330, 1116});
        in.pointerDown({330, 1116}, g.rt->gameMs());
        for (int t = 1; t <= 12; ++t) {
            in.pointerMove({330 - t * 15.0, 1116});
            ticks(1);
            if (t == 6) {
                EXPECT_LE(difference(true), 2) << "sliding, card " << card;
            }
        }
        in.pointerUp(in.pointer(), g.rt->gameMs());
        for (int t = 0; t < 3; ++t) {
            ticks(5);
            EXPECT_LE(difference(true), 2) << "settling, card " << card << ", " << t;
        }
        ticks(20);
        EXPECT_LE(difference(true), 2) << "settled, card " << card;
    }
}

TEST_F(WindowFrames, TheBreathingPetIsDrawnAgainEveryOtherFrameOnly) {
    ticks(1);
    g.toRoom();
    ticks(30);
    const eng::Rect chest = g.rt->stage().find("bpart_chest_2")->bounds(nullptr);
    const eng::PixelRect onWindow{static_cast<int>(chest.x * 0.9), static_cast<int>(chest.y * 0.9),
                                  static_cast<int>(chest.right() * 0.9), static_cast<int>(chest.bottom() * 0.9)};
    int touched = 0;
    for (int i = 0; i < 120; ++i) {
        ticks(1);
        const auto& rects = renderer.damage();
        touched += std::any_of(rects.begin(), rects.end(), [&](const eng::PixelRect& r) {
            return r.x0 < onWindow.x1 && onWindow.x0 < r.x1 && r.y0 < onWindow.y1 && onWindow.y0 < r.y1;
        });
    }
    // Its pose is laid out every other frame; the frames between leave it as it is.
    EXPECT_GE(touched, 40);
    EXPECT_LE(touched, 66);
    EXPECT_LE(difference(), 2);
}
