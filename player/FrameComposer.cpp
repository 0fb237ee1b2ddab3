// The scene and the stand-in's ad panels, drawn in the order a device stacks them:
// the game's surface at the bottom, the banner above it, full-screen ads on top.
#include "player/FrameComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/services/DesktopJavaSide.h"

namespace lark::player {

void FrameComposer::compose(Renderer& target, Scene* scene) const
{
    target.renderScene(scene, kBackground);
    drawOverlays(target);
}

Image* FrameComposer::newImage(Scene* scene) const
{
    const auto width = static_cast<std::int64_t>(_worldSize.width);
    const auto height = static_cast<std::int64_t>(_worldSize.height);
    // Checked before the target is made: a window as large as the player allows
    // would need gigabytes for a frame no picture can hold.
    if (width > Image::kMaxDimension || height > Image::kMaxDimension || width * height > Image::kMaxPixels) {
        logf("screenshot: a picture of %lld x %lld is larger than pictures may be", static_cast<long long>(width),
             static_cast<long long>(height));
        return nullptr;
    }
    Renderer target(static_cast<int>(_worldSize.width), static_cast<int>(_worldSize.height));
    compose(target, scene);
    return target.newImage();
}

void FrameComposer::drawOverlays(Renderer& target) const
{
    // The overlays belong to the desktop stand-in; a run bridged to anything else
    // (or to nothing) shows the scene alone.
    const auto* side = dynamic_cast<const DesktopJavaSide*>(JavaBridge::get());
    if (side == nullptr) {
        return;
    }
    const AffineTransform world = AffineTransform::identity();
    const float w = _worldSize.width;
    const float h = _worldSize.height;
    if (side->isOverlayShown(DesktopOverlay::Banner) && _bannerHeight > 0) {
        // "setBannerY" counts down from the top edge, past the screen's cut-out.
        const float bannerH = static_cast<float>(_bannerHeight);
        const float top = h - static_cast<float>(std::max(0, side->getBannerY()));
        target.fillRect(world, Rect(0.0f, top - bannerH, w, bannerH), kBannerColor);
        target.fillRect(world, Rect(0.0f, top - bannerH, w, std::min(2.0f, bannerH)), kBannerEdgeColor);
    }
    if (side->isOverlayShown(DesktopOverlay::Interstitial)) {
        target.fillRect(world, Rect(0.0f, 0.0f, w, h), kInterstitialColor);
        target.fillRect(world, Rect(w * 0.15f, h * 0.25f, w * 0.7f, h * 0.5f), kInterstitialCardColor);
    }
    if (side->isOverlayShown(DesktopOverlay::RewardVideo)) {
        // A 16:9 picture across the middle, as a landscape video on a portrait screen.
        const float pictureH = w * 9.0f / 16.0f;
        target.fillRect(world, Rect(0.0f, 0.0f, w, h), kVideoColor);
        target.fillRect(world, Rect(0.0f, (h - pictureH) * 0.5f, w, pictureH), kVideoPictureColor);
        // A play mark in the middle, drawn as strips, and a bar where a player's time
        // line would be, so the picture reads as a video.
        const float mark = pictureH * 0.4f;
        const float left = (w - mark * 0.8f) * 0.5f;
        const float bottom = (h - mark) * 0.5f;
        constexpr int kStrips = 48;
        for (int i = 0; i < kStrips; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / kStrips;
            const float reach = mark * 0.8f * (1.0f - std::abs(2.0f * t - 1.0f));
            target.fillRect(world, Rect(left, bottom + mark * static_cast<float>(i) / kStrips, reach, mark / kStrips + 0.5f),
                            kVideoMarkColor);
        }
        target.fillRect(world, Rect(w * 0.06f, (h - pictureH) * 0.5f + pictureH * 0.08f, w * 0.88f, 4.0f), kVideoMarkColor);
    }
}

} // namespace lark::player
