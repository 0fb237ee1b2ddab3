// Small value types of the 2D world: points, sizes, rectangles, affine transforms
// and colours. World space has its origin at the bottom-left, y up; angles in
// degrees turn clockwise when positive.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace lark {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    bool fuzzyEquals(Vec2 o, float eps) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    Vec2 center() const { return {getMidX(), getMidY()}; }

    // Edges count as inside.
    bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWith(const Rect& r) const
    {
        float x0 = std::min(getMinX(), r.getMinX());
        float y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX());
        float y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// The inverse of an affine map `m` (any type with the fields a, b, c, d, tx, ty of
// AffineTransform), worked out in the precision of m's own fields: the scene graph's
// floats, or the renderer's doubles, which keep the half pixel that decides snapping
// for thin and far-off quads. m.a·m.d − m.b·m.c must not be zero.
template <typename M>
constexpr M invertAffine(const M& m)
{
    const auto inv = 1 / (m.a * m.d - m.b * m.c);
    M r;
    r.a = m.d * inv;
    r.b = -m.b * inv;
    r.c = -m.c * inv;
    r.d = m.a * inv;
    r.tx = (m.c * m.ty - m.d * m.tx) * inv;
    r.ty = (m.b * m.tx - m.a * m.ty) * inv;
    return r;
}

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y)
    {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const
    {
        Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
        Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
        Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
        Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
        float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
        float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
        float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
        float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // (this ∘ inner): first inner, then this.
    AffineTransform concat(const AffineTransform& inner) const
    {
        AffineTransform r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        r.tx = a * inner.tx + c * inner.ty + tx;
        r.ty = b * inner.tx + d * inner.ty + ty;
        return r;
    }

    float determinant() const { return a * d - b * c; }

    // The map back, or nothing when this one squashes the plane flat (a zero scale
    // somewhere) or is not finite: no point maps back to a place, so nothing is hit.
    std::optional<AffineTransform> tryInverse() const
    {
        const float det = determinant();
        if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) {
            return std::nullopt;
        }
        return invertAffine(*this);
    }

    // The map back; the identity for a flat map.
    AffineTransform inverse() const { return determinant() == 0.0f ? identity() : invertAffine(*this); }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

inline float degreesToRadians(float degrees) { return degrees * 3.14159265358979323846f / 180.0f; }

// A rectangle of whole pixels, ends exclusive: columns x0 … x1 − 1, rows y0 … y1 − 1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// The part of the rectangle at (x, y) of w × h that lies on a picture of width ×
// height; a negative size is empty. Widened on the way, so a rectangle far off the
// picture cannot overflow.
inline PixelRect clipPixelRect(int x, int y, int w, int h, int width, int height)
{
    PixelRect r;
    r.x0 = static_cast<int>(std::clamp<std::int64_t>(x, 0, width));
    r.y0 = static_cast<int>(std::clamp<std::int64_t>(y, 0, height));
    r.x1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(x) + std::max(0, w), 0, width));
    r.y1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(y) + std::max(0, h), 0, height));
    return r;
}

} // namespace lark
