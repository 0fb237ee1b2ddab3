// The bottom layer of the root scene: it owns the back key. Releasing the back key
// opens the exit panel on the root scene unless one is already up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

namespace game {

class VexoBgLayer : public lark::Layer {
public:
    // Name of the exit panel on the root scene.
    static constexpr const char* kExitPanelName = "tuichu_view";

    // Created and kept on first use; null when the layer cannot be built.
    static VexoBgLayer* getInstance();
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    const char* getTypeName() const override { return "VexoBgLayer"; }

    // What the back key does when released.
    void onBackKey();

private:
    lark::RefPtr<lark::EventListenerKeyboard> _keyListener;
};

} // namespace game
