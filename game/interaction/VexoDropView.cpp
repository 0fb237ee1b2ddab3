// The drag copy: made on the effect layer at the screen's small scale, moved with the
// finger, flown back and removed.
#include "game/interaction/VexoDropView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Assert.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoScreenManager.h"

using namespace lark;

namespace game {

VexoDropView::~VexoDropView()
{
    // A copy left behind by a view that goes mid-drag would swallow every touch of
    // the effect layer for good.
    if (Sprite* copy = _dropingView.get()) {
        copy->removeFromParent();
    }
}

void VexoDropView::onDropEndCallBack(Touch*)
{
    onRemoveDropView(DROP_NODE_SHOW);
}

// The caller sets the drop node first. The layer's child list keeps the copy alive, and this view
// only holds it weakly.
void VexoDropView::onDropBegin(Touch* touch, const std::string& file, bool isVisible)
{
    Node* node = getDropNode();
    LARK_ASSERT(node != nullptr, "onDropBegin needs a drop node");
    if (node == nullptr) {
        return;
    }
    // Hidden but left in its parent, so onRemoveDropView can still read its position for the
    // flight home.
    node->setVisible(isVisible);
    if (!isVisible) {
        setYingZiVisible(node, false);
    }

    Sprite* copy = nullptr;
    if (!file.empty()) {
        copy = Sprite::create(file);
    } else {
        auto* sprite = dynamic_cast<Sprite*>(node);
        LARK_ASSERT(sprite != nullptr, "a drop node without a picture file must be a sprite");
        if (sprite != nullptr) {
            copy = Sprite::createWithTexture(sprite->getTexture());
        }
    }
    if (copy == nullptr) {
        return;
    }
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    layer->addChild(copy, kDropViewDepth);
    copy->setName(VexoEffectLayer::kDropViewName);
    copy->setScale(VexoScreenManager::getScreenSmallScale(768, 1024));
    copy->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    setDropingView(copy);
}

void VexoDropView::onDropMove(Touch* touch)
{
    Sprite* copy = getDropingView();
    if (copy == nullptr || copy->getParent() == nullptr) {
        return;
    }
    copy->setPosition(copy->getParent()->convertToNodeSpace(touch->getLocation()));
}

void VexoDropView::onDropEnd(Touch* touch)
{
    // Goes through the virtual slot, so an override that still wants the copy flown back must call
    // onRemoveDropView itself.
    onDropEndCallBack(touch);
}

void VexoDropView::onRemoveDropView(DROP_NODE_VISIBLE mode)
{
    Sprite* copy = getDropingView();
    if (copy == nullptr) {
        return;
    }
    Node* node = getDropNode();
    // Without a parent on either side no conversion is possible, so the copy stays where it is for
    // the flight time and is then removed.
    Vec2 target = copy->getPosition();
    if (node != nullptr && node->getParent() != nullptr && copy->getParent() != nullptr) {
        const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        target = copy->getParent()->convertToNodeSpace(world);
    }
    // A second call during the flight replaces the first sequence: the time starts over and the
    // later mode decides.
    copy->stopAllActions();
    copy->runAction(Sequence::create(MoveTo::create(kReturnSeconds, target), CallFunc::create(whileAlive(this, [this, mode] {
        // Copy and node are fetched again on landing, since either may have been freed during the
        // flight and a captured pointer would dangle.
        if (Sprite* flown = getDropingView()) {
            flown->removeFromParent();
        }
        setDropingView(nullptr);
        if (Node* dropped = getDropNode()) {
            if (mode == DROP_NODE_SHOW) {
                dropped->setVisible(true);
                setYingZiVisible(dropped, true);
            } else if (mode == DROP_NODE_HIDE) {
                // Needed when the drag began with isVisible true, as the node is still showing
                // then.
                dropped->setVisible(false);
            }
        }
        setDropNode(nullptr);
    }))));
}

Node* VexoDropView::getYingZi(Node* node)
{
    if (node == nullptr || node->getParent() == nullptr) {
        return nullptr;
    }
    for (Node* sibling : node->getParent()->getChildren()) {
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag()) {
            return sibling;
        }
    }
    return nullptr;
}

void VexoDropView::setYingZiVisible(Node* node, bool visible)
{
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    for (Node* sibling : node->getParent()->getChildren()) {
        // The tag pairs a shadow with its node: among siblings tagged 1 and 2, a node tagged 2
        // switches only the shadows tagged 2.
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag()) {
            sibling->setVisible(visible);
        }
    }
}

} // namespace game
