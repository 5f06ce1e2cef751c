// Building vector drawings: colours, the pieces a Graphics makes, and their bounds.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/Graphics.hpp"
#include "engine/display/Shape.hpp"

using namespace eng;

namespace {

// The ASSERT leaves only this helper, so a caller carries on after an empty rectangle has been
// reported.
void expectRect(const Rect& r, double x, double y, double w, double h, double tol = 1e-9) {
    ASSERT_FALSE(r.empty);
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.w, w, tol);
    EXPECT_NEAR(r.h, h, tol);
}

int countOps(const PathItem& item, PathCmd::Op op) {
    int n = 0;
    for (const auto& c : item.cmds) n += c.op == op;
    return n;
}

}  // namespace

// Accepts # followed by three, six or eight hex digits, in either case. A short form doubles each
// digit, so #abc reads as #aabbcc, and eight digits end with alpha. Trailing characters, even a
// space, make the text invalid.
TEST(Color, Parses) {
    struct Case {
        std::string text;
        bool ok;
        // Compared only when ok is true; the failing rows leave it at its default.
        Color want;
    };
    const Case cases[] = {
        {"#ff0000", true, {1, 0, 0, 1}},
        {"#00FF80", true, {0, 1, 128 / 255.0, 1}},
        {"#f00", true, {1, 0, 0, 1}},
        {"#abc", true, {0xaa / 255.0, 0xbb / 255.0, 0xcc / 255.0, 1}},
        {"#11223344", true, {0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0x44 / 255.0}},
        {"ff0000", false, {}},
        {"#ff00", false, {}},
        {"#gg0000", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"#ff0000 ", false, {}},
        {"red", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a colour that none of the rows parses to, so a write during a failed parse
        // would show.
        Color out = Color::rgb(0x123456);
        ASSERT_EQ(Color::parse(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_NEAR(out.r, c.want.r, 1e-12);
            EXPECT_NEAR(out.g, c.want.g, 1e-12);
            EXPECT_NEAR(out.b, c.want.b, 1e-12);
            EXPECT_NEAR(out.a, c.want.a, 1e-12);
        } else {
            EXPECT_EQ(out, Color::rgb(0x123456));  // untouched on failure
        }
    }
    EXPECT_EQ(Color::rgb(0x00ff00, 0.5), (Color{0, 1, 0, 0.5}));
}

// Styles are set first and picked up by the path that follows. What splits the drawing into pieces
// is the fill: a moveTo inside an open fill adds a subpath, which is why three pieces are expected
// and not four.
TEST(Graphics, FillAndLineStyleApplyToTheFollowingPath) {
    Graphics g;
    g.lineStyle(4, Color::rgb(0x0000ff));
    g.beginFill(Color::rgb(0xff0000));
    g.drawRect(0, 0, 10, 10);
    g.moveTo(20, 0);  // a second subpath of the same filled piece
    g.lineTo(30, 0);
    g.lineTo(30, 10);
    g.endFill();
    g.beginFill(Color::rgb(0x00ff00));
    g.drawCircle(50, 50, 5);
    g.endFill();
    // Width 0 switches the line off, so the last piece has a fill and no stroke.
    g.lineStyle(0);
    g.beginFill(Color::rgb(0x000000));
    g.drawRect(0, 0, 1, 1);
    g.endFill();

    const auto& items = g.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].fill.color, Color::rgb(0xff0000));
    EXPECT_EQ(items[0].stroke.color, Color::rgb(0x0000ff));
    EXPECT_EQ(items[0].strokeWidth, 4);
    // One Move comes from drawRect and one from the moveTo at (20, 0).
    EXPECT_EQ(countOps(items[0], PathCmd::Op::Move), 2);
    // endFill closed the open triangle as well as the rect.
    EXPECT_EQ(countOps(items[0], PathCmd::Op::Close), 2);
    EXPECT_EQ(items[0].cmds.back().op, PathCmd::Op::Close);
    EXPECT_EQ(items[1].fill.color, Color::rgb(0x00ff00));
    EXPECT_EQ(countOps(items[1], PathCmd::Op::Cubic), 4);  // an ellipse is four cubics
    EXPECT_TRUE(items[2].stroke.none());
    EXPECT_FALSE(items[2].fill.none());
}

// Without a fill there is nothing to close, so the path keeps its open ends. The first lineTo has
// no moveTo before it and must add a Move at the pen itself.
TEST(Graphics, LinesWithoutAFillStayOpenAndStartAtThePen) {
    Graphics g;
    g.lineStyle(2, Color::rgb(0x000000));
    g.lineTo(10, 0);  // from (0, 0), where the pen starts
    g.lineTo(10, 10);
    ASSERT_EQ(g.items().size(), 1u);
    const auto& item = g.items()[0];
    EXPECT_TRUE(item.fill.none());
    EXPECT_EQ(item.cmds.front().op, PathCmd::Op::Move);
    EXPECT_EQ(item.cmds.front().p[0], 0);
    EXPECT_EQ(countOps(item, PathCmd::Op::Close), 0);

    // The same style again keeps one piece; a new style carries on from the pen in a new one.
    g.lineStyle(2, Color::rgb(0x000000));
    g.lineTo(20, 10);
    ASSERT_EQ(g.items().size(), 1u);
    g.lineStyle(6, Color::rgb(0xff0000));
    g.lineTo(20, 20);
    ASSERT_EQ(g.items().size(), 2u);
    const auto& second = g.items()[1];
    EXPECT_EQ(second.strokeWidth, 6);
    // Just a Move to (20, 10), where the first piece ended, and the Line to (20, 20). Without that
    // Move the new piece would have no starting point.
    ASSERT_EQ(second.cmds.size(), 2u);
    EXPECT_EQ(second.cmds[0].op, PathCmd::Op::Move);
    EXPECT_EQ(second.cmds[0].p[0], 20);
    EXPECT_EQ(second.cmds[0].p[1], 10);
}

// Each row draws on a fresh Graphics, so styles can't leak from one to the next. The lambdas
// capture nothing, which lets them be stored as plain function pointers.
TEST(Graphics, BoundsCoverTheDrawingAndHalfTheStroke) {
    struct Case {
        const char* what;
        void (*draw)(Graphics&);
        Rect want;
    };
    const Case cases[] = {
        {"rect",
         [](Graphics& g) {
             g.beginFill(Color{});
             g.drawRect(10, 20, 30, 40);
             g.endFill();
         },
         Rect::of(10, 20, 30, 40)},
        {"negative size rect",
         [](Graphics& g) {
             g.beginFill(Color{});
             // From (10, 20) the sides run back to (0, 0), so the bounds are expected with a
             // positive size.
             g.drawRect(10, 20, -10, -20);
             g.endFill();
         },
         Rect::of(0, 0, 10, 20)},
        {"stroked rect",
         [](Graphics& g) {
             // Half of the 4 wide line falls outside each edge: 0 to 10 grows to -2 to 12, which
             // is 14 wide.
             g.lineStyle(4);
             g.beginFill(Color{});
             g.drawRect(0, 0, 10, 10);
             g.endFill();
         },
         Rect::of(-2, -2, 14, 14)},
        {"ellipse",
         [](Graphics& g) {
             g.beginFill(Color{});
             // Takes a centre and two radii: 50 plus and minus 20 gives x 30 to 70, and 50 plus
             // and minus 10 gives y 40 to 60.
             g.drawEllipse(50, 50, 20, 10);
             g.endFill();
         },
         Rect::of(30, 40, 40, 20)},
        {"round rect",
         [](Graphics& g) {
             g.beginFill(Color{});
             g.drawRoundRect(0, 0, 100, 50, 10);
             g.endFill();
         },
         Rect::of(0, 0, 100, 50)},
        // A quadratic through control (50, 100) from (0, 0) to (100, 0) peaks at y = 50, not 100.
        {"curve extreme, not its control point",
         [](Graphics& g) {
             // The curve spans 100 by 50, and the 2 wide line adds 1 on each side, giving 102 by
             // 52.
             g.lineStyle(2);
             g.moveTo(0, 0);
             g.curveTo(50, 100, 100, 0);
         },
         Rect::of(-1, -1, 102, 52)},
        {"cubic",
         [](Graphics& g) {
             g.beginFill(Color{});
             g.moveTo(0, 0);
             // At the middle of the curve each control point weighs 3/8, so y peaks at 40 * 6/8 =
             // 30, short of the control points' 40.
             g.cubicCurveTo(0, 40, 40, 40, 40, 0);
             g.endFill();
         },
         Rect::of(0, 0, 40, 30)},
        {"a lone moveTo adds nothing",
         [](Graphics& g) {
             g.beginFill(Color{});
             g.drawRect(0, 0, 10, 10);
             // The point lies far outside the rectangle, so counting it would stretch the bounds
             // to 500.
             g.moveTo(500, 500);
             g.endFill();
         },
         Rect::of(0, 0, 10, 10)},
        {"polygon",
         [](Graphics& g) {
             g.beginFill(Color{});
             g.drawPolygon({{0, 0}, {10, 5}, {3, 20}});
             g.endFill();
         },
         Rect::of(0, 0, 10, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics g;
        c.draw(g);
        // Looser than the default tolerance, as curve extremes are calculated and not read off the
        // given points.
        expectRect(g.bounds(), c.want.x, c.want.y, c.want.w, c.want.h, 1e-6);
    }
    Graphics nothing;
    nothing.moveTo(10, 10);
    EXPECT_TRUE(nothing.bounds().empty);
}

// Bounds are read before and after each change, so a result remembered from the earlier call would
// be caught.
TEST(Graphics, BoundsFollowChangesAndClearEmptiesEverything) {
    Graphics g;
    g.beginFill(Color{});
    g.drawRect(0, 0, 10, 10);
    expectRect(g.bounds(), 0, 0, 10, 10);
    auto rev = g.revision();
    // The second rectangle ends at 30 on both axes, so the union with the first runs from 0 to 30.
    g.drawRect(20, 20, 10, 10);  // still the open fill
    EXPECT_NE(g.revision(), rev);
    expectRect(g.bounds(), 0, 0, 30, 30);
    g.endFill();
    g.clear();
    EXPECT_TRUE(g.items().empty());
    EXPECT_TRUE(g.bounds().empty);
    // clear also drops the styles: a line drawn next has none, so it draws and measures nothing.
    g.lineTo(50, 50);
    EXPECT_TRUE(g.bounds().empty);
}

// A finished item goes in without beginFill or lineStyle and keeps its own paint. Its points span
// x 5 to 15 and y 5 to 25, and having no stroke adds no margin.
TEST(Graphics, AddedItemsAreKeptAsTheyAre) {
    Graphics g;
    PathItem item;
    item.fill = Paint::solid(Color::rgb(0xff00ff));
    item.cmds = {{PathCmd::Op::Move, {5, 5}}, {PathCmd::Op::Line, {15, 5}}, {PathCmd::Op::Line, {15, 25}}};
    g.addItem(item);
    ASSERT_EQ(g.items().size(), 1u);
    expectRect(g.bounds(), 5, 5, 10, 20);
    Shape s;
    // Assigning through the reference must change the shape's own drawing, so its bounds have to
    // match those of g.
    s.graphics() = g;
    expectRect(s.contentBounds(), 5, 5, 10, 20);
}
