// The pop-up layer: panels are added here plainly or with addSUINode. A full-screen
// panel added with addHideBannerUI hides the banner while it is up and brings it back
// when it goes, if the banner was showing when it came.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class VexoUiLayer : public VexoBaseView {
public:
    static VexoUiLayer* getInstance();
    static void destroyInstance();

    const char* getTypeName() const override { return "VexoUiLayer"; }

    void addHideBannerUI(lark::Node* node);
    void removeHideBannerUI(lark::Node* node);

private:
    bool _bannerWasVisible = false;
};

} // namespace game
