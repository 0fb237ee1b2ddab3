// Tiny pictures made in the test and a whole-target pixel comparison, for the
// renderer's tests: every pixel of a 32 × 32 target is checked, not a sample.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace lark::pixeltest {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kWhite(255, 255, 255, 255);
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kYellow(255, 255, 0, 255);
constexpr Color4B kClear(0, 0, 0, 0);

inline std::string describe(Color4B c)
{
    std::ostringstream out;
    out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
    return out.str();
}

// A texture from a function of (column, row from the top).
inline RefPtr<Texture2D> makeTexture(int w, int h, const std::function<Color4B(int, int)>& pixel)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithData(rgba.data(), w, h));
    RefPtr<Texture2D> held(texture);
    texture->release();
    return held;
}

inline RefPtr<Texture2D> makeSolidTexture(int w, int h, Color4B c)
{
    return makeTexture(w, h, [c](int, int) { return c; });
}

// An 8 × 8 picture in four quadrants, as seen upright: red top-left, green top-right,
// blue bottom-left, white bottom-right. Every turn and mirror moves them differently.
inline RefPtr<Texture2D> makeQuadrants()
{
    return makeTexture(8, 8, [](int x, int y) {
        if (y < 4) {
            return x < 4 ? kRed : kGreen;
        }
        return x < 4 ? kBlue : kWhite;
    });
}

// nullopt: the pixel is not checked (a filtered seam).
using PixelExpectation = std::function<std::optional<Color4B>(int x, int y)>;

// Compares every pixel of the target (straight alpha) within `tolerance` per channel.
inline void expectTarget(const Renderer& renderer, const PixelExpectation& expected, int tolerance = 0)
{
    int failures = 0;
    for (int y = 0; y < renderer.getHeight(); ++y) {
        for (int x = 0; x < renderer.getWidth(); ++x) {
            const std::optional<Color4B> want = expected(x, y);
            if (!want) {
                continue;
            }
            const Color4B got = renderer.getPixelColor(x, y);
            const bool close = std::abs(got.r - want->r) <= tolerance && std::abs(got.g - want->g) <= tolerance &&
                               std::abs(got.b - want->b) <= tolerance && std::abs(got.a - want->a) <= tolerance;
            if (!close && ++failures <= 6) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                              << describe(*want);
            }
        }
    }
    EXPECT_EQ(failures, 0) << "pixels off";
}

inline void expectPixel(const Renderer& renderer, int x, int y, Color4B want, int tolerance = 0)
{
    const Color4B got = renderer.getPixelColor(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected " << describe(want);
}

// The quadrant picture seen in a square footprint of `size` pixels whose top-left pixel
// is (x0, y0), with the four quadrant colours as they should appear; `seam` pixels
// either side of the middle lines are left unchecked (bilinear blends there).
struct Footprint {
    int x0, y0, size;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
    int seam = 0;
};

inline PixelExpectation footprintOver(const Footprint& f, Color4B background)
{
    return [f, background](int x, int y) -> std::optional<Color4B> {
        const int u = x - f.x0;
        const int v = y - f.y0;
        if (u < 0 || v < 0 || u >= f.size || v >= f.size) {
            return background;
        }
        const int half = f.size / 2;
        if (f.seam > 0 && (std::abs(2 * u + 1 - f.size) < 2 * f.seam || std::abs(2 * v + 1 - f.size) < 2 * f.seam)) {
            return std::nullopt;
        }
        if (v < half) {
            return u < half ? f.topLeft : f.topRight;
        }
        return u < half ? f.bottomLeft : f.bottomRight;
    };
}

// A filled box [x0, x1) × [y0, y1) in target pixels over a background.
inline PixelExpectation boxOver(int x0, int y0, int x1, int y1, Color4B inside, Color4B background)
{
    return [=](int x, int y) -> std::optional<Color4B> {
        return (x >= x0 && x < x1 && y >= y0 && y < y1) ? inside : background;
    };
}

} // namespace lark::pixeltest
