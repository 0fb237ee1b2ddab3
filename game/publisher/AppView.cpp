// The more-games page: its build, the row and grid it fills from the catalogue, and
// its touches (the close bar, taps on icons, drags handed to the scroll view).
#include "game/publisher/AppView.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

// Builds a scrolling page from layout trees and fills it from AppManager's lists, xinApps in the
// row and huoBaoApps in the grid. onRun fills it at once when VexoData already records a complete
// catalogue; otherwise getHttp runs as a repeating step until the lists are there, then fills it.
// addGengDuo must stack its blocks before it sizes the scroll content, because the last block sets
// the page's end through setEnd. Touches reach the scroll view through this view's handlers, and
// _touched carries the target from touch down to touch up.
constexpr const char* kGunDong = "gundong";
constexpr const char* kXin = "xin";
constexpr const char* kGengDuo = "gengduo";
constexpr const char* kEnd = "end";
constexpr const char* kClose = "close";

// The window's strip above the safe area, in whole points.
float topInset()
{
    const Director* director = Director::getInstance();
    const Rect safe = director->getSafeAreaRect();
    // A window 1600 high with a safe area 1480 high starting at y 60 gives 1600 - 1480 - 60 = 60.
    // A fraction is dropped, so 60.7 also gives 60.
    return std::trunc(director->getWinSize().height - safe.size.height - safe.origin.y);
}

} // namespace

AppView* AppView::create()
{
    return createAndInit<AppView>();
}

// [SECTION] build

void AppView::onRun()
{
    Node* background = VexoReaderManager::getNodeFromStudio680_1024(kBackgroundFile, ALIGN_CENTER, SCALE_COVER);
    Node* page = VexoReaderManager::getNodeFromStudio680_1024(kPageFile, ALIGN_TOP_CENTER, SCALE_FIT);
    Node* closeBar = VexoReaderManager::getNodeFromStudio680_1024(kCloseBarFile, ALIGN_TOP_LEFT, SCALE_FIT);
    if (background != nullptr) {
        setUIBgNode(background);
        addChild(background);
    }

    const Size win = Director::getInstance()->getWinSize();
    const float inset = topInset();
    // The view stands on the window's bottom edge and is shorter by the inset, so its top edge
    // lies at the safe area's.
    _scrollView = ScrollView::create(Size(win.width, win.height - inset));
    _scrollView->setName(kScrollViewName);
    _scrollView->setAnchorPoint(Vec2(0.0f, 0.0f));
    _scrollView->setPosition(0.0f, 0.0f);
    _scrollView->setDirection(ScrollView::Direction::Vertical);
    _scrollView->setBounceable(false);
    _scrollView->setSwallowTouches(false);
    // The page hands the scroll view its touches itself.
    _scrollView->setTouchEnabled(false);
    addChild(_scrollView);
    // Until the grid is built the content is one window high, its top at the view's.
    _scrollView->setContentSize(win);
    if (page != nullptr) {
        setUINode(page);
        _scrollView->getContainer()->addChild(page);
        for (Node* child : page->getChildren()) {
            if (child->getName() == kClose) {
                child->setVisible(false); // the close bar carries the working one
            }
        }
    }
    _scrollView->setContentOffset(_scrollView->minContainerOffset());

    if (closeBar != nullptr) {
        _closeBar = closeBar;
        // A child of this view, not of the scroll container, so it stays put while the page
        // scrolls. It is lowered by the same inset as the scroll view's top.
        addChild(closeBar);
        closeBar->setPositionY(closeBar->getPositionY() - inset);
    }

    if (VexoData::getInstance()->getISAPPQUEST()) {
        addXin();
        addGengDuo();
        AppIconSlots::slideIn(this);
        // The delay and the slide both last 0.5 s, so pictures that were missing at the fill are
        // first looked for as the slide ends.
        runAction(Sequence::create(DelayTime::create(AppIconSlots::kAutoIconDelay),
                                   CallFunc::create([this] { addAutoIcon(); })));
        return;
    }
    if (Node* row = getGunDong(kXin)) {
        for (Node* slot : row->getChildren()) {
            slot->setVisible(false);
        }
    }
    AppIconSlots::startCatalogueWait(this, kWaitTag, [this] { getHttp(); });
}

void AppView::onEnter()
{
    VexoSDKManager::hideBanner();
    SUIView::onEnter();
}

void AppView::onExit()
{
    SUIView::onExit();
    VexoSDKManager::showBanner();
}

// Stopping the wait before the fill makes the fill run once. A second addGengDuo would stack
// another set of blocks on the grid and shift the page again.
void AppView::getHttp()
{
    if (!AppIconSlots::isCatalogueComplete()) {
        AppIconSlots::askMissingLists();
        return;
    }
    VexoData::getInstance()->setISAPPQUEST(true);
    stopActionByTag(kWaitTag);
    addXin();
    addGengDuo();
    addAutoIcon();
}

// Null when the page layout did not load or either name is missing; callers test for that and skip
// their part.
Node* AppView::getGunDong(const char* name) const
{
    Node* gunDong = getUINode() != nullptr ? getUINode()->getChildByName(kGunDong) : nullptr;
    return gunDong != nullptr ? gunDong->getChildByName(name) : nullptr;
}

// [SECTION] the row and the grid

void AppView::addXin()
{
    Node* row = getGunDong(kXin);
    if (row == nullptr) {
        return;
    }
    const std::size_t count = AppManager::getInstance()->xinApps.size();
    std::size_t i = 0;
    for (Node* slot : std::vector<Node*>(row->getChildren())) {
        if (i < count) {
            slot->setVisible(true);
            addIcon(slot, &AppManager::xinApps, i);
        } else {
            slot->setVisible(false);
        }
        ++i;
    }
}

void AppView::addGengDuo()
{
    const int count = static_cast<int>(AppManager::getInstance()->huoBaoApps.size());
    if (count <= kRowSlots) {
        addGengDuo_1ceng();
    } else {
        // The count divided by five, rounded up: 12 apps give 2 - 0 + 1 = 3 rows (top 0, middle 1,
        // bottom 2), while 10 give 2 - 1 + 1 = 2 and no middle block. The branch needs more than
        // five apps, so there are at least two rows.
        const int rows = count / kRowSlots - (count % kRowSlots == 0 ? 1 : 0) + 1;
        addGengDuo_shang();
        for (int row = 1; row <= rows - 2; ++row) {
            addGengDuo_zhong(row);
        }
        addGengDuo_xia(rows - 1);
    }

    Node* page = getUINode();
    Node* end = page != nullptr ? page->findDescendantByName(kEnd) : nullptr;
    if (page == nullptr || end == nullptr) {
        return;
    }
    const float s = VexoScreenManager::getScreenSmallScale(768.0f, 1024.0f);
    // Read only now, because building the blocks has just moved the end node. With s = 1 and an
    // end at -200 in a window 1024 high, the content becomes 1224 high and the page moves up by
    // 200. That keeps the page's top at the content's top, and the offset is then set again for
    // the new height.
    const float e = end->getPositionY();
    const Size win = Director::getInstance()->getWinSize();
    _scrollView->setContentSize(Size(win.width, win.height - e * s));
    page->setPositionY(page->getPositionY() - e * s);
    _scrollView->setContentOffset(_scrollView->minContainerOffset());
}

// Answers null with a zero height when the grid or the layout is missing. A block without a slot
// node is still added and answered, but keeps its loaded position and a zero height.
Node* AppView::addBlock(const char* file, int row, float& rowHeight)
{
    rowHeight = 0.0f;
    Node* grid = getGunDong(kGengDuo);
    Node* block = VexoReaderManager::getNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, 768.0f, 1024.0f);
    if (grid == nullptr || block == nullptr) {
        return nullptr;
    }
    grid->addChild(block);
    Node* slots = block->getChildByName(kGengDuo);
    if (slots == nullptr) {
        return block;
    }
    // At scale 1 row 2 sits at y -482 and its slots start at entry 10. With 12 apps its first two
    // slots are filled and the rest hidden.
    rowHeight = kRowHeight * slots->getScaleY();
    block->setPosition(0.0f, -rowHeight * static_cast<float>(row));
    const std::size_t count = AppManager::getInstance()->huoBaoApps.size();
    std::size_t position = static_cast<std::size_t>(row) * kRowSlots;
    for (Node* slot : std::vector<Node*>(slots->getChildren())) {
        if (position < count) {
            slot->setVisible(true);
            addIcon(slot, &AppManager::huoBaoApps, position);
        } else {
            slot->setVisible(false);
        }
        ++position;
    }
    return block;
}

// A grid at y 700 with three rows of 241 ends at 700 - 482 - 241 = -23, below the window's bottom,
// so drags scroll. A single row ends at 459 and the page stays fixed. The flag is set even when
// the layout has no end node.
void AppView::setEnd(float y)
{
    Node* end = getUINode() != nullptr ? getUINode()->findDescendantByName(kEnd) : nullptr;
    if (end != nullptr) {
        end->setPositionY(y);
    }
    _scrollable = y < 0.0f;
}

void AppView::addGengDuo_1ceng()
{
    float rowHeight = 0.0f;
    addBlock(kSingleBlockFile, 0, rowHeight);
    if (Node* grid = getGunDong(kGengDuo)) {
        setEnd(grid->getPositionY() - rowHeight);
    }
}

void AppView::addGengDuo_shang()
{
    float rowHeight = 0.0f;
    addBlock(kTopBlockFile, 0, rowHeight);
}

void AppView::addGengDuo_zhong(int row)
{
    float rowHeight = 0.0f;
    addBlock(kMiddleBlockFile, row, rowHeight);
}

void AppView::addGengDuo_xia(int row)
{
    float rowHeight = 0.0f;
    Node* block = addBlock(kBottomBlockFile, row, rowHeight);
    Node* grid = getGunDong(kGengDuo);
    // Without the block there is no bottom to measure, so the end node and the scroll flag keep
    // their former values.
    if (block != nullptr && grid != nullptr) {
        setEnd(grid->getPositionY() + block->getPositionY() - rowHeight);
    }
}

// [SECTION] touches

bool AppView::onTouchBegan(Touch* touch, Event* event)
{
    _touched = nullptr;
    if (!_touchEnabled) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    Node* close = _closeBar != nullptr ? _closeBar->getChildByName(kClose) : nullptr;
    if (getIsClickNode(close, point)) {
        _touched = close;
        return true;
    }
    _scrollView->onTouchBegan(touch, event);
    // The view itself stands for a touch on the page, as opposed to the close node. Which icon was
    // hit is worked out only at touch up, once a drag can be told from a tap.
    _touched = this;
    _touchStart = point;
    _touchLast = point;
    return true;
}

void AppView::onTouchMoved(Touch* touch, Event* event)
{
    // On a page that fits the window the scroll view still gets the touch's start and end but no
    // moves, so it is not dragged.
    if (_touched != this || !_scrollable) {
        return;
    }
    _scrollView->onTouchMoved(touch, event);
    _touchLast = touch->getLocation();
}

void AppView::onTouchEnded(Touch* touch, Event* event)
{
    Node* touched = _touched;
    _touched = nullptr;
    if (touched == this) {
        _scrollView->onTouchEnded(touch, event);
        const Vec2 point = touch->getLocation();
        // Only the start and end points count, each axis on its own: 20 across and 20 up is still
        // a tap, 21 on one axis is not. A touch that wanders off and comes back is a tap too.
        if (std::fabs(point.x - _touchStart.x) > kTapSlop || std::fabs(point.y - _touchStart.y) > kTapSlop) {
            return; // a drag, not a tap
        }
        if (openHitSlot(getGunDong(kXin), &AppManager::xinApps, point)) {
            return;
        }
        if (Node* grid = getGunDong(kGengDuo)) {
            for (Node* block : std::vector<Node*>(grid->getChildren())) {
                if (openHitSlot(block->getChildByName(kGengDuo), &AppManager::huoBaoApps, point)) {
                    return;
                }
            }
        }
    } else if (touched != nullptr && touched->getName() == kClose) {
        // The release point is not checked: a touch that began on the close button closes the page
        // wherever it ends.
        onClose();
    }
}

bool AppView::openHitSlot(Node* slots, AppList list, Vec2 point)
{
    if (slots == nullptr) {
        return false;
    }
    for (Node* slot : std::vector<Node*>(slots->getChildren())) {
        if (getIsClickNode(slot, point)) {
            // The slot's name is the entry's name, set by addIcon, so the lookup goes by name.
            // When two entries share one, the first in the list is opened.
            AppIconSlots::openApp(list, slot->getName());
            return true; // the first slot hit ends the handling, whatever its name
        }
    }
    return false;
}

void AppView::onClose()
{
    // Cleared before the slide starts, so that a tap during its 0.5 s cannot start a second one.
    _touchEnabled = false;
    AppIconSlots::slideOut(this);
}

} // namespace game
