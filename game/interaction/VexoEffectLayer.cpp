// The effect layer's singleton and its effects.
#include "game/interaction/VexoEffectLayer.h"

namespace game {

namespace {
VexoEffectLayer* gEffectLayer = nullptr;
}

VexoEffectLayer* VexoEffectLayer::getInstance()
{
    if (gEffectLayer == nullptr) {
        gEffectLayer = lark::createAndInit<VexoEffectLayer>();
        // Kept for the whole run, also before the root scene holds it.
        if (gEffectLayer != nullptr) {
            gEffectLayer->retain();
        }
    }
    return gEffectLayer;
}

void VexoEffectLayer::destroyInstance()
{
    if (gEffectLayer != nullptr) {
        gEffectLayer->removeFromParent();
        gEffectLayer->release();
        gEffectLayer = nullptr;
    }
}

bool VexoEffectLayer::init()
{
    return lark::Layer::init();
}

// TODO(effects): the touch rule at priority -2, the 0.1 s star schedule, stars,
// particles and guide hands; built in the next step.
void VexoEffectLayer::onEnter()
{
    lark::Layer::onEnter();
}

void VexoEffectLayer::onExit()
{
    lark::Layer::onExit();
}

void VexoEffectLayer::addScreenStar() {}
void VexoEffectLayer::addParticle(const std::string&, lark::Vec2) {}
void VexoEffectLayer::addParticle(const std::string&, lark::Node*) {}
void VexoEffectLayer::addClickHead(lark::Node*, HEADPOSITION) {}
void VexoEffectLayer::removeClickHead() {}
void VexoEffectLayer::addMoveHead(lark::Vec2, lark::Vec2) {}
void VexoEffectLayer::addMoveHead(lark::Node*, lark::Vec2) {}
void VexoEffectLayer::removeMoveHead() {}

} // namespace game
