// Panels: the background fill under the panel's own colour and opacity, and the clip
// that keeps a larger child inside the panel's rectangle.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Panel.h"
#include "engine/render/Renderer.h"

using namespace lark;

namespace {

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

// Target rows count from the top: world y = 64 − row − 0.5 for a 64-pixel target.
Color4B at(const Renderer& r, int worldX, int worldY)
{
    return r.getPixelColor(worldX, r.getHeight() - 1 - worldY);
}

} // namespace

TEST_F(PanelTest, BackgroundFillsTheRectangleUnderTheDisplayedColour)
{
    RefPtr<Node> root(Node::create());
    Panel* panel = Panel::create(Size(20, 10));
    panel->setPosition(10, 30);
    panel->setBackgroundColor(Color4B(0, 0, 255, 255));
    root->addChild(panel);
    Renderer renderer(64, 64);
    const Color4B black(0, 0, 0, 255);

    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 10, 30), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(renderer, 29, 39), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(renderer, 30, 39), black); // the edges are exact
    EXPECT_EQ(at(renderer, 29, 40), black);
    EXPECT_EQ(at(renderer, 9, 30), black);

    panel->setOpacity(0); // a faded panel fades its background too
    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 15, 35), black);

    panel->setOpacity(255);
    panel->setBackgroundColor(Color4B(0, 0, 255, 0)); // alpha 0: no background at all
    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 15, 35), black);
}

TEST_F(PanelTest, ClippingKeepsChildrenInsideThePanel)
{
    RefPtr<Node> root(Node::create());
    Panel* panel = Panel::create(Size(20, 20));
    panel->setPosition(20, 20);
    root->addChild(panel);
    LayerColor* big = LayerColor::create(Color4B(255, 0, 0, 255), 60, 60);
    big->setPosition(-20, -20);
    panel->addChild(big);
    // A sibling after the panel is not clipped by it.
    LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 4, 4);
    after->setPosition(0, 0);
    root->addChild(after);
    Renderer renderer(64, 64);
    const Color4B black(0, 0, 0, 255);
    const Color4B red(255, 0, 0, 255);

    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 10, 10), red); // unclipped: the child spills out

    panel->setClippingEnabled(true);
    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 20, 20), red);
    EXPECT_EQ(at(renderer, 39, 39), red);
    EXPECT_EQ(at(renderer, 19, 25), black);
    EXPECT_EQ(at(renderer, 40, 25), black);
    EXPECT_EQ(at(renderer, 10, 10), black);
    EXPECT_EQ(at(renderer, 1, 1), Color4B(0, 255, 0, 255));
    EXPECT_EQ(renderer.getClipDepth(), 0u);

    panel->setVisible(false); // an invisible clipping panel leaves the clip stack balanced
    renderer.renderScene(root.get(), black);
    EXPECT_EQ(at(renderer, 25, 25), black);
    EXPECT_EQ(renderer.getClipDepth(), 0u);
}
