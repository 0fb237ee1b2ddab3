// The benchmarks' play-scene frame: a background the size of the frame and 29 cut-out
// sprites over it, and a memcpy of a frame measured in the same run as the yardstick
// that makes numbers from different machines comparable.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace lark::bench {

enum class Mix { Identity, Mixed };

inline RefPtr<Texture2D> makeTexture(int w, int h, bool opaque, std::uint32_t seed)
{
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    const float cx = w * 0.5f, cy = h * 0.5f, radius = std::min(w, h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 7 + seed);
            p[1] = std::uint8_t(y * 5 + seed * 3);
            p[2] = std::uint8_t((x + y) * 3 + seed * 11);
            // Cut-outs with soft edges, like dress parts and stickers.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float a = std::clamp((radius - d) / 3.0f, 0.0f, 1.0f);
            p[3] = opaque ? 255 : std::uint8_t(a * 255.0f + 0.5f);
        }
    }
    auto* texture = new Texture2D();
    texture->initWithData(rgba.data(), w, h);
    RefPtr<Texture2D> held(texture);
    texture->release();
    return held;
}

// One background the size of the frame and 29 sprites: 6 large, 12 medium, 11 small,
// spread over the frame. The mixed frame scales four, turns three, fades two and
// tints one of them, as a play scene with a guide hand and a flying item does.
inline RefPtr<Node> buildFrame(int width, int height, Mix mix)
{
    RefPtr<Node> root(Node::create());
    Sprite* background = Sprite::createWithTexture(makeTexture(width, height, true, 1).get());
    background->setAnchorPoint(Vec2::zero());
    root->addChild(background);
    const RefPtr<Texture2D> large = makeTexture(300, 420, false, 2);
    const RefPtr<Texture2D> medium = makeTexture(128, 128, false, 3);
    const RefPtr<Texture2D> small = makeTexture(48, 48, false, 4);
    std::uint32_t state = 12345;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < 29; ++i) {
        const RefPtr<Texture2D>& texture = i < 6 ? large : i < 18 ? medium : small;
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(float(next(width)), float(next(height)));
        if (mix == Mix::Mixed) {
            if (i % 7 == 1) {
                sprite->setScale(i % 2 ? 1.3f : 0.75f);
            } else if (i % 9 == 4) {
                sprite->setRotation(float(15 * (i % 4 + 1)));
            } else if (i == 10 || i == 20) {
                sprite->setOpacity(200);
            } else if (i == 12) {
                sprite->setColor(Color3B(255, 200, 200));
            }
        }
        // Whole-pixel corners for the unscaled ones (the anchor is the centre).
        sprite->setAnchorPoint(Vec2::zero());
        root->addChild(sprite);
    }
    AutoreleasePool::getInstance().drain();
    return root;
}

inline double secondsPerMemcpy(std::size_t bytes)
{
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
    std::memcpy(to.data(), from.data(), bytes); // fault the pages in first
    constexpr int kRounds = 30;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kRounds;
}

} // namespace lark::bench
