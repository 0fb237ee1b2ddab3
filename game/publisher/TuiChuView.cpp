// The exit panel: its build, the random fill of its slots and its three kinds of tap.
#include "game/publisher/TuiChuView.h"

#include "engine/events/Touch.h"
#include "game/frame/VexoReaderManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {
// Runs the exit panel from its build to its taps. onRun hides the slots, then fills them at once
// if getISAPPQUEST answers true, or else starts a wait that calls getHttp until a step allows the
// fill. Filling makes the pool first, then draws slot entries from it. A touch is resolved to a
// slot, close or exit when it goes down, kept in _touched, and acted on when it ends.
constexpr const char* kSlots = "gengduo";
constexpr const char* kPlay = "wan"; // a slot's play button counts as the slot
constexpr const char* kClose = "close";
constexpr const char* kExit = "tuichu";
} // namespace

TuiChuView* TuiChuView::create()
{
    return createAndInit<TuiChuView>();
}

void TuiChuView::onRun()
{
    addGrayLayer();
    if (Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* slots = findNode(kSlots)) {
        // This has to come before any fill, or slots just filled would be hidden again.
        for (Node* slot : slots->getChildren()) {
            slot->setVisible(false);
        }
    }
    if (VexoData::getInstance()->getISAPPQUEST()) {
        fill();
    } else {
        // getHttp passes the same tag to catalogueWaitStep, so the two calls must keep using one
        // value.
        AppIconSlots::startCatalogueWait(this, kWaitTag, [this] { getHttp(); });
    }
    AppIconSlots::slideIn(this);
}

// The null check makes the listener once, so entering again does not register a second one.
void TuiChuView::onEnter()
{
    // Its own listener in place of the publisher panels' one, ahead of all of them.
    if (!_touchListener) {
        _touchListener = RefPtr<EventListenerTouchOneByOne>(makeTouchListener());
        addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    }
    SUIView::onEnter();
}

Node* TuiChuView::findNode(const char* name) const
{
    return getUINode() != nullptr ? getUINode()->getChildByName(name) : nullptr;
}

void TuiChuView::fill()
{
    // The pool comes first because addIcon hands it to fillAtRandom to draw from.
    _pool = AppIconSlots::makePool(&AppManager::tuiChuApps);
    addIcon();
    addAutoIcon();
}

void TuiChuView::getHttp()
{
    if (AppIconSlots::catalogueWaitStep(this, kWaitTag)) {
        fill();
    }
}

void TuiChuView::addIcon()
{
    _icons.fillAtRandom(findNode(kSlots), &AppManager::tuiChuApps, _pool);
}

bool TuiChuView::onTouchBegan(Touch* touch, Event*)
{
    if (!_touchEnabled) {
        // Once close has been tapped, touches are no longer claimed while the panel slides out.
        return false;
    }
    _touched = nullptr;
    const Vec2 point = touch->getLocation();
    if (Node* slots = findNode(kSlots)) {
        for (Node* slot : slots->getChildren()) {
            // A hit on the play button is stored as its slot, since onTouchEnded opens the app by
            // the slot's name.
            if (getIsClickNode(slot, point) || getIsClickNode(slot->getChildByName(kPlay), point)) {
                _touched = slot;
                break;
            }
        }
    }
    if (_touched == nullptr) {
        if (Node* close = findNode(kClose); getIsClickNode(close, point)) {
            _touched = close;
        } else if (Node* exit = findNode(kExit); getIsClickNode(exit, point)) {
            _touched = exit;
        }
    }
    // Claimed even when nothing was hit, which keeps the touch from what lies below; onTouchEnded
    // then finds _touched null and returns.
    return true;
}

void TuiChuView::onTouchEnded(Touch*, Event*)
{
    Node* touched = _touched;
    _touched = nullptr;
    if (touched == nullptr) {
        return;
    }
    // The parent's name tells a slot from the other buttons. When openApp answers false, the name
    // checks below still run.
    if (touched->getParent() != nullptr && touched->getParent()->getName() == kSlots &&
        AppIconSlots::openApp(&AppManager::tuiChuApps, touched->getName())) {
        return;
    }
    if (touched->getName() == kClose) {
        // Switched off before the slide, so a second tap on close cannot start slideOut again.
        _touchEnabled = false;
        AppIconSlots::slideOut(this);
    } else if (touched->getName() == kExit) {
        VexoSDKManager::onExit();
    }
}

} // namespace game
