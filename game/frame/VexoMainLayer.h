// The layer that holds the one current scene view. It remembers the view added last
// but does not own it beyond the parent-child link; the scene switcher clears it.
#pragma once

#include "engine/core/Node.h"

namespace game {

class VexoMainLayer : public lark::Layer {
public:
    static VexoMainLayer* getInstance();
    static void destroyInstance();

    const char* getTypeName() const override { return "VexoMainLayer"; }

    // Adds `node` and remembers it; null does nothing. The previous view stays.
    void addUINode(lark::Node* node);
    // The view added last, or null once it has left the layer.
    lark::Node* getUINode() const { return _uiNode; }
    void setUINode(lark::Node* node) { _uiNode = node; }

    // Both forget the view when it goes, so that it is never answered after it died.
    void removeChild(lark::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    lark::Node* _uiNode = nullptr;
};

} // namespace game
