// The cake scene's build, its category buttons, the list of each category and what a
// cell puts on the cake.
#include "game/scenes/DanGaoView.h"

#include <string>

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

// One row per category: its button, cell pictures, the icons' lock name, what the
// cell puts on and stores, what cell 0 stores, and its completion flag.
struct CakeCategory {
    DANGAO_LIST list;
    const char* button;
    const char* cellPicture; // the cell number and ".png" follow
    const char* iconName;
    void (SaveFaceView::*operation)(bool, Node*, Vec2);
    void (VexoData::*store)(std::int32_t);
    // Not zero for every row: cell 0 of the cake category stores 1, while the other three store 0.
    std::int32_t clearedValue;
    // Index into DanGaoView's _listDone, so the flags must be distinct and below kCategoryCount.
    // They don't follow the row order: the cake row is last but has flag 0.
    int flag;
};

constexpr CakeCategory kCategories[] = {
    {DANGAO_NAIYOU, "naiyou", "wc_4/wc_ui/wc_naiyou_ui", "naiyou_icon", &SaveFaceView::addNaiYou,
     &VexoData::setNaiYou, 0, 1},
    {DANGAO_ZHUANGSHI, "zhuangshi", "wc_4/wc_ui/wc_zhuangshi_ui", "zhuangshi_icon", &SaveFaceView::addZhuangShi,
     &VexoData::setDanGaoZhuangShi, 0, 2},
    {DANGAO_HUA, "hua", "wc_4/wc_ui/wc_hua_ui", "hua_icon", &SaveFaceView::addHua, &VexoData::setHua, 0, 3},
    {DANGAO_DANGAO, "dangao", "wc_4/wc_ui/wc_dangao_ui", "dangao_icon", &SaveFaceView::addDaGao,
     &VexoData::setDanGao, 1, 0},
};

// Returns null for a value without a row; callers must check before using the result.
const CakeCategory* findCategory(int list)
{
    for (const CakeCategory& category : kCategories) {
        if (category.list == list) {
            return &category;
        }
    }
    return nullptr;
}

// Compares the text of the button's node name, so a renamed node in the layout no longer finds its
// category.
const CakeCategory* findCategory(const std::string& button)
{
    for (const CakeCategory& category : kCategories) {
        if (button == category.button) {
            return &category;
        }
    }
    return nullptr;
}

// Whether a cake scene has been built in this run; the reset between runs forgets it.
bool sEnteredInRun = false;

void setEnteredInRun()
{
    sEnteredInRun = true;
    VexoSingletons::add("DanGaoView entered", [] { sEnteredInRun = false; });
}

} // namespace

// [SECTION] cells

void DanGaoListIconView::onClick()
{
    // The scene is reached by climbing from the cell to its list and then to the list's parent, so
    // the list must stay a direct child of DanGaoView. A null at either step ends in the return
    // below, which also means list is non-null whenever view is.
    auto* list = dynamic_cast<VexoListView*>(getListView());
    auto* view = list != nullptr ? dynamic_cast<DanGaoView*>(list->getParent()) : nullptr;
    // The icon style is the category value that onAddList put on the cell.
    const CakeCategory* category = findCategory(getIconStyle());
    if (view == nullptr || category == nullptr) {
        return;
    }
    // The flight starts where the finger let go of a dragged copy, else at the cell.
    Vec2 start;
    if (Sprite* copy = list->getDropingView(); copy != nullptr && copy->getParent() != nullptr) {
        start = copy->getParent()->convertToWorldSpace(copy->getPosition());
    } else if (getParent() != nullptr) {
        start = getParent()->convertToWorldSpace(getPosition());
    }

    VexoData* data = VexoData::getInstance();
    const int number = getIconNum();
    // Cells from 1 up put their item on, cell 0 takes it off. In the "hua" category, cell 3 calls
    // setHua(3) and then addHua(true, this, start); cell 0 calls setHua(0) and addHua(false,
    // nullptr, Vec2()).
    if (number >= 1) {
        (data->*category->store)(number);
        (view->*category->operation)(true, this, start);
    } else {
        (data->*category->store)(category->clearedValue);
        (view->*category->operation)(false, nullptr, Vec2());
    }
    // Reached for cell 0 too: clearing a category counts as having done it.
    view->onListDone(category->list);
}

// [SECTION] the list

void DanGaoListView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_RIGHT, SCALE_HEIGHT, kDesignWidth, kDesignHeight);
}

// Builds kCellCount cells for the category, numbered from 0. An unknown category leaves the vector
// empty, and the empty list is still handed on to the table.
void DanGaoListView::onAddList(DANGAO_LIST list)
{
    std::vector<VexoListIconView*> cells;
    if (const CakeCategory* category = findCategory(list)) {
        for (int n = 0; n < kCellCount; ++n) {
            DanGaoListIconView* cell = DanGaoListIconView::create();
            cell->setIconName(category->iconName);
            cell->setIconNum(n);
            cell->setIconStyle(list);
            cell->setListView(this);
            // Cell 3 of "hua" loads "wc_4/wc_ui/wc_hua_ui3.png".
            cell->addFile(category->cellPicture + std::to_string(n) + ".png", nullptr);
            // Holds a reference of its own on each cell, since none is on the tree yet; the branch
            // without a layout gives it back.
            cell->retain();
            cells.push_back(cell);
        }
    }
    if (getUINode() == nullptr) {
        // No layout to hold a table: the cells go again.
        for (VexoListIconView* cell : cells) {
            cell->release();
        }
        return;
    }
    addIconView(&cells, LIST_VERTICAL);
    onListVisible(true, 0);
    onRunEndSlideStart();
}

// [SECTION] the category buttons

void DanGaoToolView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    setDropType(TOOL_DROP_NONE);
    setMaxPage(1);
    onInitPage(false);
    onPageTrue(false);
}

// Buttons whose name has no row in kCategories do nothing, and neither does a click while no scene
// is registered.
void DanGaoToolView::onToolClick(Touch*)
{
    Node* button = getClickNode();
    const CakeCategory* category = button != nullptr ? findCategory(button->getName()) : nullptr;
    DanGaoView* view = DanGaoView::DanGaoViewInstance;
    if (category != nullptr && view != nullptr) {
        view->onAddList(category->list);
    }
}

// [SECTION] the scene

DanGaoView* DanGaoView::DanGaoViewInstance = nullptr;

DanGaoView* DanGaoView::create()
{
    return createAndInit<DanGaoView>();
}

DanGaoView::~DanGaoView()
{
    // onRun of a newer scene may already have taken the pointer over; the older one must not clear
    // it when it is destroyed afterwards.
    if (DanGaoViewInstance == this) {
        DanGaoViewInstance = nullptr;
    }
}

bool DanGaoView::getIsEnteredInRun()
{
    return sEnteredInRun;
}

void DanGaoView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);

    DanGaoToolView* tools = DanGaoToolView::create();
    _toolView = tools;
    addChild(tools);

    DanGaoListView* list = DanGaoListView::create();
    _listView = list;
    addChild(list);
    // Hidden until a category is picked; DanGaoListView::onAddList shows it.
    list->setVisible(false);

    _listDone.assign(kCategoryCount, false);

    DanGaoViewInstance = this;
    // The scene starts with a cake in place without any cell being clicked, so the cake category,
    // flag 0, is marked done at once. Only flags 1 to 3 are left to earn.
    addDaGao(false, nullptr, Vec2());
    _listDone[0] = true;

    // Shown for the first cake scene of a run only; later ones find the flag set until the
    // singletons' reset clears it.
    if (!sEnteredInRun) {
        VexoSDKManager::showInterstial();
        setEnteredInRun();
    }
}

void DanGaoView::onAddList(DANGAO_LIST list)
{
    // A second tap on the open category's button must not build its cells again.
    if (list == _currentList) {
        return;
    }
    setCurrentList(list);
    if (DanGaoListView* view = _listView.get()) {
        view->onAddList(list);
    }
}

// Marks one category and shows the next button once all are marked. After onRun the flags are 1,
// 0, 0, 0; a cell clicked in "naiyou", "zhuangshi" and "hua", in whatever order, completes them.
void DanGaoView::onListDone(DANGAO_LIST list)
{
    const CakeCategory* category = findCategory(list);
    // The size test keeps the flag from indexing a vector that onRun has not filled yet.
    if (category == nullptr || _listDone.size() != kCategoryCount) {
        return;
    }
    _listDone[category->flag] = true;
    for (bool done : _listDone) {
        if (!done) {
            return;
        }
    }
    VexoButtonLayer* buttons = VexoButtonLayer::getInstance();
    // Later clicks come here again with every flag still set; a button already visible is left
    // alone.
    if (buttons != nullptr && buttons->getNextButton() != nullptr && !buttons->getNextButton()->isVisible()) {
        buttons->onNextVisible(true);
    }
}

// False as well for a category without a row and before onRun has sized the flags.
bool DanGaoView::getIsListDone(DANGAO_LIST list) const
{
    const CakeCategory* category = findCategory(list);
    return category != nullptr && _listDone.size() == kCategoryCount && _listDone[category->flag];
}

} // namespace game
