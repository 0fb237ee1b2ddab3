// Builds the root scene and the fixed layer stack at launch: search paths, root
// scene, saved progress, the five layers, the two hidden banner placeholders.
// Stateless; made once during launch and never freed.
#pragma once

namespace game {

class VexoMain {
public:
    // Names of the two banner placeholders on the root scene.
    static constexpr const char* kBannerBackground = "banner_bg";
    static constexpr const char* kAdsMarker = "__ads";

    void onRun();
};

} // namespace game
