// The picture tool's rasterizer: exact coverage at pixel boundaries, fill rules,
// strokes that paint once where their pieces overlap, gradients mixed premultiplied,
// erasing, and flattening within its tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/assetgen/Raster.h"

using namespace lark::assetgen;

namespace {

const Rgba kOpaqueWhite{1, 1, 1, 1};

Path polygon(std::vector<Point> points)
{
    Path p;
    p.contours.push_back({std::move(points), true});
    return p;
}

Path box(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

float alphaAt(const Canvas& c, int x, int y)
{
    return c.pixel(x, y)[3];
}

double totalAlpha(const Canvas& c)
{
    double sum = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            sum += c.pixel(x, y)[3];
        }
    }
    return sum;
}

} // namespace

TEST(Raster, CoverageIsExactAtFractionalEdges)
{
    const struct {
        const char* name;
        double x0, y0, x1, y1;
        std::vector<float> row; // alpha of pixels 0..3 in row 0
    } cases[] = {
        {"half pixels at both ends", 0.5, 0, 2.5, 1, {0.5f, 1, 0.5f, 0}},
        {"inside one pixel", 1.25, 0, 1.75, 1, {0, 0.5f, 0, 0}},
        {"on pixel edges", 1, 0, 3, 1, {0, 1, 1, 0}},
        {"three quarters high", 0, 0.25, 4, 1, {0.75f, 0.75f, 0.75f, 0.75f}},
        {"past both sides of the canvas", -3, 0, 9, 1, {1, 1, 1, 1}},
        {"touching the right edge", 3.5, 0, 4, 1, {0, 0, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(4, 2);
        canvas.fill(box(c.x0, c.y0, c.x1, c.y1), Paint::solid(kOpaqueWhite), FillRule::nonZero, Blend::over, 1.0);
        for (int x = 0; x < 4; ++x) {
            EXPECT_NEAR(alphaAt(canvas, x, 0), c.row[x], 1e-6) << "x = " << x;
            EXPECT_EQ(alphaAt(canvas, x, 1), 0.0f) << "row below, x = " << x;
        }
    }
}

TEST(Raster, CircleIsSmoothAndCoversItsArea)
{
    Canvas canvas(32, 32);
    Path circle = ellipsePath(16, 16, 10.5, 10.5, 0.1);
    canvas.fill(circle, Paint::solid(kOpaqueWhite), FillRule::nonZero, Blend::over, 1.0);
    EXPECT_FLOAT_EQ(alphaAt(canvas, 16, 16), 1.0f);
    EXPECT_EQ(alphaAt(canvas, 0, 0), 0.0f);
    EXPECT_EQ(alphaAt(canvas, 16, 4), 0.0f); // above the top (5.5)
    // Row 15 meets the rim between x = 26.45 and 26.5: pixel 26 is about half covered.
    EXPECT_NEAR(alphaAt(canvas, 26, 15), 0.475f, 0.03f);
    EXPECT_FLOAT_EQ(alphaAt(canvas, 25, 15), 1.0f);
    EXPECT_EQ(alphaAt(canvas, 27, 15), 0.0f);
    EXPECT_NEAR(totalAlpha(canvas), std::numbers::pi * 10.5 * 10.5, std::numbers::pi * 10.5 * 10.5 * 0.005);
}

TEST(Raster, FillRulesDecideAboutNestedContours)
{
    Path same = box(0, 0, 8, 8);
    same.append(box(2, 2, 6, 6)); // same winding as the outer square
    Path opposite = box(0, 0, 8, 8);
    opposite.append(polygon({{2, 2}, {2, 6}, {6, 6}, {6, 2}})); // wound the other way

    const struct {
        const char* name;
        const Path* path;
        FillRule rule;
        float centre;
    } cases[] = {
        {"non-zero, same winding", &same, FillRule::nonZero, 1},
        {"even-odd, same winding", &same, FillRule::evenOdd, 0},
        {"non-zero, opposite winding", &opposite, FillRule::nonZero, 0},
        {"even-odd, opposite winding", &opposite, FillRule::evenOdd, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8);
        canvas.fill(*c.path, Paint::solid(kOpaqueWhite), c.rule, Blend::over, 1.0);
        EXPECT_FLOAT_EQ(alphaAt(canvas, 4, 4), c.centre);
        EXPECT_FLOAT_EQ(alphaAt(canvas, 0, 4), 1.0f); // the ring is always filled
    }
}

TEST(Raster, TranslucentStrokePaintsOnceWhereItsPiecesOverlap)
{
    // An L with a sharp corner: segment bands and the join disc overlap at the corner.
    for (LineJoin join : {LineJoin::round, LineJoin::miter, LineJoin::bevel}) {
        SCOPED_TRACE(static_cast<int>(join));
        Path line;
        line.contours.push_back({{{4, 20}, {20, 20}, {20, 4}}, false});
        Path outline = strokePath(line, 6, join, LineCap::round, 4, 0.1);
        Canvas canvas(32, 32);
        canvas.fill(outline, Paint::solid({1, 0, 0, 0.5f}), FillRule::nonZero, Blend::over, 1.0);
        EXPECT_NEAR(alphaAt(canvas, 19, 19), 0.5f, 1e-5); // inside every piece at the corner
        EXPECT_NEAR(alphaAt(canvas, 10, 20), 0.5f, 1e-5); // along the first segment
        EXPECT_EQ(alphaAt(canvas, 10, 10), 0.0f);         // inside the L, off the line
        // Outer corner at (22.5, 22.5): filled by miter, cut by bevel, rounded by round.
        const float outer = alphaAt(canvas, 22, 22);
        if (join == LineJoin::miter) {
            EXPECT_NEAR(outer, 0.5f, 1e-5);
        } else {
            EXPECT_LT(outer, 0.5f);
        }
    }
}

TEST(Raster, CapsExtendOpenLinesAsAsked)
{
    Path line;
    line.contours.push_back({{{10, 10}, {20, 10}}, false});
    const struct {
        LineCap cap;
        float beforeStart; // pixel (9, 9): the pixel just before the start, inside a 4 px pen
    } cases[] = {{LineCap::butt, 0.0f}, {LineCap::square, 1.0f}, {LineCap::round, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cap));
        Canvas canvas(32, 20);
        canvas.fill(strokePath(line, 4, LineJoin::round, c.cap, 4, 0.1), Paint::solid(kOpaqueWhite),
                    FillRule::nonZero, Blend::over, 1.0);
        EXPECT_NEAR(alphaAt(canvas, 9, 9), c.beforeStart, 1e-5);
        EXPECT_FLOAT_EQ(alphaAt(canvas, 15, 9), 1.0f);
    }
}

TEST(Raster, GradientsMixPremultipliedAndFollowTheirGeometry)
{
    Canvas canvas(100, 2);
    Paint fade;
    fade.kind = Paint::Kind::linear;
    fade.from = {0, 0};
    fade.to = {100, 0};
    fade.stops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}}; // opaque red to transparent blue
    canvas.fill(box(0, 0, 100, 2), fade, FillRule::nonZero, Blend::over, 1.0);
    const auto rgba = canvas.toRgba8();
    auto at = [&](int x, int c) { return int(rgba[std::size_t(x) * 4 + c]); };
    EXPECT_NEAR(at(0, 3), 254, 2);
    EXPECT_NEAR(at(50, 3), 127, 2);
    EXPECT_NEAR(at(99, 3), 1, 2);
    // Mixed straight, the middle would be purple; premultiplied it stays red.
    EXPECT_EQ(at(50, 0), 255);
    EXPECT_EQ(at(50, 2), 0);

    Canvas round(21, 21);
    Paint glow;
    glow.kind = Paint::Kind::radial;
    glow.from = {10.5, 10.5};
    glow.radius = 10;
    glow.stops = {{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}};
    round.fill(box(0, 0, 21, 21), glow, FillRule::nonZero, Blend::over, 1.0);
    EXPECT_NEAR(round.pixel(10, 10)[0], 1.0f, 0.01f);
    EXPECT_NEAR(round.pixel(15, 10)[0], 0.5f, 0.01f);
    EXPECT_NEAR(round.pixel(0, 10)[0], 0.0f, 0.01f);
}

TEST(Raster, EraseCutsThroughWhatIsBelowAndOpacityScales)
{
    Canvas canvas(10, 10);
    canvas.fill(box(0, 0, 10, 10), Paint::solid({0, 1, 0, 1}), FillRule::nonZero, Blend::over, 1.0);
    canvas.fill(box(2, 2, 5, 5), Paint::solid(kOpaqueWhite), FillRule::nonZero, Blend::erase, 1.0);
    canvas.fill(box(6, 6, 9, 9), Paint::solid(kOpaqueWhite), FillRule::nonZero, Blend::erase, 0.25);
    EXPECT_EQ(alphaAt(canvas, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(alphaAt(canvas, 7, 7), 0.75f);
    EXPECT_FLOAT_EQ(alphaAt(canvas, 0, 0), 1.0f);
    const auto rgba = canvas.toRgba8();
    const std::size_t erased = (3 * 10 + 3) * 4;
    EXPECT_EQ(rgba[erased + 1], 0); // a transparent pixel carries no colour
    const std::size_t faded = (7 * 10 + 7) * 4;
    EXPECT_EQ(rgba[faded + 1], 255); // straight colour survives partial erasing
    EXPECT_EQ(rgba[faded + 3], 191);
}

TEST(Raster, CurvesAndCirclesStayWithinTheTolerance)
{
    const double tolerance = 0.1;
    for (double r : {2.0, 10.0, 300.0}) {
        SCOPED_TRACE(r);
        Path circle = ellipsePath(0, 0, r, r, tolerance);
        const auto& pts = circle.contours.front().points;
        // Vertices sit a little outside and chord middles a little inside: both
        // within the tolerance of the true circle.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            const double mid = std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2);
            ASSERT_LE(std::fabs(r - mid), tolerance + 1e-9);
            ASSERT_LE(std::fabs(std::hypot(a.x, a.y) - r), tolerance + 1e-9);
        }
    }
    // A quarter circle drawn as a cubic: every flattened point lies on the curve and
    // chords stay within the tolerance of it.
    PathBuilder builder(tolerance);
    builder.moveTo({100, 0});
    const double k = 0.5522847498 * 100;
    builder.cubicTo({100, k}, {k, 100}, {0, 100});
    Path arc = builder.take();
    const auto& pts = arc.contours.front().points;
    ASSERT_GT(pts.size(), 4u);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double mid = std::hypot((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2);
        EXPECT_LE(100 - mid, tolerance + 0.03); // the cubic itself strays 0.03 from the circle
    }
}

TEST(Raster, TransformsComposeInnerFirst)
{
    const Affine moveThenTurn = Affine::rotation(90).then(Affine::translation(10, 0));
    const Point p = moveThenTurn.apply({1, 0}); // (11, 0) turned a quarter clockwise on screen
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 11, 1e-9);
    const Point back = moveThenTurn.inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    EXPECT_NEAR(Affine::scaling(2, 8).lengthScale(), 4, 1e-9);
}
