// The item list: the drag-out gestures at their 60/61-point edges, cells of at least
// 100 points, the panel's slides in frames, one onClick per tap and per released drag,
// the run from the end of the strip back to its first cell, the chosen icon's pulse,
// the list's place among the touch listeners, and taps, releases and scene switches
// that rebuild, drop or free the list underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/TableView.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUIView.h"
#include "game/frame/VexoUiLayer.h"
#include "game/interaction/VexoListIconView.h"
#include "game/interaction/VexoListView.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

using game::LIST_DIRECTION;
using game::LIST_HORIZONTAL;
using game::LIST_VERTICAL;
using game::VexoEffectLayer;
using game::VexoListIconView;
using game::VexoListView;
using lark::RefPtr;
using lark::Vec2;
using lark::WeakPtr;

namespace {

// The side panel the scenes load: "bg" 168 × 944 and the "quyu" area 140 × 900 on
// the right of a 768 × 1024 design.
constexpr const char* kSideLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bg", "position": [600, 40], "size": [168, 944], "background": "#f0d0e0"},
    {"kind": "Node", "name": "quyu", "position": [614, 62], "size": [140, 900]}
  ]}
})";
// A strip along the bottom for horizontal lists: "bg" 768 × 180, "quyu" 728 × 140.
constexpr const char* kStripLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bg", "position": [0, 0], "size": [768, 180], "background": "#f0d0e0"},
    {"kind": "Node", "name": "quyu", "position": [20, 20], "size": [728, 140]}
  ]}
})";

// An icon that records what a scene could read at the moment of its click. It looks the copy up
// through its list and stores the values in itself, so a test can check them after the copy has
// gone.
class TestIcon : public VexoListIconView {
public:
    static TestIcon* create() { return lark::createAndInit<TestIcon>(); }
    void onClick() override
    {
        ++clicks;
        auto* list = dynamic_cast<VexoListView*>(getListView());
        lark::Sprite* copy = list != nullptr ? list->getDropingView() : nullptr;
        copySeen = copy != nullptr;
        if (copy != nullptr) {
            copyShownAtClick = copy->isVisible();
            // The position is taken to world space through the copy's parent, so it can be
            // compared directly with the touch point.
            copyAtClick = copy->getParent()->convertToWorldSpace(copy->getPosition());
        }
        // The hook runs last because it may rebuild or remove the list that holds this icon.
        // Nothing after it touches a member, and new code that reads the icon belongs above it.
        if (hook) {
            hook();
        }
    }
    lark::Node* picture() const { return getChildByName(kIconName); }
    bool pulsing() const { return picture() != nullptr && picture()->getNumberOfRunningActions() > 0; }

    int clicks = 0;
    bool copySeen = false;
    // Starts as true, the opposite of what a released drag should leave, so a click that found no
    // copy can't pass the check by default.
    bool copyShownAtClick = true;
    Vec2 copyAtClick;
    std::function<void()> hook;
};

// A scene's list as the scenes build it: its layout loaded as the UI node at the
// bottom right, scaled to the window's height.
class TestList : public VexoListView {
public:
    static TestList* create(const std::string& layout)
    {
        auto* list = new TestList();
        // The layout is stored before init() because onRun() loads nothing while it is empty, and
        // the list would then have no UI node.
        list->_layout = layout;
        list->init();
        list->autorelease();
        return list;
    }
    void onRun() override
    {
        if (_layout.empty()) {
            return; // before create() has said which layout
        }
        lark::Node* ui = game::VexoReaderManager::getNodeFromStudio(_layout, game::ALIGN_BOTTOM_RIGHT,
                                                                     game::SCALE_HEIGHT, 768, 1024);
        setUINode(ui);
        addChild(ui);
    }
    // The cast holds because the icons these tests put in a list are TestIcons. at() throws on an
    // index past the end instead of reading beyond it.
    TestIcon* icon(std::size_t i) const { return static_cast<TestIcon*>(getIcons().at(i).get()); }

private:
    std::string _layout;
};

// The icons of one list, all of one picture.
struct Items {
    int count = 9;
    std::string picture = "list/item.png"; // 100 × 100: icons of 128
};

// Each test gets a window, a folder of layouts and pictures that the file search looks into, and a
// view that counts touches and acts as the parent of the lists. makeList() then builds on all
// three.
class ListViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({1080, 2340});
        buildRootOnMap();
        // The list's layouts and pictures, found ahead of the pack.
        scratch.write("frame_list.csb", std::string(kSideLayout));
        scratch.write("list/frame_strip.csb", std::string(kStripLayout));
        writePicture("list/item.png", 100, 100);
        writePicture("list/small.png", 50, 50);
        writePicture("list/large.png", 125, 125);
        lark::FileUtils::getInstance().addSearchPath(scratch.path().string(), true);
        // Lists are added as children of this view, so its count of touch-downs tells whether a
        // touch went past the list to what lies beneath.
        below = game::testing::TouchCountingView::create();
        game::VexoMainLayer::getInstance()->addUINode(below);
    }

    // Writes a picture with every byte set to 200. It returns void because the ASSERT macros need
    // that. A failed one leaves this helper only, and SetUp() carries on with the next picture.
    void writePicture(const std::string& name, int width, int height)
    {
        RefPtr<lark::Image> image(new lark::Image());
        // The new image starts with one reference and RefPtr adds its own, so giving back the
        // first leaves the RefPtr as sole owner.
        image->release();
        ASSERT_TRUE(image->initWithSize(width, height));
        std::fill(image->getData(), image->getData() + image->getDataLen(), std::uint8_t{200});
        scratch.write(name, std::string());
        ASSERT_TRUE(image->saveToFile(scratch.file(name)));
    }

    // A list on the stage with `items`, settled on its first cell as the scenes leave it.
    TestList* makeList(LIST_DIRECTION direction, bool droped, Items items = {})
    {
        // Any direction other than vertical gets the strip layout, which includes the unlisted
        // value 3 used by one drag-out case.
        TestList* list = TestList::create(direction == LIST_VERTICAL ? "frame_list.csb" : "list/frame_strip.csb");
        below->addChild(list);
        fill(list, direction, items);
        list->setIsDroped(droped);
        list->onListVisible(true, 0);
        list->onRunEndSlideStart();
        frames(40);
        return list;
    }

    // Builds the icons with numbers from 0 up, so an icon's number equals its index until a test
    // changes it.
    static std::vector<VexoListIconView*> makeIcons(VexoListView* list, const Items& items)
    {
        std::vector<VexoListIconView*> icons;
        for (int n = 0; n < items.count; ++n) {
            TestIcon* icon = TestIcon::create();
            icon->setIconName("test_icon");
            icon->setIconNum(n);
            icon->setIconStyle(1);
            icon->setListView(list);
            icon->addFile(items.picture, nullptr);
            // This extra reference is meant for the list. The rebuild test expects the old icons
            // to be freed, which can only happen if the list gives it back.
            icon->retain();
            icons.push_back(icon);
        }
        return icons;
    }

    static void fill(VexoListView* list, LIST_DIRECTION direction, const Items& items)
    {
        const std::vector<VexoListIconView*> icons = makeIcons(list, items);
        // The vector lives only until fill() returns, so its address is good for the length of
        // this call and no longer.
        list->addIconView(&icons, direction);
    }

    // The world point at the centre of cell `i`, which must be in view.
    static Vec2 cellPoint(const VexoListView* list, ssize_t i)
    {
        lark::TableViewCell* cell = list->getTableView()->cellAtIndex(i);
        // A function that returns a value can't use ASSERT_NE, so a missing cell is recorded as a
        // failure and the point (0, 0) is returned instead of reading through null.
        EXPECT_NE(cell, nullptr) << "cell " << i << " is not in view";
        if (cell == nullptr) {
            return {};
        }
        const lark::Size size = cell->getContentSize();
        return cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    // Finds the dragged copy by its name on the effect layer. Null means that no copy is there,
    // which is how the tests tell whether a drag has started or ended.
    static lark::Node* copy() { return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName); }

    lark::filetest::TempDir scratch;
    // Set back to null by the tests that switch scenes, since the view is freed with the old
    // scene. They make a new one before the next list.
    game::testing::TouchCountingView* below = nullptr;
};

// [SECTION] drag-out gestures ------------------------------------------------------------

TEST_F(ListViewTest, AnIconLeavesTheListOnlyPastSixtyPointsInTheListsDirection)
{
    struct Case {
        const char* name;
        // An int and not the enum, because the last case passes 3, which is neither of the two
        // named directions.
        int direction;
        bool droped;
        std::vector<Vec2> moves; // from the touch-down point, in order
        bool drags;
        bool scrolls;
        // The last two fields have defaults, so a case spells them out only where the item number
        // or the lock is what keeps the icon in the list.
        int iconNum = 1;
        bool locked = false;
    };
    const std::vector<Case> cases = {
        {"vertical 60 right", LIST_VERTICAL, true, {{60, 0}}, false, false},
        {"vertical 61 right", LIST_VERTICAL, true, {{61, 0}}, true, false},
        {"vertical 60 left", LIST_VERTICAL, true, {{-60, 0}}, false, false},
        {"vertical 61 left", LIST_VERTICAL, true, {{-61, 0}}, true, false},
        {"vertical 60 then 61, measured from the touch-down", LIST_VERTICAL, true, {{60, 0}, {61, 0}}, true, false},
        {"vertical 61 up scrolls", LIST_VERTICAL, true, {{0, 61}}, false, true},
        {"vertical, not droppable", LIST_VERTICAL, false, {{61, 0}}, false, false},
        {"vertical, negative item number", LIST_VERTICAL, true, {{61, 0}}, false, false, -1},
        {"vertical, locked item", LIST_VERTICAL, true, {{61, 0}}, false, false, 1, true},
        {"horizontal 60 up", LIST_HORIZONTAL, true, {{0, 60}}, false, false},
        {"horizontal 61 up", LIST_HORIZONTAL, true, {{0, 61}}, true, false},
        {"horizontal 61 down", LIST_HORIZONTAL, true, {{0, -61}}, false, false},
        {"horizontal 61 sideways scrolls", LIST_HORIZONTAL, true, {{-61, 0}}, false, true},
        {"horizontal, not droppable", LIST_HORIZONTAL, false, {{0, 61}}, false, false},
        {"another direction: horizontal without drag-out", 3, true, {{0, 61}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList* list = makeList(static_cast<LIST_DIRECTION>(c.direction), c.droped);
        TestIcon* icon = list->icon(1);
        icon->setIconNum(c.iconNum);
        icon->setIsLock(c.locked);
        const Vec2 start = cellPoint(list, 1);
        // Read before the touch, so that any difference after the moves is the work of this touch.
        const Vec2 offset = list->getTableView()->getContentOffset();

        dispatcher()->handleTouchDown(0, start);
        for (Vec2 move : c.moves) {
            // Moves are added to the touch-down point and not to each other. {60, 0} followed by
            // {61, 0} is therefore a last step of 1 point but a distance of 61, and it drags.
            dispatcher()->handleTouchMove(0, start + move);
        }
        EXPECT_EQ(copy() != nullptr, c.drags);
        // The icon is hidden exactly while its copy is out, so the two are not seen together.
        EXPECT_EQ(icon->isVisible(), !c.drags);
        if (c.drags) {
            // The copy is a child of the effect layer, so the finger's world point is converted to
            // that layer's space before comparing.
            EXPECT_EQ(copy()->getPosition(), VexoEffectLayer::getInstance()->convertToNodeSpace(start + c.moves.back()));
        }
        EXPECT_EQ(list->getTableView()->getContentOffset() != offset, c.scrolls);
        dispatcher()->handleTouchUp(0, start + c.moves.back());
        // Time for the copy to go and the icon to show again. Both are checked for every case,
        // also those in which no drag began.
        frames(40);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(icon->isVisible());
        list->removeFromParent();
    }
}

// [SECTION] cells --------------------------------------------------------------------------

TEST_F(ListViewTest, CellsAreAtLeastOneHundredPointsLongAndAsBroadAsTheArea)
{
    struct Icon {
        std::string picture; // "" for a bare icon of `length`
        float length;
        float cell;
        // Above 0, the picture is handed over as a texture and the file search is not needed. A
        // side of 1040 gives an icon of 1040 / 8 = 130.
        int texture = 0; // the side of a square picture made at run time
    };
    // A picture's icon is 1.28 times the picture, a run-time picture's an eighth of it.
    const std::vector<Icon> icons = {{"", 80, 100},
                                     {"", 99.9f, 100},
                                     {"", 100, 100},
                                     {"", 100.5f, 100.5f},
                                     {"", 130, 130},
                                     {"list/small.png", 64, 100},
                                     {"list/large.png", 160, 160},
                                     {"made at run time", 130, 130, 1040}};
    for (LIST_DIRECTION direction : {LIST_VERTICAL, LIST_HORIZONTAL}) {
        SCOPED_TRACE(direction == LIST_VERTICAL ? "vertical" : "horizontal");
        TestList* list = TestList::create(direction == LIST_VERTICAL ? "frame_list.csb" : "list/frame_strip.csb");
        below->addChild(list);
        std::vector<VexoListIconView*> made;
        for (const Icon& wanted : icons) {
            TestIcon* icon = TestIcon::create();
            if (wanted.texture > 0) {
                RefPtr<lark::Image> image(new lark::Image());
                image->release();
                ASSERT_TRUE(image->initWithSize(wanted.texture, wanted.texture));
                icon->addFile(wanted.picture, lark::TextureCache::getInstance().addImage(image.get(), wanted.picture));
            } else if (wanted.picture.empty()) {
                // The wanted length lies along the list and 50 across it. As 50 is narrower than
                // the area, the breadth check shows that the cell takes its breadth from the area
                // and not from the icon.
                icon->setContentSize(direction == LIST_VERTICAL ? lark::Size(50, wanted.length)
                                                                : lark::Size(wanted.length, 50));
            } else {
                icon->addFile(wanted.picture, nullptr);
            }
            icon->retain();
            made.push_back(icon);
        }
        list->addIconView(&made, direction);
        const lark::Size area = list->getUINode()->getChildByName(VexoListView::kAreaName)->getContentSize();
        lark::TableView* table = list->getTableView();
        // The first cell is in view at the smallest offset in a vertical list and at the largest
        // in a horizontal one, so the starting offset depends on the direction.
        table->setContentOffset(direction == LIST_VERTICAL ? table->minContainerOffset() : table->maxContainerOffset());
        float along = 0;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(i);
            const auto idx = static_cast<ssize_t>(i);
            const lark::Size cell = list->getIconSize(idx);
            const float length = direction == LIST_VERTICAL ? cell.height : cell.width;
            const float breadth = direction == LIST_VERTICAL ? cell.width : cell.height;
            EXPECT_FLOAT_EQ(length, icons[i].cell);
            EXPECT_FLOAT_EQ(breadth, direction == LIST_VERTICAL ? area.width : area.height);
            // The table lays the cells out by those lengths, one after the other.
            if (direction == LIST_HORIZONTAL) {
                // Checked for horizontal lists alone: there the first cell starts at 0 and offsets
                // grow with the index. In a vertical list the first cell is at the top while y
                // grows upwards, so its offset isn't the running sum.
                EXPECT_FLOAT_EQ(table->offsetFromIndex(idx).x, along);
            }
            along += length;
            // Moving the container by minus the cell's offset brings that cell to the view's
            // origin, for example -300 for a cell that starts at 300. The clamp keeps the strip
            // inside its limits for cells near an end.
            table->setContentOffset(table->clampOffset(Vec2(0, 0) - table->offsetFromIndex(idx)));
            if (lark::TableViewCell* shown = table->cellAtIndex(idx)) {
                EXPECT_EQ(shown->getContentSize(), cell);
                EXPECT_EQ(list->getIcons()[i]->getParent(), shown);
                EXPECT_EQ(list->getIcons()[i]->getPosition(), Vec2(cell.width / 2, cell.height / 2));
            } else {
                // Records the failure but lets the loop go on, so the remaining cells and the
                // total are still checked.
                ADD_FAILURE() << "cell not shown";
            }
        }
        const lark::Size content = table->getContainer()->getContentSize();
        // The content is as long as its cells together: 100 + 100 + 100 + 100.5 + 130 + 100 + 160
        // + 130 = 920.5.
        EXPECT_FLOAT_EQ(direction == LIST_VERTICAL ? content.height : content.width, along);
        list->removeFromParent();
    }
}

// [SECTION] slides ---------------------------------------------------------------------------

TEST_F(ListViewTest, ThePanelSlidesOutInSixTenthsOfASecondAndBackInHalfASecond)
{
    struct Case {
        const char* name;
        LIST_DIRECTION direction;
        int side;
        // For side 1 the step is {-1, 0}, so the panel ends one scaled width of "bg" to the left
        // of home. The horizontal case goes down by one scaled height whatever its width.
        Vec2 bgSteps; // the slide in units of bg width and height × the UI node's scale
    };
    const std::vector<Case> cases = {
        {"vertical, side 1: left", LIST_VERTICAL, 1, {-1, 0}},
        {"vertical, side 0: right", LIST_VERTICAL, 0, {1, 0}},
        {"vertical, side 2: right", LIST_VERTICAL, 2, {1, 0}},
        {"horizontal: down", LIST_HORIZONTAL, 1, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList* list = makeList(c.direction, false);
        lark::Node* ui = list->getUINode();
        // Taken once makeList() has let the list settle. Read during the opening slide, it would
        // be a point on the way and not the resting place.
        const Vec2 home = ui->getPosition();
        const lark::Size bg = ui->getChildByName(VexoListView::kBgName)->getContentSize();
        const Vec2 target = home + Vec2(c.bgSteps.x * bg.width * ui->getScaleX(), c.bgSteps.y * bg.height * ui->getScaleY());

        list->onListVisible(false, c.side);
        // The steps add up to 36 frames, 0.6 s: 6 frames of waiting, then 30 of sliding. The list
        // stays visible up to the last of them, so it is hidden at the end of the slide and not at
        // its start.
        frames(6);
        EXPECT_EQ(ui->getPosition(), home) << "the first tenth of a second it waits";
        frames(1);
        EXPECT_NE(ui->getPosition(), home);
        frames(28);
        EXPECT_TRUE(list->isVisible()) << "35 frames";
        frames(1);
        EXPECT_FALSE(list->isVisible()) << "36 frames";
        EXPECT_EQ(ui->getPosition(), target);

        // Side 0 is passed whichever way the panel went out, and it still returns to home. The way
        // back has no wait, so it takes 29 + 1 = 30 frames.
        list->onListVisible(true, 0);
        EXPECT_TRUE(list->isVisible()) << "shown at once, then it slides";
        frames(29);
        EXPECT_NE(ui->getPosition(), home);
        frames(1);
        EXPECT_EQ(ui->getPosition(), home);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ShowingThePanelDuringItsSlideOutStopsTheHideAndANewListStaysPut)
{
    TestList* list = makeList(LIST_VERTICAL, false);
    lark::Node* ui = list->getUINode();
    const Vec2 home = ui->getPosition();
    list->onListVisible(false, 1);
    // Twenty frames are 6 of waiting and 14 of sliding, with the hide still 16 frames away. The 60
    // frames that follow go far beyond that moment, so a hide left running would show as an
    // invisible list.
    frames(20);
    list->onListVisible(true, 0);
    frames(60);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(ui->getPosition(), home);

    // Without a table nothing slides or hides.
    TestList* empty = TestList::create("frame_list.csb");
    below->addChild(empty);
    const Vec2 emptyHome = empty->getUINode()->getPosition();
    empty->onListVisible(false, 1);
    frames(60);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->getUINode()->getPosition(), emptyHome);
}

// [SECTION] run back to the first cell -------------------------------------------------------

TEST_F(ListViewTest, TheStripRunsFromItsEndBackToItsFirstCellInHalfASecond)
{
    for (LIST_DIRECTION direction : {LIST_VERTICAL, LIST_HORIZONTAL}) {
        SCOPED_TRACE(direction == LIST_VERTICAL ? "vertical" : "horizontal");
        TestList* list = makeList(direction, false);
        lark::TableView* table = list->getTableView();
        // makeList() has already done this run once. The second call is checked before any frame
        // passes, so the jump to the end has to happen inside the call itself.
        list->onRunEndSlideStart();
        EXPECT_NE(table->cellAtIndex(8), nullptr) << "the end of the strip is in view";
        EXPECT_EQ(table->cellAtIndex(0), nullptr);
        // The resting offset differs by direction: the top of a vertical strip is at the minimum,
        // the left end of a horizontal one at the maximum.
        const Vec2 first = direction == LIST_VERTICAL ? table->minContainerOffset() : table->maxContainerOffset();
        frames(29);
        EXPECT_NE(table->getContentOffset(), first);
        frames(1);
        EXPECT_EQ(table->getContentOffset(), first);
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        // The first cell at the top (vertical) or the left end (horizontal) of the view.
        lark::TableViewCell* cell = table->cellAtIndex(0);
        // Two conversions, out of the cell and into the table, make the corner comparable with the
        // view's size. As y grows upwards, the top edge of the view is at its height and not at 0.
        const Vec2 corner = table->convertToNodeSpace(cell->convertToWorldSpace(
            direction == LIST_VERTICAL ? Vec2(0, cell->getContentSize().height) : Vec2(0, 0)));
        if (direction == LIST_VERTICAL) {
            EXPECT_NEAR(corner.y, table->getViewSize().height, 1e-3);
        } else {
            EXPECT_NEAR(corner.x, 0, 1e-3);
        }
        list->removeFromParent();
    }
}

// [SECTION] taps and releases ----------------------------------------------------------------

TEST_F(ListViewTest, OnClickRunsOncePerTapAndPerReleasedDragAndNeverForAScroll)
{
    struct Case {
        const char* name;
        LIST_DIRECTION direction;
        bool droped;
        std::vector<Vec2> moves;
        bool cancel;
        int clicks;
        // Kept apart from the click count because a plain tap also clicks once but finds no copy.
        bool draggedOut = false;
        bool locked = false;
    };
    const std::vector<Case> cases = {
        {"tap", LIST_VERTICAL, false, {}, false, 1},
        {"a wobble under the scroll threshold is a tap", LIST_VERTICAL, false, {{0, 8}}, false, 1},
        {"sideways wiggle in a droppable list, let go on it", LIST_VERTICAL, true, {{60, 0}, {0, 0}}, false, 1},
        {"released drag out", LIST_VERTICAL, true, {{-100, 0}, {-300, 40}}, false, 1, true},
        {"released drag out of a horizontal list", LIST_HORIZONTAL, true, {{0, 100}, {50, 400}}, false, 1, true},
        {"drag out cancelled", LIST_VERTICAL, true, {{-100, 0}}, true, 1, true},
        {"scroll", LIST_VERTICAL, true, {{0, 40}, {0, 120}}, false, 0},
        {"scroll cancelled", LIST_VERTICAL, false, {{0, 40}}, true, 0},
        {"let go off the list", LIST_VERTICAL, false, {{-400, 0}}, false, 0},
        {"locked", LIST_VERTICAL, true, {}, false, 0, false, true},
        {"locked, dragged", LIST_VERTICAL, true, {{-100, 0}}, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList* list = makeList(c.direction, c.droped);
        TestIcon* icon = list->icon(2);
        icon->setIsLock(c.locked);
        const Vec2 start = cellPoint(list, 2);
        dispatcher()->handleTouchDown(0, start);
        for (Vec2 move : c.moves) {
            dispatcher()->handleTouchMove(0, start + move);
        }
        // With no moves the finger lifts where it came down. A cancel carries no position of its
        // own, so the copy is then expected at the last move.
        const Vec2 end = start + (c.moves.empty() ? Vec2() : c.moves.back());
        if (c.cancel) {
            dispatcher()->handleTouchCancel(0);
        } else {
            dispatcher()->handleTouchUp(0, end);
        }
        frames(40);
        for (std::size_t i = 0; i < list->getIcons().size(); ++i) {
            EXPECT_EQ(list->icon(i)->clicks, i == 2 ? c.clicks : 0) << "icon " << i;
        }
        EXPECT_EQ(below->downs, 0) << "the list takes every touch on its table";
        // The pulse is still running 40 frames after the touch, so it marks the chosen icon for
        // longer than a single beat.
        EXPECT_EQ(icon->pulsing(), c.clicks == 1) << "the chosen icon pulses";
        EXPECT_EQ(icon->copySeen, c.draggedOut) << "the scene reads where the copy was let go";
        if (c.draggedOut) {
            EXPECT_FALSE(icon->copyShownAtClick);
            // At the click the copy is already hidden but still where the finger left it, and a
            // scene needs that point to know where the item was dropped.
            EXPECT_EQ(icon->copyAtClick, end);
        }
        EXPECT_TRUE(icon->isVisible());
        EXPECT_EQ(copy(), nullptr);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, TheChosenIconIsGreyAndPulsingAndEveryOtherPlain)
{
    TestList* list = makeList(LIST_VERTICAL, false);
    // The second choice shows that choosing icon 0 also takes the grey and the pulse away from
    // icon 2.
    for (ssize_t chosen : {2, 0}) {
        const Vec2 at = cellPoint(list, chosen);
        dispatcher()->handleTouchDown(0, at);
        dispatcher()->handleTouchUp(0, at);
        frames(15); // mid-pulse
        for (std::size_t i = 0; i < list->getIcons().size(); ++i) {
            SCOPED_TRACE(i);
            lark::Node* picture = list->icon(i)->picture();
            const bool isChosen = static_cast<ssize_t>(i) == chosen;
            EXPECT_EQ(picture->getColor(), isChosen ? lark::Color3B::gray() : lark::Color3B::white());
            if (isChosen) {
                // In mid-pulse the scale lies between kPulseScale and 1. The small margin below
                // allows for float rounding at the lowest point.
                EXPECT_LT(picture->getScaleX(), 1.0f);
                EXPECT_GT(picture->getScaleX(), VexoListIconView::kPulseScale - 1e-4f);
            } else {
                EXPECT_EQ(picture->getScaleX(), 1.0f);
                EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
            }
        }
    }
    // Scrolled out of view and back, the chosen icon still pulses.
    lark::TableView* table = list->getTableView();
    // For a vertical list the maximum offset shows the end of the strip, where cell 0 is out of
    // view. The assert confirms that it has really left before it is scrolled back.
    table->setContentOffset(table->maxContainerOffset());
    ASSERT_EQ(table->cellAtIndex(0), nullptr);
    table->setContentOffset(table->minContainerOffset());
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_TRUE(list->icon(0)->pulsing());
    EXPECT_EQ(list->icon(0)->picture()->getColor(), lark::Color3B::gray());
    EXPECT_FALSE(list->icon(2)->pulsing());
}

// [SECTION] the list among the touch listeners ------------------------------------------------

class ClaimingPanel : public game::VexoUIView {
public:
    static ClaimingPanel* create() { return lark::createAndInit<ClaimingPanel>(); }
    bool onTouchBegan(lark::Touch*, lark::Event*) override
    {
        ++downs;
        return true;
    }
    int downs = 0;
};

TEST_F(ListViewTest, TheListHearsTouchesBeforeViewsDrawnAboveItAndAfterPanels)
{
    TestList* list = makeList(LIST_VERTICAL, false, {.count = 3});
    auto* above = game::testing::TouchCountingView::create();
    // Added to the UI layer, so it is drawn over the list. Its count staying at 0 after the tap
    // shows that drawing order doesn't decide who hears the touch first.
    game::VexoUiLayer::getInstance()->addChild(above);

    const Vec2 onCell = cellPoint(list, 1);
    dispatcher()->handleTouchDown(0, onCell);
    dispatcher()->handleTouchUp(0, onCell);
    EXPECT_EQ(list->icon(1)->clicks, 1);
    EXPECT_EQ(above->downs, 0) << "a view drawn above the list hears the touch after it";

    // Off the table the list claims nothing.
    dispatcher()->handleTouchDown(1, {40, 40});
    dispatcher()->handleTouchUp(1, {40, 40});
    EXPECT_EQ(above->downs, 1);

    ClaimingPanel* panel = ClaimingPanel::create();
    game::VexoUiLayer::getInstance()->addChild(panel);
    // The same point that chose icon 1 before. The panel counts the touch and the icon's clicks
    // stay at 1, so the touch did not get through to the list.
    dispatcher()->handleTouchDown(2, onCell);
    dispatcher()->handleTouchUp(2, onCell);
    EXPECT_EQ(panel->downs, 1);
    EXPECT_EQ(list->icon(1)->clicks, 1) << "an open panel comes first";
}

// [SECTION] a touch with no cell, a copy that cannot be made ----------------------------------

TEST_F(ListViewTest, ATouchBetweenCellsSelectsNothingAfterADrag)
{
    // Three cells of 128 leave the lower part of the 900-point area empty.
    TestList* list = makeList(LIST_VERTICAL, true, {.count = 3});
    const Vec2 onCell = cellPoint(list, 0);
    dispatcher()->handleTouchDown(0, onCell);
    dispatcher()->handleTouchMove(0, onCell + Vec2(-100, 0));
    dispatcher()->handleTouchUp(0, onCell + Vec2(-100, 0));
    frames(40);
    // The first drag must have worked, since the rest of the test is about what the list remembers
    // from it.
    ASSERT_EQ(list->icon(0)->clicks, 1);

    lark::TableView* table = list->getTableView();
    // A height of 40 is measured from the bottom of the view, so the point is on the table but far
    // below the last cell. The move of 100 that follows would drag an icon out if one were under
    // the finger.
    const Vec2 empty = table->convertToWorldSpace({table->getViewSize().width / 2, 40});
    ASSERT_TRUE(table->containsWorldPoint(empty));
    dispatcher()->handleTouchDown(1, empty);
    dispatcher()->handleTouchMove(1, empty + Vec2(-100, 0));
    EXPECT_EQ(copy(), nullptr) << "the icon dragged last is not dragged again";
    dispatcher()->handleTouchUp(1, empty + Vec2(-100, 0));
    frames(40);
    EXPECT_EQ(list->icon(0)->clicks, 1);
    EXPECT_TRUE(list->icon(0)->isVisible());
}

// The icon still counts as dragged and chosen although there is no picture to copy. Its click and
// its return to view therefore can't depend on a copy having been made.
TEST_F(ListViewTest, AnIconWhosePictureIsMissingComesBackAfterItsDrag)
{
    TestList* list = makeList(LIST_VERTICAL, true, {.count = 3, .picture = "list/missing.png"});
    const Vec2 at = cellPoint(list, 1);
    dispatcher()->handleTouchDown(0, at);
    dispatcher()->handleTouchMove(0, at + Vec2(-100, 0));
    dispatcher()->handleTouchUp(0, at + Vec2(-100, 0));
    frames(40);
    EXPECT_EQ(list->icon(1)->clicks, 1);
    EXPECT_TRUE(list->icon(1)->isVisible());
    EXPECT_EQ(list->getDropNode(), nullptr);
}

// [SECTION] rebuilt, dropped or freed during delivery ------------------------------------------

TEST_F(ListViewTest, ATapOrReleaseThatRebuildsOrDropsTheListIsSafe)
{
    enum class What { Rebuild, Drop, SwitchScene };
    struct Case {
        const char* name;
        What what;
        bool drag;
    };
    const std::vector<Case> cases = {
        {"tap rebuilds", What::Rebuild, false},       {"release rebuilds", What::Rebuild, true},
        {"tap drops the list", What::Drop, false},    {"release drops the list", What::Drop, true},
        {"tap switches the scene", What::SwitchScene, false},
        {"release switches the scene", What::SwitchScene, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene-switch cases free the counting view together with the scene, so the case after
        // one needs a new parent for its list.
        if (below == nullptr) {
            below = game::testing::TouchCountingView::create();
            game::VexoMainLayer::getInstance()->addUINode(below);
        }
        TestList* list = makeList(LIST_VERTICAL, true);
        // A weak pointer doesn't keep the list alive and reports when it has been freed. The raw
        // pointer may be used after the touch only in the rebuild case, where the list stays.
        WeakPtr<VexoListView> weakList(list);
        TestIcon* icon = list->icon(3);
        WeakPtr<VexoListIconView> oldIcon(icon);
        WeakPtr<lark::TableView> oldTable(list->getTableView());
        int chosen = 0; // the icon may be gone by the time the touch is over
        // The list pointer is captured by value and the counter by reference. Counting outside the
        // icon matters because the icon's own click count may be freed with it.
        icon->hook = [&, list] {
            ++chosen;
            switch (c.what) {
            case What::Rebuild:
                // Default items give nine new icons without a hook, so later taps on the rebuilt
                // list change nothing more.
                fill(list, LIST_VERTICAL, {});
                break;
            case What::Drop:
                list->removeFromParent();
                break;
            case What::SwitchScene:
                game::VexoScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false);
                below = nullptr; // freed with the old scene
                break;
            }
        };
        const Vec2 at = cellPoint(list, 3);
        // A distance of 120 is well over the 60-point limit and drags the icon out. For a tap the
        // end equals the start, so the move sent below covers no distance.
        const Vec2 end = c.drag ? at + Vec2(-120, 0) : at;
        dispatcher()->handleTouchDown(0, at);
        dispatcher()->handleTouchMove(0, end);
        dispatcher()->handleTouchUp(0, end);
        // Checked before any frame passes: the click runs inside handleTouchUp(), also when a drag
        // is let go.
        EXPECT_EQ(chosen, 1);
        frames(40);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(oldTable.expired()) << "the old table went with its list or its rebuild";
        EXPECT_TRUE(oldIcon.expired()) << "the old icons went too";
        if (c.what == What::Rebuild) {
            // Asserted first, as the lines after it read through the raw list pointer.
            ASSERT_FALSE(weakList.expired());
            ASSERT_NE(list->getTableView(), nullptr);
            EXPECT_EQ(list->getIcons().size(), 9u);
            for (std::size_t i = 0; i < 9; ++i) {
                // The new icons start clean: neither the click nor the pulse nor the hidden state
                // of the old choice carries over to them.
                EXPECT_EQ(list->icon(i)->clicks, 0);
                EXPECT_FALSE(list->icon(i)->pulsing());
                EXPECT_TRUE(list->icon(i)->isVisible());
            }
            // The new list answers the next tap.
            const Vec2 next = cellPoint(list, 1);
            dispatcher()->handleTouchDown(1, next);
            dispatcher()->handleTouchUp(1, next);
            EXPECT_EQ(list->icon(1)->clicks, 1);
            list->removeFromParent();
        } else {
            EXPECT_TRUE(weakList.expired());
        }
        frames(5);
    }
}

// The drag is cut off at three points: by a scene switch with the finger down, by one shortly
// after the release, and by taking just the list off the stage. Whichever it is, the copy has to
// go and later events of the same finger must do nothing.
TEST_F(ListViewTest, ASceneSwitchMidDragOrMidFlightLeavesNoCopyAndChoosesNothing)
{
    enum class When { MidDrag, MidFlight, ListTakenOffMidDrag };
    for (When when : {When::MidDrag, When::MidFlight, When::ListTakenOffMidDrag}) {
        SCOPED_TRACE(static_cast<int>(when));
        if (below == nullptr) {
            below = game::testing::TouchCountingView::create();
            game::VexoMainLayer::getInstance()->addUINode(below);
        }
        TestList* list = makeList(LIST_VERTICAL, true);
        WeakPtr<TestList> weakList(list);
        // Without this reference, taking the list off the stage could free it, and the icon's
        // return to view could not be checked. It is dropped at the end of each round.
        RefPtr<TestList> kept; // only the list taken off the stage is kept alive
        TestIcon* icon = list->icon(5);
        WeakPtr<TestIcon> weakIcon(icon);
        int chosen = 0;
        icon->hook = [&chosen] { ++chosen; };
        const Vec2 at = cellPoint(list, 5);
        dispatcher()->handleTouchDown(0, at);
        dispatcher()->handleTouchMove(0, at + Vec2(-200, 0));
        ASSERT_NE(copy(), nullptr);
        if (when == When::MidFlight) {
            dispatcher()->handleTouchUp(0, at + Vec2(-200, 0));
            // Five frames are fewer than the 40 the other tests allow for the copy to go, so the
            // switch comes early in the clean-up after the release.
            frames(5);
        }
        if (when == When::ListTakenOffMidDrag) {
            kept = list;
            list->removeFromParent();
        } else {
            game::VexoScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false);
            below = nullptr;
        }
        frames(40);
        EXPECT_EQ(copy(), nullptr);
        // The finger goes on after its list has left or been freed. The move and the release still
        // reach the dispatcher and must neither choose the icon nor bring a copy back.
        dispatcher()->handleTouchMove(0, at + Vec2(-250, 30));
        dispatcher()->handleTouchUp(0, at);
        frames(40);
        // In the mid-flight round the release came before the switch and had already chosen the
        // icon, hence 1. In the other two the list was gone before the finger lifted, hence 0.
        EXPECT_EQ(chosen, when == When::MidFlight ? 1 : 0);
        EXPECT_EQ(copy(), nullptr);
        if (when == When::ListTakenOffMidDrag) {
            ASSERT_FALSE(weakIcon.expired());
            EXPECT_TRUE(weakIcon.get()->isVisible()) << "the icon came home";
        } else {
            EXPECT_TRUE(weakList.expired()) << "freed with the old scene";
        }
        // The effect layer swallows nothing any more.
        auto* probe = game::testing::TouchCountingView::create();
        // The probe is touched at the very point where the drag began. Its single count shows that
        // nothing left over from the drag takes the touch first.
        root()->addChild(probe);
        dispatcher()->handleTouchDown(1, at);
        EXPECT_EQ(probe->downs, 1);
        dispatcher()->handleTouchUp(1, at);
        // Removed so that it can't hear the touches of the next round.
        probe->removeFromParent();
        frames(5);
    }
}

} // namespace
