// What the screen shows in one frame: the running scene at the window's size, then
// the desktop Java stand-in's ad views above it (banner strip, interstitial, reward
// video) as plain panels. The window and the `screenshot` command both draw through
// here, which is what keeps a screenshot equal to the window to the pixel.
#pragma once

#include "engine/base/Geometry.h"

namespace lark {
class Image;
class Renderer;
class Scene;
} // namespace lark

namespace lark::player {

class FrameComposer {
public:
    static constexpr Color4B kBackground{0, 0, 0, 255};
    static constexpr Color4B kBannerColor{36, 36, 44, 255};
    static constexpr Color4B kBannerEdgeColor{120, 120, 140, 255};
    static constexpr Color4B kInterstitialColor{16, 16, 24, 255};
    static constexpr Color4B kInterstitialCardColor{228, 228, 236, 255};
    static constexpr Color4B kVideoColor{0, 0, 0, 255};
    static constexpr Color4B kVideoPictureColor{64, 64, 76, 255};
    static constexpr Color4B kVideoMarkColor{236, 236, 244, 255};

    // `bannerHeight`: the points the stand-in says its banner takes.
    FrameComposer(Size worldSize, int bannerHeight) : _worldSize(worldSize), _bannerHeight(bannerHeight) {}

    Size getWorldSize() const { return _worldSize; }

    // Clears `target` (one pixel per point, the world's size) and draws the frame.
    void compose(Renderer& target, Scene* scene) const;
    // The frame in a picture of its own, for a caller without a window; the caller
    // releases it. Null, with a log line, when no picture of that size can be made.
    Image* newImage(Scene* scene) const;

private:
    void drawOverlays(Renderer& target) const;

    Size _worldSize;
    int _bannerHeight;
};

} // namespace lark::player
