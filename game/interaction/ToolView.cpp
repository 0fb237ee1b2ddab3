// Taps, drags out of the bar, the lift and the return, boxes and hops of a tool panel.
#include "game/interaction/ToolView.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/interaction/VexoEffectManager.h"
#include "game/platform/VexoLockManager.h"
#include "game/state/CollectionManager.h"

using namespace lark;

namespace game {

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// `text` without its last `count` characters; empty when it has no more than that.
std::string dropLast(const std::string& text, std::size_t count)
{
    return text.size() > count ? text.substr(0, text.size() - count) : std::string();
}

// A fixed copy of a node's children, so that a walk survives what it sets off.
std::vector<RefPtr<Node>> childrenOf(Node* node)
{
    if (node == nullptr) {
        return {};
    }
    // The copied RefPtrs also hold the nodes, so a child removed during the walk stays alive until
    // the copy goes.
    return std::vector<RefPtr<Node>>(node->getChildren().begin(), node->getChildren().end());
}

} // namespace

// [SECTION] stage entry

void ToolView::onEnter()
{
    VexoDropView::onEnter();
    // Once per entry, when the tools stand at their home places; a new entry takes
    // them again instead of adding a second set.
    _toolPositions.clear();
    Node* tools = getToolNode();
    if (tools == nullptr) {
        return;
    }
    for (Node* group : tools->getChildren()) {
        for (Node* tool : group->getChildren()) {
            _toolPositions.push_back({group->getName() + tool->getName(), tool->getTag(), tool->getPosition(),
                                      tool->getRotation()});
        }
    }
}

Node* ToolView::getToolNode() const
{
    Node* ui = getUINode();
    return ui != nullptr ? ui->getChildByName(kToolName) : nullptr;
}

// [SECTION] touches

bool ToolView::onTouchBegan(Touch* touch, Event*)
{
    const Vec2 finger = touch->getLocation();
    _touchStart = finger;
    setClickNode(nullptr);
    if (Node* tools = getToolNode()) {
        for (Node* group : tools->getChildren()) {
            const std::vector<Node*>& items = group->getChildren();
            // The topmost tool first: the last child is drawn above the others.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                Node* tool = *it;
                // Passing over these two names lets a tool lying beneath such a node take the
                // touch.
                if (tool->getName() == kNoClickName || tool->getName() == kShadowName) {
                    continue;
                }
                if (getIsClickNode(tool, finger)) {
                    setClickNode(tool);
                    return true;
                }
            }
        }
    }
    Node* ui = getUINode();
    Node* up = ui != nullptr ? ui->getChildByName(kUpName) : nullptr;
    if (getIsClickNode(up, finger)) {
        setClickNode(up);
        return true;
    }
    return false;
}

bool ToolView::getIsDragStart(Vec2 finger) const
{
    switch (getDropType()) {
    case TOOL_DROP_MOVE:
        return true;
    case TOOL_DROP_OUT: {
        // A vertical bar is pulled towards smaller x, a horizontal one towards larger y; a pull
        // the other way comes out negative. The distance counts from the touch-down, not from the
        // last move: at a scale of 0.5 the threshold is 30, so a touch that began at y 100 drags
        // from y 130.
        const float pull = getIsVertical() ? _touchStart.x - finger.x : finger.y - _touchStart.y;
        return pull >= kDragOutDistance * VexoScreenManager::getScreenSmallScale(768, 1024);
    }
    default:
        return false;
    }
}

void ToolView::onTouchMoved(Touch* touch, Event*)
{
    // The click node tells a tap from a drag: touch-down sets it, the start of a drag clears it,
    // and onTouchEnded reads it the same way.
    Node* click = getClickNode();
    if (click == nullptr) {
        onToolDropMoved(touch);
        return;
    }
    if (click->getName() == kBgName || !getIsDragStart(touch->getLocation())) {
        return;
    }
    // The lock is asked first, so a locked tool never reaches onToolDropBegan. When either
    // refuses, the click node stays set: later moves try again, and a release close by still
    // counts as a tap.
    if (VexoLockManager::getInstance()->getNodeIsLock(click) || !onToolDropBegan(touch)) {
        return;
    }
    VexoEffectManager::getInstance()->playBigToSmall(getDropingView());
    VexoSoundManager::getInstance()->onPlayEffect(kClickSound);
    setClickNode(nullptr);
    onToolDropMove();
}

void ToolView::onTouchEnded(Touch* touch, Event*)
{
    Node* click = getClickNode();
    if (click == nullptr) {
        // The return comes before onToolDropEnded, so the subclass's hook finds the dragged tool
        // already back at its home place.
        onToolDropMoveEnd();
        CollectionManager::getInstance()->onOpenCollect();
        onToolDropEnded(touch);
        return;
    }
    const Vec2 moved = touch->getLocation() - _touchStart;
    // The cast drops the fraction, so a move of 50.9 still passes and one of 51 does not. Each
    // axis is tested alone: 50 by 50 diagonally is a tap.
    const bool near = static_cast<long>(std::fabs(moved.x)) <= kTapDistance &&
                      static_cast<long>(std::fabs(moved.y)) <= kTapDistance;
    if (!near || click->getName() == kBgName) {
        return;
    }
    VexoSoundManager::getInstance()->onPlayEffect(kClickSound);
    // A locked tool has made the click sound by now, but its tap ends here without reaching
    // onToolClick.
    if (VexoLockManager::getInstance()->getNodeIsLock(click)) {
        VexoLockManager::getInstance()->onClickNodeLock(click);
        return;
    }
    CollectionManager::getInstance()->onOpenCollect();
    // The click node is still set during this call; onToolClickJump relies on that.
    onToolClick(touch);
}

// [SECTION] hooks

bool ToolView::onToolDropBegan(Touch*)
{
    // Without an override no drag starts, whatever the drop type, and tools are only tapped.
    return false;
}

void ToolView::onToolDropMoved(Touch*) {}

void ToolView::onToolDropEnded(Touch*) {}

void ToolView::onToolClick(Touch*) {}

void ToolView::onCloseHeZi(const std::string&) {}

// [SECTION] lift and return

void ToolView::onToolDropMove()
{
    Node* node = getDropNode();
    if (node == nullptr) {
        return;
    }
    // Rocking and lift are separate actions so that they run together. The rocking has no end of
    // its own; onToolDropMoveEnd or onInitTool has to stop it.
    node->runAction(RepeatForever::create(Sequence::create(RotateTo::create(kRockSeconds, -kRockDegrees),
                                                           RotateTo::create(kRockSeconds, kRockDegrees))));
    node->runAction(MoveTo::create(kLiftSeconds, node->getPosition() + Vec2(0, kLiftHeight)));
    setYingZiVisible(node, false);
}

// Name and tag together find the home place. When several entries match, firstOnly takes the
// first, and otherwise the last one wins because each match overwrites the one before. A tool
// without an entry stays where it is.
void ToolView::onRestoreTool(Node* group, Node* tool, bool firstOnly) const
{
    const std::string name = group->getName() + tool->getName();
    for (const TOOLPOSITION& home : _toolPositions) {
        if (home.name == name && home.tag == tool->getTag()) {
            tool->setRotation(home.rotation);
            tool->setPosition(home.position);
            if (firstOnly) {
                return;
            }
        }
    }
}

void ToolView::onToolDropMoveEnd()
{
    Node* node = getDropNode();
    if (node == nullptr) {
        // With no drop node to return, the whole panel is reset instead.
        onInitTool();
        return;
    }
    // Stopped before the restore, or a lift or rocking still running would move the tool away from
    // its home place again.
    node->stopAllActions();
    if (Node* group = node->getParent()) {
        onRestoreTool(group, node, true);
    }
    // A tool hidden in the meantime leaves this switched off.
    if (node->isVisible()) {
        setYingZiVisible(node, true);
    }
}

void ToolView::onInitTool()
{
    for (const RefPtr<Node>& group : childrenOf(getToolNode())) {
        for (const RefPtr<Node>& tool : childrenOf(group.get())) {
            tool->stopAllActions();
            tool->setVisible(true);
            onRestoreTool(group.get(), tool.get(), false);
        }
    }
    // This must follow the loop, which has just made the open and the closed image of every box
    // visible.
    onDecodeHeZiState(nullptr);
}

// [SECTION] boxes

void ToolView::onDecodeHeZiState(Node* node)
{
    const std::string open = kOpenSuffix;
    const std::string closed = kClosedSuffix;
    std::string tapped;
    // Five characters are the least that hold a base, a separator and the shorter suffix; a
    // shorter name is treated like null.
    if (node != nullptr && node->getName().size() > 4) {
        tapped = node->getName();
    }
    const bool tappedOpen = endsWith(tapped, open);
    const bool tappedClosed = endsWith(tapped, closed);
    // The base drops the separator with the suffix.
    std::string base;
    if (tappedOpen) {
        base = dropLast(tapped, open.size() + 1);
    } else if (tappedClosed) {
        base = dropLast(tapped, closed.size() + 1);
    }

    // At most one base is open afterwards, across all groups. A tap on "box1_guan" gives the base
    // "box1": "box1_kai" appears, "box1_guan" goes, and "box2" shows its closed image. A tap on
    // "box1_kai" hides every open image and shows every closed one.
    for (const RefPtr<Node>& group : childrenOf(getToolNode())) {
        for (Node* child : group->getChildren()) {
            const std::string& name = child->getName();
            if (name.size() <= 3) {
                continue;
            }
            if (endsWith(name, open)) {
                const bool same = dropLast(name, open.size() + 1) == base;
                child->setVisible(same && !tappedOpen);
            } else if (endsWith(name, closed)) {
                const bool same = dropLast(name, closed.size() + 1) == base;
                child->setVisible(!same || !tappedClosed);
            }
        }
    }
}

// [SECTION] hops

void ToolView::onToolClickJump()
{
    Node* click = getClickNode();
    if (click == nullptr) {
        return;
    }
    // The reset comes first so that the hop starts from the home place; the jump ends where it
    // began, so a displaced tool would stay displaced.
    onInitTool();
    click->runAction(JumpTo::create(kJumpSeconds, click->getPosition(), kJumpHeight, 1));
    if (Node* parent = click->getParent()) {
        for (Node* sibling : parent->getChildren()) {
            if (sibling != click && sibling->getName() == kShadowName && sibling->getTag() == click->getTag()) {
                // The delay equals the hop's length, so the shadow returns as the tool lands.
                sibling->runAction(Sequence::create(Hide::create(), DelayTime::create(kJumpSeconds), Show::create()));
            }
        }
    }
}

void ToolView::onForeverJumpTool(const std::string& name)
{
    // Resetting first ends an earlier hint, so only one tool hops at a time, and makes the
    // position read below the home place. It happens even when no tool has the name.
    onInitTool();
    Node* tools = getToolNode();
    if (tools == nullptr) {
        return;
    }
    for (Node* group : tools->getChildren()) {
        for (Node* tool : group->getChildren()) {
            if (tool->getName() == name) {
                const Vec2 home = tool->getPosition();
                tool->runAction(RepeatForever::create(JumpTo::create(kJumpSeconds, home, kJumpHeight, 1)));
                setYingZiVisible(tool, false);
                return;
            }
        }
    }
}

} // namespace game
