// The dress-up scene on the real layer stack, played with touches on small layouts
// written ahead of the pack: every category button opening its nine cells, a tap and a
// sideways drag out of the list each putting the item on (stored at once, shown when
// it lands), cell 0 resetting its category, the dress against top and skirt, the shoe
// mode lowering the second page until "up", the bride rebuilt on entry with the face
// snapshot, one interstitial for the first entry of a run, and a switch mid-flight.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/TableView.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/scenes/DressView.h"
#include "game/state/VexoData.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;

namespace {

// The bride: "girl" holding one target per category and the face, in design points
// of a 768 × 1024 window (the layout's scale is 1).
constexpr const char* kBrideLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"name": "girl", "position": [100, 150], "size": [400, 800], "children": [
      {"name": "toufa_hou", "position": [100, 520], "size": [200, 260]},
      {"name": "yifu", "position": [60, 80], "size": [280, 420]},
      {"name": "xiayi", "position": [60, 80], "size": [280, 240]},
      {"name": "shangyi", "position": [80, 300], "size": [240, 200]},
      {"name": "xiezi", "position": [120, 0], "size": [160, 80]},
      {"name": "face", "kind": "Node", "anchor": [0.5, 0.5], "position": [200, 620], "size": [120, 160]},
      {"name": "toufa", "position": [100, 540], "size": [200, 240]},
      {"name": "tousha", "position": [40, 400], "size": [320, 400]},
      {"name": "toushi", "position": [150, 740], "size": [100, 50]},
      {"name": "xianglian", "position": [150, 500], "size": [100, 60]},
      {"name": "erhuan", "position": [120, 600], "size": [160, 40]},
      {"name": "shouchi", "position": [260, 260], "size": [120, 140]}
    ]}
  ]}
})";

constexpr const char* kBackdropLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bg", "size": [768, 1024], "background": "#f8e8f0"}
  ]}
})";

// The bar: five buttons a page, 110 points apart left of the list, "up" above page 2's
// place. Every button is the 64 × 64 star of the pack.
constexpr const char* kBarLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bg", "size": [768, 200]},
    {"name": "tool", "children": [
      {"name": "tool1", "children": [
        {"kind": "Sprite", "name": "toufa", "tag": 1, "picture": "common/xingxing.png", "position": [80, 100]},
        {"kind": "Sprite", "name": "yifu", "tag": 2, "picture": "common/xingxing.png", "position": [190, 100]},
        {"kind": "Sprite", "name": "xiezi", "tag": 3, "picture": "common/xingxing.png", "position": [300, 100]},
        {"kind": "Sprite", "name": "toushi", "tag": 4, "picture": "common/xingxing.png", "position": [410, 100]},
        {"kind": "Sprite", "name": "tousha", "tag": 5, "picture": "common/xingxing.png", "position": [520, 100]}
      ]},
      {"name": "tool2", "position": [768, 0], "children": [
        {"kind": "Sprite", "name": "xianglian", "tag": 6, "picture": "common/xingxing.png", "position": [80, 100]},
        {"kind": "Sprite", "name": "erhuan", "tag": 7, "picture": "common/xingxing.png", "position": [190, 100]},
        {"kind": "Sprite", "name": "shouchi", "tag": 8, "picture": "common/xingxing.png", "position": [300, 100]},
        {"kind": "Sprite", "name": "shangyi", "tag": 9, "picture": "common/xingxing.png", "position": [410, 100]},
        {"kind": "Sprite", "name": "xiayi", "tag": 10, "picture": "common/xingxing.png", "position": [520, 100]}
      ]}
    ]},
    {"kind": "Sprite", "name": "up", "picture": "common/xingxing.png", "position": [400, 260]}
  ]}
})";

struct Category {
    const char* button;
    DRESS_LIST list;
    const char* cellPrefix;
    const char* iconName;
    std::vector<const char*> targets; // under "girl"
    std::vector<const char*> itemPrefixes;
    std::int32_t (VexoData::*number)() const;
    void (VexoData::*store)(std::int32_t);
    std::int32_t reset; // stored by cell 0
};

const std::vector<Category> kCategories = {
    {"toufa", DRESS_TOUFA, "wc_3/wc_ui/wc_toufa_ui", "dressup_toufa_icon", {"toufa", "toufa_hou"},
     {"wc_3/wc_zhuangban/wc_toufa", "wc_3/wc_zhuangban/wc_toufahou"}, &VexoData::getTouFa, &VexoData::setTouFa, 1},
    {"yifu", DRESS_YIFU, "wc_3/wc_ui/wc_yifu_ui", "dressup_yifu_icon", {"yifu"}, {"wc_3/wc_zhuangban/wc_yifu"},
     &VexoData::getYiFu, &VexoData::setYiFu, 1},
    {"toushi", DRESS_TOUSHI, "wc_3/wc_ui/wc_toushi_ui", "dressup_toushi_icon", {"toushi"},
     {"wc_3/wc_zhuangban/wc_toushi"}, &VexoData::getTouShi, &VexoData::setTouShi, 0},
    {"tousha", DRESS_TOUSHA, "wc_3/wc_ui/wc_tousha_ui", "dressup_tousha_icon", {"tousha"},
     {"wc_3/wc_zhuangban/wc_tousha"}, &VexoData::getTouSha, &VexoData::setTouSha, 0},
    {"xianglian", DRESS_XIANGLIAN, "wc_3/wc_ui/wc_xianglian_ui", "dressup_xianglian_icon", {"xianglian"},
     {"wc_3/wc_zhuangban/wc_xianglian"}, &VexoData::getXiangLian, &VexoData::setXiangLian, 0},
    {"erhuan", DRESS_ERHUAN, "wc_3/wc_ui/wc_erhuan_ui", "dressup_erhuan_icon", {"erhuan"},
     {"wc_3/wc_zhuangban/wc_erhuan"}, &VexoData::getErHuan, &VexoData::setErHuan, 0},
    {"shouchi", DRESS_SHOUCHI, "wc_3/wc_ui/wc_shouna_ui", "dressup_shouchi_icon", {"shouchi"},
     {"wc_3/wc_zhuangban/wc_shouna"}, &VexoData::getShouChi, &VexoData::setShouChi, 0},
    {"shangyi", DRESS_SHANGYI, "3/ui/shangyi_ui", "dressup_shangyi_icon", {"shangyi"}, {"3/st/shangyi_"},
     &VexoData::getShangYi, &VexoData::setShangYi, 1},
    {"xiayi", DRESS_XIAYI, "3/ui/xiayi_ui", "dressup_xiayi_icon", {"xiayi"}, {"3/st/xiayi_"}, &VexoData::getXiaYi,
     &VexoData::setXiaYi, 1},
    // Last: the shoe button lowers the page the later buttons stand on.
    {"xiezi", DRESS_XIEZI, "wc_3/wc_ui/wc_xiezi_ui", "dressup_xie_icon", {"xiezi"}, {"wc_3/wc_zhuangban/wc_xiezi"},
     &VexoData::getShoe, &VexoData::setShoe, 1},
};

const Category& categoryNamed(const std::string& button)
{
    for (const Category& c : kCategories) {
        if (button == c.button) {
            return c;
        }
    }
    ADD_FAILURE() << "no category " << button;
    return kCategories[0];
}

class DressViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({768, 1024});
        scratch.write("3.csb", std::string(kBrideLayout));
        scratch.write("3_bj.csb", std::string(kBackdropLayout));
        scratch.write("3_ui.csb", std::string(kBarLayout));
        for (const Category& c : kCategories) {
            for (int n = 0; n < 9; ++n) {
                writePicture(c.cellPrefix + std::to_string(n) + ".png", 40);
            }
            for (const char* prefix : c.itemPrefixes) {
                for (int n = 1; n < 9; ++n) {
                    writePicture(prefix + std::to_string(n) + ".png", 10 + n);
                }
            }
        }
        lark::FileUtils::getInstance().addSearchPath(scratch.path().string(), true);
        buildRootOnMap();
    }

    void writePicture(const std::string& name, int side)
    {
        RefPtr<lark::Image> image(new lark::Image());
        image->release();
        ASSERT_TRUE(image->initWithSize(side, side));
        std::fill(image->getData(), image->getData() + image->getDataLen(), std::uint8_t{180});
        std::filesystem::create_directories(std::filesystem::path(scratch.file(name)).parent_path());
        ASSERT_TRUE(image->saveToFile(scratch.file(name)));
    }

    // Into the scene, its bar's entry slide across both pages played.
    void enter()
    {
        VexoScreenManager::getInstance()->changeScene(SCENE_DRESS, false);
        seconds(0.6f);
        view = DressView::DressViewInstance;
        bar = DressToolView::DressToolViewInstance;
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(VexoMainLayer::getInstance()->getUINode(), view);
        ASSERT_NE(bar, nullptr);
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static Vec2 centre(Node* node) { return node->convertToWorldSpaceAR({0, 0}); }

    void tapAt(Vec2 at)
    {
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, at);
        frames(1);
        dispatcher()->handleTouchUp(id, at);
        frames(1);
    }

    // The bar's button `name`, its page brought into view.
    Node* showButton(const std::string& name) { return showToolOnBar(bar, name); }

    void tapButton(const std::string& name) { tapAt(centre(showButton(name))); }

    DressListView* list() const { return view->getListView(); }

    // The world centre of cell `n`, once the list has run back to its first cell.
    Vec2 cellPoint(int n)
    {
        seconds(0.7f);
        lark::TableViewCell* cell = list()->getTableView()->cellAtIndex(n);
        EXPECT_NE(cell, nullptr) << "cell " << n << " is not in view";
        if (cell == nullptr) {
            return {};
        }
        const lark::Size size = cell->getContentSize();
        return cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    // Down on cell `n`, 61 points to the left (out of the list), to `release`, up.
    void dragCell(int n, Vec2 release)
    {
        const Vec2 from = cellPoint(n);
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, from);
        frames(1);
        dispatcher()->handleTouchMove(id, from + Vec2(-61, 0));
        frames(1);
        dispatcher()->handleTouchMove(id, release);
        frames(1);
        dispatcher()->handleTouchUp(id, release);
    }

    Node* target(const char* name) const
    {
        Node* girl = view->getUINode()->getChildByName("girl");
        Node* node = girl != nullptr ? girl->getChildByName(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }

    // The pictures a target shows, one per child sprite.
    std::vector<std::string> shown(const char* name) const
    {
        std::vector<std::string> files;
        for (Node* child : target(name)->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            files.push_back(sprite != nullptr ? sprite->getFileName() : "(not a sprite)");
        }
        return files;
    }

    // The sprites flying on the effect layer, by picture and position there.
    static std::vector<lark::Sprite*> flying()
    {
        std::vector<lark::Sprite*> sprites;
        for (Node* child : VexoEffectLayer::getInstance()->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && child->getName() != VexoEffectLayer::kDropViewName) {
                sprites.push_back(sprite);
            }
        }
        return sprites;
    }

    lark::filetest::TempDir scratch;
    DressView* view = nullptr;
    DressToolView* bar = nullptr;
    int _nextTouch = 0;
};

std::string picture(const char* prefix, int n)
{
    return prefix + std::to_string(n) + ".png";
}

// [SECTION] the category buttons

TEST_F(DressViewTest, EachCategoryButtonOpensItsNineCells)
{
    enter();
    ASSERT_FALSE(list()->isVisible()) << "hidden until a button asks for it";
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        EXPECT_TRUE(list()->isVisible());
        ASSERT_EQ(list()->getIcons().size(), 9u);
        for (int n = 0; n < 9; ++n) {
            const auto& icon = list()->getIcons()[static_cast<std::size_t>(n)];
            EXPECT_EQ(icon->getFileName(), picture(c.cellPrefix, n));
            EXPECT_EQ(icon->getIconName(), c.iconName);
            EXPECT_EQ(icon->getIconNum(), n);
            EXPECT_EQ(icon->getIconStyle(), c.list);
        }
        EXPECT_TRUE(list()->getIsDroped());
        EXPECT_EQ(list()->getDirection(), LIST_VERTICAL);
    }
    // A value that is no category builds the hair list.
    for (int odd : {0, 11, -3}) {
        view->onAddList(static_cast<DRESS_LIST>(odd));
        ASSERT_EQ(list()->getIcons().size(), 9u);
        EXPECT_EQ(list()->getIcons()[4]->getFileName(), "wc_3/wc_ui/wc_toufa_ui4.png") << odd;
        EXPECT_EQ(list()->getIcons()[4]->getIconStyle(), DRESS_TOUFA) << odd;
    }
}

// The same button twice: new cells each time, and the strip runs back to its start.
TEST_F(DressViewTest, TheSameCategoryTwiceRebuildsTheListAndRunsItBack)
{
    enter();
    tapButton("toushi");
    seconds(0.7f);
    const Vec2 settled = list()->getTableView()->getContentOffset();
    lark::WeakPtr<VexoListIconView> first(list()->getIcons()[0].get());
    tapButton("toushi");
    frames(2);
    EXPECT_EQ(first.get(), nullptr) << "the old cells are let go";
    EXPECT_NE(list()->getTableView()->getContentOffset(), settled) << "the strip starts from its end";
    seconds(0.7f);
    EXPECT_EQ(list()->getTableView()->getContentOffset(), settled);
    EXPECT_EQ(list()->getIcons()[0]->getFileName(), "wc_3/wc_ui/wc_toushi_ui0.png");
}

// [SECTION] putting items on

// A tap on cell n of every category: the number is stored at once, the cell's picture
// flies in and the item shows on its target(s) only when it lands.
TEST_F(DressViewTest, ATappedCellIsStoredAtOnceAndShownWhenItLands)
{
    enter();
    int n = 1;
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        const std::vector<std::string> before = shown(c.targets[0]);
        const Vec2 from = cellPoint(n);
        tapAt(from);
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), n);
        const std::vector<lark::Sprite*> inFlight = flying();
        ASSERT_EQ(inFlight.size(), 1u);
        EXPECT_EQ(inFlight[0]->getFileName(), picture(c.cellPrefix, n));
        EXPECT_EQ(shown(c.targets[0]), before) << "not before it lands";
        seconds(0.7f);
        EXPECT_TRUE(flying().empty());
        for (std::size_t k = 0; k < c.targets.size(); ++k) {
            EXPECT_EQ(shown(c.targets[k]), std::vector<std::string>{picture(c.itemPrefixes[k], n)}) << c.targets[k];
        }
        // Cells 1 to 5 are in view; cell 4 of every list is kept for the item locks.
        n = n == 3 ? 5 : n % 5 + 1;
    }
}

// A cell dragged sideways out of the list and let go over the bride: put on once,
// flying in from where the copy was let go.
TEST_F(DressViewTest, ACellDraggedOutOfTheListIsPutOnOnceFromWhereItWasLetGo)
{
    enter();
    struct Case {
        const char* button;
        int cell;
        Vec2 release;
    };
    const std::vector<Case> cases = {{"tousha", 3, {300, 600}}, {"yifu", 2, {150, 400}}, {"xiezi", 5, {500, 900}}};
    for (const Case& d : cases) {
        const Category& c = categoryNamed(d.button);
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        dragCell(d.cell, d.release);
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), d.cell);
        const std::vector<lark::Sprite*> inFlight = flying();
        ASSERT_EQ(inFlight.size(), 1u) << "one flight";
        EXPECT_EQ(inFlight[0]->getFileName(), picture(c.cellPrefix, d.cell));
        const Vec2 start = VexoEffectLayer::getInstance()->convertToNodeSpace(d.release);
        EXPECT_NEAR(inFlight[0]->getPosition().x, start.x, 0.01f);
        EXPECT_NEAR(inFlight[0]->getPosition().y, start.y, 0.01f);
        seconds(0.7f);
        EXPECT_TRUE(flying().empty());
        EXPECT_EQ(shown(c.targets[0]), std::vector<std::string>{picture(c.itemPrefixes[0], d.cell)});
        EXPECT_TRUE(list()->getIcons()[static_cast<std::size_t>(d.cell)]->isVisible()) << "the cell is back";
    }
}

// Cell 0 stores the category's default and puts it on at once, without a flight.
TEST_F(DressViewTest, CellZeroResetsItsCategoryAtOnce)
{
    enter();
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        (VexoData::getInstance()->*c.store)(4);
        tapButton(c.button);
        tapAt(cellPoint(0));
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), c.reset);
        EXPECT_TRUE(flying().empty()) << "no flight";
        for (std::size_t k = 0; k < c.targets.size(); ++k) {
            const std::vector<std::string> want =
                c.reset > 0 ? std::vector<std::string>{picture(c.itemPrefixes[k], c.reset)} : std::vector<std::string>{};
            EXPECT_EQ(shown(c.targets[k]), want) << c.targets[k];
        }
    }
}

// A dress is never worn with a top or a skirt, whichever list they come from.
TEST_F(DressViewTest, ADressAndATopOrSkirtTakeEachOtherOff)
{
    enter();
    VexoData* data = VexoData::getInstance();
    auto choose = [&](const char* button, int n) {
        tapButton(button);
        tapAt(cellPoint(n));
        seconds(0.7f);
    };
    choose("yifu", 2);
    ASSERT_EQ(shown("yifu"), std::vector<std::string>{"wc_3/wc_zhuangban/wc_yifu2.png"});

    choose("shangyi", 5);
    EXPECT_EQ(data->getYiFu(), 0);
    EXPECT_TRUE(shown("yifu").empty());
    EXPECT_EQ(data->getShangYi(), 5);
    EXPECT_EQ(shown("shangyi"), std::vector<std::string>{"3/st/shangyi_5.png"});
    EXPECT_EQ(data->getXiaYi(), 1);
    EXPECT_EQ(shown("xiayi"), std::vector<std::string>{"3/st/xiayi_1.png"});

    choose("xiayi", 3); // no dress worn: the top stays
    EXPECT_EQ(data->getShangYi(), 5);
    EXPECT_EQ(shown("xiayi"), std::vector<std::string>{"3/st/xiayi_3.png"});

    choose("yifu", 5);
    EXPECT_EQ(shown("yifu"), std::vector<std::string>{"wc_3/wc_zhuangban/wc_yifu5.png"});
    EXPECT_EQ(data->getShangYi(), 0);
    EXPECT_EQ(data->getXiaYi(), 0);
    EXPECT_TRUE(shown("shangyi").empty());
    EXPECT_TRUE(shown("xiayi").empty());

    choose("xiayi", 2); // with the dress on: off it goes, top 1 with the skirt
    EXPECT_EQ(data->getYiFu(), 0);
    EXPECT_TRUE(shown("yifu").empty());
    EXPECT_EQ(shown("shangyi"), std::vector<std::string>{"3/st/shangyi_1.png"});
    EXPECT_EQ(shown("xiayi"), std::vector<std::string>{"3/st/xiayi_2.png"});
}

// [SECTION] the shoe mode

TEST_F(DressViewTest, TheShoeButtonLowersTheSecondPageUntilUpIsTapped)
{
    enter();
    Node* page = bar->getToolNode()->getChildByName("tool2");
    Node* up = bar->getUpButton();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(up, nullptr);
    const Vec2 upHome = up->getPosition();
    EXPECT_EQ(up->getScale(), 0.0f);

    // "up" at scale 0 answers no tap.
    tapAt(centre(up));
    seconds(0.6f);
    EXPECT_EQ(page->getPosition(), Vec2(768, 0));
    EXPECT_FALSE(list()->isVisible());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapButton("xiezi");
        EXPECT_TRUE(list()->isVisible());
        EXPECT_EQ(list()->getIcons()[0]->getIconStyle(), DRESS_XIEZI);
        EXPECT_FALSE(bar->getPageNode()->isVisible()) << "the page dots go";
        seconds(0.55f);
        EXPECT_EQ(page->getPosition(), Vec2(768, -200));
        EXPECT_EQ(up->getScale(), 1.0f);
        EXPECT_GT(up->getNumberOfRunningActions(), 0u) << "up hops";
        seconds(0.25f); // mid-hop
        EXPECT_GT(up->getPosition().y, upHome.y);
        EXPECT_LE(up->getPosition().y, upHome.y + 20.0f + 0.01f);
        EXPECT_EQ(up->getPosition().x, upHome.x);

        if (round == 0) {
            // Tapped again mid-hop: the hop starts over from its place, not from mid-air.
            const Vec2 at = centre(showButton("xiezi"));
            ASSERT_GT(up->getPosition().y, upHome.y + 1.0f);
            dispatcher()->handleTouchDown(_nextTouch, at);
            frames(1);
            dispatcher()->handleTouchUp(_nextTouch++, at);
            EXPECT_EQ(up->getPosition(), upHome);
            EXPECT_EQ(up->getNumberOfRunningActions(), 1u);
            seconds(0.25f);
        }

        tapAt(upHome);
        EXPECT_EQ(up->getScale(), 0.0f);
        EXPECT_EQ(up->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(up->getPosition(), upHome);
        EXPECT_FALSE(bar->getPageNode()->isVisible()) << "the dots wait for the page";
        seconds(0.55f);
        EXPECT_EQ(page->getPosition(), Vec2(768, 0));
        EXPECT_TRUE(bar->getPageNode()->isVisible());
        EXPECT_EQ(list()->getIcons()[0]->getIconStyle(), DRESS_XIEZI) << "the shoe list stays";
    }
    // Page 2's buttons answer again where they stand.
    tapButton("erhuan");
    EXPECT_EQ(list()->getIcons()[0]->getIconStyle(), DRESS_ERHUAN);
}

// [SECTION] entering and leaving

// On entry the bride wears what is stored, top and skirt too when no dress is worn,
// and her face is the make-up snapshot fitted to the face node.
TEST_F(DressViewTest, EntryPastesTheSnapshotAndPutsTheStoredOutfitOn)
{
    VexoData* data = VexoData::getInstance();
    RefPtr<lark::RenderTexture> photo(lark::RenderTexture::create(240, 200));
    ASSERT_NE(photo.get(), nullptr);
    data->setSaveFace(photo.get());
    for (const Category& c : kCategories) {
        (data->*c.store)(3);
    }
    data->setYiFu(0);
    enter();

    Node* face = target("face");
    ASSERT_EQ(face->getChildren().size(), 1u);
    EXPECT_EQ(face->getChildren()[0], photo.get());
    EXPECT_NEAR(photo->getContentSize().width * photo->getScaleX(), 120.0f, 0.01f);
    EXPECT_NEAR(photo->getContentSize().height * photo->getScaleY(), 160.0f, 0.01f);

    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        if (c.list != DRESS_YIFU) {
            for (std::size_t k = 0; k < c.targets.size(); ++k) {
                EXPECT_EQ(shown(c.targets[k]), std::vector<std::string>{picture(c.itemPrefixes[k], 3)});
            }
        } else {
            EXPECT_TRUE(shown(c.targets[0]).empty());
        }
        EXPECT_EQ((data->*c.number)(), c.list == DRESS_YIFU ? 0 : 3) << "entry stores nothing";
    }
    EXPECT_TRUE(flying().empty()) << "no flights on entry";

    // With a dress stored, the next entry puts it on and takes the top and skirt off.
    data->setYiFu(6);
    enter();
    EXPECT_EQ(shown("yifu"), std::vector<std::string>{"wc_3/wc_zhuangban/wc_yifu6.png"});
    EXPECT_EQ(data->getShangYi(), 0);
    EXPECT_EQ(data->getXiaYi(), 0);
}

TEST_F(DressViewTest, OnlyTheFirstEntryOfARunAsksForAnInterstitial)
{
    ASSERT_EQ(javaCount("showInterstitial"), 0);
    enter();
    EXPECT_EQ(javaCount("showInterstitial"), 1);
    seconds(31.0f); // past the pause between two interstitials
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(40);
    enter();
    EXPECT_EQ(javaCount("showInterstitial"), 1) << "a later entry asks for none";
    VexoSDKManager::showInterstial();
    ASSERT_EQ(javaCount("showInterstitial"), 2) << "the pause is over: an ask would have shown";

    // A new run starts afresh.
    newRun();
    buildRoot();
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(40);
    enter();
    EXPECT_EQ(javaCount("showInterstitial"), 3);
}

// The scene left while a chosen item flies: the flight goes with it, nothing lands on
// the next scene, and the choice stays stored.
TEST_F(DressViewTest, LeavingMidFlightLeavesNothingBehind)
{
    enter();
    for (const char* button : {"toufa", "shouchi"}) {
        SCOPED_TRACE(button);
        const Category& c = categoryNamed(button);
        tapButton(button);
        if (std::string(button) == "toufa") {
            tapAt(cellPoint(2));
        } else {
            dragCell(2, {300, 500});
            frames(1);
        }
        ASSERT_EQ(flying().size(), 1u);
        lark::WeakPtr<lark::Sprite> flight(flying()[0]);
        lark::WeakPtr<DressView> old(view);
        seconds(0.2f);
        VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        seconds(1.0f);
        EXPECT_EQ(old.get(), nullptr) << "the view is freed";
        EXPECT_EQ(DressView::DressViewInstance, nullptr);
        EXPECT_EQ(DressToolView::DressToolViewInstance, nullptr);
        EXPECT_EQ(flight.get(), nullptr) << "the flying sprite is gone";
        EXPECT_TRUE(flying().empty());
        EXPECT_EQ(VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName), nullptr);
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), 2);
        enter();
        EXPECT_EQ(shown(c.targets[0]), std::vector<std::string>{picture(c.itemPrefixes[0], 2)}) << "worn next time";
    }
}

// [SECTION] on the pack's own layouts

// The scene as the game ships it: the pack's bride, bar and pictures, nothing ahead.
class DressViewPackTest : public DressViewTest {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({1080, 2340});
        buildRootOnMap();
    }
};

// Every button of the pack's bar, on its page, opens its list, and cell 2 of each puts
// a picture of the pack on the bride when it lands. The shoes lower their own page;
// "up" brings it back before the next button of that page.
TEST_F(DressViewPackTest, EveryButtonOfThePackOpensItsListAndItsCellsDressTheBride)
{
    enter();
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.button);
        tapButton(c.button);
        ASSERT_TRUE(list()->isVisible());
        ASSERT_EQ(list()->getIcons().size(), 9u);
        EXPECT_EQ(list()->getIcons()[0]->getIconStyle(), c.list);
        for (const auto& icon : list()->getIcons()) {
            EXPECT_TRUE(lark::FileUtils::getInstance().isFileExist(icon->getFileName())) << icon->getFileName();
        }
        tapAt(cellPoint(2));
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), 2);
        seconds(0.7f);
        for (std::size_t k = 0; k < c.targets.size(); ++k) {
            ASSERT_EQ(shown(c.targets[k]), std::vector<std::string>{picture(c.itemPrefixes[k], 2)}) << c.targets[k];
            const lark::Size size = target(c.targets[k])->getChildren()[0]->getContentSize();
            EXPECT_GT(size.width * size.height, 0.0f) << "the picture is drawn";
        }
        if (c.list == DRESS_XIEZI) {
            Node* page = bar->getToolNode()->getChildByName("tool2");
            EXPECT_EQ(page->getPosition(), Vec2(768, -200));
            seconds(0.3f);
            tapAt(centre(bar->getUpButton()));
            seconds(0.6f);
            EXPECT_EQ(page->getPosition(), Vec2(768, 0));
            EXPECT_EQ(bar->getUpButton()->getScale(), 0.0f);
        }
    }
}

// The face painted in make-up comes with the bride: leaving make-up photographs it and
// the dress-up scene pastes that photograph in place of the layout's face.
TEST_F(DressViewPackTest, TheMakeUpFaceIsPastedOnTheBride)
{
    VexoScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, false);
    seconds(1.0f);
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(40);
    lark::RenderTexture* photo = VexoData::getInstance()->getSaveFace();
    ASSERT_NE(photo, nullptr);
    enter();
    Node* face = target("face");
    ASSERT_EQ(face->getChildren().size(), 1u) << "the layout's face is replaced";
    EXPECT_EQ(face->getChildren()[0], photo);
    EXPECT_NEAR(photo->getContentSize().width * photo->getScaleX(), face->getContentSize().width, 0.01f);
    EXPECT_NEAR(photo->getContentSize().height * photo->getScaleY(), face->getContentSize().height, 0.01f);
}

} // namespace
