// Drawing the display tree: what lands on which pixel of a screenshot.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/platform/Cores.hpp"
#include "engine/render/Renderer.hpp"
#include "support/Run.hpp"

using namespace eng;
using testing_support::TempDir;

namespace {

// The tests for white and red are exact, so a smoothed or blended pixel is neither; the edge
// counting below relies on that.
struct Rgb {
    int r = 0, g = 0, b = 0;
    [[nodiscard]] bool white() const { return r == 255 && g == 255 && b == 255; }
    [[nodiscard]] bool red() const { return r == 255 && g == 0 && b == 0; }
};

/// A screenshot read back from its PNG.
class Shot {
public:
    explicit Shot(const std::filesystem::path& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {}
    [[nodiscard]] bool ok() const { return cairo_surface_status(s_.get()) == CAIRO_STATUS_SUCCESS; }
    [[nodiscard]] int width() const { return cairo_image_surface_get_width(s_.get()); }
    [[nodiscard]] int height() const { return cairo_image_surface_get_height(s_.get()); }
    [[nodiscard]] Rgb at(int x, int y) const {
        auto* row = cairo_image_surface_get_data(s_.get()) + y * cairo_image_surface_get_stride(s_.get());
        std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
        // The background is opaque white, so premultiplication does not matter here.
        return {static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff)};
    }
    /// Bounds of the pixels that are not white (empty when there are none).
    [[nodiscard]] Rect ink() const {
        Rect r;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (!at(x, y).white()) r.include({static_cast<double>(x), static_cast<double>(y)});
        return r;
    }

private:
    SurfacePtr s_;
};

class RenderTest : public testing::Test {
protected:
    Runtime rt;
    TempDir dir;

    Stage& stage() { return rt.stage(); }

    // Hands the object to `parent`, or to the stage when none is given, and returns a borrowed
    // pointer of the object's own type, so it can be set up after it has joined the tree.
    template <typename T>
    T* add(std::unique_ptr<T> o, DisplayObject* parent = nullptr) {
        return (parent ? parent : &stage())->add(std::move(o));
    }

    // The coordinates go into the drawing and the object stays at (0, 0), so a later rotation or
    // scale turns about the object's origin and not about the rect's corner.
    static std::unique_ptr<Shape> rect(double x, double y, double w, double h, Color c = Color::rgb(0xff0000)) {
        auto s = std::make_unique<Shape>();
        s->graphics().beginFill(c);
        s->graphics().drawRect(x, y, w, h);
        s->graphics().endFill();
        return s;
    }

    // Goes through a real file, so writing and reading the PNG are checked too. A later shot under
    // the same name replaces the file, which is fine because each Shot holds its own pixels.
    Shot shoot(int quality = 3, const std::string& name = "shot.png") {
        auto file = dir.path() / name;
        EXPECT_TRUE(writeScreenshot(stage(), file, quality));
        Shot s(file);
        EXPECT_TRUE(s.ok());
        return s;
    }
};

}  // namespace

TEST_F(RenderTest, RectIsRedInsideAndWhiteOutside) {
    add(rect(100, 200, 300, 100));
    Shot s = shoot();
    // One stage unit is one pixel here. The size is asserted, not just expected, because the reads
    // below would run outside a smaller picture.
    ASSERT_EQ(s.width(), 800);
    ASSERT_EQ(s.height(), 1280);
    EXPECT_TRUE(s.at(250, 250).red());
    EXPECT_TRUE(s.at(101, 201).red());
    // The rect ends at x 400 and y 300. The probes stay a pixel or so off the edges, at 398 inside
    // and 401 outside, so edge rounding cannot decide the result.
    EXPECT_TRUE(s.at(398, 298).red());
    EXPECT_TRUE(s.at(50, 50).white());
    EXPECT_TRUE(s.at(401, 250).white());
    EXPECT_TRUE(s.at(250, 301).white());
    EXPECT_TRUE(s.at(799, 1279).white());
}

// For "scale then rotate" the child's x 50..150 is doubled to 100..300 and then turned, giving x
// 280..300, y 500..700 on the stage. Scaling after the turn would give x 260..300, y 450..550 and
// leave the inside point (290, 600) white.
TEST_F(RenderTest, TransformsPlacePixels) {
    struct Case {
        const char* what;
        double x, y, sx, sy, rot;
        Vec2 inside, outside;
    };
    // The drawn rect is local (0, 0)-(100, 20) in a child at (50, 0) of the transformed parent.
    const Case cases[] = {
        {"translate", 300, 400, 1, 1, 0, {360, 410}, {340, 410}},
        {"rotate 90 clockwise", 300, 400, 1, 1, 90, {290, 500}, {310, 500}},
        {"rotate 180", 300, 400, 1, 1, 180, {200, 390}, {200, 410}},
        {"scale 2", 300, 400, 2, 2, 0, {500, 430}, {500, 445}},
        {"flip x", 300, 400, -1, 1, 0, {200, 410}, {400, 410}},
        {"scale then rotate", 300, 400, 2, 1, 90, {290, 600}, {290, 380}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one stage, and ink() measures the whole picture, so the previous case's
        // art has to go first.
        stage().removeAllChildren();
        auto* parent = add(std::make_unique<Clip>("parent"));
        parent->setPosition(c.x, c.y);
        parent->setScaleX(c.sx);
        parent->setScaleY(c.sy);
        parent->setRotation(c.rot);
        auto* child = add(rect(0, 0, 100, 20), parent);
        child->setX(50);
        Shot s = shoot();
        EXPECT_TRUE(s.at(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)).red());
        EXPECT_TRUE(s.at(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)).white());
        // The screenshot agrees with the bounds the headless game computes.
        Rect ink = s.ink(), b = child->bounds(nullptr);
        EXPECT_NEAR(ink.x, b.x, 1.01);
        EXPECT_NEAR(ink.y, b.y, 1.01);
        // The added 1 turns the last inked pixel into an edge; the tolerance of just over a pixel
        // allows for bounds that fall between pixels.
        EXPECT_NEAR(ink.right() + 1, b.right(), 1.01);
        EXPECT_NEAR(ink.bottom() + 1, b.bottom(), 1.01);
    }
}

TEST_F(RenderTest, HalfAlphaBlendsWithTheBackground) {
    add(rect(100, 100, 100, 100))->setAlpha(0.5);
    Rgb px = shoot().at(150, 150);
    EXPECT_EQ(px.r, 255);
    // Half of red over white leaves 255 * 0.5 = 127.5 in green and blue, so either rounding is
    // accepted.
    EXPECT_NEAR(px.g, 128, 1);
    EXPECT_NEAR(px.b, 128, 1);
}

TEST_F(RenderTest, AlphaOfAParentAppliesToItsChildrenAsOne) {
    // Two overlapping children of a half-transparent clip: the overlap is not darker than the rest.
    auto* clip = add(std::make_unique<Clip>("clip"));
    add(rect(100, 100, 200, 100), clip);
    add(rect(200, 100, 200, 100), clip);
    clip->setAlpha(0.5);
    Shot s = shoot();
    // At x 150 there is just the first rect, at x 250 both. Children faded one by one would leave
    // about 64 in green where they overlap; fading the finished group leaves 128 in both places.
    Rgb single = s.at(150, 150), overlap = s.at(250, 150);
    EXPECT_NEAR(single.g, 128, 1);
    EXPECT_EQ(overlap.g, single.g);
    // A rotated half-transparent parent still draws all of its children (its group is not cut short).
    clip->setRotation(30);
    clip->setPosition(100, 0);
    // After the turn the corner (100, 200) lands near (87, 173) and (400, 200) near (346, 373).
    // These set the left and bottom bounds, and a group cut to its unturned box would lose them.
    Rect ink = shoot(3, "rotated.png").ink(), b = clip->bounds(nullptr);
    EXPECT_NEAR(ink.x, b.x, 1.01);
    EXPECT_NEAR(ink.bottom() + 1, b.bottom(), 1.01);
}

TEST_F(RenderTest, HiddenAndTransparentObjectsAreNotDrawn) {
    add(rect(0, 0, 100, 100))->setVisible(false);
    add(rect(200, 0, 100, 100))->setAlpha(0);
    auto* hiddenParent = add(std::make_unique<Clip>("p"));
    add(rect(400, 0, 100, 100), hiddenParent);
    hiddenParent->setVisible(false);
    EXPECT_TRUE(shoot().ink().empty);
    // Showing the parent again proves that the child was hidden through its parent alone and its
    // own state was untouched.
    hiddenParent->setVisible(true);
    EXPECT_TRUE(shoot(3, "again.png").at(450, 50).red());
}

TEST_F(RenderTest, DrawingOrderIsChildOrder) {
    add(rect(100, 100, 100, 100, Color::rgb(0x0000ff)));
    add(rect(150, 150, 100, 100));
    Shot s = shoot();
    // The two rects share x and y 150..200. The red one was added later and must cover the blue
    // there, while (125, 125) lies in the blue one alone.
    EXPECT_TRUE(s.at(175, 175).red());
    EXPECT_EQ(s.at(125, 125).b, 255);
    EXPECT_EQ(s.at(125, 125).r, 0);
}

TEST_F(RenderTest, AShapeInsideAnotherInOneFillCutsAHole) {
    auto s = std::make_unique<Shape>();
    s->graphics().beginFill(Color::rgb(0xff0000));
    s->graphics().drawRect(100, 100, 200, 200);
    // This rect joins the fill that is still open, so the area inside both, 150..250 each way, is
    // left out of the fill and shows the background.
    s->graphics().drawRect(150, 150, 100, 100);
    s->graphics().endFill();
    add(std::move(s));
    Shot shot = shoot();
    EXPECT_TRUE(shot.at(120, 120).red());
    EXPECT_TRUE(shot.at(200, 200).white());
}

TEST_F(RenderTest, StrokeAndGradients) {
    auto* line = add(std::make_unique<Shape>());
    line->graphics().lineStyle(10, Color::rgb(0x00ff00));
    line->graphics().moveTo(100, 100);
    line->graphics().lineTo(300, 100);

    Paint lin;
    lin.kind = Paint::Kind::Linear;
    // The gradient runs over the same x range as the rect drawn with it, so the probes at 105 and
    // 295 sit about 2.5 percent from either end and are almost pure red and pure blue.
    lin.x0 = 100;
    lin.x1 = 300;
    lin.stops = {{0, Color::rgb(0xff0000)}, {1, Color::rgb(0x0000ff)}};
    auto* grad = add(std::make_unique<Shape>());
    grad->graphics().beginFill(lin);
    grad->graphics().drawRect(100, 200, 200, 50);
    grad->graphics().endFill();

    Paint rad;
    rad.kind = Paint::Kind::Radial;
    rad.x0 = rad.x1 = 500;
    rad.y0 = rad.y1 = 500;
    rad.r1 = 100;
    rad.stops = {{0, Color::rgb(0xffffff)}, {1, Color::rgb(0x000000)}};
    auto* ball = add(std::make_unique<Shape>());
    ball->graphics().beginFill(rad);
    ball->graphics().drawCircle(500, 500, 100);
    ball->graphics().endFill();

    Shot s = shoot();
    EXPECT_EQ(s.at(200, 100).g, 255);
    EXPECT_EQ(s.at(200, 100).r, 0);
    EXPECT_TRUE(s.at(200, 94).white());
    // Round caps reach half the width past the end.
    EXPECT_FALSE(s.at(303, 100).white());
    Rgb left = s.at(105, 225), right = s.at(295, 225);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_GT(s.at(500, 500).g, 245);
    // This point is 95 of 100 units from the centre, so the white has faded to about 5 percent, or
    // some 12 of 255.
    EXPECT_LT(s.at(500, 595).g, 20);
}

TEST_F(RenderTest, QualityOneHasHardEdgesAndThreeSmoothsThem) {
    auto* r = add(rect(-100, -50, 200, 100));
    r->setPosition(400, 600);
    r->setRotation(30);
    // Counts pixels that are neither pure red nor pure white. The turned rect reaches about 112
    // units sideways and 93 up and down from (400, 600), so the window of 300 x 300 holds all of
    // its edges.
    auto countMixed = [&](int quality) {
        Shot s = shoot(quality, "q" + std::to_string(quality) + ".png");
        int mixed = 0;
        for (int y = 450; y < 750; ++y)
            for (int x = 250; x < 550; ++x) {
                Rgb p = s.at(x, y);
                if (!p.red() && !p.white()) ++mixed;
            }
        return mixed;
    };
    EXPECT_EQ(countMixed(1), 0);
    // The rect's outline is 600 units long, so smoothing gives far more than 100 mixed pixels and
    // the exact count need not be pinned.
    EXPECT_GT(countMixed(2), 100);
    EXPECT_GT(countMixed(3), 100);
}

TEST_F(RenderTest, TextDrawsInsideItsBoxOnly) {
    struct Case {
        const char* what;
        TextStyle::Align align;
        std::string text;
    };
    const Case cases[] = {
        {"left", TextStyle::Align::Left, "Hello"},
        {"centre", TextStyle::Align::Center, "Hello"},
        {"right", TextStyle::Align::Right, "Hello"},
        {"wrapped and too long for the box", TextStyle::Align::Left,
         "a long sentence that wraps onto many lines and is far too tall for this little box to hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage().removeAllChildren();
        auto* t = add(std::make_unique<TextField>("label"));
        t->setPosition(100, 300);
        t->setBox(400, 100);
        TextStyle st;
        st.size = 40;
        st.color = Color::rgb(0x000000);
        st.align = c.align;
        t->setStyle(st);
        t->setText(c.text);
        Rect ink = shoot().ink();
        // Without ink the bounds below would mean nothing, so the case ends here.
        ASSERT_FALSE(ink.empty);
        // The field's box covers x 100..500, y 300..400. The long text shows that lines which do
        // not fit are cut at the box and do not spill below it.
        EXPECT_GE(ink.x, 100);
        EXPECT_LE(ink.right(), 500);
        EXPECT_GE(ink.y, 300);
        EXPECT_LE(ink.bottom(), 400);
        if (c.text == "Hello") {
            double mid = ink.x + ink.w / 2;
            // Vertically centred: the ink sits around the box's middle line.
            EXPECT_NEAR(ink.y + ink.h / 2, 350, 12);
            if (c.align == TextStyle::Align::Left) {
                EXPECT_LT(ink.x, 110);
            } else if (c.align == TextStyle::Align::Center) {
                // The box is 400 wide from x 100, so its middle is at 300. The tolerance allows
                // for the blank space at the sides of the letters.
                EXPECT_NEAR(mid, 300, 5);
            } else {
                EXPECT_GT(ink.right(), 490);
            }
        } else {
            EXPECT_GT(ink.h, 80);  // wrapped onto several lines
        }
    }
}

TEST_F(RenderTest, TextStyleAndOutlineChangeWhatIsDrawn) {
    auto* t = add(std::make_unique<TextField>("label"));
    t->setPosition(100, 300);
    t->setBox(600, 100);
    TextStyle st;
    st.size = 40;
    st.color = Color::rgb(0xffffff);  // white on white: invisible without its outline
    t->setStyle(st);
    t->setText("Hello");
    EXPECT_TRUE(shoot(3, "plain.png").ink().empty);

    // The fill stays white, so whatever ink appears now comes from the outline.
    st.outline = 3;
    st.outlineColor = Color::rgb(0x000000);
    t->setStyle(st);
    Rect outlined = shoot(3, "outline.png").ink();
    EXPECT_FALSE(outlined.empty);

    // Bigger type draws wider; a changed text is drawn anew.
    st.size = 80;
    t->setStyle(st);
    Rect big = shoot(3, "big.png").ink();
    // The type doubles but the outline stays 3 wide, so the ink grows by a little less than two
    // times; 1.5 is enough to show that the new size was used.
    EXPECT_GT(big.w, outlined.w * 1.5);
    t->setText("Hi");
    // A picture kept from the old text would have the old width, so the shorter word must come out
    // clearly narrower.
    EXPECT_LT(shoot(3, "short.png").ink().w, big.w * 0.7);
}

TEST_F(RenderTest, MissingOrBrokenPicturesDrawNothing) {
    auto* missing = add(std::make_unique<Picture>("m", dir.path() / "nope.svg", 200, 200));
    auto* broken = add(std::make_unique<Picture>("b", dir.write("bad.svg", "<svg this is not xml"), 200, 200));
    auto* empty = add(std::make_unique<Picture>("e", dir.write("empty.svg", ""), 200, 200));
    EXPECT_FALSE(missing->loaded());
    EXPECT_FALSE(broken->loaded());
    EXPECT_FALSE(empty->loaded());
    EXPECT_TRUE(shoot().ink().empty);
    // Their bounds are still the art's, so the layout does not depend on the file.
    EXPECT_EQ(missing->bounds(nullptr), Rect::of(0, 0, 200, 200));
}

TEST_F(RenderTest, SvgPictureDrawsItsColourAtItsSize) {
    auto file = dir.write("green.svg",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                          R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
    auto* p = add(std::make_unique<Picture>("p", file, 100, 100));
    p->setPosition(200, 200);
    // Both pictures show one file at different scales, so what is made for the first must not be
    // stretched for the second.
    auto* twin = add(std::make_unique<Picture>("twin", file, 100, 100));
    twin->setPosition(400, 600);
    twin->setScale(2.5);
    ASSERT_TRUE(p->loaded());
    Shot s = shoot();
    Rgb px = s.at(250, 250);
    EXPECT_EQ(px.g, 255);
    EXPECT_EQ(px.r, 0);
    EXPECT_TRUE(s.at(305, 250).white());
    // Zoomed in it is rasterised at its new scale: sharp to its edge, not stretched pixels.
    EXPECT_EQ(s.at(401, 601).g, 255);
    // The twin is 100 * 2.5 = 250 units wide from (400, 600) and ends at (650, 850). Pure green at
    // 648 and white at 652 leave no room for a blurred edge.
    EXPECT_EQ(s.at(648, 848).g, 255);
    EXPECT_TRUE(s.at(652, 852).white());
}

TEST_F(RenderTest, RenderTreeHonoursTheContextScale) {
    // The window draws the stage through a scale: the same tree lands scaled on the target.
    add(rect(100, 100, 100, 100));
    SurfacePtr surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 640));
    CairoPtr cr(cairo_create(surf.get()));
    cairo_scale(cr.get(), 0.5, 0.5);
    renderTree(cr.get(), stage(), 3);
    EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(surf.get());
    auto px = [&](int x, int y) {
        auto* row = cairo_image_surface_get_data(surf.get()) + y * cairo_image_surface_get_stride(surf.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    // The rect's 100..200 lands on 50..100 at half scale. The expected value is opaque red with
    // alpha in the top byte.
    EXPECT_EQ(px(75, 75), 0xffff0000u);
    // Still fully transparent: renderTree draws objects but no background, so a caller that wants
    // white has to paint it first.
    EXPECT_EQ(px(110, 110), 0u);
}

TEST_F(RenderTest, ZeroScaleObjectsAreSkippedWithoutBreakingTheRest) {
    // A scale of 0 cannot be inverted, and cairo puts a context given such a matrix into an error
    // state in which later drawing is ignored. This object comes first, so the second rect would
    // be lost if the matrix reached cairo.
    add(rect(0, 0, 100, 100))->setScaleX(0);
    add(rect(300, 300, 100, 100));
    Shot s = shoot();
    EXPECT_TRUE(s.at(350, 350).red());
    EXPECT_TRUE(s.at(50, 50).white());
}

TEST_F(RenderTest, ScreenshotIntoAMissingFolderFails) {
    // Neither folder in the path exists, and the writer must report that with its result, not make
    // them.
    add(rect(0, 0, 10, 10));
    EXPECT_FALSE(writeScreenshot(stage(), dir.path() / "no" / "such" / "shot.png", 3));
}

// --- the window's renderer -------------------------------------------------------------------

namespace {

/// Pixels of a surface, to compare two ways of drawing one tree.
class Frame {
public:
    explicit Frame(int w = 800, int h = 1280)
        : w_(w),
          h_(h),
          s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    [[nodiscard]] cairo_surface_t* surface() const { return s_.get(); }
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        cairo_surface_flush(s_.get());
        auto* row = cairo_image_surface_get_data(s_.get()) + y * cairo_image_surface_get_stride(s_.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    /// The largest difference of any channel of any pixel.
    [[nodiscard]] int maxDifference(const Frame& o) const {
        int worst = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                std::uint32_t a = at(x, y), b = o.at(x, y);
                for (int sh = 0; sh < 32; sh += 8)
                    worst = std::max(worst,
                                     std::abs(static_cast<int>((a >> sh) & 0xff) - static_cast<int>((b >> sh) & 0xff)));
            }
        return worst;
    }

private:
    int w_, h_;
    SurfacePtr s_;
};

}  // namespace

// Draws each frame in two ways: the renderer updates `kept`, which still holds the last frame as a
// window would, and `fresh` is drawn over completely. A change the renderer fails to notice leaves
// old pixels in `kept` and shows up as a difference. The renderer lives as long as the test, so
// the order of frames matters.
class RendererTest : public RenderTest {
protected:
    Renderer renderer;
    Frame kept, fresh;

    /// One window frame through the renderer, and the same tree drawn from nothing.
    void frame(int quality = 3) {
        {
            CairoPtr cr(cairo_create(kept.surface()));
            renderer.render(cr.get(), stage(), quality);
        }
        CairoPtr cr(cairo_create(fresh.surface()));
        // The renderer lays its own white under the stage and renderTree does not, so the
        // comparison drawing needs it painted here. Both drawings share the raster cache, so this
        // one may use pictures the renderer has just made.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        renderTree(cr.get(), stage(), quality);
    }
    void expectSame(const char* when) {
        SCOPED_TRACE(when);
        // Two steps of 255 are allowed per channel, for rounding when kept pictures are laid down.
        EXPECT_LE(kept.maxDifference(fresh), 2);
    }
};

TEST_F(RendererTest, FramesMatchAFreshDrawingAsTheTreeChanges) {
    // Enough shapes that the first picture is drawn on several threads, and a row of moving
    // ones on top that only damages its own rows afterwards.
    std::vector<Shape*> still, moving;
    for (int i = 0; i < 40; ++i) {
        auto* s = add(rect(-30, -20, 60, 40, Color::rgb(0x102030u * static_cast<std::uint32_t>(i + 1) & 0xffffff)));
        s->setPosition(20.0 * i, 30.0 * i);
        s->setRotation(i * 9.0);
        still.push_back(s);
    }
    auto* label = add(std::make_unique<TextField>("label"));
    label->setPosition(100, 600);
    label->setBox(500, 80);
    label->setText("Hello");
    auto* faded = add(std::make_unique<Clip>("faded"));
    add(rect(300, 300, 200, 200, Color::rgb(0x00aa00)), faded);
    faded->setAlpha(0.5);
    auto* top = add(std::make_unique<Clip>("top"));
    for (int i = 0; i < 20; ++i) {
        auto* s = add(rect(-20, -20, 40, 40, Color::rgb(0x0000ff)), top);
        s->setPosition(40.0 * i, 900);
        moving.push_back(s);
    }

    for (int f = 0; f < 4; ++f) {
        for (auto* m : moving) m->setRotation(f * 7.0);
        frame();
        expectSame("moving shapes on top");
        const auto& st = renderer.lastFrame();
        EXPECT_EQ(st.full, f == 0);
        if (f == 0 && usableCores() > 1) {
            EXPECT_TRUE(st.threaded);
        }
        if (f > 0) {
            // The rotated squares reach at most 20 * sqrt(2) from their centres at y = 900.
            for (const PixelRect& r : renderer.damage()) {
                EXPECT_GE(r.y0, 900 - 31);
                EXPECT_LE(r.y1, 900 + 31);
            }
        }
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a shape below moved", [&] { still[10]->setX(still[10]->x() + 33); }},
        {"a shape's drawing changed",
         [&] {
             still[5]->graphics().beginFill(Color::rgb(0xff00ff));
             still[5]->graphics().drawCircle(0, 0, 25);
             still[5]->graphics().endFill();
             still[5]->invalidate();
         }},
        {"the text changed", [&] { label->setText("Goodbye"); }},
        {"inside a faded group", [&] { faded->childAt(0)->setX(40); }},
        {"the group's alpha", [&] { faded->setAlpha(0.8); }},
        {"the group became opaque", [&] { faded->setAlpha(1); }},
        {"two overlapping shapes swapped places", [&] { stage().swapChildren(still[20], still[21]); }},
        {"a shape went to the top", [&] { stage().bringToFront(still[12]); }},
        {"a run of shapes went below the rest",
         [&] {
             for (int i = 30; i < 35; ++i) stage().setChildIndex(still[static_cast<std::size_t>(i)], 0);
         }},
        {"a shape went away", [&] { still[0]->removeFromParent(); }},
        {"a shape was hidden", [&] { still[1]->setVisible(false); }},
        {"a shape came back", [&] { still[1]->setVisible(true); }},
    };
    for (const auto& c : changes) {
        c.apply();
        frame();
        expectSame(c.what);
        EXPECT_FALSE(renderer.lastFrame().full) << c.what;
        EXPECT_GT(renderer.lastFrame().damagedPixels, 0u) << c.what;
        EXPECT_LT(renderer.lastFrame().damagedPixels, 800u * 1280 / 3) << c.what;
    }
    frame();
    expectSame("all still again");
    EXPECT_EQ(renderer.lastFrame().drawn, 0u);
    EXPECT_TRUE(renderer.damage().empty());
    frame(1);
    expectSame("quality changed");
    EXPECT_TRUE(renderer.lastFrame().full);
}

TEST_F(RendererTest, AStillScreenDrawsNothing) {
    for (int i = 0; i < 30; ++i) add(rect(10.0 * i, 20.0 * i, 100, 50));
    frame();
    EXPECT_TRUE(renderer.lastFrame().full);
    EXPECT_EQ(renderer.lastFrame().drawn, 30u);
    for (int f = 0; f < 60; ++f) {
        // Set again to what it was: looks the same, so nothing is drawn.
        stage().childAt(3)->setX(stage().childAt(3)->x());
        frame();
        ASSERT_TRUE(renderer.damage().empty()) << f;
        ASSERT_EQ(renderer.lastFrame().drawn, 0u);
    }
    expectSame("still");
}

TEST_F(RendererTest, ASmallMovingObjectRedrawsOnlyAroundItself) {
    // A whole-stage gradient background, and a 40 x 40 ball crossing it 5 units a frame.
    Paint sky;
    sky.kind = Paint::Kind::Linear;
    sky.y1 = 1280;
    sky.stops = {{0, Color::rgb(0x88ccff)}, {1, Color::rgb(0xffeecc)}};
    auto* back = add(std::make_unique<Shape>());
    // The colour changes from row to row, so a patch of background put back at the wrong height
    // would not match.
    back->graphics().beginFill(sky);
    back->graphics().drawRect(0, 0, 800, 1280);
    back->graphics().endFill();
    auto* ball = add(std::make_unique<Shape>());
    ball->graphics().beginFill(Color::rgb(0xff0000));
    ball->graphics().drawCircle(0, 0, 20);
    ball->graphics().endFill();
    ball->setPosition(100, 500);
    frame();
    for (int f = 1; f <= 10; ++f) {
        Rect before = ball->bounds(nullptr);
        ball->setX(100 + 5.0 * f);
        Rect after = ball->bounds(nullptr);
        frame();
        SCOPED_TRACE(f);
        expectSame("the ball moved");
        ASSERT_EQ(renderer.damage().size(), 1u);
        const PixelRect& r = renderer.damage()[0];
        // Old and new bounds, a margin for antialiasing, nothing more.
        EXPECT_LE(r.x0, before.x);
        EXPECT_GE(r.x1, after.right());
        EXPECT_LE(r.y0, before.y);
        EXPECT_GE(r.y1, after.bottom());
        // The ball is 40 across and moves 5, so old and new place together take 45 x 40; 3 pixels
        // of margin on each side make that at most 51 x 46.
        EXPECT_LE(r.area(), (45 + 6) * (40 + 6));
        EXPECT_EQ(renderer.lastFrame().damagedPixels, static_cast<std::uint64_t>(r.area()));
        EXPECT_LE(renderer.lastFrame().drawn, 2u);  // the background under it, and the ball
    }
    // Once the background has stayed still, it is copied from the kept picture.
    EXPECT_EQ(renderer.lastFrame().drawn, 1u);
}

TEST_F(RendererTest, AFadedSubtreeIsLaidDownFromItsKeptPictureUntilItLooksDifferent) {
    add(rect(0, 0, 800, 1280, Color::rgb(0xffee99)));
    auto* faded = add(std::make_unique<Clip>("faded"));
    auto* dot = add(std::make_unique<Shape>("dot"), faded);
    dot->graphics().beginFill(Color::rgb(0xff0000));
    dot->graphics().drawCircle(60, 40, 30);
    dot->graphics().endFill();
    auto* label = add(std::make_unique<TextField>("label"), faded);
    label->setBox(200, 40);
    label->setText("Hello");
    // The position has a fraction on purpose. A move by whole pixels keeps that fraction, so the
    // kept picture still fits the pixel grid; a move by half a pixel does not, and the picture has
    // to be made again.
    faded->setPosition(100.3, 200.6);
    faded->setAlpha(0.6);
    // The cache is shared beyond this renderer, so pictures left by earlier drawing are dropped
    // before anything is counted.
    clearRasterCache();
    frame();
    expectSame("first");
    EXPECT_GE(rasterCacheStats().builds, 1u);
    EXPECT_GE(rasterCacheStats().hits, 1u) << "the drawing from nothing lays down the window's picture";

    auto paint = [](Shape* s, std::uint32_t rgb) {
        s->graphics().clear();
        s->graphics().beginFill(Color::rgb(rgb));
        s->graphics().drawCircle(60, 40, 30);
        s->graphics().endFill();
        s->invalidate();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawnAgain;
    };
    // Alpha is applied when the picture is laid down, so fading alone needs no new one, while
    // anything that changes the pixels inside does. The steps add up: the position, text and scale
    // of one are the start of the next.
    const Step steps[] = {
        {"faded further", [&] { faded->setAlpha(0.3); }, false},
        {"moved by whole pixels", [&] { faded->setPosition(faded->x() + 7, faded->y() - 3); }, false},
        {"faded back", [&] { faded->setAlpha(0.9); }, false},
        {"moved by part of a pixel", [&] { faded->setX(faded->x() + 0.5); }, true},
        {"a shape inside drawn blue", [&] { paint(dot, 0x0000ff); }, true},
        {"the text inside changed", [&] { label->setText("Bye"); }, true},
        {"a shape inside moved", [&] { dot->setY(dot->y() + 4); }, true},
        {"grown", [&] { faded->setScale(1.2); }, true},
        {"a shape inside hidden", [&] { dot->setVisible(false); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const RasterCacheStats before = rasterCacheStats();
        step.change();
        frame();
        expectSame(step.what);
        const RasterCacheStats after = rasterCacheStats();
        EXPECT_GT(renderer.lastFrame().drawn, 0u);
        if (step.drawnAgain) {
            EXPECT_GT(after.builds, before.builds);
        } else {
            // The counts cover both drawings of frame(), so neither the renderer nor the fresh
            // drawing may have made a picture here.
            EXPECT_EQ(after.builds, before.builds);
            EXPECT_GT(after.hits, before.hits);
        }
        // The check is tied to the step by its text, so the two strings have to stay the same.
        if (std::string(step.what) == "a shape inside drawn blue") {
            // (60, 40) is the circle's centre in the dot's own space; going through localToGlobal
            // takes in the moves of the earlier steps.
            const Vec2 centre = dot->localToGlobal({60, 40});
            const std::uint32_t px = kept.at(static_cast<int>(centre.x), static_cast<int>(centre.y));
            EXPECT_GT(px & 0xff, (px >> 16) & 0xff) << std::hex << px << ": blue shows, not the kept red";
        }
        // And the same as a drawing that keeps no pictures at all.
        clearRasterCache();
        Frame truth;
        CairoPtr cr(cairo_create(truth.surface()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        // Starts without pictures but makes new ones as it draws. The next step finds those, which
        // is why it can expect hits with no builds after the cache was cleared.
        renderTree(cr.get(), stage(), 3);
        EXPECT_LE(kept.maxDifference(truth), 2);
    }
    EXPECT_GT(rasterCacheStats().bytes, 0u);
    clearRasterCache();
    EXPECT_EQ(rasterCacheStats().bytes, 0u);
}

TEST_F(RendererTest, ALargeMovingPartUnderAWideStillOneIsDrawnInBandsAndMatches) {
    // A still room, a pet-sized cluster that moves every frame, and a wide still bar over it:
    // the bar reaches past the damage on both sides, the damage is large enough for the workers.
    for (int i = 0; i < 20; ++i)
        add(rect(0, 64.0 * i, 800, 40, Color::rgb(0xddeeff - 0x050505 * static_cast<unsigned>(i))));
    auto* pet = add(std::make_unique<Clip>("pet"));
    for (int i = 0; i < 30; ++i) {
        auto* s = add(rect(-40, -30, 80, 60, Color::rgb(0x884422 + 0x000811u * static_cast<unsigned>(i))), pet);
        s->setPosition(250 + 11.0 * i, 400 + 13.0 * i);
        s->setRotation(i * 17.0);
    }
    auto* bar = add(rect(0, 0, 640, 30, Color::rgb(0x2255aa, 0.7)));
    bar->setPosition(90, 550);
    bar->setRotation(3);
    for (int f = 0; f < 6; ++f) {
        pet->setScaleY(1 + 0.01 * f);
        pet->setX(0.37 * f);
        frame();
        SCOPED_TRACE(f);
        expectSame("the pet breathes under the bar");
    }
    EXPECT_FALSE(renderer.lastFrame().full);
    EXPECT_LT(renderer.lastFrame().damagedPixels, 800u * 1280 / 2);
    if (usableCores() > 1) {
        EXPECT_TRUE(renderer.lastFrame().threaded);
    }
}

TEST_F(RendererTest, FarApartChangesAreSeparateRectangles) {
    auto* a = add(rect(0, 0, 20, 20));
    auto* b = add(rect(700, 1200, 20, 20));
    frame();
    a->setX(3);
    b->setX(703);
    frame();
    expectSame("both moved");
    ASSERT_EQ(renderer.damage().size(), 2u);
    // Each square is 20 wide and moves 3, so 23 x 20 changes; 30 x 30 leaves room for margins, and
    // one rectangle around both would cover almost the whole stage.
    EXPECT_LT(renderer.lastFrame().damagedPixels, 2u * 30 * 30);

    // Many scattered changes are merged into a few rectangles, which never overlap.
    std::vector<Shape*> dots;
    for (int i = 0; i < 40; ++i) dots.push_back(add(rect((97 * i) % 780, 31.0 * i, 8, 8, Color::rgb(0x00aa00))));
    frame();
    for (auto* d : dots) d->setX(d->x() + 1);
    frame();
    expectSame("forty dots moved");
    const auto& rects = renderer.damage();
    // Forty separate changes have to come back as at most 16 rectangles, so near ones are joined
    // at the price of drawing some unchanged pixels.
    EXPECT_LE(rects.size(), 16u);
    std::uint64_t area = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        area += static_cast<std::uint64_t>(rects[i].area());
        // Two rectangles overlap when their ranges cross in both x and y; touching edges do not
        // count. As none overlap, their areas add up to the damaged pixels exactly, with none
        // counted twice.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].x0 < rects[j].x1 && rects[j].x0 < rects[i].x1 && rects[i].y0 < rects[j].y1 &&
                         rects[j].y0 < rects[i].y1);
    }
    EXPECT_EQ(renderer.lastFrame().damagedPixels, area);
}

TEST_F(RendererTest, ObjectsOfUnknownKindsAreDrawnEveryFrame) {
    // A game object that paints itself: its content can change without anything the renderer sees.
    struct Dial : DisplayObject {
        double level = 0.2;
        [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, 100, 100); }
        void paint(cairo_t* cr) const override {
            cairo_rectangle(cr, 0, 0, 100 * level, 100);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_fill(cr);
        }
    };
    auto* dial = add(std::make_unique<Dial>());
    add(rect(0, 200, 50, 50));
    // Several frames without a change give the renderer the chance to take the dial for still,
    // which it must not do for a kind it does not know.
    for (int f = 0; f < 3; ++f) frame();
    // Set directly, with no invalidate(). The red grows from 20 to 90 units wide, so the pixel at
    // x 80 is red just when paint() has run again.
    dial->level = 0.9;
    frame();
    expectSame("changed by itself");
    EXPECT_EQ(kept.at(80, 50), 0xffff0000u);
}

TEST_F(RendererTest, ALetterboxedStageMatchesTooAndLeavesTheBarsAlone) {
    // As the window draws: a wider surface, bars either side, the stage scaled into the middle.
    for (int i = 0; i < 30; ++i) {
        auto* s = add(rect(-40, -25, 80, 50, Color::rgb(0x2040a0)));
        s->setPosition(25.0 * i, 40.0 * i);
        s->setRotation(i * 13.0);
    }
    auto* top = add(std::make_unique<Clip>("top"));
    for (int i = 0; i < 12; ++i) add(rect(60.0 * i, 600, 40, 40, Color::rgb(0xff8800)), top);
    Frame window(1000, 1100), reference(1000, 1100);
    auto paintBars = [](cairo_surface_t* surface) {
        CairoPtr cr(cairo_create(surface));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
    };
    auto place = [](cairo_t* cr) {
        // The scaled stage is 687.5 wide with 156.25 left on each side; the clip takes whole
        // pixels, 156 to 844. Renderer and reference use the same clip and transform, so both
        // round alike.
        cairo_rectangle(cr, 156, 0, 688, 1100);  // 800 x 1280 at 0.859375, centred
        cairo_clip(cr);
        cairo_translate(cr, 156, 0);
        cairo_scale(cr, 1100.0 / 1280, 1100.0 / 1280);
    };
    // The window's bars are painted this once, before the first frame, so anything the renderer
    // puts there stays visible to the end. The reference gets new bars each time.
    paintBars(window.surface());
    for (int f = 0; f < 5; ++f) {
        top->setX(f * 9.0);
        {
            CairoPtr cr(cairo_create(window.surface()));
            place(cr.get());
            renderer.render(cr.get(), stage(), 3);
        }
        paintBars(reference.surface());
        CairoPtr cr(cairo_create(reference.surface()));
        place(cr.get());
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        renderTree(cr.get(), stage(), 3);
        // Lets go of the context before the surface's pixels are read.
        cr.reset();
        SCOPED_TRACE(f);
        EXPECT_LE(window.maxDifference(reference), 2);
    }
    EXPECT_FALSE(renderer.lastFrame().full);
    for (const PixelRect& r : renderer.damage()) {
        // Damage is given in pixels of the target, after the transform, so it must lie within the
        // clipped middle and not at stage coordinates.
        EXPECT_GE(r.x0, 156);
        EXPECT_LE(r.x1, 156 + 688);
    }
    EXPECT_EQ(window.at(100, 500), 0xff000000u);
    EXPECT_EQ(window.at(900, 500), 0xff000000u);
}

namespace {

/// The stage drawn from nothing, with no kept picture to lay down.
void drawFromNothing(const Stage& stage, Frame& out) {
    // Empties the cache the window's renderer also uses, so its pictures have to be made again
    // afterwards. Tests that count builds therefore run a few frames after calling this. The white
    // covers the old content, so one Frame can serve many calls.
    clearRasterCache();
    CairoPtr cr(cairo_create(out.surface()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    renderTree(cr.get(), stage, 3);
}

/// Overlapping see-through circles with outlines and a gradient: the kind of art whose kept
/// picture, laid down, must come out as drawing it again would.
void drawBubbles(Graphics& g, std::uint32_t rgb) {
    // The circles have radius 34 and their centres are at most 45 apart, so neighbours overlap and
    // a see-through layer counted twice or left out would change the colour.
    for (int i = 0; i < 6; ++i) {
        g.lineStyle(2.5, Color::rgb(0x5b4a6b));
        g.beginFill(Color::rgb(rgb, 0.85));
        g.drawCircle(40.0 * i, 10.0 * (i % 3), 34);
        g.endFill();
    }
    Paint glow;
    glow.kind = Paint::Kind::Radial;
    glow.x0 = glow.x1 = 100;
    glow.y0 = glow.y1 = 20;
    glow.r1 = 60;
    glow.stops = {{0, Color::rgb(0xffffff, 0.9)}, {1, Color::rgb(0xffffff, 0)}};
    g.lineStyle(0);
    g.beginFill(glow);
    g.drawEllipse(100, 20, 60, 30);
    g.endFill();
}

}  // namespace

TEST_F(RendererTest, APieceInsideTheKeptPictureThatStartsMovingCutsItBackToTheRowsItCovered) {
    // A gradient wall over the whole stage, still pieces near the top, and a strip of cards near
    // the bottom with a label over it: all of it still, so all of it in the kept picture.
    Paint sky;
    sky.kind = Paint::Kind::Linear;
    sky.y1 = 1280;
    sky.stops = {{0, Color::rgb(0x88ccff)}, {1, Color::rgb(0xffeecc)}};
    auto* wall = add(std::make_unique<Shape>("wall"));
    wall->graphics().beginFill(sky);
    wall->graphics().drawRect(0, 0, 800, 1280);
    wall->graphics().endFill();
    for (int i = 0; i < 6; ++i) add(rect(40 + 120.0 * i, 120, 90, 200, Color::rgb(0x4080ff)));
    auto* strip = add(std::make_unique<Clip>("strip"));
    for (int i = 0; i < 8; ++i) {
        auto* card = add(std::make_unique<Shape>(), strip);
        card->graphics().lineStyle(4, Color::rgb(0x7b5366));
        card->graphics().beginFill(Color::rgb(0xffc0d0));
        card->graphics().drawRoundRect(150.0 * i, 0, 130, 150, 20);
        card->graphics().endFill();
    }
    strip->setPosition(20, 1040);
    auto* label = add(rect(300, 1100, 200, 40, Color::rgb(0x208040)));
    for (int f = 0; f < 4; ++f) frame();
    ASSERT_EQ(renderer.lastFrame().drawn, 0u);

    // A finger slides the strip by part of a pixel and more, frame after frame.
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE(f);
        strip->setX(20 - 13.3 * f);
        frame();
        expectSame("the strip slid");
        EXPECT_FALSE(renderer.lastFrame().rebuilt);
        if (f == 1) {
            // Only the rows of the strip and the label over it are drawn again in the kept
            // picture (the strip's 150 units and the outlines, at most 2 pixels more each side).
            EXPECT_GT(renderer.lastFrame().cutRows, 150u);
            EXPECT_LE(renderer.lastFrame().cutRows, 150u + 8u);
        } else {
            EXPECT_EQ(renderer.lastFrame().cutRows, 0u);
        }
        // The wall and the top pieces come from the kept picture: the strip and the label are
        // drawn (the label's rows once laid from its own pictures).
        EXPECT_LE(renderer.lastFrame().drawn, 9u);
    }
    // The label changes colour while the strip stands still again: all matches all along, and
    // once settled nothing more is drawn.
    label->graphics().clear();
    label->graphics().beginFill(Color::rgb(0xc04020));
    label->graphics().drawRect(300, 1100, 200, 40);
    label->graphics().endFill();
    label->invalidate();
    for (int f = 0; f < 4; ++f) {
        frame();
        expectSame("settling");
    }
    EXPECT_EQ(renderer.lastFrame().drawn, 0u);

    // What was cut out joins the kept picture again only after a second of holding still: slid
    // again soon, it is not cut out a second time; slid after that second, it is.
    for (int pause : {10, 70}) {
        SCOPED_TRACE(pause);
        for (int f = 0; f < pause; ++f) frame();
        EXPECT_EQ(renderer.lastFrame().drawn, 0u);
        strip->setX(strip->x() + 7.7);
        frame();
        expectSame("slid again");
        if (pause == 10) EXPECT_EQ(renderer.lastFrame().cutRows, 0u);
        else EXPECT_GT(renderer.lastFrame().cutRows, 150u);
        EXPECT_LE(renderer.lastFrame().drawn, 9u);
        frame();
    }

    // The wall itself changes: nothing below it is left to keep, so the kept picture goes.
    wall->setAlpha(0.5);
    frame();
    expectSame("the wall faded");
    EXPECT_EQ(renderer.lastFrame().cutRows, 0u);
}

TEST_F(RendererTest, AStillPieceOverAMovingOneIsLaidDownFromItsPictureUntilItChanges) {
    add(rect(0, 0, 800, 1280, Color::rgb(0xeef4ff)));
    auto* pet = add(rect(-60, -60, 120, 120, Color::rgb(0xaa6633)));
    // A tub front of see-through bubbles over the pet, a rim reaching past the stage's left
    // side, and a counter.
    auto* tub = add(std::make_unique<Shape>("tub"));
    drawBubbles(tub->graphics(), 0xd6ecff);
    tub->setPosition(80.35, 300.6);
    auto* rim = add(std::make_unique<Shape>("rim"));
    drawBubbles(rim->graphics(), 0xffe0a0);
    rim->setPosition(-30.7, 380.2);
    auto* counter = add(std::make_unique<TextField>("counter"));
    counter->setBox(200, 60);
    TextStyle style;
    style.color = Color::rgb(0x5b4a6b);
    counter->setStyle(style);
    counter->setText("12 345");
    counter->setPosition(30.5, 290.25);

    int frameNo = 0;
    auto step = [&] {
        pet->setPosition(40 + 3.3 * (frameNo % 5), 330 + 1.7 * (frameNo % 3));
        ++frameNo;
        frame();
    };
    clearRasterCache();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_GE(rasterCacheStats().pieceBuilds, 3u) << "the tub, the rim and the counter, once still";
    RasterCacheStats before = rasterCacheStats();
    step();
    EXPECT_EQ(rasterCacheStats().pieceBuilds, before.pieceBuilds) << "nothing over the pet is drawn again";
    EXPECT_GE(rasterCacheStats().pieceHits, before.pieceHits + 3);
    Frame truth;
    drawFromNothing(stage(), truth);
    EXPECT_LE(kept.maxDifference(truth), 2) << "laid down as drawn";

    struct Change {
        const char* what;
        std::function<void()> apply;
        enum { LaidAgain, MadeAgain, Either } picture;  ///< what becomes of its kept picture
    };
    // Each change after the pieces were kept again (the drawing from nothing forgets them).
    const Change changes[] = {
        {"only the pet moved", [] {}, Change::LaidAgain},
        {"the tub moved by whole pixels", [&] { tub->setPosition(tub->x() + 6, tub->y() - 2); }, Change::LaidAgain},
        {"the tub moved by part of a pixel", [&] { tub->setX(tub->x() + 0.4); }, Change::MadeAgain},
        {"the tub drawn again in pink",
         [&] {
             tub->graphics().clear();
             drawBubbles(tub->graphics(), 0xffc0e0);
             tub->invalidate();
         },
         Change::MadeAgain},
        {"the tub grown", [&] { tub->setScale(1.1); }, Change::MadeAgain},
        {"the tub turned", [&] { tub->setRotation(4); }, Change::MadeAgain},
        {"the counter counted", [&] { counter->setText("12 346"); }, Change::MadeAgain},
        // Under the moving pet the tub joins the window's kept picture; over it again, it is drawn.
        {"the tub went under the pet", [&] { stage().setChildIndex(tub, 1); }, Change::Either},
        {"the tub came back over it", [&] { stage().bringToFront(tub); }, Change::Either},
        {"the tub faded", [&] { tub->setAlpha(0.6); }, Change::LaidAgain},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        step();
        step();
        // A changed piece is drawn directly, then kept once it has held for two frames.
        before = rasterCacheStats();
        c.apply();
        step();
        step();
        step();
        const RasterCacheStats after = rasterCacheStats();
        if (c.picture == Change::MadeAgain) {
            EXPECT_GT(after.pieceBuilds, before.pieceBuilds);
        }
        if (c.picture == Change::LaidAgain) {
            EXPECT_EQ(after.pieceBuilds, before.pieceBuilds);
        }
        if (std::string(c.what) == "the tub drawn again in pink") {
            const Vec2 inside = tub->localToGlobal({200, 10});
            const std::uint32_t px = kept.at(static_cast<int>(inside.x), static_cast<int>(inside.y));
            EXPECT_GT((px >> 16) & 0xff, px & 0xff) << std::hex << px << ": pink shows, not the kept blue";
        }
        drawFromNothing(stage(), truth);
        EXPECT_LE(kept.maxDifference(truth), 2);
    }
}

TEST_F(RendererTest, PiecesUnderTheKeptBottomAreDrawnIntoItWithoutPicturesOfTheirOwn) {
    // A still room of many pieces under a moving pet: the kept bottom holds them, so a picture of
    // each would only take memory.
    for (int i = 0; i < 30; ++i) {
        auto* s = add(rect(-50, -30, 100, 60, Color::rgb(0x203040u + 0x050301u * static_cast<unsigned>(i))));
        s->setPosition(30.3 + 25.0 * i, 40.6 + 40.0 * i);
        s->setRotation(i * 11.0);
    }
    auto* pet = add(rect(-60, -60, 120, 120, Color::rgb(0xaa6633)));
    clearRasterCache();
    for (int f = 0; f < 12; ++f) {
        pet->setPosition(300 + 3.3 * (f % 5), 500 + 1.7 * (f % 3));
        frame();
        expectSame("the pet moving over the room");
    }
    EXPECT_EQ(rasterCacheStats().pieceBuilds, 0u);
    EXPECT_EQ(rasterCacheStats().bytes, 0u);
    EXPECT_LT(renderer.lastFrame().drawn, 4u) << "the room comes from the kept bottom";

    // A piece under them that changes often drops the kept bottom each time: at the fourth drop
    // within two seconds, the pieces in it are drawn into the next from pictures, which the drops
    // after lay down again. Dropped now and then (as the idle room at a blink), it is drawn straight.
    auto* plate = stage().childAt(0);
    std::uint64_t builds = 0, hits = 0;
    for (int drop = 0; drop < 8; ++drop) {
        static_cast<Shape*>(plate)->graphics().clear();
        static_cast<Shape*>(plate)->graphics().beginFill(Color::rgb(0x102030u + 0x101010u * static_cast<unsigned>(drop)));
        static_cast<Shape*>(plate)->graphics().drawRect(-50, -30, 100, 60);
        static_cast<Shape*>(plate)->graphics().endFill();
        plate->invalidate();
        for (int f = 0; f < (drop < 2 ? 130 : 12); ++f) {
            pet->setPosition(300 + 3.3 * (f % 5), 500 + 1.7 * (f % 3));
            frame();
        }
        expectSame("the plate changed under the room");
        SCOPED_TRACE(drop);
        const RasterCacheStats now = rasterCacheStats();
        // (The few over the plate get pictures as it changes under them, as any still piece over
        // a changing one does.)
        if (drop < 5) {
            EXPECT_LT(now.pieceBuilds, 15u) << "dropped now and then, or not four times within two seconds yet";
        } else if (drop == 5) {
            EXPECT_GE(now.pieceBuilds, builds + 15) << "dropped often: the pieces get pictures";
        } else {
            EXPECT_LE(now.pieceBuilds, builds + 1) << "laid down again, not drawn (but the plate)";
            EXPECT_GE(now.pieceHits, hits + 25);
        }
        builds = now.pieceBuilds;
        hits = now.pieceHits;
    }
}

TEST_F(RendererTest, AKeptPictureGoesTwoSecondsAfterItsObjectLeftTheTree) {
    add(rect(0, 0, 800, 1280, Color::rgb(0xeef4ff)));
    auto* pet = add(rect(-60, -60, 120, 120, Color::rgb(0xaa6633)));
    auto* tub = add(std::make_unique<Shape>("tub"));
    drawBubbles(tub->graphics(), 0xd6ecff);
    tub->setPosition(80.35, 300.6);
    int frameNo = 0;
    auto frames = [&](int n, bool moving) {
        for (int i = 0; i < n; ++i) {
            if (moving) pet->setPosition(40 + 3.3 * (frameNo % 5), 330 + 1.7 * (frameNo % 3));
            ++frameNo;
            frame();
        }
    };
    struct Case {
        const char* what;
        std::function<void()> leave;
        bool petMoves;
        bool kept;  ///< the tub's pictures are still there after 160 frames
    };
    std::unique_ptr<DisplayObject> taken;
    const Case cases[] = {
        {"the pet stops: nothing is drawn over it, but the tub is still in the tree", [] {}, false, true},
        {"the tub hidden", [&] { tub->setVisible(false); }, true, false},
        {"the tub taken out of the tree, as with a screen left", [&] { taken = tub->removeFromParent(); }, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRasterCache();
        frames(4, true);
        ASSERT_GE(rasterCacheStats().pieceBuilds, 1u);
        ASSERT_GT(rasterCacheStats().bytes, 0u);
        c.leave();
        frames(100, c.petMoves);
        EXPECT_GT(rasterCacheStats().bytes, 0u) << "still kept after 100 frames";
        frames(60, c.petMoves);
        if (c.kept) {
            EXPECT_GT(rasterCacheStats().bytes, 0u);
        } else {
            EXPECT_EQ(rasterCacheStats().bytes, 0u) << "let go after two seconds";
        }
        // Back in the tree, it is laid down again (made again when it went) and shows the same.
        if (taken) stage().addChild(std::move(taken));
        tub->setVisible(true);
        const RasterCacheStats before = rasterCacheStats();
        frames(4, true);
        if (c.kept) {
            EXPECT_EQ(rasterCacheStats().pieceBuilds, before.pieceBuilds);
        } else {
            EXPECT_GT(rasterCacheStats().pieceBuilds, before.pieceBuilds);
        }
        expectSame("the tub over the pet again");
    }
}

TEST_F(RendererTest, AFadedSubtreeWhoseTopChangesStartsFromAPictureOfItsStillBottom) {
    add(rect(0, 0, 800, 1280, Color::rgb(0xfff0dd)));
    // Foam over the pet: a faded group of still bubbles with froth bobbing on top.
    auto* foam = add(std::make_unique<Clip>("foam"));
    auto* bubbles = add(std::make_unique<Shape>("bubbles"), foam);
    drawBubbles(bubbles->graphics(), 0xd6ecff);
    auto* more = add(std::make_unique<Shape>("more"), foam);
    drawBubbles(more->graphics(), 0xe0f0ff);
    more->setPosition(30, 60);
    auto* froth = add(std::make_unique<Shape>("froth"), foam);
    drawBubbles(froth->graphics(), 0xffffff);
    foam->setPosition(200.3, 400.7);
    foam->setAlpha(0.8);
    int frameNo = 0;
    auto step = [&] {
        // Place and scale both change from frame to frame, so the froth is never part of the still
        // bottom. It is the last child, which leaves the two bubble shapes below it as a run that
        // can be kept.
        froth->setPosition(10 + 0.37 * frameNo, 20 - 0.61 * (frameNo % 7));
        froth->setScale(1 + 0.004 * (frameNo % 9));
        ++frameNo;
        frame();
    };
    Frame truth;
    auto expectFromNothing = [&] {
        drawFromNothing(stage(), truth);
        EXPECT_EQ(kept.maxDifference(truth), 0) << "laid on a cleared picture, the bottom gives exactly its pixels";
    };
    clearRasterCache();
    // The first frame just sees the bottom, the second finds it unchanged and makes the picture,
    // and the third lays it down. The counts below follow these steps one by one.
    step();
    step();
    EXPECT_EQ(rasterCacheStats().bottomBuilds, 1u) << "the second time it is seen the same";
    step();
    EXPECT_EQ(rasterCacheStats().bottomBuilds, 1u);
    EXPECT_EQ(rasterCacheStats().bottomHits, 1u);
    expectFromNothing();

    struct Change {
        const char* what;
        std::function<void()> apply;
        // NoBottom is for a group whose lowest child moves each frame: with the froth at index 0,
        // nothing below it is still.
        enum { LaidAgain, MadeAgain, NoBottom } bottom;  ///< what becomes of the bottom's picture
    };
    const Change changes[] = {
        {"only the froth moved", [] {}, Change::LaidAgain},
        {"the foam faded further", [&] { foam->setAlpha(0.5); }, Change::LaidAgain},
        {"the foam moved by whole pixels", [&] { foam->setPosition(foam->x() - 5, foam->y() + 3); }, Change::LaidAgain},
        {"the foam moved by part of a pixel", [&] { foam->setX(foam->x() + 0.25); }, Change::MadeAgain},
        {"a bubble at the bottom moved", [&] { more->setY(more->y() + 1.5); }, Change::MadeAgain},
        {"a bubble at the bottom redrawn",
         [&] {
             bubbles->graphics().clear();
             drawBubbles(bubbles->graphics(), 0xffd0d0);
             bubbles->invalidate();
         },
         Change::MadeAgain},
        {"a bubble at the bottom hidden", [&] { bubbles->setVisible(false); }, Change::MadeAgain},
        {"the froth went under the bubbles", [&] { foam->setChildIndex(froth, 0); }, Change::NoBottom},
    };
    // Each change after the bottom was kept again (the drawing from nothing forgets it).
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        step();
        step();
        const RasterCacheStats before = rasterCacheStats();
        c.apply();
        // Three frames are needed after a change: one to see the new look, one to make its picture
        // and one to lay it down, so that both builds and hits can show.
        step();
        step();
        step();
        const RasterCacheStats after = rasterCacheStats();
        // Comparing two yes-or-no values checks both ways: a needless build fails as surely as a
        // missing one.
        EXPECT_EQ(after.bottomBuilds > before.bottomBuilds, c.bottom == Change::MadeAgain);
        EXPECT_EQ(after.bottomHits > before.bottomHits, c.bottom != Change::NoBottom);
        expectFromNothing();
    }
}
