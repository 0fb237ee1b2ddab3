// The affine map back: one formula for the scene graph's floats and the renderer's
// doubles, composing to the identity for every kind of map, and flat or broken maps
// that have no inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Geometry.h"

using namespace lark;

namespace {

// The renderer's kind of transform: the same fields, in doubles.
struct WideAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

AffineTransform turned(float degrees, float sx, float sy, float tx, float ty)
{
    const float r = degreesToRadians(degrees);
    AffineTransform t;
    t.a = std::cos(r) * sx;
    t.b = -std::sin(r) * sx;
    t.c = std::sin(r) * sy;
    t.d = std::cos(r) * sy;
    t.tx = tx;
    t.ty = ty;
    return t;
}

} // namespace

TEST(AffineInverse, MapsEveryPointBackAtBothPrecisions)
{
    struct Case {
        const char* name;
        AffineTransform m;
    };
    AffineTransform shear;
    shear.c = 0.75f;
    shear.tx = -12.0f;
    const Case cases[] = {
        {"identity", AffineTransform::identity()},
        {"moved", AffineTransform::translation(300.0f, -42.5f)},
        {"scaled apart", turned(0.0f, 2.0f, 0.25f, 10.0f, 20.0f)},
        {"mirrored", turned(0.0f, -1.0f, 1.0f, 768.0f, 0.0f)},
        {"turned 30", turned(30.0f, 1.0f, 1.0f, 384.0f, 512.0f)},
        {"turned 90 and scaled", turned(90.0f, 1.40625f, 1.40625f, 540.0f, 1170.0f)},
        {"sheared", shear},
        {"thin", turned(12.0f, 1e-3f, 1e3f, 0.5f, 0.5f)},
        {"far off", turned(45.0f, 0.5f, 0.5f, 6000.0f, -9000.0f)},
    };
    const Vec2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-250.5f, 733.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AffineTransform back = c.m.inverse();
        const std::optional<AffineTransform> tried = c.m.tryInverse();
        ASSERT_TRUE(tried.has_value());
        const WideAffine wide = invertAffine(WideAffine{c.m.a, c.m.b, c.m.c, c.m.d, c.m.tx, c.m.ty});
        for (Vec2 p : points) {
            const Vec2 there = c.m.apply(p);
            // Float round trips lose what the map's size costs them, no more.
            const float scale = std::max({1.0f, std::fabs(there.x), std::fabs(there.y), std::fabs(c.m.tx),
                                          std::fabs(c.m.ty)}) *
                                std::max({1.0f, std::fabs(back.a), std::fabs(back.b), std::fabs(back.c),
                                          std::fabs(back.d)});
            const Vec2 again = back.apply(there);
            EXPECT_NEAR(again.x, p.x, 4e-6f * scale);
            EXPECT_NEAR(again.y, p.y, 4e-6f * scale);
            EXPECT_EQ(tried->apply(there), again);
            // The wide inverse of the same map lands on the same place, far closer.
            const double wx = wide.a * there.x + wide.c * there.y + wide.tx;
            const double wy = wide.b * there.x + wide.d * there.y + wide.ty;
            EXPECT_NEAR(wx, again.x, 4e-6 * scale);
            EXPECT_NEAR(wy, again.y, 4e-6 * scale);
        }
        // The float coefficients agree with the wide ones to float precision.
        for (auto [narrow, w] : {std::pair{back.a, wide.a}, {back.b, wide.b}, {back.c, wide.c}, {back.d, wide.d},
                                 {back.tx, wide.tx}, {back.ty, wide.ty}}) {
            EXPECT_NEAR(narrow, w, 1e-5 * std::max(1.0, std::fabs(w)));
        }
    }
}

TEST(AffineInverse, FlatOrBrokenMapsHaveNone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AffineTransform m;
        bool flat; // inverse() falls back to the identity
    };
    const Case cases[] = {
        {"zero scale", turned(0.0f, 0.0f, 0.0f, 200.0f, 300.0f), true},
        {"zero width", turned(0.0f, 0.0f, 2.0f, 200.0f, 300.0f), true},
        {"zero height, turned", turned(90.0f, 1.0f, 0.0f, 200.0f, 300.0f), true},
        {"a line", AffineTransform{1.0f, 2.0f, 2.0f, 4.0f, 0.0f, 0.0f}, true},
        {"not a number", turned(0.0f, nan, 1.0f, 0.0f, 0.0f), false},
        {"endless", turned(0.0f, inf, 1.0f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.m.tryInverse().has_value());
        if (c.flat) {
            const AffineTransform back = c.m.inverse();
            EXPECT_EQ(back.apply(Vec2(17.0f, -3.0f)), Vec2(17.0f, -3.0f));
        }
    }
}
