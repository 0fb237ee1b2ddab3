// The scene view's layer.
#include "game/frame/VexoMainLayer.h"

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
VexoMainLayer* gMainLayer = nullptr;
}

VexoMainLayer* VexoMainLayer::getInstance()
{
    if (gMainLayer == nullptr) {
        gMainLayer = lark::createAndInit<VexoMainLayer>();
        if (gMainLayer != nullptr) {
            // The singleton's own reference, given back in destroyInstance; with it the layer
            // outlives being taken off its parent.
            gMainLayer->retain();
            VexoSingletons::add("VexoMainLayer", &VexoMainLayer::destroyInstance);
        }
    }
    return gMainLayer;
}

void VexoMainLayer::destroyInstance()
{
    if (gMainLayer != nullptr) {
        // Detached while the reference above is still held, so the layer cannot be freed in the
        // middle of this call.
        gMainLayer->removeFromParent();
        gMainLayer->release();
        gMainLayer = nullptr;
    }
}

void VexoMainLayer::addUINode(lark::Node* node)
{
    if (node == nullptr) {
        return;
    }
    addChild(node);
    setUINode(node);
}

void VexoMainLayer::removeChild(lark::Node* child, bool cleanup)
{
    // Forgotten before the base call, which may free the view. Removing another child leaves the
    // current view remembered.
    if (child != nullptr && child == _uiNode) {
        _uiNode = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void VexoMainLayer::removeAllChildrenWithCleanup(bool cleanup)
{
    _uiNode = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

} // namespace game
