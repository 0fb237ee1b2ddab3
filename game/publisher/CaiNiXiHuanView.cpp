// The you-may-also-like panel: the pause of the scene below, the random fill of its
// slots, and its taps (an icon, more, close).
#include "game/publisher/CaiNiXiHuanView.h"

#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/publisher/AppView.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {
// Pauses the main layer's view, lays a panel over it and fills the panel's slots with random
// entries of huoBaoApps, at once or when the catalogue wait reports the lists complete. fill
// builds the pool of positions that addIcon then draws from, so the two must run in that order. A
// touch picks its target on the way down and acts on it on release; only the close path resumes
// the paused view.
constexpr const char* kCard = "bg";
constexpr const char* kSlots = "kuang_root";
constexpr const char* kMore = "btn_more";
constexpr const char* kClose = "btn_close";
} // namespace

CaiNiXiHuanView* CaiNiXiHuanView::create()
{
    return createAndInit<CaiNiXiHuanView>();
}

void CaiNiXiHuanView::game_pause(Node* node)
{
    if (node == nullptr) {
        return;
    }
    node->pause();
    for (Node* child : node->getChildren()) {
        game_pause(child);
    }
}

// Walks the tree as it stands at closing time, so children added since the pause are reached as
// well. Null is accepted, which covers a scene view that is already gone.
void CaiNiXiHuanView::game_resume(Node* node)
{
    if (node == nullptr) {
        return;
    }
    node->resume();
    for (Node* child : node->getChildren()) {
        game_resume(child);
    }
}

void CaiNiXiHuanView::onRun()
{
    if (VexoMainLayer* main = VexoMainLayer::getInstance()) {
        _pausedScene = WeakPtr<Node>(main->getUINode());
        game_pause(main->getUINode());
    }
    addGrayLayer();
    if (Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* slots = findBgNode(kSlots)) {
        for (Node* slot : slots->getChildren()) {
            slot->setVisible(false);
        }
    }
    if (VexoData::getInstance()->getISAPPQUEST()) {
        fill();
    } else {
        AppIconSlots::startCatalogueWait(this, kWaitTag, [this] { getHttp(); });
    }
    AppIconSlots::slideIn(this);
}

Node* CaiNiXiHuanView::findBgNode(const char* name) const
{
    Node* card = getUINode() != nullptr ? getUINode()->getChildByName(kCard) : nullptr;
    return card != nullptr ? card->getChildByName(name) : nullptr;
}

void CaiNiXiHuanView::fill()
{
    // A drawn position leaves the pool, so no position is shown twice. With 8 apps and 6 slots two
    // positions are left over; with 3 apps three slots stay hidden.
    _pool = AppIconSlots::makePool(&AppManager::huoBaoApps);
    addIcon();
    addAutoIcon();
}

void CaiNiXiHuanView::getHttp()
{
    // The step answers true once and stops the wait itself, so the panel is filled a single time.
    if (AppIconSlots::catalogueWaitStep(this, kWaitTag)) {
        fill();
    }
}

void CaiNiXiHuanView::addIcon()
{
    _icons.fillAtRandom(findBgNode(kSlots), &AppManager::huoBaoApps, _pool);
}

bool CaiNiXiHuanView::onTouchBegan(Touch* touch, Event*)
{
    if (!_touchEnabled) {
        return false;
    }
    _touched = nullptr;
    const Vec2 point = touch->getLocation();
    if (Node* slots = findBgNode(kSlots)) {
        for (Node* slot : slots->getChildren()) {
            if (getIsClickNode(slot, point)) {
                _touched = slot;
                break;
            }
        }
    }
    // Icons go first; the buttons are tried only when no slot was hit. The touch is claimed even
    // when it hits nothing.
    if (_touched == nullptr) {
        if (Node* more = findBgNode(kMore); getIsClickNode(more, point)) {
            _touched = more;
        } else if (Node* close = findBgNode(kClose); getIsClickNode(close, point)) {
            _touched = close;
        }
    }
    return true;
}

void CaiNiXiHuanView::onTouchEnded(Touch*, Event*)
{
    Node* touched = _touched;
    _touched = nullptr;
    if (touched == nullptr) {
        return;
    }
    // A filled slot is named after its app, so it is recognised by its parent's name, while the
    // buttons are compared as nodes.
    if (touched->getParent() != nullptr && touched->getParent()->getName() == kSlots) {
        AppIconSlots::openApp(&AppManager::huoBaoApps, touched->getName());
    } else if (touched == findBgNode(kClose)) {
        _touchEnabled = false;
        // The callback copies the weak handle instead of using the panel. Locking it gives null if
        // the scene view went during the slide, and otherwise holds the view while the tree is
        // walked.
        AppIconSlots::slideOut(this, [scene = _pausedScene] { game_resume(scene.lock().get()); });
    } else if (touched == findBgNode(kMore)) {
        // The page goes on the running scene, not into this panel. The panel stays open beneath it
        // and the scene view stays paused.
        if (AppView* page = AppView::create()) {
            page->setTouchEnabled(true);
            if (Scene* root = Director::getInstance()->getRunningScene()) {
                root->addChild(page);
            }
        }
    }
}

} // namespace game
