// The dress-up scene's build, its item list and cells, and its tool bar of category
// buttons with the shoe mode that lowers the second page.
#include "game/scenes/DressView.h"

#include <array>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

// Every layout in this scene is placed with this 768 by 1024 canvas, so the background, the scene,
// the list and the tool bar are all scaled from the same base.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

using Operation = void (SaveFaceView::*)(bool, Node*, Vec2);

// One row ties a tool bar button to its list value, its cell pictures and the two member functions
// a cell calls. The tool bar looks a row up by `button`, the list and the cells by `list`.
struct Category {
    DRESS_LIST list;
    const char* button;     // the tool bar's button of the category
    const char* cellPrefix; // the cell number and ".png" follow
    const char* iconName;
    // All ten operations share this signature, so a cell can call any of them blindly: (true,
    // cell, start point) puts an item on, (false, nullptr, Vec2()) puts the category back.
    Operation put;
    void (VexoData::*store)(std::int32_t);
    // It is 1 for hair, dress, shoes, top and skirt, and 0 for the other five categories.
    std::int32_t resetNumber; // what cell 0 stores
};

// The hair row has to stay first because categoryOf falls back to it. A picture path is the
// prefix, the number and ".png": cell 3 of DRESS_SHOUCHI loads "wc_3/wc_ui/wc_shouna_ui3.png". The
// prefix need not contain the button's name, as that row shows.
constexpr std::array<Category, 10> kCategories{{
    {DRESS_TOUFA, "toufa", "wc_3/wc_ui/wc_toufa_ui", "dressup_toufa_icon", &SaveFaceView::addDressUpTouFa,
     &VexoData::setTouFa, 1},
    {DRESS_YIFU, "yifu", "wc_3/wc_ui/wc_yifu_ui", "dressup_yifu_icon", &SaveFaceView::addDressUpYiFu,
     &VexoData::setYiFu, 1},
    {DRESS_XIEZI, "xiezi", "wc_3/wc_ui/wc_xiezi_ui", "dressup_xie_icon", &SaveFaceView::addDressUpXieZi,
     &VexoData::setShoe, 1},
    {DRESS_TOUSHI, "toushi", "wc_3/wc_ui/wc_toushi_ui", "dressup_toushi_icon", &SaveFaceView::addDressUpTouShi,
     &VexoData::setTouShi, 0},
    {DRESS_TOUSHA, "tousha", "wc_3/wc_ui/wc_tousha_ui", "dressup_tousha_icon", &SaveFaceView::addDressUpTouSha,
     &VexoData::setTouSha, 0},
    {DRESS_XIANGLIAN, "xianglian", "wc_3/wc_ui/wc_xianglian_ui", "dressup_xianglian_icon",
     &SaveFaceView::addDressUpXiangLian, &VexoData::setXiangLian, 0},
    {DRESS_ERHUAN, "erhuan", "wc_3/wc_ui/wc_erhuan_ui", "dressup_erhuan_icon", &SaveFaceView::addDressUpErHuan,
     &VexoData::setErHuan, 0},
    {DRESS_SHOUCHI, "shouchi", "wc_3/wc_ui/wc_shouna_ui", "dressup_shouchi_icon",
     &SaveFaceView::addDressUpShouChi, &VexoData::setShouChi, 0},
    // The top and skirt pictures lie in a folder of their own.
    {DRESS_SHANGYI, "shangyi", "3/ui/shangyi_ui", "dressup_shangyi_icon", &SaveFaceView::addDressUpShangYi,
     &VexoData::setShangYi, 1},
    {DRESS_XIAYI, "xiayi", "3/ui/xiayi_ui", "dressup_xiayi_icon", &SaveFaceView::addDressUpXiaYi,
     &VexoData::setXiaYi, 1},
}};

// The category of `list`; hair for any value that is none.
const Category& categoryOf(std::int32_t list)
{
    for (const Category& category : kCategories) {
        if (category.list == list) {
            return category;
        }
    }
    return kCategories[0];
}

// A node's position is relative to its parent, so the parent does the conversion; a node without a
// parent gives its position unchanged.
Vec2 worldPositionOf(const Node* node)
{
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

// [SECTION] the scene view

DressView* DressView::DressViewInstance = nullptr;
bool DressView::_isEntered = false;

DressView* DressView::create()
{
    return createAndInit<DressView>();
}

DressView::~DressView()
{
    // A newer view may have registered itself before this one dies; the check keeps the old view
    // from wiping the new one's entry.
    if (DressViewInstance == this) {
        DressViewInstance = nullptr;
    }
}

void DressView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    // No pointer to the bar is kept here, as the bar registers itself in DressToolViewInstance.
    if (DressToolView* tools = DressToolView::create()) {
        addChild(tools);
    }
    if (DressListView* list = DressListView::create()) {
        _listView = list;
        addChild(list);
        // Hidden until a category button is tapped; DressListView::onAddList then brings it in
        // with onListVisible.
        list->setVisible(false);
    }
    addSaveFace();
    addDressedBride();
    DressViewInstance = this;
    // The flag is static and so outlives the view: coming back to this scene in the same run asks
    // for no second ad.
    if (!_isEntered) {
        _isEntered = true;
        // A new run in the same process starts without the entry.
        VexoSingletons::add("DressView entered", &DressView::forgetEntered);
        VexoSDKManager::showInterstial();
    }
}

void DressView::onAddList(DRESS_LIST list)
{
    if (DressListView* items = _listView.get()) {
        items->onAddList(list);
    }
}

// [SECTION] the item list

DressListView* DressListView::create()
{
    return createAndInit<DressListView>();
}

void DressListView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_RIGHT, SCALE_HEIGHT, kDesignWidth, kDesignHeight);
}

void DressListView::onAddList(DRESS_LIST list)
{
    // From here on the row is used instead of `list`. An unknown value thus gets hair pictures and
    // also the hair style, so its cells store and dress hair consistently.
    const Category& category = categoryOf(list);
    std::vector<VexoListIconView*> cells;
    for (int n = 0; n < kCells; ++n) {
        DressListIconView* cell = DressListIconView::create();
        if (cell == nullptr) {
            // A cell that could not be created is left out, but the later ones keep their own
            // numbers, so each picture still matches the number it stores.
            continue;
        }
        cell->setIconName(category.iconName);
        cell->setIconNum(n);
        cell->setIconStyle(category.list);
        cell->setListView(this);
        cell->addFile(category.cellPrefix + std::to_string(n) + ".png", nullptr);
        cell->retain(); // handed over to the list
        cells.push_back(cell);
    }
    addIconView(&cells, LIST_VERTICAL);
    setIsDroped(true);
    onListVisible(true, 0);
    onRunEndSlideStart();
}

// [SECTION] an item cell

void DressListIconView::onClick()
{
    // The scene is found through the list's parent, not through the static instance; a cell whose
    // list is not a direct child of a DressView does nothing.
    Node* list = getListView();
    auto* view = list != nullptr ? dynamic_cast<DressView*>(list->getParent()) : nullptr;
    if (view == nullptr) {
        return;
    }
    // A cell dragged out flies in from where its copy was let go.
    Vec2 start = worldPositionOf(this);
    if (auto* items = dynamic_cast<VexoDropView*>(list)) {
        if (Sprite* copy = items->getDropingView()) {
            start = worldPositionOf(copy);
        }
    }
    const Category& category = categoryOf(getIconStyle());
    VexoData* data = VexoData::getInstance();
    const int n = getIconNum();
    // Cell 0 of hair stores 1, while cell 0 of the necklaces stores 0; cell 5 of either stores 5.
    // Both branches store before they call `put`, so whatever reads VexoData from then on finds
    // the new number.
    if (n == 0) {
        (data->*category.store)(category.resetNumber);
        (view->*category.put)(false, nullptr, Vec2());
    } else {
        (data->*category.store)(n);
        (view->*category.put)(true, this, start);
    }
}

// [SECTION] the tool bar

DressToolView* DressToolView::DressToolViewInstance = nullptr;

DressToolView* DressToolView::create()
{
    return createAndInit<DressToolView>();
}

DressToolView::~DressToolView()
{
    if (DressToolViewInstance == this) {
        DressToolViewInstance = nullptr;
    }
}

void DressToolView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    setMaxPage(kPages);
    onInitPage(false);
    DressToolViewInstance = this;
    // "up" stays out of sight, and out of reach, until the shoe list is opened.
    if (Node* up = getUpButton()) {
        _upHome = up->getPosition();
        up->setScale(0.0f);
    }
}

Node* DressToolView::getUpButton() const
{
    Node* ui = getUINode();
    return ui != nullptr ? ui->getChildByName(kUpName) : nullptr;
}

void DressToolView::onToolClick(Touch*)
{
    onInitTool();
    Node* click = getClickNode();
    if (click == nullptr) {
        return;
    }
    // Keeps the tapped node alive until the method returns, whatever opening a list does; the name
    // is copied for the same reason.
    RefPtr<Node> keep(click);
    const std::string name = click->getName();
    // The button names in the table are distinct, so at most one list opens. "up" is not among
    // them and falls through to its own branch below.
    for (const Category& category : kCategories) {
        if (name == category.button) {
            if (DressView* view = DressView::DressViewInstance) {
                view->onAddList(category.list);
            }
        }
    }
    Node* tools = getToolNode();
    Node* page = tools != nullptr ? tools->getChildByName(kSecondPage) : nullptr;
    Node* up = getUpButton();
    // The shoe button does two things: the loop above has already opened its list, and this branch
    // then moves the second page from y 0 down to -200.
    if (name == kShoeButton) {
        if (page != nullptr) {
            // This also drops a raise still under way together with its closing onPageTrue(true),
            // which would otherwise undo the onPageTrue(false) below while the page is down.
            page->stopAllActions();
            page->runAction(EaseBackOut::create(MoveTo::create(kLowerSeconds, Vec2(kSecondPageX, kLoweredY))));
        }
        if (up != nullptr) {
            // Shoes can be tapped again while "up" is hopping; without the stop a second endless
            // hop would run on top of the first.
            up->stopAllActions();
            up->setPosition(_upHome);
            up->setScale(1.0f);
            up->runAction(RepeatForever::create(JumpTo::create(kUpHopSeconds, _upHome, kUpHopHeight, 1)));
        }
        onPageTrue(false);
    }
    if (name == kUpName) {
        if (page != nullptr) {
            page->stopAllActions();
            // onPageTrue(true) waits for the end of the 0.5 second raise, so it is called only
            // once the page stands at y 0 again. Lowering, in contrast, calls onPageTrue(false) at
            // once.
            page->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(kLowerSeconds, Vec2(kSecondPageX, 0))),
                                             CallFunc::create([this] { onPageTrue(true); })));
        }
        if (up != nullptr) {
            // The hop never ends by itself, so it has to be stopped before "up" is put back home
            // and shrunk out of reach.
            up->stopAllActions();
            up->setPosition(_upHome);
            up->setScale(0.0f);
        }
    }
}

} // namespace game
