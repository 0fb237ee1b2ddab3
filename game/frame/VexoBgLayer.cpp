// The back key and the exit panel.
#include "game/frame/VexoBgLayer.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/frame/VexoSingletons.h"

using namespace lark;

namespace game {

namespace {

// Keeps a single retained layer that turns a release of the back key into a panel on the running
// scene. The factory that builds the panel lives outside the layer, so it can be set before the
// layer exists and outlasts its destruction. Layer and factory each register their own reset with
// VexoSingletons.
VexoBgLayer* gBgLayer = nullptr;

std::function<Node*()>& exitPanelFactory()
{
    static std::function<Node*()> make;
    return make;
}

void forgetExitPanelFactory()
{
    exitPanelFactory() = nullptr;
}

} // namespace

void VexoBgLayer::setExitPanelFactory(std::function<Node*()> make)
{
    exitPanelFactory() = std::move(make);
    VexoSingletons::add("VexoBgLayer exit panel", &forgetExitPanelFactory);
}

VexoBgLayer* VexoBgLayer::getInstance()
{
    if (gBgLayer == nullptr) {
        gBgLayer = createAndInit<VexoBgLayer>();
        // Kept for the whole run, also before the root scene holds it.
        if (gBgLayer != nullptr) {
            gBgLayer->retain();
            VexoSingletons::add("VexoBgLayer", &VexoBgLayer::destroyInstance);
        }
    }
    return gBgLayer;
}

void VexoBgLayer::destroyInstance()
{
    if (gBgLayer != nullptr) {
        // Leaves the parent first, then gives up the reference getInstance took; with the pointer
        // cleared, the next getInstance builds a new layer.
        gBgLayer->removeFromParent();
        gBgLayer->release();
        gBgLayer = nullptr;
    }
}

bool VexoBgLayer::init()
{
    return Layer::init();
}

void VexoBgLayer::onEnter()
{
    // Made once; the layer brings it back on every entry.
    if (!_keyListener) {
        _keyListener = RefPtr<EventListenerKeyboard>(EventListenerKeyboard::create());
        _keyListener->onKeyReleased = [this](KeyCode code, Event*) {
            if (code == KeyCode::Back) {
                onBackKey();
            }
        };
        addEventListener(_keyListener.get());
    }
    Layer::onEnter();
}

void VexoBgLayer::onBackKey()
{
    Scene* root = Director::getInstance()->getRunningScene();
    // The name is the only record of an open panel: a second release finds that child and adds
    // nothing.
    if (root == nullptr || root->getChildByName(kExitPanelName) != nullptr) {
        return;
    }
    const std::function<Node*()>& make = exitPanelFactory();
    // An unset factory, or one returning null, leaves the scene unchanged.
    if (Node* panel = make ? make() : nullptr) {
        panel->setName(kExitPanelName);
        root->addChild(panel);
    }
}

} // namespace game
