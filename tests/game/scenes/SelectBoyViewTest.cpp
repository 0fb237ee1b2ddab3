// The groom scene on the real layer stack, with a small layout of its own found ahead
// of the pack: the entrance slides and the half second in which taps do nothing, the
// tap that chooses groom 1 or 2 (scales, sparkles, the throttled chime, the next
// button), taps on the layout's other nodes, the exit after "next" in frames, and
// scene switches during each part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/scenes/SelectBoyView.h"
#include "game/state/StepEndView.h"
#include "game/state/VexoData.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;
using lark::WeakPtr;

namespace {

// Two grooms 200 × 400 standing at x 220 and 548, a ribbon over both of them drawn
// above them, and a flower (tag 1, like groom 1) at the top.
constexpr const char* kBoysLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Sprite", "name": "boy1", "tag": 1, "picture": "5/boy1.png", "position": [220, 450]},
    {"kind": "Sprite", "name": "boy2", "tag": 2, "picture": "5/boy2.png", "position": [548, 450]},
    {"kind": "Sprite", "name": "caidai", "picture": "5/caidai.png", "position": [384, 300]},
    {"kind": "Sprite", "name": "hua", "tag": 1, "picture": "5/hua.png", "position": [384, 900]}
  ]}
})";
constexpr const char* kBackgroundLayout = R"({
  "format": "lark-layout", "design": [768, 1024],
  "root": {"size": [768, 1024], "children": [
    {"kind": "Panel", "name": "bj", "size": [768, 1024], "background": "#e8f0f8"}
  ]}
})";

class SelectBoyViewTest : public game::testing::GameStage {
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
        below = RefPtr<game::testing::TouchCountingView>(game::testing::TouchCountingView::create());
    }

    void writeScratch()
    {
        scratch.write("5.csb", std::string(kBoysLayout));
        scratch.write("5_bj.csb", std::string(kBackgroundLayout));
        writePicture("5/boy1.png", 200, 400);
        writePicture("5/boy2.png", 200, 400);
        writePicture("5/caidai.png", 700, 60);
        writePicture("5/hua.png", 100, 100);
        // The groom's sparkles: the pack's star burst under the groom's name.
        const std::vector<std::uint8_t> plist = lark::filetest::readBytes(LARK_BINARY_DIR "/assets/particle/xiaoxing.plist");
        ASSERT_FALSE(plist.empty());
        scratch.write(SelectBoyView::kChosenParticle, plist);
        lark::FileUtils::getInstance().addSearchPath(scratch.path().string(), true);
    }

    void writePicture(const std::string& name, int width, int height)
    {
        RefPtr<lark::Image> image(new lark::Image());
        image->release();
        ASSERT_TRUE(image->initWithSize(width, height));
        std::fill(image->getData(), image->getData() + image->getDataLen(), std::uint8_t{160});
        scratch.write(name, std::string());
        ASSERT_TRUE(image->saveToFile(scratch.file(name)));
    }

    // The groom scene entered from the map without the loading screen; with `settle`
    // the entrance is over and the choice open.
    SelectBoyView* enterBoys(bool settle = true)
    {
        VexoScreenManager::getInstance()->changeScene(SCENE_SELECT_BOY, false);
        auto* boys = dynamic_cast<SelectBoyView*>(VexoMainLayer::getInstance()->getUINode());
        EXPECT_NE(boys, nullptr);
        EXPECT_EQ(SelectBoyView::SelectBoyViewInstance, boys);
        // Under the view, to see which touches it lets through.
        if (boys != nullptr) {
            below->removeFromParent();
            boys->getParent()->addChild(below.get(), -1);
        }
        if (settle) {
            frames(31);
        }
        return boys;
    }

    static Node* boy(SelectBoyView* boys, int type)
    {
        Node* node = boys->getBoy(type);
        EXPECT_NE(node, nullptr) << type;
        return node;
    }

    // The world point of `design` on the stage's UI node.
    static Vec2 onStage(SelectBoyView* boys, Vec2 design) { return boys->getUINode()->convertToWorldSpace(design); }

    static void tap(Vec2 p)
    {
        lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
        events->handleTouchDown(0, p);
        frames(1);
        events->handleTouchUp(0, p);
        frames(1);
    }

    static int sparkles(Node* node) { return countChildrenOfType<lark::ParticleSystem>(node); }
    // The bursts on `node` (spent ones remove themselves).
    static std::vector<WeakPtr<Node>> bursts(Node* node)
    {
        std::vector<WeakPtr<Node>> found;
        for (Node* child : node->getChildren()) {
            if (dynamic_cast<lark::ParticleSystem*>(child) != nullptr) {
                found.push_back(child);
            }
        }
        return found;
    }
    // How many of `now` are not among `before` (held weakly: a freed burst's place
    // may be taken by a new one).
    static int added(const std::vector<WeakPtr<Node>>& before, const std::vector<WeakPtr<Node>>& now)
    {
        return static_cast<int>(std::count_if(now.begin(), now.end(), [&before](const WeakPtr<Node>& n) {
            return std::none_of(before.begin(), before.end(),
                                [&n](const WeakPtr<Node>& b) { return b.get() != nullptr && b.get() == n.get(); });
        }));
    }
    static int chimes()
    {
        const std::vector<std::string> calls = soundCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect lingling.mp3"));
    }
    static lark::MenuItemImage* next() { return VexoButtonLayer::getInstance()->getNextButton(); }

    static void pressNext()
    {
        lark::MenuItemImage* button = next();
        ASSERT_TRUE(button->isVisible());
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    lark::filetest::TempDir scratch;
    RefPtr<game::testing::TouchCountingView> below;
};

// [SECTION] entrance

TEST_F(SelectBoyViewTest, TheGroomsSlideInForHalfASecondAndTapsWaitTillThen)
{
    SelectBoyView* boys = enterBoys(false);
    Node* one = boy(boys, 1);
    Node* two = boy(boys, 2);
    EXPECT_EQ(one->getPosition(), Vec2(-220, 450));
    EXPECT_EQ(two->getPosition(), Vec2(1500, 450));
    frames(15);
    EXPECT_FLOAT_EQ(one->getPositionX(), 0.0f) << "linear: half way at a quarter second";
    EXPECT_FLOAT_EQ(two->getPositionX(), 1024.0f);
    frames(14);
    EXPECT_FALSE(boys->getIsSelect());
    EXPECT_NE(one->getPosition(), Vec2(220, 450));

    // At 29 frames groom 2 stands almost home; a touch on his home place is refused.
    const Vec2 home2 = onStage(boys, {548, 450});
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    events->handleTouchDown(0, home2);
    events->handleTouchUp(0, home2);
    EXPECT_EQ(below->downs, 1) << "refused, so it falls through";
    EXPECT_EQ(VexoData::getInstance()->getBoyType(), 1);
    EXPECT_EQ(sparkles(two), 0);
    EXPECT_FALSE(next()->isVisible());
    frames(1);
    EXPECT_EQ(one->getPosition(), Vec2(220, 450));
    EXPECT_EQ(two->getPosition(), Vec2(548, 450));
    EXPECT_TRUE(boys->getIsSelect()) << "open at 30 frames";

    tap(home2);
    EXPECT_EQ(below->downs, 1);
    EXPECT_EQ(VexoData::getInstance()->getBoyType(), 2);
}

// [SECTION] the choice

TEST_F(SelectBoyViewTest, ATapChoosesItsGroomWhoGrowsBackWhileTheOtherShrinks)
{
    SelectBoyView* boys = enterBoys();
    EXPECT_FALSE(next()->isVisible()) << "hidden on arrival from the map";
    struct Tap {
        const char* name;
        Vec2 design;   // where on the stage
        int boyType;   // the choice after it
        float scale1;  // the grooms 0.3 s later
        float scale2;
        int burstOn;   // the groom who sparkles (0: nobody)
        int chimes;    // the choice's, and the next button's as it shows
        int wait = 40; // frames before the next tap
    };
    const std::vector<Tap> taps = {
        {"groom 2, and next shows", {548, 550}, 2, 0.9f, 1.0f, 2, 2},
        {"groom 1", {220, 450}, 1, 1.0f, 0.9f, 1, 1, 0},
        {"groom 1 again 0.3 s after the chime: a burst, no chime", {220, 600}, 1, 1.0f, 0.9f, 1, 0, 0},
        {"groom 1 again 0.6 s after the chime: both", {220, 600}, 1, 1.0f, 0.9f, 1, 1},
        {"groom 2 under the ribbon", {548, 300}, 2, 0.9f, 1.0f, 2, 1},
        {"the ribbon alone chooses nobody", {384, 300}, 2, 0.9f, 1.0f, 0, 0},
        {"the flower of tag 1 chooses nobody", {384, 900}, 2, 0.9f, 1.0f, 0, 0},
        {"beside both", {50, 100}, 2, 0.9f, 1.0f, 0, 0},
    };
    VexoData* data = VexoData::getInstance();
    Node* flower = boys->getUINode()->getChildByName("hua");
    Node* ribbon = boys->getUINode()->getChildByName("caidai");
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.name);
        const std::vector<WeakPtr<Node>> bursts1 = bursts(boy(boys, 1));
        const std::vector<WeakPtr<Node>> bursts2 = bursts(boy(boys, 2));
        const int chimed = chimes();
        tap(onStage(boys, t.design));
        EXPECT_EQ(data->getBoyType(), t.boyType);
        EXPECT_EQ(added(bursts1, bursts(boy(boys, 1))), t.burstOn == 1 ? 1 : 0);
        EXPECT_EQ(added(bursts2, bursts(boy(boys, 2))), t.burstOn == 2 ? 1 : 0);
        EXPECT_EQ(chimes() - chimed, t.chimes);
        EXPECT_TRUE(next()->isVisible()) << "shown by the first choice and kept";
        EXPECT_EQ(below->downs, 0) << "every touch is the view's";
        frames(16); // 2 frames of the tap, then 16: 0.3 s
        EXPECT_FLOAT_EQ(boy(boys, 1)->getScale(), t.scale1);
        EXPECT_FLOAT_EQ(boy(boys, 2)->getScale(), t.scale2);
        EXPECT_FLOAT_EQ(flower->getScale(), 1.0f) << "only the grooms shrink";
        EXPECT_FLOAT_EQ(ribbon->getScale(), 1.0f);
        frames(t.wait);
    }
    tap(onStage(boys, {548, 450}));
    // The sparkles sit at the centre of the groom.
    Node* burst = nullptr;
    for (Node* child : boy(boys, 2)->getChildren()) {
        burst = dynamic_cast<lark::ParticleSystem*>(child) != nullptr ? child : burst;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), Vec2(100, 200));
}

TEST_F(SelectBoyViewTest, TheShrinkTakesThreeTenthsOfASecond)
{
    SelectBoyView* boys = enterBoys();
    tap(onStage(boys, {220, 450}));
    // The tap's two frames, then 15 more: one frame short of 0.3 s.
    frames(15);
    EXPECT_GT(boy(boys, 2)->getScale(), 0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(boy(boys, 2)->getScale(), 0.9f);
}

// [SECTION] the exit after "next"

TEST_F(SelectBoyViewTest, NextSendsTheChosenToTheCentreAndTheOtherAwayThenBalloonsAndTheMap)
{
    struct Case {
        int chosen;
        Vec2 otherAt; // where the other one ends
    };
    for (const Case& c : {Case{1, {1548, 450}}, Case{2, {-780, 450}}}) {
        SCOPED_TRACE(c.chosen);
        SelectBoyView* boys = enterBoys();
        tap(onStage(boys, c.chosen == 1 ? Vec2(220, 450) : Vec2(548, 450)));
        frames(40);
        Node* chosen = boy(boys, c.chosen);
        Node* other = boy(boys, 3 - c.chosen);
        lark::AudioEngine::getInstance().reset();

        pressNext(); // the press acts at the touch-up; one frame of the walk follows
        EXPECT_FALSE(next()->isVisible());
        frames(10); // 11 of the 12 frames of the walk
        EXPECT_NE(chosen->getPosition(), Vec2(384, 450));
        EXPECT_NE(other->getPosition(), c.otherAt);
        EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 0);
        frames(1);
        EXPECT_EQ(chosen->getPosition(), Vec2(384, 450));
        EXPECT_EQ(other->getPosition(), c.otherAt);
        EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 1);
        const std::vector<std::string> calls = soundCalls();
        // The cheer of the scene and that of the panel, as on every step's end.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect hecai.mp3"), 2);

        // Taps during the exit change nothing.
        tap(onStage(boys, {384, 450}));
        EXPECT_EQ(VexoData::getInstance()->getBoyType(), c.chosen);

        frames(147); // 2.5 s after the arrival, less one frame
        EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_SELECT_BOY);
        frames(1);
        EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
        seconds(2.0f);
        EXPECT_EQ(SelectBoyView::SelectBoyViewInstance, nullptr);
        EXPECT_EQ(VexoData::getInstance()->getBoyType(), c.chosen);
    }
}

// [SECTION] scene switches

TEST_F(SelectBoyViewTest, ASwitchDuringTheEntranceTheWalkOrTheWaitLeavesNothingRunning)
{
    struct Case {
        const char* name;
        bool choose;      // choose groom 2 and press next
        int framesBefore; // from the entry (or the press) to the switch
    };
    const std::vector<Case> cases = {
        {"during the entrance", false, 10},
        {"during the walk", true, 5},
        {"during the wait for the map", true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectBoyView* boys = enterBoys(c.choose);
        if (c.choose) {
            tap(onStage(boys, {548, 450}));
            frames(40);
            pressNext();
        }
        frames(c.framesBefore);
        WeakPtr<SelectBoyView> gone(boys);
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        EXPECT_EQ(gone.get(), nullptr);
        EXPECT_EQ(SelectBoyView::SelectBoyViewInstance, nullptr);
        seconds(4.0f);
        EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_HOME) << "no way to the map left";
        EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 0);
        // The next case enters from home: every entry to the map counts towards the
        // rating prompt, whose panel would take the touches.
    }
}

// [SECTION] the pack's layouts

class SelectBoyViewPackTest : public SelectBoyViewTest {
protected:
    bool usesScratch() const override { return false; }
};

TEST_F(SelectBoyViewPackTest, ThePacksGroomsEnterAreChosenAndLeave)
{
    SelectBoyView* boys = enterBoys();
    Node* one = boy(boys, 1);
    Node* two = boy(boys, 2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    const Vec2 home1 = one->getPosition();
    const Vec2 home2 = two->getPosition();
    tap(onStage(boys, home2));
    EXPECT_EQ(VexoData::getInstance()->getBoyType(), 2);
    EXPECT_EQ(sparkles(two), 1) << "the pack's groom sparkles";
    tap(onStage(boys, home1));
    EXPECT_EQ(VexoData::getInstance()->getBoyType(), 1);
    frames(20);
    EXPECT_FLOAT_EQ(one->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(two->getScale(), 0.9f);

    pressNext();
    frames(11);
    EXPECT_EQ(one->getPosition(), Vec2(384, 450));
    EXPECT_EQ(two->getPosition(), home2 + Vec2(1000, 0));
    EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 1);
    frames(150);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
}

} // namespace
