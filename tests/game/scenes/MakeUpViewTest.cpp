// The make-up scene on the real layer stack and the built asset pack, played with
// touches: a brow colour painted within the pencil's radius, the clear cells of every
// painted layer, the pupil tool that never lifts, the colour list kept for the
// category already shown, and one face snapshot per way out of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/TableView.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/VexoDrawManager.h"
#include "game/scenes/MakeUpView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;

namespace {

constexpr float kTipTurn = 0.66577375f;

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const lark::Image& image)
{
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

RefPtr<lark::Image> decode(const std::string& file)
{
    RefPtr<lark::Image> image(new lark::Image());
    image->release();
    EXPECT_TRUE(image->initWithImageFile(file)) << file;
    return image;
}

// What a sprite shows, as straight RGBA rows from the top.
RefPtr<lark::Image> shownBy(lark::Sprite* sprite)
{
    RefPtr<lark::Image> image(sprite->getTexture()->newImage());
    image->release();
    return image;
}

class MakeUpViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({768, 1024});
        buildRootOnMap();
        VexoScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, false);
        seconds(1.0f); // the bar's entry slide across its four pages
        view = MakeUpView::MakeUpViewInstance;
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(VexoMainLayer::getInstance()->getUINode(), view);
        bar = MakeUpToolView::MakeUpToolViewInstance;
        ASSERT_NE(bar, nullptr);
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static Vec2 centre(Node* node) { return node->convertToWorldSpaceAR({0, 0}); }

    void tap(Vec2 at)
    {
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, at);
        frames(1);
        dispatcher()->handleTouchUp(id, at);
        frames(1);
    }

    // Down on the tool, pulled 100 points up out of the bar and held there while the
    // copy's pulse (which scales it, and so moves its tip) plays, then through `path`,
    // up at its last point; a frame after each event.
    void drag(Node* tool, const std::vector<Vec2>& path)
    {
        const int id = _nextTouch++;
        const Vec2 from = centre(tool);
        dispatcher()->handleTouchDown(id, from);
        frames(1);
        Vec2 at = from + Vec2(0, 100);
        dispatcher()->handleTouchMove(id, at);
        seconds(0.5f);
        for (Vec2 p : path) {
            at = p;
            dispatcher()->handleTouchMove(id, at);
            frames(1);
        }
        dispatcher()->handleTouchUp(id, at);
        frames(1);
    }

    // The tool of the bar named `name`, its page brought into view.
    Node* showTool(const std::string& name) { return showToolOnBar(bar, name); }

    MakeUpListView* list() const { return view->getListView(); }

    // A tap on cell `n` of the list shown, once the list has run back to its start.
    void tapCell(int n)
    {
        seconds(0.7f);
        lark::TableViewCell* cell = list()->getTableView()->cellAtIndex(n);
        ASSERT_NE(cell, nullptr) << "cell " << n << " is not in view";
        const lark::Size size = cell->getContentSize();
        tap(cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }

    std::vector<std::string> cellPictures() const
    {
        std::vector<std::string> files;
        for (const auto& icon : list()->getIcons()) {
            files.push_back(icon->getFileName());
        }
        return files;
    }

    lark::Sprite* layer(const char* name) const
    {
        auto* sprite = dynamic_cast<lark::Sprite*>(view->getFaceNode()->getChildByName(name));
        EXPECT_NE(sprite, nullptr) << name;
        return sprite;
    }

    static Node* copy() { return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName); }

    MakeUpView* view = nullptr;
    MakeUpToolView* bar = nullptr;
    int _nextTouch = 0;
};

// [SECTION] painting

// Brow colour 3, then a horizontal pencil stroke: the layer shows brow picture 3 up to
// ten points from the stroke's line and picture 1 beyond; nothing else anywhere.
TEST_F(MakeUpViewTest, BrowColourThreePaintsBrowPictureThreeWithinTenPointsOfTheStroke)
{
    Node* pencil = showTool("meibi");
    tap(centre(pencil));
    ASSERT_EQ(view->getCurrentList(), MAKE_UP_MEIMAO);
    tapCell(3);
    ASSERT_EQ(VexoData::getInstance()->getMeiMao1(), 3);
    EXPECT_GT(pencil->getNumberOfRunningActions(), 0u) << "the pencil hops once its colour is picked";

    lark::Sprite* brows = layer("meimao");
    const RefPtr<lark::Image> start = decode("wc_2/wc_zhuangban/wc_meimao1.png");
    const RefPtr<lark::Image> colour = decode("wc_2/wc_zhuangban/wc_meimao3.png");
    ASSERT_TRUE(bytesOf(*shownBy(brows)) == bytesOf(*start));

    // The pencil's copy is 200 × 60 at scale 1, turned by 45°: its point lies
    // 0.65 w c² to the left of the finger and 0.65 w c above it.
    const float w = static_cast<lark::Sprite*>(pencil)->getContentSize().width;
    const Vec2 offset(-0.65f * w * kTipTurn * kTipTurn, 0.65f * w * kTipTurn);
    const int height = start->getHeight();
    const int width = start->getWidth();
    // The stroke runs along the row 30 points above the layer's bottom, across both
    // brows; points are half-way between pixels. A radius of 9 or 11 would show on the
    // rows 9.5 and 11.5 from the line; the rows 10.5 away lie on the brush's edge.
    const Vec2 origin = brows->convertToWorldSpace({0, 0});
    const float lineY = 30.5f;
    const float x0 = 10.5f;
    const float x1 = static_cast<float>(width) - 9.5f;
    std::vector<Vec2> path;
    for (float x = x0; x <= x1; x += 8.0f) {
        path.push_back(origin + Vec2(x, lineY) - offset);
    }
    drag(pencil, path);
    ASSERT_EQ(copy() == nullptr || copy()->getNumberOfRunningActions() > 0, true) << "the copy flies back";

    const RefPtr<lark::Image> shown = shownBy(brows);
    ASSERT_EQ(shown->getWidth(), width);
    int inside = 0, outside = 0, wrong = 0;
    // Columns well inside the stroke, where only the distance from its line counts.
    for (int x = static_cast<int>(x0) + 15; x <= static_cast<int>(x1) - 15; ++x) {
        for (int y = 1; y <= height; ++y) {
            const int offsetBytes = 4 * (x + width * (height - y));
            const std::uint8_t* got = shown->getData() + offsetBytes;
            const std::uint8_t* painted = colour->getData() + offsetBytes;
            const std::uint8_t* plain = start->getData() + offsetBytes;
            if (std::equal(painted, painted + 4, plain)) {
                continue; // the two pictures agree here: nothing to tell
            }
            const float distance = std::fabs(static_cast<float>(y) - lineY);
            const std::uint8_t* want = nullptr;
            if (distance <= 9.5f) {
                want = painted;
                ++inside;
            } else if (distance >= 11.5f) {
                want = plain;
                ++outside;
            } else {
                continue;
            }
            if (!std::equal(want, want + 4, got) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " (" << distance << " from the line) is "
                              << (want == painted ? "not painted" : "painted");
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, 50) << "the stroke crosses the brow";
    EXPECT_GT(outside, 50) << "brow pixels lie beyond the radius too";
    // Every pixel of the layer is one of the two pictures'.
    int foreign = 0;
    for (std::size_t i = 0; i < shown->getDataLen(); i += 4) {
        const bool fromStart = std::equal(shown->getData() + i, shown->getData() + i + 4, start->getData() + i);
        const bool fromColour = std::equal(shown->getData() + i, shown->getData() + i + 4, colour->getData() + i);
        foreign += fromStart || fromColour ? 0 : 1;
    }
    EXPECT_EQ(foreign, 0);
}

// About half of the strokes, at random, end with a burst of "sanhua3.plist" on the face and play "girl.mp3".
TEST_F(MakeUpViewTest, AboutHalfTheStrokesEndWithSparklesAndASound)
{
    Node* lipstick = showTool("kouhong");
    Node* face = view->getFaceNode();
    constexpr int kStrokes = 40;
    int sparkles = 0, cheers = 0;
    auto bursts = [face] {
        std::vector<lark::WeakPtr<lark::ParticleSystem>> found;
        for (Node* child : face->getChildren()) {
            if (auto* system = dynamic_cast<lark::ParticleSystem*>(child)) {
                found.emplace_back(system);
            }
        }
        return found;
    };
    for (int i = 0; i < kStrokes; ++i) {
        const auto before = bursts();
        const std::vector<std::string> soundsBefore = soundCalls();
        drag(lipstick, {{300, 500}, {340, 520}});
        std::vector<lark::ParticleSystem*> added;
        for (const auto& system : bursts()) {
            const bool old = std::any_of(before.begin(), before.end(),
                                         [&](const auto& earlier) { return earlier.get() == system.get(); });
            if (!old) {
                added.push_back(system.get());
            }
        }
        ASSERT_LE(added.size(), 1u);
        const bool burst = added.size() == 1;
        sparkles += burst ? 1 : 0;
        if (burst) {
            const lark::Size size = face->getContentSize();
            EXPECT_EQ(added[0]->getPosition(), Vec2(size.width * 0.5f, size.height * 0.5f));
        }
        const std::vector<std::string> sounds = soundCalls();
        int girl = 0;
        for (std::size_t k = soundsBefore.size(); k < sounds.size(); ++k) {
            girl += sounds[k] == "playEffect girl.mp3" ? 1 : 0;
        }
        cheers += girl;
        EXPECT_EQ(girl, burst ? 1 : 0) << "stroke " << i << ": the sound goes with the sparkles";
        seconds(0.4f);
    }
    EXPECT_EQ(sparkles, cheers);
    EXPECT_GE(sparkles, kStrokes / 4);
    EXPECT_LE(sparkles, 3 * kStrokes / 4);
    seconds(5.0f);
    EXPECT_TRUE(bursts().empty()) << "spent bursts leave the face";
}

// [SECTION] clear cells

struct ClearCase {
    const char* tool;
    MAKE_UP_LIST list;
    std::vector<const char*> layers; // the painted layer first, then any node under it
    const char* start;               // the start picture
    std::int32_t (VexoData::*number)() const;
    std::int32_t cleared;            // the number stored by the clear cell
    bool paintsBackTheStart;         // the brush's next stroke paints the start picture
};

// A stroke sweeping the whole face in rows: whatever the tool's tip, it crosses its
// layer.
std::vector<Vec2> sweep(Node* face)
{
    const Vec2 low = face->convertToWorldSpace({-150, -150});
    const Vec2 high = face->convertToWorldSpace(Vec2(face->getContentSize().width, face->getContentSize().height) +
                                                Vec2(150, 150));
    std::vector<Vec2> path;
    bool right = true;
    for (float y = low.y; y <= high.y; y += 12.0f) {
        for (float x = right ? low.x : high.x; right ? x <= high.x : x >= low.x; x += right ? 40.0f : -40.0f) {
            path.push_back({x, y});
        }
        right = !right;
    }
    return path;
}

TEST_F(MakeUpViewTest, ClearCellsPutEveryPaintedLayerBackToItsStartPicture)
{
    const std::vector<ClearCase> cases = {
        {"meibi", MAKE_UP_MEIMAO, {"meimao"}, "wc_2/wc_zhuangban/wc_meimao1.png", &VexoData::getMeiMao1, 1, true},
        {"yanxianbi", MAKE_UP_YANXIAN, {"yanxian"}, "wc_2/wc_zhuangban/wc_yanxian1.png", &VexoData::getYanXian, 1,
         true},
        {"jiemao_shua", MAKE_UP_JIEMAO, {"jiemao", "jiemaogao"}, "wc_2/wc_zhuangban/wc_jiemao0.png",
         &VexoData::getJieMao1, 0, true},
        {"yanying_shua", MAKE_UP_YANYING, {"yanying"}, "wc_2/wc_zhuangban/wc_yanying0.png", &VexoData::getYanYing,
         1, false},
        {"saihong_shua", MAKE_UP_SAIHONG, {"saihong"}, "wc_2/wc_zhuangban/wc_saihong0.png", &VexoData::getSaiHong,
         0, true},
        {"kouhong", MAKE_UP_KOUHONG, {"kouhong", "koukong"}, "wc_2/wc_zhuangban/wc_kouhong1.png",
         &VexoData::getKouHong, 1, true},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.tool);
        Node* tool = showTool(c.tool);
        tap(centre(tool));
        ASSERT_EQ(view->getCurrentList(), c.list);
        tapCell(3); // 4 is locked
        ASSERT_EQ((VexoData::getInstance()->*c.number)(), 3);
        EXPECT_GT(tool->getNumberOfRunningActions(), 0u) << "the tool of the colour hops";
        drag(tool, sweep(view->getFaceNode()));
        seconds(0.4f);
        const Bytes start = bytesOf(*decode(c.start));
        lark::Sprite* painted = layer(c.layers[0]);
        ASSERT_TRUE(bytesOf(*shownBy(painted)) != start) << "the stroke painted colour 3";

        tapCell(0);
        EXPECT_EQ((VexoData::getInstance()->*c.number)(), c.cleared);
        for (const char* name : c.layers) {
            EXPECT_TRUE(bytesOf(*shownBy(layer(name))) == start) << name << " shows its start picture again";
        }
        EXPECT_TRUE(bytesOf(*VexoDrawManager::getInstance()->getInitImageIcon(c.start)) == start)
            << "the paint is forgotten";

        // The next stroke paints with the number the clear cell stored.
        drag(tool, sweep(view->getFaceNode()));
        seconds(0.4f);
        const bool backToStart = bytesOf(*shownBy(painted)) == start;
        EXPECT_EQ(backToStart, c.paintsBackTheStart);
    }
}

// [SECTION] the pupils

// However the pupil tool is pulled, it stays in the bar and only opens the pupil list;
// a pupil cell puts its pupils on when its icon lands, the clear cell brings back 1.
TEST_F(MakeUpViewTest, ThePupilToolNeverLiftsAndItsCellsPutThePupilsOn)
{
    Node* pupil = showTool("tongkong");
    const Vec2 home = pupil->getPosition();
    const Vec2 from = centre(pupil);
    struct Gesture {
        const char* what;
        std::vector<Vec2> moves;
    };
    const std::vector<Gesture> gestures = {
        {"pulled 60 up", {{0, 60}}},
        {"pulled 100 up and over the face", {{0, 100}, {100, 400}, {150, 600}}},
        {"pulled up then back down", {{0, 200}, {0, 0}}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, from);
        frames(1);
        for (Vec2 move : g.moves) {
            dispatcher()->handleTouchMove(id, from + move);
            frames(1);
            EXPECT_EQ(copy(), nullptr) << "no drag copy";
            EXPECT_TRUE(pupil->isVisible());
            EXPECT_EQ(pupil->getPosition(), home);
            EXPECT_EQ(bar->getDropNode(), nullptr);
        }
        dispatcher()->handleTouchUp(id, from + g.moves.back());
        frames(1);
        EXPECT_EQ(view->getCurrentList(), MAKE_UP_TONGKONG);
        EXPECT_TRUE(list()->isVisible());
    }
    ASSERT_EQ(cellPictures().size(), 9u);
    EXPECT_EQ(cellPictures()[5], "wc_2/wc_ui/wc_tongkong_ui5.png");

    auto* pupils = dynamic_cast<lark::Sprite*>(view->getFaceNode()->getChildByName("tongkong"));
    ASSERT_NE(pupils, nullptr);
    tapCell(3);
    EXPECT_EQ(VexoData::getInstance()->getTongKong(), 3);
    std::vector<std::string> flying;
    for (Node* child : VexoEffectLayer::getInstance()->getChildren()) {
        if (auto* sprite = dynamic_cast<lark::Sprite*>(child)) {
            flying.push_back(sprite->getFileName());
        }
    }
    EXPECT_EQ(flying, std::vector<std::string>{"wc_2/wc_ui/wc_tongkong_ui3.png"}) << "the cell's picture flies in";
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong1.png") << "not before the icon lands";
    seconds(0.7f);
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong3.png");
    tapCell(0);
    EXPECT_EQ(VexoData::getInstance()->getTongKong(), 1);
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong1.png") << "at once";
}

// [SECTION] the colour list

TEST_F(MakeUpViewTest, TheListIsRebuiltOnlyForAnotherCategory)
{
    EXPECT_FALSE(list()->isVisible()) << "hidden until a tool asks for it";
    EXPECT_EQ(view->getCurrentList(), 0);

    Node* pencil = showTool("meibi");
    tap(centre(pencil));
    ASSERT_EQ(view->getCurrentList(), MAKE_UP_MEIMAO);
    ASSERT_EQ(cellPictures().size(), 9u);
    EXPECT_EQ(cellPictures()[0], "wc_2/wc_ui/wc_meimao_ui0.png");
    lark::WeakPtr<VexoListIconView> first(list()->getIcons()[0].get());

    // Colours of the brows, the brow pencil tapped and dragged again: the same cells.
    tapCell(3);
    tap(centre(pencil));
    drag(pencil, {{300, 600}, {320, 610}});
    seconds(0.4f);
    EXPECT_EQ(list()->getIcons()[0].get(), first.get()) << "not rebuilt for the category shown";

    // A drag of the eyeliner pen switches the list.
    Node* pen = showTool("yanxianbi");
    drag(pen, {{300, 600}});
    seconds(0.4f);
    EXPECT_EQ(view->getCurrentList(), MAKE_UP_YANXIAN);
    EXPECT_EQ(first.get(), nullptr) << "the brow cells are let go";
    EXPECT_EQ(cellPictures()[8], "wc_2/wc_ui/wc_yanxian_ui8.png");

    // The boxes open the list of their brushes.
    const std::vector<std::pair<const char*, MAKE_UP_LIST>> boxes = {
        {"yanyinghe", MAKE_UP_YANYING}, {"saihonghe", MAKE_UP_SAIHONG}, {"jiemaohe", MAKE_UP_JIEMAO}};
    for (const auto& [box, category] : boxes) {
        tap(centre(showTool(box)));
        EXPECT_EQ(view->getCurrentList(), category) << box;
    }
}

// [SECTION] leaving

// Next, home and map each leave the scene with one photograph of the face, taken as
// the switch starts and kept through it.
TEST_F(MakeUpViewTest, EveryWayOutTakesOneFaceSnapshot)
{
    enum Way { NEXT, HOME, MAP };
    for (Way way : {NEXT, HOME, MAP}) {
        SCOPED_TRACE(way == NEXT ? "next" : way == HOME ? "home" : "map");
        if (way != NEXT) {
            VexoScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, false);
            seconds(1.0f);
            view = MakeUpView::MakeUpViewInstance;
            bar = MakeUpToolView::MakeUpToolViewInstance;
        }
        VexoData::getInstance()->setSaveFace(nullptr);
        VexoButtonLayer* buttons = VexoButtonLayer::getInstance();
        ASSERT_TRUE(buttons->getNextButton()->isVisible()) << "next shows from the start";

        lark::MenuItemImage* button = buttons->getNextButton();
        if (way != NEXT) {
            const std::string picture = way == HOME ? "mainbtn_home.png" : "mainbtn_map.png";
            lark::MenuItemImage* gear = nullptr;
            button = nullptr;
            for (Node* child : buttons->getMenu()->getChildren()) {
                auto* item = dynamic_cast<lark::MenuItemImage*>(child);
                if (item != nullptr && item->getNormalImageFile() == "mainbtn_set_on.png") {
                    gear = item;
                }
                if (item != nullptr && item->getNormalImageFile() == picture) {
                    button = item;
                }
            }
            ASSERT_NE(gear, nullptr);
            ASSERT_NE(button, nullptr);
            tap(centre(gear));
            seconds(0.5f);
        }
        tap(centre(button));
        tap(centre(button)); // a second press while the first is under way
        // Home and map switch at once; next shows the step panel and switches later.
        for (int i = 0; i < 240 && VexoData::getInstance()->getSaveFace() == nullptr; ++i) {
            frames(1);
        }
        lark::WeakPtr<lark::RenderTexture> photo(VexoData::getInstance()->getSaveFace());
        ASSERT_NE(photo.get(), nullptr) << "taken as the switch starts";
        EXPECT_EQ(MakeUpView::MakeUpViewInstance, view) << "while the view still stands";
        seconds(4.0f);
        EXPECT_NE(MakeUpView::MakeUpViewInstance, view) << "the scene was left";
        EXPECT_EQ(VexoData::getInstance()->getSaveFace(), photo.get()) << "the one photograph is kept";
    }
}

} // namespace
