// The bottom layer of the root scene: it owns the back key. Releasing the back key
// opens the exit panel on the root scene unless one is already up; which panel that
// is, the composition root says.
#pragma once

#include <functional>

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
    // Makes the exit panel the back key opens (null: none); set by the composition
    // root, which knows the panel. Kept until the reset between runs.
    static void setExitPanelFactory(std::function<lark::Node*()> make);

private:
    lark::RefPtr<lark::EventListenerKeyboard> _keyListener;
};

} // namespace game
