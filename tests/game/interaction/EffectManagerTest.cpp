// The feedback effects: the scale pulse with its late callback, and the dress-up
// burst (one of three files, on the node's place) with its chime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/interaction/VexoEffectManager.h"
#include "tests/game/GameStage.h"

using game::VexoEffectManager;

namespace {

// Gives every test a node on the stage whose two scales differ, 0.5 and 0.8, so that a pulse which
// mixed up the axes or returned to 1 would show.
class EffectManagerTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        // The base set-up comes first, and the root has to exist before root() can take the node
        // as a child.
        buildRoot();
        node = lark::Node::create();
        node->setScale(0.5f, 0.8f);
        root()->addChild(node);
    }

    lark::Node* node = nullptr;
};

// The frame steps add up to the pulse's length at 60 frames a second: 12 + 6 + 5 = 23 frames give
// no call yet, and the 24th, at 0.4 s, brings it.
TEST_F(EffectManagerTest, PulseGrowsAFifthAndBackOnEachAxisThenCallsBackAtPointFourSeconds)
{
    int calls = 0;
    VexoEffectManager::getInstance()->playBigToSmall(node, [&calls] { ++calls; });
    // Twelve frames reach the peak, 1.2 times the start: 0.5 becomes 0.6 and 0.8 becomes 0.96.
    frames(12);
    EXPECT_NEAR(node->getScaleX(), 0.6f, 1e-4f);
    EXPECT_NEAR(node->getScaleY(), 0.96f, 1e-4f);
    frames(6);
    EXPECT_LT(node->getScaleX(), 0.5f) << "the way back overshoots, eased back-out";
    frames(5);
    EXPECT_EQ(calls, 0) << "one frame before 0.4 s";
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectManagerTest, PulseWithoutCallbackRunsOneActionAndANodeTakenAwayNeverCallsBack)
{
    VexoEffectManager::getInstance()->playBigToSmall(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    lark::Node* other = lark::Node::create();
    root()->addChild(other);
    int calls = 0;
    VexoEffectManager::getInstance()->playBigToSmall(other, [&calls] { ++calls; });
    // Ten frames end well before the callback is due at frame 24, so the removal falls inside the
    // pulse.
    frames(10);
    other->removeFromParent();
    frames(30);
    EXPECT_EQ(calls, 0);
    VexoEffectManager::getInstance()->playBigToSmall(nullptr, [&calls] { ++calls; });
    frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectManagerTest, DressUpBurstIsOneOfThreeFilesOnTheNodeWithAChime)
{
    game::VexoEffectLayer* layer = game::VexoEffectLayer::getInstance();
    node->setPosition(200, 300);
    // A fixed seed makes the draws repeatable, so whether 30 of them reach all three files doesn't
    // change from run to run.
    std::srand(11);
    std::set<int> kinds; // the three files differ in their particle counts
    for (int i = 0; i < 30; ++i) {
        VexoEffectManager::getInstance()->addDressUpPar(node);
    }
    std::size_t systems = 0;
    for (lark::Node* child : layer->getChildren()) {
        auto* burst = dynamic_cast<lark::ParticleSystem*>(child);
        ASSERT_NE(burst, nullptr);
        ++systems;
        EXPECT_EQ(burst->getPosition(), lark::Vec2(200, 300));
        kinds.insert(burst->getTotalParticles());
    }
    EXPECT_EQ(systems, 30u) << "every draw names a file of the pack";
    EXPECT_EQ(kinds, (std::set<int>{36, 40, 48}));

    std::vector<std::string> chimes;
    for (const std::string& call : soundCalls()) {
        if (call.find("lingling.mp3") != std::string::npos) {
            chimes.push_back(call);
        }
    }
    // One chime per burst is expected, and the size is asserted first because chimes[0] is read
    // next.
    ASSERT_EQ(chimes.size(), 30u);
    EXPECT_EQ(chimes[0].substr(0, 10), "playEffect");
}

} // namespace
