// The shelf's build, the won trophies' places and the drag of a trophy.
#include "game/state/TrophyView.h"

#include <algorithm>
#include <vector>

#include "engine/base/Numbers.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/state/TrophyManager.h"

using namespace lark;

namespace game {

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;
constexpr const char* kSparkles = "xiaoxing.plist";
constexpr const char* kChime = "lingling.mp3";

bool isOpen(const Node* trophy)
{
    return TrophyManager::getInstance()->getTrophy(trophy->getTag()).open;
}

} // namespace

TrophyView* TrophyView::create()
{
    return createAndInit<TrophyView>();
}

// [SECTION] build

void TrophyView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    showOpenTrophy();
    placeOpenTrophies();
}

void TrophyView::showOpenTrophy()
{
    Node* shelf = getUINode();
    if (shelf == nullptr) {
        return;
    }
    const int newlyWon = TrophyManager::getInstance()->getNewOpenTrophy();
    bool greeted = false;
    for (Node* child : shelf->getChildren()) {
        if (child->getName() == kTrophyName) {
            child->setVisible(isOpen(child));
            if (child->getTag() == newlyWon) {
                VexoEffectLayer::getInstance()->addParticle(kSparkles, child);
                VexoSoundManager::getInstance()->onPlayEffect(kChime);
                greeted = true;
            }
        } else if (child->getName() == kSilhouetteName) {
            child->setVisible(!isOpen(child));
        }
    }
    // Greeted here, the trophy has had its announcement: leaving the shelf must not
    // bring up the notice that would only lead back to it.
    if (greeted) {
        TrophyManager::getInstance()->setNewOpenTrophy(0);
    }
}

void TrophyView::placeOpenTrophies()
{
    Node* shelf = getUINode();
    if (shelf == nullptr) {
        return;
    }
    // Storing a place writes the settings store, which touches nothing of the tree;
    // the list is fixed first all the same.
    const std::vector<Node*> children(shelf->getChildren().begin(), shelf->getChildren().end());
    const Size win = Director::getInstance()->getWinSize();
    for (Node* trophy : children) {
        if (trophy->getName() != kTrophyName || !isOpen(trophy)) {
            continue;
        }
        const TROPHY_TYPE record = TrophyManager::getInstance()->getTrophy(trophy->getTag());
        if (record.x == 0 && record.y == 0) {
            storePosition(trophy);
            if (trophy->getTag() == kHintTrophy) {
                VexoEffectLayer::getInstance()->addMoveHead(trophy, Vec2(win.width * 0.5f, win.height * 0.5f));
            }
        } else {
            // A stored place is held inside the window as a drag would hold it, so
            // that a value from a tampered store or another screen cannot leave the
            // trophy out of reach.
            trophy->setPosition(static_cast<float>(record.x), static_cast<float>(record.y));
            clampIntoWindow(trophy);
        }
    }
}

// [SECTION] drag

bool TrophyView::onTouchBegan(Touch* touch, Event*)
{
    _touchStart = touch->getLocation();
    _touchLast = _touchStart;
    setClickNode(nullptr);
    Node* shelf = getUINode();
    if (shelf == nullptr) {
        return false;
    }
    for (Node* child : shelf->getChildren()) {
        if (child->getName() == kTrophyName && getIsClickNode(child, _touchStart) && isOpen(child)) {
            setClickNode(child);
            VexoEffectLayer::getInstance()->removeMoveHead();
            return true;
        }
    }
    return false;
}

void TrophyView::onTouchMoved(Touch* touch, Event*)
{
    Node* trophy = getClickNode();
    if (trophy == nullptr || trophy->getParent() == nullptr) {
        return;
    }
    Node* parent = trophy->getParent();
    const Vec2 current = touch->getLocation();
    const Vec2 from = parent->convertToNodeSpace(_touchLast);
    const Vec2 to = parent->convertToNodeSpace(current);
    trophy->setPosition(trophy->getPosition() + (to - from));
    clampIntoWindow(trophy);
    _touchLast = current;
}

void TrophyView::onTouchEnded(Touch*, Event*)
{
    if (Node* trophy = getClickNode()) {
        storePosition(trophy);
    }
}

void TrophyView::clampIntoWindow(Node* trophy)
{
    Node* parent = trophy->getParent();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 a = parent->convertToNodeSpace(Vec2(0.0f, 0.0f));
    const Vec2 b = parent->convertToNodeSpace(Vec2(win.width, win.height));
    const float halfW = trophy->getContentSize().width * 0.5f;
    const float halfH = trophy->getContentSize().height * 0.5f;
    const float left = std::min(a.x, b.x) + halfW;
    const float right = std::max(a.x, b.x) - halfW;
    const float bottom = std::min(a.y, b.y) + halfH;
    const float top = std::max(a.y, b.y) - halfH;
    Vec2 p = trophy->getPosition();
    // A trophy wider than the window is held at the left (bottom) limit.
    p.x = std::max(left, std::min(p.x, right));
    p.y = std::max(bottom, std::min(p.y, top));
    trophy->setPosition(p);
}

void TrophyView::storePosition(Node* trophy)
{
    TrophyManager::getInstance()->changeTrophyPosition(trophy->getTag(), truncateToInt(trophy->getPositionX()),
                                                       truncateToInt(trophy->getPositionY()));
}

} // namespace game
