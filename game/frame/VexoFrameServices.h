// What the frame asks of the folders above it: the platform bridge's banner strip and
// interstitial, and the state store's saved progress and trophy notice. The frame is
// the bottom folder and includes none of them; the composition root installs the one
// implementation at start-up. Until then, and after the reset between runs, a
// stand-in that does nothing answers: no banner (height 0), nothing read, nothing held.
#pragma once

#include <memory>

#include "game/frame/VexoSceneTable.h"

namespace game {

class VexoFrameServices {
public:
    virtual ~VexoFrameServices() = default;

    // The services installed, or the do-nothing stand-in.
    static VexoFrameServices& get();
    // Takes `services` as the ones in use until the reset between runs; null puts the
    // stand-in back.
    static void install(std::unique_ptr<VexoFrameServices> services);

    // ---- banner strip ----------------------------------------------------------------
    virtual float getBannerHeight() { return 0.0f; }
    // Tells the platform where the strip stands (once the layers are up).
    virtual void setBannerY() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}
    // Whether the banner is wanted up now.
    virtual bool getBannerVisible() { return false; }
    // The pause after the player closed the banner is over: it may be asked for again.
    virtual void onBannerPauseEnd() {}
    virtual void showInterstial() {}

    // ---- progress --------------------------------------------------------------------
    // Reads the saved progress into the state store.
    virtual void onReadLocal() {}
    // A notice waiting for its moment holds back a switch to `scene`; asking puts the
    // notice up.
    virtual bool getIsSwitchHeld(CURRENTSCENE scene);
};

} // namespace game
