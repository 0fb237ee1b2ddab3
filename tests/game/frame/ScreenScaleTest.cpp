// The screen-scale functions and node scale / visibility walks on the window sizes
// the game meets: the design size, twice it, and a tall phone.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/frame/VexoScreenManager.h"

using game::VexoScreenManager;

namespace {

// One row of the scale table: a window size and the factor expected from each function. fullX is
// width / 768 and fullY is height / 1024; big is the larger of the two and small the smaller. The
// 680 pair does the same with width / 680 in place of width / 768.
struct WindowScales {
    float width;
    float height;
    float big;
    float small;
    float fullX;
    float fullY;
    float big680;
    float small680;
};

class ScreenScaleTest : public ::testing::Test {
protected:
    // The director is one shared instance, so each case starts from a reset one and TearDown puts
    // the design size back for whatever runs next.
    void SetUp() override { lark::Director::getInstance()->reset(); }
    void TearDown() override
    {
        lark::Director::getInstance()->setWinSize({768.0f, 1024.0f});
        // No frame ran to let go of the nodes the cases made.
        lark::AutoreleasePool::getInstance().drain();
    }
};

TEST_F(ScreenScaleTest, DesignScalesFollowTheWindow)
{
    // On the 1080x2340 phone, 1080 / 768 = 1.40625 and 2340 / 1024 = 2.28515625, so height gives
    // big and width gives small. At the design size the 680 functions already differ: 768 / 680 is
    // about 1.129 and beats 1024 / 1024 = 1.
    const WindowScales cases[] = {
        {768, 1024, 1.0f, 1.0f, 1.0f, 1.0f, 768.0f / 680.0f, 1.0f},
        {1536, 2048, 2.0f, 2.0f, 2.0f, 2.0f, 1536.0f / 680.0f, 2.0f},
        {1080, 2340, 2.28515625f, 1.40625f, 1.40625f, 2.28515625f, 2.28515625f, 1080.0f / 680.0f},
    };
    for (const WindowScales& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // The scales are read from the director's window size, so it must be set before the calls
        // below.
        lark::Director::getInstance()->setWinSize({c.width, c.height});
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenBigScale(768, 1024), c.big);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenSmallScale(768, 1024), c.small);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenFullScaleX(768), c.fullX);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenFullScaleY(1024), c.fullY);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenBigScale680_1024(), c.big680);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenSmallScale680_1024(), c.small680);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenFullScaleX680_1024(), c.width / 680.0f);
        EXPECT_FLOAT_EQ(VexoScreenManager::getScreenFullScaleY680_1024(), c.height / 1024.0f);
    }
}

TEST_F(ScreenScaleTest, NodeScaleMultipliesEveryAncestor)
{
    // Only the root is held here; the other two nodes stay alive through their parents.
    lark::RefPtr<lark::Node> root(lark::Node::create());
    lark::Node* middle = lark::Node::create();
    lark::Node* leaf = lark::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setScale(2.0f, 3.0f);
    middle->setScale(0.5f, 4.0f);
    leaf->setScale(1.5f, 0.25f);

    // The node's own scale counts too: x is 2 * 0.5 * 1.5 = 1.5 and y is 3 * 4 * 0.25 = 3. The
    // root has no parent, so its result is its own 2.
    EXPECT_FLOAT_EQ(VexoScreenManager::getScreenNodeScaleX(leaf), 1.5f);
    EXPECT_FLOAT_EQ(VexoScreenManager::getScreenNodeScaleY(leaf), 3.0f);
    EXPECT_FLOAT_EQ(VexoScreenManager::getScreenNodeScaleX(root.get()), 2.0f);
}

TEST_F(ScreenScaleTest, VisibilityLooksAtAncestorsOnly)
{
    lark::RefPtr<lark::Node> root(lark::Node::create());
    lark::Node* parent = lark::Node::create();
    lark::Node* leaf = lark::Node::create();
    root->addChild(parent);
    parent->addChild(leaf);

    EXPECT_TRUE(VexoScreenManager::getScreenNodeVisible(leaf));
    leaf->setVisible(false);
    EXPECT_TRUE(VexoScreenManager::getScreenNodeVisible(leaf)) << "the node's own flag does not count";
    // Shown again, so that the next false can come only from the root.
    leaf->setVisible(true);
    root->setVisible(false);
    EXPECT_FALSE(VexoScreenManager::getScreenNodeVisible(leaf)) << "a hidden grandparent hides it";
    // The root is shown again for the same reason: only the direct parent hides the leaf now.
    root->setVisible(true);
    parent->setVisible(false);
    EXPECT_FALSE(VexoScreenManager::getScreenNodeVisible(leaf));

    lark::RefPtr<lark::Node> alone(lark::Node::create());
    alone->setVisible(false);
    EXPECT_TRUE(VexoScreenManager::getScreenNodeVisible(alone.get())) << "no parent: nothing hides it";
}

} // namespace
