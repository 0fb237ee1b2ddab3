// Paging of a tool bar: following the finger, the snap to a page, the entry slide and
// the page dots.
#include "game/interaction/MoveToolView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"

using namespace lark;

namespace game {

bool MoveToolView::onTouchBegan(Touch* touch, Event* event)
{
    if (ToolView::onTouchBegan(touch, event)) {
        return true;
    }
    Node* ui = getUINode();
    Node* bg = ui != nullptr ? ui->getChildByName(kBgName) : nullptr;
    if (getIsClickNode(bg, touch->getLocation())) {
        setClickNode(bg);
        return true;
    }
    return false;
}

void MoveToolView::onTouchMoved(Touch* touch, Event* event)
{
    Node* before = getClickNode();
    ToolView::onTouchMoved(touch, event);
    if (getClickNode() == nullptr) {
        if (before != nullptr) {
            onInitPage(true); // a tool drag has just started: the bar goes back to its page
        }
        return;
    }
    Node* tools = getToolNode();
    Node* ui = getUINode();
    Node* page = tools != nullptr ? tools->getChildByName(kToolName + std::to_string(getCurrentPage())) : nullptr;
    if (page == nullptr || ui->getScaleX() == 0.0f) {
        return;
    }
    // The finger has the bar now: a slide still running would pull it away.
    tools->stopAllActionsByTag(kPageActionTag);
    const float moved = touch->getLocation().x - getTouchStart().x;
    tools->setPositionX(moved / ui->getScaleX() - page->getPositionX());
}

void MoveToolView::onTouchEnded(Touch* touch, Event* event)
{
    ToolView::onTouchEnded(touch, event);
    if (getClickNode() == nullptr) {
        return;
    }
    const float moved = touch->getLocation().x - getTouchStart().x;
    const float swipe = Director::getInstance()->getWinSize().width * kSwipeShare;
    if (getCurrentPage() > 1 && moved > swipe) {
        setCurrentPage(getCurrentPage() - 1);
    }
    if (getCurrentPage() < getMaxPage() && -moved > swipe) {
        setCurrentPage(getCurrentPage() + 1);
    }
    onInitPage(true);
}

void MoveToolView::onDecodePage() {}

void MoveToolView::onSlideBar(Action* slide)
{
    Node* tools = getToolNode();
    // One slide at a time: two would fight over the bar's position, and the older one,
    // ending last, would leave the bar on a page that is no longer the current one.
    tools->stopAllActionsByTag(kPageActionTag);
    slide->setTag(kPageActionTag);
    tools->runAction(slide);
}

void MoveToolView::onInitPage(bool animated)
{
    if (Node* tools = getToolNode()) {
        const Vec2 target((1.0f - static_cast<float>(getCurrentPage())) * kPageWidth, 0.0f);
        if (animated) {
            onSlideBar(MoveTo::create(kPageSeconds, target));
        } else {
            tools->setPositionX((1.0f - static_cast<float>(getMaxPage())) * kPageWidth);
            onSlideBar(MoveTo::create(static_cast<float>(getMaxPage()) * kPageSeconds, target));
        }
    }

    Node* dots = getPageNode();
    dots->removeAllChildren();
    const float small = VexoScreenManager::getScreenSmallScale(768, 1024);
    const float window = Director::getInstance()->getWinSize().width;
    for (int i = 1; i <= getMaxPage(); ++i) {
        Sprite* dot = Sprite::create(i == getCurrentPage() ? kCurrentDot : kOtherDot);
        if (dot == nullptr) {
            continue;
        }
        dot->setScale(small);
        const float width = dot->getContentSize().width * small;
        const float height = dot->getContentSize().height * small;
        const float step = 1.5f * width;
        dot->setPosition(step * static_cast<float>(i - 1) + (window - step * static_cast<float>(getMaxPage())) / 2.0f,
                         0.75f * height);
        dots->addChild(dot);
    }

    if (getLastPage() != getCurrentPage()) {
        setLastPage(getCurrentPage());
        onDecodePage();
    }
}

Node* MoveToolView::getPageNode()
{
    if (_pageNode.get() == nullptr) {
        Node* dots = Node::create();
        addChild(dots);
        _pageNode = dots;
    }
    return _pageNode.get();
}

void MoveToolView::onPageTrue(bool visible)
{
    getPageNode()->setVisible(visible);
}

} // namespace game
