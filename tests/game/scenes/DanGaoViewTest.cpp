// The cake scene on the real layer stack, with small layouts and pictures of its own
// found ahead of the pack: the build and the one interstitial of a run, the category
// buttons and their lists, every category's cells flying onto their layer of the
// cake and cell 0 clearing it, the next button on exactly the tap that completes the
// four categories, and a scene switch while an item is in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/TableView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/scenes/DanGaoView.h"
#include "game/state/VexoData.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;
using lark::WeakPtr;

namespace {

// The cake and its four layers in the middle of the design.
constexpr const char* kCakeLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"name": "dangao", "position": [184, 300], "size": [400, 400], "children": [
      {"name": "dangao", "size": [400, 400], "children": [
        {"kind": "Sprite", "name": "dangao", "size": [300, 200], "position": [200, 120]},
        {"kind": "Sprite", "name": "naiyou", "size": [300, 100], "position": [200, 240]},
        {"kind": "Sprite", "name": "zhuangshi", "size": [200, 100], "position": [200, 320]},
        {"kind": "Sprite", "name": "hua", "size": [100, 60], "position": [300, 360]}
      ]}
    ]}
  ]}
})";
constexpr const char* kBackgroundLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bj", "size": [768, 1024], "background": "#f8e8f0"}
  ]}
})";
// One page of the four category buttons along the bottom, left of the list.
constexpr const char* kToolLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bg", "size": [768, 180], "background": "#f0d0e0"},
    {"name": "tool", "children": [
      {"name": "tool1", "children": [
        {"kind": "Sprite", "name": "dangao", "picture": "common/xingxing.png", "position": [100, 90]},
        {"kind": "Sprite", "name": "naiyou", "picture": "common/xingxing.png", "position": [250, 90]},
        {"kind": "Sprite", "name": "hua", "picture": "common/xingxing.png", "position": [400, 90]},
        {"kind": "Sprite", "name": "zhuangshi", "picture": "common/xingxing.png", "position": [550, 90]}
      ]}
    ]}
  ]}
})";

using Store = std::int32_t (VexoData::*)() const;

struct Category {
    DANGAO_LIST list;
    const char* button;
    const char* layer;
    Store stored;
    std::int32_t cleared; // what cell 0 stores
};
const std::vector<Category> kCategories = {
    {DANGAO_NAIYOU, "naiyou", "naiyou", &VexoData::getNaiYou, 0},
    {DANGAO_ZHUANGSHI, "zhuangshi", "zhuangshi", &VexoData::getDanGaoZhuangShi, 0},
    {DANGAO_HUA, "hua", "hua", &VexoData::getHua, 0},
    {DANGAO_DANGAO, "dangao", "dangao", &VexoData::getDanGao, 1},
};

class DanGaoViewTest : public game::testing::GameStage {
protected:
    // The small layouts above ahead of the pack, or the pack's own.
    virtual bool usesScratch() const { return true; }

    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({1080, 2340});
        if (usesScratch()) {
            writeScratch();
        }
        buildRootOnMap();
    }

    void writeScratch()
    {
        scratch.write("4.csb", std::string(kCakeLayout));
        scratch.write("4_bj.csb", std::string(kBackgroundLayout));
        scratch.write("4_ui.csb", std::string(kToolLayout));
        for (const char* kind : {"dangao", "naiyou", "zhuangshi", "hua"}) {
            for (int n = 0; n < DanGaoListView::kCellCount; ++n) {
                writePicture(std::string("wc_4/wc_ui/wc_") + kind + "_ui" + std::to_string(n) + ".png", 60, 60);
                writePicture(std::string("wc_4/wc_dangao/wc_") + kind + std::to_string(n) + ".png", 40, 40);
            }
        }
        lark::FileUtils::getInstance().addSearchPath(scratch.path().string(), true);
    }

    void writePicture(const std::string& name, int width, int height)
    {
        RefPtr<lark::Image> image(new lark::Image());
        image->release();
        ASSERT_TRUE(image->initWithSize(width, height));
        std::fill(image->getData(), image->getData() + image->getDataLen(), std::uint8_t{180});
        scratch.write(name, std::string());
        ASSERT_TRUE(image->saveToFile(scratch.file(name)));
    }

    // The cake scene entered from the map without the loading screen, settled.
    static DanGaoView* enterCake()
    {
        VexoScreenManager::getInstance()->changeScene(SCENE_DANGAO, false);
        auto* cake = dynamic_cast<DanGaoView*>(VexoMainLayer::getInstance()->getUINode());
        EXPECT_NE(cake, nullptr);
        EXPECT_EQ(DanGaoView::DanGaoViewInstance, cake);
        frames(40);
        return cake;
    }

    static void tap(Vec2 p)
    {
        lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
        events->handleTouchDown(0, p);
        frames(1);
        events->handleTouchUp(0, p);
        frames(1);
    }

    static Vec2 worldOf(Node* node)
    {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // A tap on a category button, then the list's slide and run settled.
    static void tapButton(DanGaoView* cake, const char* name)
    {
        Node* tools = cake->getToolView()->getToolNode();
        Node* button = tools != nullptr ? tools->getChildByName("tool1")->getChildByName(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        tap(worldOf(button));
        frames(40);
    }

    // A tap on cell `n` of the list shown, scrolled into view first.
    static void tapCell(DanGaoView* cake, ssize_t n)
    {
        lark::TableView* table = cake->getListView()->getTableView();
        ASSERT_NE(table, nullptr);
        table->setContentOffset(table->clampOffset(Vec2(0, 0) - table->offsetFromIndex(n)));
        lark::TableViewCell* cell = table->cellAtIndex(n);
        ASSERT_NE(cell, nullptr) << "cell " << n << " is not in view";
        const lark::Size size = cell->getContentSize();
        tap(cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }

    // A cell of a category: its button, then the cell; the flight lands.
    static void choose(DanGaoView* cake, const char* button, ssize_t n)
    {
        tapButton(cake, button);
        tapCell(cake, n);
        frames(40);
    }

    static Node* layer(DanGaoView* cake, const char* name)
    {
        Node* cakeNode = cake->getUINode()->getChildByName("dangao");
        Node* body = cakeNode != nullptr ? cakeNode->getChildByName("dangao") : nullptr;
        Node* node = body != nullptr ? body->getChildByName(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }

    // The pictures a layer shows, in child order.
    static std::vector<std::string> shown(Node* target)
    {
        std::vector<std::string> files;
        for (Node* child : target->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            files.push_back(sprite != nullptr ? sprite->getFileName() : child->getName());
        }
        return files;
    }

    static bool nextShown()
    {
        lark::MenuItemImage* next = VexoButtonLayer::getInstance()->getNextButton();
        return next != nullptr && next->isVisible();
    }

    int javaCount(const std::string& method) const
    {
        const std::vector<std::string> names = javaMethods();
        return static_cast<int>(std::count(names.begin(), names.end(), method));
    }

    lark::filetest::TempDir scratch;
};

// [SECTION] build and entry

TEST_F(DanGaoViewTest, TheSceneShowsTheStoredBaseOnlyWithItsListHiddenAndNextHidden)
{
    VexoData* data = VexoData::getInstance();
    data->setDanGao(5);
    data->setNaiYou(3);
    data->setHua(2);
    DanGaoView* cake = enterCake();

    EXPECT_EQ(shown(layer(cake, "dangao")), std::vector<std::string>{"wc_4/wc_dangao/wc_dangao5.png"});
    Node* base = layer(cake, "dangao")->getChildren().front();
    EXPECT_EQ(base->getPosition(), Vec2(150, 100)) << "the centre of its layer";
    // The stored cream and flowers are the show scene's to put on.
    EXPECT_TRUE(shown(layer(cake, "naiyou")).empty());
    EXPECT_TRUE(shown(layer(cake, "hua")).empty());
    EXPECT_FALSE(cake->getListView()->isVisible());
    EXPECT_EQ(cake->getCurrentList(), 0);
    EXPECT_FALSE(nextShown());
    EXPECT_TRUE(cake->getIsListDone(DANGAO_DANGAO));
    for (DANGAO_LIST list : {DANGAO_NAIYOU, DANGAO_ZHUANGSHI, DANGAO_HUA}) {
        EXPECT_FALSE(cake->getIsListDone(list)) << list;
    }
    // The tool page's dots are hidden.
    EXPECT_FALSE(cake->getToolView()->getPageNode()->isVisible());
}

TEST_F(DanGaoViewTest, OnlyTheFirstCakeSceneOfARunAsksForAnInterstitial)
{
    enterCake();
    EXPECT_EQ(javaCount("showInterstitial"), 1);
    EXPECT_TRUE(DanGaoView::getIsEnteredInRun());

    // Past the bar's 30 s throttle, so only the run flag can hold a second one back.
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    seconds(31);
    enterCake();
    EXPECT_EQ(javaCount("showInterstitial"), 1);

    // A new run asks again.
    newRun();
    EXPECT_FALSE(DanGaoView::getIsEnteredInRun());
    buildRoot();
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(40);
    enterCake();
    EXPECT_EQ(javaCount("showInterstitial"), 2);
}

// [SECTION] buttons and lists

TEST_F(DanGaoViewTest, AButtonOpensItsCategorysNineCellsAndTheShownCategoryIsNotRebuilt)
{
    DanGaoView* cake = enterCake();
    const struct {
        const char* button;
        DANGAO_LIST list;
        const char* iconName;
        const char* picture;
    } buttons[] = {
        {"naiyou", DANGAO_NAIYOU, "naiyou_icon", "wc_4/wc_ui/wc_naiyou_ui"},
        {"zhuangshi", DANGAO_ZHUANGSHI, "zhuangshi_icon", "wc_4/wc_ui/wc_zhuangshi_ui"},
        {"hua", DANGAO_HUA, "hua_icon", "wc_4/wc_ui/wc_hua_ui"},
        {"dangao", DANGAO_DANGAO, "dangao_icon", "wc_4/wc_ui/wc_dangao_ui"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        tapButton(cake, b.button);
        DanGaoListView* list = cake->getListView();
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(cake->getCurrentList(), b.list);
        EXPECT_EQ(list->getDirection(), LIST_VERTICAL);
        EXPECT_FALSE(list->getIsDroped());
        ASSERT_EQ(list->getIcons().size(), 9U);
        for (int n = 0; n < 9; ++n) {
            const VexoListIconView* icon = list->getIcons()[static_cast<std::size_t>(n)].get();
            EXPECT_NE(dynamic_cast<const DanGaoListIconView*>(icon), nullptr);
            EXPECT_EQ(icon->getIconNum(), n);
            EXPECT_EQ(icon->getIconStyle(), b.list);
            EXPECT_EQ(icon->getIconName(), b.iconName);
            EXPECT_EQ(icon->getFileName(), b.picture + std::to_string(n) + ".png");
            EXPECT_EQ(icon->getListView(), list);
        }
        // The same button again keeps the very cells and the table.
        const VexoListIconView* first = list->getIcons()[0].get();
        const lark::TableView* table = list->getTableView();
        tapButton(cake, b.button);
        EXPECT_EQ(list->getIcons()[0].get(), first);
        EXPECT_EQ(list->getTableView(), table);
    }
    // A list number outside the categories builds an empty list.
    cake->getListView()->onAddList(static_cast<DANGAO_LIST>(5));
    EXPECT_TRUE(cake->getListView()->getIcons().empty());
}

// [SECTION] cells onto the cake

TEST_F(DanGaoViewTest, EachCategorysCellsFlyOntoItsLayerAndCellZeroClearsIt)
{
    DanGaoView* cake = enterCake();
    VexoData* data = VexoData::getInstance();
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        const std::vector<std::string> before = shown(layer(cake, c.layer));
        tapButton(cake, c.button);
        tapCell(cake, 3); // 4 is locked
        // Stored at the tap; the layer changes when the flight lands, 0.6 s on.
        EXPECT_EQ((data->*c.stored)(), 3);
        EXPECT_EQ(shown(layer(cake, c.layer)), before);
        frames(33);
        EXPECT_EQ(shown(layer(cake, c.layer)), before);
        frames(3);
        const std::string item = std::string("wc_4/wc_dangao/wc_") + c.layer + "3.png";
        EXPECT_EQ(shown(layer(cake, c.layer)), std::vector<std::string>{item});

        tapCell(cake, 8);
        frames(40);
        EXPECT_EQ((data->*c.stored)(), 8);
        EXPECT_EQ(shown(layer(cake, c.layer)),
                  std::vector<std::string>{std::string("wc_4/wc_dangao/wc_") + c.layer + "8.png"});

        // Cell 0 acts at once: it stores the category's default and puts that on.
        tapCell(cake, 0);
        EXPECT_EQ((data->*c.stored)(), c.cleared);
        const std::vector<std::string> cleared =
            c.cleared > 0 ? std::vector<std::string>{"wc_4/wc_dangao/wc_dangao1.png"} : std::vector<std::string>{};
        EXPECT_EQ(shown(layer(cake, c.layer)), cleared);
        frames(40);
        EXPECT_EQ(shown(layer(cake, c.layer)), cleared);
        EXPECT_TRUE(cake->getIsListDone(c.list));
    }
    // Each category touched only its own layer: all others were cleared last.
    EXPECT_EQ(shown(layer(cake, "dangao")), std::vector<std::string>{"wc_4/wc_dangao/wc_dangao1.png"});
}

// [SECTION] the next button

TEST_F(DanGaoViewTest, NextShowsOnTheTapThatCompletesTheFourCategoriesAndNotBefore)
{
    struct Choice {
        const char* button;
        ssize_t cell;
    };
    struct Case {
        const char* name;
        std::vector<Choice> choices; // next shows with the last one only
    };
    const std::vector<Case> cases = {
        {"cream, flowers, then a decoration", {{"naiyou", 3}, {"hua", 2}, {"zhuangshi", 5}}},
        {"flowers cleared counts", {{"zhuangshi", 1}, {"naiyou", 6}, {"hua", 0}}},
        {"cells 0 only", {{"hua", 0}, {"zhuangshi", 0}, {"naiyou", 0}}},
        {"the base and repeats do not count",
         {{"dangao", 3}, {"naiyou", 1}, {"naiyou", 2}, {"dangao", 0}, {"hua", 7}, {"zhuangshi", 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entry starts the flags again; the choices stay in VexoData. (Through
        // home: every entry to the map counts towards the rating prompt.)
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        frames(40);
        ASSERT_FALSE(nextShown());
        DanGaoView* cake = enterCake();
        for (std::size_t i = 0; i < c.choices.size(); ++i) {
            SCOPED_TRACE(c.choices[i].button);
            choose(cake, c.choices[i].button, c.choices[i].cell);
            EXPECT_EQ(nextShown(), i + 1 == c.choices.size()) << "after choice " << i;
        }
        // Once shown, further taps leave it shown.
        choose(cake, "naiyou", 4);
        EXPECT_TRUE(nextShown());
    }
}

// [SECTION] scene switches

TEST_F(DanGaoViewTest, LeavingWhileAnItemFliesLeavesNothingBehind)
{
    DanGaoView* cake = enterCake();
    tapButton(cake, "hua");
    tapCell(cake, 6);
    WeakPtr<DanGaoView> gone(cake);
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(60);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(DanGaoView::DanGaoViewInstance, nullptr);
    EXPECT_EQ(VexoData::getInstance()->getHua(), 6) << "the choice was stored at the tap";
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildrenCount(), 0U) << "no flying item is left";
    EXPECT_FALSE(nextShown());

    // With the loading screen the view stays up 0.3 s longer, its flight taken away at
    // the start of the switch; the landing never comes.
    cake = enterCake();
    tapButton(cake, "zhuangshi");
    tapCell(cake, 2);
    gone = cake;
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    frames(25);
    EXPECT_EQ(gone.get(), nullptr);
    frames(120);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
    EXPECT_EQ(VexoData::getInstance()->getDanGaoZhuangShi(), 2);
}

// [SECTION] the pack's layouts

class DanGaoViewPackTest : public DanGaoViewTest {
protected:
    bool usesScratch() const override { return false; }
};

TEST_F(DanGaoViewPackTest, ThePacksCakeTakesEveryCategoryAndShowsNextOnceAllFourAreChosen)
{
    VexoData::getInstance()->setDanGao(2);
    DanGaoView* cake = enterCake();
    EXPECT_EQ(shown(layer(cake, "dangao")), std::vector<std::string>{"wc_4/wc_dangao/wc_dangao2.png"});
    EXPECT_FALSE(cake->getListView()->isVisible());
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        const Category& c = kCategories[i];
        SCOPED_TRACE(c.button);
        choose(cake, c.button, 3);
        // Cream, decorations, then flowers complete it; the base was chosen from the start.
        EXPECT_EQ(nextShown(), i >= 2);
        EXPECT_EQ(cake->getCurrentList(), c.list);
        EXPECT_EQ((VexoData::getInstance()->*c.stored)(), 3);
        EXPECT_EQ(shown(layer(cake, c.layer)),
                  std::vector<std::string>{std::string("wc_4/wc_dangao/wc_") + c.layer + "3.png"});
        auto* item = dynamic_cast<lark::Sprite*>(layer(cake, c.layer)->getChildren().front());
        ASSERT_NE(item, nullptr);
        EXPECT_GT(item->getContentSize().width, 0.0f) << "the pack has the picture";
    }
}

} // namespace
