// Solid layers: the box they fill (pixel-snapped), blending of their opacity, colour
// and opacity cascading from parents, and antialiased rotated edges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelFixtures.h"

using namespace lark;
using namespace lark::pixeltest;

namespace {

// The tree is owned through root alone, so a test only has to add a layer to it to keep the layer
// alive while target draws.
struct LayerColorTest : ::testing::Test {
    void SetUp() override
    {
        Director::getInstance()->reset();
        root = RefPtr<Node>(Node::create());
    }
    void TearDown() override
    {
        // The tree goes first and the pool is drained after it, so references still waiting in the
        // pool do not carry nodes over into the next test.
        root.reset();
        AutoreleasePool::getInstance().drain();
    }

    RefPtr<Node> root;
    Renderer target{32, 32};
};

} // namespace

TEST_F(LayerColorTest, FillsItsContentSizeSnappedToWholePixels)
{
    // Positions count up from the bottom and rows down from the top: y 3 with height 6 spans 3 to
    // 9, hence rows 32 − 9 = 23 to 32 − 3 = 29. Both edges are rounded, so 2.5 and 12.5 give 3 and
    // 13, while 4 and 4.4 both give 4 and leave no column.
    const struct {
        Vec2 position;
        Size size;
        int x0, y0, x1, y1; // expected box in target pixels
    } cases[] = {
        {{2, 3}, {10, 6}, 2, 23, 12, 29},
        {{2.4f, 3.4f}, {10, 6}, 2, 23, 12, 29},
        {{2.5f, 3}, {10, 6}, 3, 23, 13, 29},
        {{0, 0}, {32, 32}, 0, 0, 32, 32},
        {{-5, -5}, {100, 100}, 0, 0, 32, 32},
        {{30, 30}, {10, 10}, 30, 0, 32, 2},
        {{4, 4}, {0.4f, 8}, 4, 20, 4, 28}, // thinner than half a pixel: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position.x << "," << c.position.y);
        root->removeAllChildren();
        LayerColor* layer = LayerColor::create(kRed, c.size.width, c.size.height);
        layer->setPosition(c.position);
        root->addChild(layer);
        target.renderScene(root.get(), kBlack);
        expectTarget(target, boxOver(c.x0, c.y0, c.x1, c.y1, kRed, kBlack));
    }
}

TEST_F(LayerColorTest, OpacityAndColourComeFromTheNodeAndItsParents)
{
    // Half opacity gives the same result from the layer's own alpha or from the parent: 255 ·
    // 128/255 = 128 of red, with 127 of the blue below. The parent's colour multiplies channel by
    // channel, so white takes on the parent's colour unchanged.
    const struct {
        Color4B layer;
        std::uint8_t parentOpacity;
        Color3B parentColor;
        Color4B expected; // over blue
    } cases[] = {
        {Color4B(255, 0, 0, 255), 255, Color3B::white(), Color4B(255, 0, 0, 255)},
        {Color4B(255, 0, 0, 128), 255, Color3B::white(), Color4B(128, 0, 127, 255)},
        {Color4B(255, 0, 0, 255), 128, Color3B::white(), Color4B(128, 0, 127, 255)},
        {Color4B(255, 255, 255, 255), 255, Color3B(0, 128, 255), Color4B(0, 128, 255, 255)},
        {Color4B(255, 0, 0, 0), 255, Color3B::white(), kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.layer));
        root->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setColor(c.parentColor);
        root->addChild(parent);
        LayerColor* layer = LayerColor::create(c.layer, 8, 8);
        layer->setPosition(4, 4);
        parent->addChild(layer);
        target.renderScene(root.get(), kBlue);
        expectTarget(target, boxOver(4, 20, 12, 28, c.expected, kBlue), 1);
    }
}

TEST_F(LayerColorTest, CreateWithoutSizeCoversTheWindow)
{
    Director::getInstance()->setWinSize(Size(32, 32));
    LayerColor* layer = LayerColor::create(kGreen);
    root->addChild(layer);
    target.renderScene(root.get(), kBlack);
    expectTarget(target, boxOver(0, 0, 32, 32, kGreen, kBlack));
}

TEST_F(LayerColorTest, RotatedLayerHasAntialiasedEdgesAndLeavesTheCornersAlone)
{
    LayerColor* layer = LayerColor::create(kWhite, 12, 12);
    // With the anchor in the middle, the position is both the centre of the square and the point
    // it turns about.
    layer->setAnchorPoint(Vec2::anchorMiddle());
    layer->setPosition(16, 16);
    layer->setRotation(45);
    root->addChild(layer);
    target.renderScene(root.get(), kBlack);
    // A diamond of half-diagonal 6·√2 ≈ 8.49 around (16, 16).
    int partial = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The sum of both distances is constant along a diamond's edge, here about 8.49. A
            // pixel's corners differ from its centre by at most 1 in this measure, so below 7.4 a
            // pixel lies wholly inside and above 9.6 wholly outside.
            const double reach = std::abs(x + 0.5 - 16) + std::abs(y + 0.5 - 16);
            const Color4B got = target.getPixelColor(x, y);
            if (reach < 7.4) {
                expectPixel(target, x, y, kWhite, 1);
            } else if (reach > 9.6) {
                expectPixel(target, x, y, kBlack);
            } else if (got.r > 8 && got.r < 247) {
                ++partial;
            }
        }
    }
    EXPECT_GT(partial, 16) << "edge pixels should be blended, not snapped";
}
