// The brush as first written, kept as the reference the painter is checked and
// measured against: every footprint of a segment in turn, pixel by pixel, columns
// outside and rows inside, then a whole new texture from the whole picture. Slow on
// purpose; the same arithmetic as the painter (integer blends, a soft brush of no
// radius changing nothing).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "game/interaction/VexoDrawImageManager.h"

namespace game::testing {

// The footprints of a segment from a to b (node space): the circle at b, then with
// `isAuto` one band per walked pixel from a to b.
inline std::vector<DrawRect> literalFootprints(lark::Vec2 a, lark::Vec2 b, int radius, bool isAuto, DRAWTYPE type)
{
    std::vector<DrawRect> rects;
    auto add = [&rects](lark::Vec2 p, float halfWidth, float halfHeight, bool circle) {
        DrawRect rect;
        rect.minX = static_cast<int>(p.x - halfWidth);
        rect.maxX = static_cast<int>(p.x + halfWidth);
        rect.minY = static_cast<int>(p.y - halfHeight);
        rect.maxY = static_cast<int>(p.y + halfHeight);
        rect.centerX = static_cast<int>(p.x);
        rect.centerY = static_cast<int>(p.y);
        rect.isCircle = circle;
        rects.push_back(rect);
    };
    const float r = static_cast<float>(radius);
    add(b, r, r, true);
    if (!isAuto || (a.x == b.x && a.y == b.y)) {
        return rects;
    }
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const int n = static_cast<int>(std::fabs(dx));
    const int m = static_cast<int>(std::fabs(dy));
    const float k = type == DRAW_COPY ? 5.0f : 0.0f;
    if (m < n) {
        const float slope = dy / dx;
        const int s = dx > 0 ? 1 : -1;
        for (int i = 0; i <= n; ++i) {
            add(lark::Vec2(a.x + static_cast<float>(s * i), a.y + slope * static_cast<float>(s * i)), k, r, false);
        }
    } else {
        const int s = dy > 0 ? 1 : -1;
        for (int i = 0; i <= m; ++i) {
            const float x = dx == 0.0f ? a.x : a.x + static_cast<float>(s * i) / (dy / dx);
            add(lark::Vec2(x, a.y + static_cast<float>(s * i)), r, k, false);
        }
    }
    return rects;
}

// Applies the footprints to `picture` from `source` (same size); true when some
// pixel was processed.
inline bool literalApply(lark::Image& picture, const lark::Image& source, const std::vector<DrawRect>& rects,
                         int radius, DRAWTYPE type)
{
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    std::uint8_t* out = picture.getData();
    const std::uint8_t* in = source.getData();
    const std::int64_t r = radius;
    bool changed = false;
    for (const DrawRect& rect : rects) {
        for (int x = rect.minX; x <= rect.maxX; ++x) {
            for (int y = rect.minY; y <= rect.maxY; ++y) {
                if (x < 0 || x >= width || y <= 0 || y > height) {
                    continue;
                }
                const std::int64_t ddx = x - rect.centerX;
                const std::int64_t ddy = y - rect.centerY;
                if (rect.isCircle && ddx * ddx + ddy * ddy >= r * r) {
                    continue;
                }
                const std::size_t at = 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * (height - y));
                std::int64_t d = 0;
                if (x == rect.centerX) {
                    d = std::abs(rect.centerY - y);
                } else if (y == rect.centerY) {
                    d = std::abs(rect.centerX - x);
                } else {
                    d = static_cast<std::int64_t>(std::sqrt(static_cast<double>(ddx * ddx + ddy * ddy)));
                }
                for (std::size_t c = at; c < at + 4; ++c) {
                    if (type == DRAW_COPY) {
                        out[c] = in[c];
                    } else if (type == DRAW_CLEAR) {
                        out[c] = static_cast<std::uint8_t>((6 * out[c] + 4 * in[c]) / 10);
                    } else if (r > 0) {
                        const std::int64_t dc = std::min(d, r);
                        out[c] = static_cast<std::uint8_t>((dc * out[c] + (r - dc) * in[c]) / r);
                    }
                }
                changed = true;
            }
        }
    }
    return changed;
}

// The texture the first brush gave the sprite after a segment that changed pixels.
inline lark::RefPtr<lark::Texture2D> literalTexture(const lark::Image& picture)
{
    lark::RefPtr<lark::Texture2D> texture(new lark::Texture2D());
    texture->release();
    texture->initWithImage(&picture);
    return texture;
}

} // namespace game::testing
