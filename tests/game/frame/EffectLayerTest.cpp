// The effect layer on the root scene: the drag-copy touch guard and its life on the
// stage, the home screen's stars (rate, start, life, place), particle bursts and the
// two guide hands (placement by HEADPOSITION, one at a time, their animations).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "tests/game/GameStage.h"

using game::VexoEffectLayer;

namespace {

// Fixture for a bare effect layer on a freshly built root scene. Tests feed touches straight into
// the dispatcher and step time with frames(), 60 to the second, so each count and position can be
// checked on an exact frame.
class EffectLayerTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
        // Fetched once the root is built, because the tests need a layer that is already on the
        // stage.
        layer = VexoEffectLayer::getInstance();
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }

    // Sprites of the layer showing `picture`.
    std::vector<lark::Sprite*> spritesOf(const std::string& picture) const
    {
        std::vector<lark::Sprite*> out;
        for (lark::Node* child : layer->getChildren()) {
            // Other children, such as particle systems, fail the cast and are skipped. The result
            // holds plain pointers that do not keep a sprite alive, so a test that looks at stars
            // after they remove themselves must retain them first.
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && sprite->getFileName() == picture) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    int namedChildren(const std::string& name) const
    {
        int n = 0;
        for (lark::Node* child : layer->getChildren()) {
            // Counts instead of looking up by name: getChildByName hands back a single node and
            // would not show that a second hand had been left behind.
            n += child->getName() == name ? 1 : 0;
        }
        return n;
    }

    // Not owned here. A test that takes the layer off the root must hold its own reference
    // meanwhile.
    VexoEffectLayer* layer = nullptr;
};

// [SECTION] touch guard

// A view that claims every touch and counts what it hears; drawn above every layer,
// it is the first scene-graph listener, and hears all that the guard lets through.
struct SceneProbe {
    // The callbacks capture this, so the probe must stay at its address for as long as touches are
    // dispatched.
    explicit SceneProbe(lark::Node* parent)
    {
        node = lark::Node::create();
        parent->addChild(node, 1000);
        auto* listener = lark::EventListenerTouchOneByOne::create();
        // Swallowing keeps the probed touches from the views beneath it, so they cannot react and
        // disturb the counts.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](lark::Touch*, lark::Event*) {
            ++began;
            // Claiming the touch is what brings its later moves and its up to this listener; after
            // false, moved and ended would stay at 0.
            return true;
        };
        listener->onTouchMoved = [this](lark::Touch*, lark::Event*) { ++moved; };
        listener->onTouchEnded = [this](lark::Touch*, lark::Event*) { ++ended; };
        lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    lark::Node* node = nullptr;
    int began = 0, moved = 0, ended = 0;
};

// The counters run on through the whole test. began goes 1 (plain tap), 2 (dragging finger), still
// 2 (swallowed finger), 3 (after the drag); ended goes 1, still 1, then 2 when the dragging finger
// lifts.
TEST_F(EffectLayerTest, DragCopySwallowsEveryNewTouchButLeavesTheDraggingFinger)
{
    SceneProbe scene(root());
    const lark::Vec2 p(300, 400);

    dispatcher()->handleTouchDown(1, p);
    dispatcher()->handleTouchUp(1, p);
    EXPECT_EQ(scene.began, 1) << "without a drag every touch reaches the scene";

    // This down must come before the copy is added: the probe then already owns finger 0, and the
    // guard, which acts on new touches, leaves it alone. In the other order the drag itself would
    // be swallowed.
    dispatcher()->handleTouchDown(0, p); // the finger that starts the drag
    lark::Sprite* copy = lark::Sprite::create("hei.png");
    ASSERT_NE(copy, nullptr);
    // The name matters here, not the picture: the test puts the copy under kDropViewName, and
    // taking that child away is what ends the swallowing.
    layer->addChild(copy, 100, VexoEffectLayer::kDropViewName);

    dispatcher()->handleTouchMove(0, p + lark::Vec2(20, 0));
    EXPECT_EQ(scene.moved, 1) << "the dragging finger keeps its moves";
    dispatcher()->handleTouchDown(1, p);
    dispatcher()->handleTouchMove(1, p + lark::Vec2(5, 5));
    dispatcher()->handleTouchUp(1, p);
    EXPECT_EQ(scene.began, 2) << "a second finger during the drag is swallowed";
    EXPECT_EQ(scene.moved, 1);
    // Still the up of the first tap. The swallowed finger's move and up stay away from the scene
    // as well as its down.
    EXPECT_EQ(scene.ended, 1);

    copy->removeFromParent();
    dispatcher()->handleTouchUp(0, p);
    EXPECT_EQ(scene.ended, 2);
    dispatcher()->handleTouchDown(2, p);
    EXPECT_EQ(scene.began, 3) << "with the copy gone touches pass again";
}

TEST_F(EffectLayerTest, LeavingTheStageTakesTheGuardAndTheStarsAlongAndEnteringBringsOneBack)
{
    SceneProbe scene(root());
    // Counted after the probe has registered its own listener, so later differences come from the
    // layer's guard alone.
    const std::size_t onStage = dispatcher()->getListenerCount();
    layer->addChild(lark::Sprite::create("hei.png"), 100, VexoEffectLayer::kDropViewName);
    layer->setIsScreenStar(true);

    // Leaving the root drops the parent's reference; without this one the layer could be destroyed
    // before it is added again.
    lark::RefPtr<VexoEffectLayer> keep(layer);
    // Without cleanup the drag copy stays a child and the star switch stays on. What stops the
    // touches and stars below is therefore leaving the stage, not an emptied layer.
    layer->removeFromParentAndCleanup(false);
    EXPECT_EQ(dispatcher()->getListenerCount(), onStage - 1);
    dispatcher()->handleTouchDown(0, {10, 10});
    dispatcher()->handleTouchUp(0, {10, 10});
    EXPECT_EQ(scene.began, 1) << "off the stage the layer swallows nothing";
    frames(30);
    EXPECT_TRUE(spritesOf("xingxing.png").empty()) << "no stars off the stage";

    root()->addChild(layer);
    // A second leave and enter would show a guard that is registered on each entry but not taken
    // off on exit: the count would then be above onStage.
    root()->removeChild(layer, false);
    root()->addChild(layer);
    EXPECT_EQ(dispatcher()->getListenerCount(), onStage) << "one guard, however often it entered";
    dispatcher()->handleTouchDown(0, {10, 10});
    // Unchanged, because the drag copy is still on the layer and the returned guard swallows this
    // touch.
    EXPECT_EQ(scene.began, 1);
    // Six frames are 0.1 s, one batch of five. A star timer started twice by the two entries would
    // give ten.
    frames(6);
    EXPECT_EQ(spritesOf("xingxing.png").size(), 5u);
}

// [SECTION] stars

TEST_F(EffectLayerTest, FiftyStarsASecondEachStartingAtScaleZero)
{
    layer->setIsScreenStar(true);
    // Pointers can serve as identities here because a star lives 1.1 s: the first batch comes on
    // frame 6 and goes on frame 72, so within these 60 frames no address is freed and used again.
    std::set<lark::Node*> seen;
    int spawned = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        for (lark::Sprite* star : spritesOf("xingxing.png")) {
            // insert reports true just the first time a star is seen, so the scale is checked on
            // the frame of its birth, before it has grown.
            if (seen.insert(star).second) {
                ++spawned;
                EXPECT_FLOAT_EQ(star->getScale(), 0.0f) << "frame " << frame;
            }
        }
        // Batches of five come every sixth frame: nine of them by frame 54 make 45, and the tenth
        // lands on frame 60. Frame 59 thus catches a batch that comes early.
        if (frame == 59) {
            EXPECT_EQ(spawned, 45);
        }
    }
    EXPECT_EQ(spawned, 50);

    layer->setIsScreenStar(false);
    seconds(1.1f);
    EXPECT_TRUE(spritesOf("xingxing.png").empty()) << "every star removes itself";
}

TEST_F(EffectLayerTest, StarGrowsTurnsFadesAndGoesOnItsExactFrames)
{
    lark::Director::getInstance()->setWinSize({1080, 2340});
    const float big = game::VexoScreenManager::getScreenBigScale(768, 1024);
    std::srand(3);
    layer->addScreenStar();
    std::vector<lark::Sprite*> stars = spritesOf("xingxing.png");
    ASSERT_EQ(stars.size(), 5u);
    // The stars leave the layer by themselves on the last frame. These references keep them alive
    // so that getParent() can still be asked afterwards.
    std::vector<lark::RefPtr<lark::Sprite>> held(stars.begin(), stars.end());

    // Frames add up from the birth: 18 ends the growth, 48 the turn to 20 degrees, 65 is the last
    // one on the layer and 66 (1.1 s) removes the star.
    frames(18); // 0.3 s
    std::set<int> tenths;
    for (lark::Sprite* star : stars) {
        const float tenth = star->getScale() / big * 10.0f;
        // Dividing by the cover scale leaves the star's own size, which must be a whole number of
        // tenths from 0 to 9: a star at 0.7 of the cover scale gives 7. A star of size 0 is
        // allowed.
        EXPECT_NEAR(tenth, std::round(tenth), 1e-4f) << "a tenth of the cover scale";
        EXPECT_GE(tenth, -1e-4f);
        EXPECT_LE(tenth, 9.0001f);
        tenths.insert(static_cast<int>(std::round(tenth)));
        EXPECT_NEAR(star->getRotation(), 0.0f, 1e-3f);
    }
    frames(30); // 0.8 s
    for (lark::Sprite* star : stars) {
        EXPECT_NEAR(star->getRotation(), 20.0f, 1e-3f);
        // Fully opaque at 0.8 s, so the fade falls in the last 0.3 s, after the turn.
        EXPECT_EQ(star->getOpacity(), 255);
    }
    frames(17); // one frame before 1.1 s
    for (lark::Sprite* star : stars) {
        EXPECT_EQ(star->getParent(), layer);
        EXPECT_LT(star->getOpacity(), 255);
    }
    frames(1);
    for (lark::Sprite* star : stars) {
        EXPECT_EQ(star->getParent(), nullptr);
    }
}

TEST_F(EffectLayerTest, StarsLandOnWholePointsInsideTheWindow)
{
    struct Case {
        float width, height;
    };
    // The odd sizes test the rounding. A width of 1080.7 allows x up to 1079, while a width of 0.5
    // and a height of 0 hold no whole point, so the bound of 1 below leaves 0 as the one accepted
    // coordinate.
    const Case cases[] = {{768, 1024}, {1080.7f, 2340.2f}, {0.5f, 1024}, {768, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        lark::Director::getInstance()->setWinSize({c.width, c.height});
        // Stars placed for the previous, perhaps larger, window would otherwise be measured
        // against this one.
        layer->removeAllChildren();
        for (int i = 0; i < 40; ++i) {
            // Five stars a call make 200 per window. No frame runs in between, so none has left
            // before it is checked.
            layer->addScreenStar();
        }
        for (lark::Sprite* star : spritesOf("xingxing.png")) {
            const lark::Vec2 p = star->getPosition();
            EXPECT_EQ(p.x, std::floor(p.x));
            EXPECT_EQ(p.y, std::floor(p.y));
            EXPECT_GE(p.x, 0.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LT(p.x, std::max(1.0f, std::floor(c.width)));
            EXPECT_LT(p.y, std::max(1.0f, std::floor(c.height)));
        }
    }
}

// [SECTION] particles

TEST_F(EffectLayerTest, ParticlesAtAPointOrANodeAtTheSmallScale)
{
    // Width gives 1080 / 768 = 1.40625 and height 2340 / 1024, about 2.29; the smaller is the
    // scale expected below.
    lark::Director::getInstance()->setWinSize({1080, 2340});
    layer->addParticle("xiaoxing.plist", lark::Vec2(40, 60));

    lark::Node* holder = lark::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.0f);
    root()->addChild(holder);
    lark::Node* target = lark::Node::create();
    target->setPosition(10, 20);
    holder->addChild(target);
    // The node sits in a holder at (100, 200) scaled by 2, so its world place is (100 + 2 * 10,
    // 200 + 2 * 20) = (120, 240). Its local (10, 20) would show a missing conversion.
    layer->addParticle("xiaoxing.plist", target);

    std::vector<lark::ParticleSystem*> systems;
    for (lark::Node* child : layer->getChildren()) {
        if (auto* system = dynamic_cast<lark::ParticleSystem*>(child)) {
            systems.push_back(system);
        }
    }
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0]->getPosition(), lark::Vec2(40, 60));
    EXPECT_EQ(systems[1]->getPosition(), lark::Vec2(120, 240)) << "the node's place in the world";
    for (lark::ParticleSystem* system : systems) {
        EXPECT_FLOAT_EQ(system->getScale(), 1.40625f);
        EXPECT_EQ(system->getLocalZOrder(), 0);
    }
    seconds(5);
    EXPECT_EQ(layer->getChildrenCount(), 2u) << "spent bursts stay until a scene change";
}

TEST_F(EffectLayerTest, MissingParticleFileOrNodeAddsNothing)
{
    layer->addParticle("no_such_burst.plist", lark::Vec2(1, 1));
    // The cast picks the overload that takes a node.
    layer->addParticle("xiaoxing.plist", static_cast<lark::Node*>(nullptr));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// [SECTION] click hand

TEST_F(EffectLayerTest, ClickHandGoesWhereItsPositionSays)
{
    // The target: anchor (0.25, 0.2), 80 × 60, in a parent at (100, 50) scaled (2, 1),
    // itself scaled 1.5: on screen 3 × 1.5, its anchor at (160, 90) in the world.
    lark::Node* holder = lark::Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2.0f, 1.0f);
    // The target hangs under another layer than the hand, so its place has to be converted through
    // world space.
    game::VexoMainLayer::getInstance()->addChild(holder);
    lark::Node* target = lark::Node::create();
    target->setContentSize({80, 60});
    target->setAnchorPoint({0.25f, 0.2f});
    target->setPosition(30, 40);
    target->setScale(1.5f);
    holder->addChild(target);

    const lark::Vec2 anchor(160, 90);
    // The anchor lies 0.25 * 80 = 20 from the left edge and 0.2 * 60 = 12 from the bottom. The
    // right edge is 60 local points further, 160 + 60 * 3 = 340; the centre is 20 and 18 away,
    // which gives (220, 117).
    const lark::Vec2 right(160 + (80 - 20) * 3.0f, 90);
    const lark::Vec2 centre(160 + (40 - 20) * 3.0f, 90 + (30 - 12) * 1.5f);
    // Indexed by the HEADPOSITION value, so its order must follow the enum. Values 4 and 6 move
    // the hand; the others leave it on the target's anchor.
    const lark::Vec2 expected[] = {anchor, anchor, anchor, anchor, right, anchor, centre, anchor, anchor};
    for (int value = game::HEAD_LEFT_TOP; value <= game::HEAD_BOTTOM; ++value) {
        SCOPED_TRACE(value);
        // No removal between the rounds: each call has to take away the hand of the round before.
        layer->addClickHead(target, static_cast<game::HEADPOSITION>(value));
        lark::Node* hand = layer->getChildByName(VexoEffectLayer::kClickHeadName);
        ASSERT_NE(hand, nullptr);
        EXPECT_NEAR(hand->getPositionX(), expected[value].x, 1e-3f);
        EXPECT_NEAR(hand->getPositionY(), expected[value].y, 1e-3f);
        EXPECT_EQ(namedChildren(VexoEffectLayer::kClickHeadName), 1) << "a second call replaces the hand";
    }
}

TEST_F(EffectLayerTest, ClickHandTapsBetweenItsTwoPicturesAndGoesOnRemoval)
{
    lark::Director::getInstance()->setWinSize({1080, 2340});
    lark::Node* target = lark::Node::create();
    target->setPosition(200, 300);
    root()->addChild(target);
    layer->addClickHead(target, game::HEAD_CENTER);
    auto* hand = dynamic_cast<lark::Sprite*>(layer->getChildByName(VexoEffectLayer::kClickHeadName));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getFileName(), "tishi1_gongju.png");
    EXPECT_EQ(hand->getLocalZOrder(), VexoEffectLayer::kHeadDepth);
    EXPECT_EQ(hand->getAnchorPoint(), lark::Vec2(0.25f, 0.7f));
    EXPECT_FLOAT_EQ(hand->getScale(), 1.40625f);

    struct Frame {
        // Counted from the hand's creation, not from the previous entry; the loop steps by the
        // difference.
        int at;
        const char* picture;
    };
    // 0.3 s a picture, back to the first after each pass, for ever.
    const Frame timeline[] = {{17, "tishi1_gongju.png"}, {18, "tishi2_gongju.png"}, {35, "tishi2_gongju.png"},
                              {36, "tishi1_gongju.png"}, {54, "tishi2_gongju.png"}, {72, "tishi1_gongju.png"},
                              {575, "tishi2_gongju.png"}, {576, "tishi1_gongju.png"}, {594, "tishi2_gongju.png"}};
    int now = 0;
    for (const Frame& f : timeline) {
        frames(f.at - now);
        now = f.at;
        EXPECT_EQ(hand->getFileName(), f.picture) << "frame " << f.at;
    }

    layer->removeClickHead();
    EXPECT_EQ(layer->getChildByName(VexoEffectLayer::kClickHeadName), nullptr);
    layer->removeClickHead(); // none left: nothing happens
    // With the old hand already gone, a null target must leave the layer empty.
    layer->addClickHead(nullptr, game::HEAD_CENTER);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// [SECTION] move hand

TEST_F(EffectLayerTest, MoveHandSlidesToItsEndInASecondAndJumpsBack)
{
    lark::Director::getInstance()->setWinSize({1080, 2340});
    const lark::Vec2 from(100, 100), to(300, 500);
    layer->addMoveHead(from, to);
    // The repeated call must replace the first hand, not add a second.
    layer->addMoveHead(from, to);
    EXPECT_EQ(namedChildren(VexoEffectLayer::kMoveHeadName), 1);
    auto* hand = dynamic_cast<lark::Sprite*>(layer->getChildByName(VexoEffectLayer::kMoveHeadName));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getFileName(), "head.png");
    EXPECT_EQ(hand->getAnchorPoint(), lark::Vec2(0.2f, 1.0f));
    EXPECT_EQ(hand->getLocalZOrder(), VexoEffectLayer::kHeadDepth);
    EXPECT_FLOAT_EQ(hand->getScale(), 1.40625f);
    EXPECT_EQ(hand->getPosition(), from);

    // Half of the one-second slide at even speed: the midpoint of (100, 100) and (300, 500).
    frames(30);
    EXPECT_NEAR(hand->getPositionX(), 200, 1e-3f);
    EXPECT_NEAR(hand->getPositionY(), 300, 1e-3f);
    frames(30);
    EXPECT_NEAR(hand->getPositionX(), to.x, 0.01f);
    EXPECT_NEAR(hand->getPositionY(), to.y, 0.01f);
    frames(1); // the 0.01 s way back fits in one frame; the next slide has begun
    // The way back uses 0.01 s of the 0.0167 s frame. The rest, about 0.0067 s at 200 and 400
    // points a second, carries the hand some (1.3, 2.7) into the next slide, hence the tolerance
    // of 3.
    EXPECT_NEAR(hand->getPositionX(), from.x, 3.0f);
    EXPECT_NEAR(hand->getPositionY(), from.y, 3.0f);
    frames(600);
    const lark::Vec2 before = hand->getPosition();
    frames(1);
    const lark::Vec2 after = hand->getPosition();
    EXPECT_GT(before.distance(after), 1.0f) << "still going round";
    for (lark::Vec2 p : {before, after}) {
        // The cross product is zero for a point on the line through both ends. It grows with the
        // slide's length, about 447, so a limit of 1 allows roughly 0.002 points off the line.
        EXPECT_NEAR((p - from).x * (to - from).y - (p - from).y * (to - from).x, 0.0f, 1.0f) << "on its line";
    }

    layer->removeMoveHead();
    EXPECT_EQ(layer->getChildByName(VexoEffectLayer::kMoveHeadName), nullptr);
}

TEST_F(EffectLayerTest, MoveHandFromANodeStartsAtItsWorldPosition)
{
    lark::Node* holder = lark::Node::create();
    holder->setPosition(50, 60);
    holder->setScale(3.0f);
    root()->addChild(holder);
    lark::Node* target = lark::Node::create();
    target->setPosition(10, 10);
    holder->addChild(target);
    layer->addMoveHead(target, lark::Vec2(0, 0));
    lark::Node* hand = layer->getChildByName(VexoEffectLayer::kMoveHeadName);
    ASSERT_NE(hand, nullptr);
    // 50 + 3 * 10 and 60 + 3 * 10: the holder's scale applies to the node's offset. No frame has
    // run, so the hand is still at its start.
    EXPECT_EQ(hand->getPosition(), lark::Vec2(80, 90));
    layer->addMoveHead(static_cast<lark::Node*>(nullptr), lark::Vec2(0, 0));
    // Compares the pointer, not just the name, so a hand removed and made anew would be noticed.
    EXPECT_EQ(layer->getChildByName(VexoEffectLayer::kMoveHeadName), hand) << "no node: the hand stays";
}

} // namespace
