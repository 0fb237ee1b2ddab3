// The renderer against whole 32 × 32 targets: where node transforms put a picture,
// how opacity and colour cascade, depth order, skipped subtrees, clipping, and the
// straight-alpha read-back. World y is up, so world y = 4 is target row 28.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelFixtures.h"

using namespace lark;
using namespace lark::pixeltest;

namespace {

// gtest builds a new fixture for each test, and the member initialisers run before SetUp, so
// `target` and `quadrants` already exist when the Director is reset. Within one test the loops
// share the same root and target, which is why they empty the root before each case.
struct RendererTest : ::testing::Test {
    void SetUp() override
    {
        Director::getInstance()->reset();
        root = RefPtr<Node>(Node::create());
    }
    void TearDown() override
    {
        // The fixture's own reference to the tree goes first, then the drain lets the pool release
        // what it still holds. `quadrants` and `target` outlive both steps, as members are
        // destroyed after TearDown.
        root.reset();
        AutoreleasePool::getInstance().drain();
    }

    // Adds a sprite at the default depth and returns it for further set-up. The anchor defaults to
    // the bottom-left corner, so `position` is directly the left and bottom edge of the picture.
    // Callers often pass a temporary texture that dies at the end of their statement, so the tests
    // count on the sprite holding its own reference until the render.
    Sprite* addSprite(Node* parent, const RefPtr<Texture2D>& texture, Vec2 position, Vec2 anchor = Vec2::zero())
    {
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        parent->addChild(sprite);
        return sprite;
    }

    // Cases in a loop draw into the same target, so each one relies on the background replacing
    // every pixel left by the case before.
    void render(Color4B background = kBlack) { target.renderScene(root.get(), background); }

    RefPtr<Node> root;
    Renderer target{32, 32};
    RefPtr<Texture2D> quadrants = makeQuadrants();
};

} // namespace

// [SECTION] placement ------------------------------------------------------------------

TEST_F(RendererTest, NodeTransformsPlaceThePicture)
{
    const Color4B R = kRed, G = kGreen, B = kBlue, W = kWhite;
    // Each case starts from an 8 × 8 sprite at (0, 0) with a bottom-left anchor and changes only
    // what its lambda sets. A case without an anchor call therefore turns or mirrors about the
    // bottom-left corner, which moves the whole picture: scale x -1 at x 16 covers 8..16.
    const struct {
        const char* name;
        std::function<void(Sprite*)> setUp;
        // Left column, top row and side, then the colours as seen on the target: top-left,
        // top-right, bottom-left, bottom-right. For scale 2 at (4, 4) the side is 16, the top edge
        // is world y 4 + 16 = 20, and the top row is 32 - 20 = 12.
        Footprint expected;
    } cases[] = {
        {"translation", [](Sprite* s) { s->setPosition(4, 4); }, {4, 20, 8, R, G, B, W}},
        {"fraction below half snaps down", [](Sprite* s) { s->setPosition(4.4f, 4.4f); }, {4, 20, 8, R, G, B, W}},
        // In target pixels both halves go right / down: x 4.5 -> 5, top row 19.5 -> 20.
        {"half snaps right and down", [](Sprite* s) { s->setPosition(4.5f, 4.5f); }, {5, 20, 8, R, G, B, W}},
        {"anchor middle", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); },
         {12, 12, 8, R, G, B, W}},
        {"anchor top-right", [](Sprite* s) { s->setAnchorPoint({1, 1}); s->setPosition(16, 16); },
         {8, 16, 8, R, G, B, W}},
        {"anchor top-left", [](Sprite* s) { s->setAnchorPoint({0, 1}); s->setPosition(16, 16); },
         {16, 16, 8, R, G, B, W}},
        {"scale 2 (filtered, crisp edges)", [](Sprite* s) { s->setPosition(4, 4); s->setScale(2); },
         {4, 12, 16, R, G, B, W, 1}},
        {"scale 1/2", [](Sprite* s) { s->setPosition(4, 4); s->setScale(0.5f); }, {4, 24, 4, R, G, B, W}},
        // Clockwise on screen: the bottom-left quadrant climbs to the top-left.
        {"rotation 90", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setRotation(90); },
         {12, 12, 8, B, R, W, G}},
        {"rotation -90", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setRotation(-90); },
         {12, 12, 8, G, W, R, B}},
        {"rotation 180", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setRotation(180); },
         {12, 12, 8, W, B, G, R}},
        {"rotation 90 about the bottom-left corner",
         [](Sprite* s) { s->setPosition(16, 16); s->setRotation(90); }, {16, 16, 8, B, R, W, G}},
        {"negative scale x mirrors", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setScaleX(-1); },
         {12, 12, 8, G, R, W, B}},
        {"negative scale y mirrors", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setScaleY(-1); },
         {12, 12, 8, B, W, R, G}},
        {"negative scale x about the bottom-left corner", [](Sprite* s) { s->setPosition(16, 4); s->setScaleX(-1); },
         {8, 20, 8, G, R, W, B}},
        {"flipped x", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setFlippedX(true); },
         {12, 12, 8, G, R, W, B}},
        {"flipped y", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setFlippedY(true); },
         {12, 12, 8, B, W, R, G}},
        {"mirrored twice is upright", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setScaleX(-1); s->setFlippedX(true); },
         {12, 12, 8, R, G, B, W}},
        {"mirrored by -2 (filtered)", [](Sprite* s) { s->setAnchorPoint({0.5f, 0.5f}); s->setPosition(16, 16); s->setScale(-2, 2); },
         {8, 8, 16, G, R, W, B, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        // The set-up runs after the sprite has joined the tree, so its calls override the anchor
        // and position given by addSprite.
        c.setUp(addSprite(root.get(), quadrants, Vec2::zero()));
        render();
        expectTarget(target, footprintOver(c.expected, kBlack));
    }
}

// The child's local transform is applied first and the parent's second. For the scaled parent, the
// child's corner is at 2 + 2 · 2 = 6 and its side is 8 · 2 = 16, so the top edge is world y 22,
// which is row 10.
TEST_F(RendererTest, ParentTransformsCompose)
{
    const struct {
        const char* name;
        std::function<void(Node*)> setUpParent;
        Footprint expected;
    } cases[] = {
        // The child sits at (2, 2) of its parent, anchored at its bottom-left.
        {"translated parent", [](Node* p) { p->setPosition(10, 10); }, {12, 12, 8, kRed, kGreen, kBlue, kWhite}},
        {"scaled parent", [](Node* p) { p->setPosition(2, 2); p->setScale(2); }, {6, 10, 16, kRed, kGreen, kBlue, kWhite, 1}},
        // Parent turned clockwise about its origin (16, 16): the child's square
        // (2..10)² lands on x 18..26, y 6..14 (rows 18..26), its picture turned with it.
        {"rotated parent", [](Node* p) { p->setPosition(16, 16); p->setRotation(90); },
         {18, 18, 8, kBlue, kRed, kWhite, kGreen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        Node* parent = Node::create();
        // The parent is a plain node with no picture, so whatever the target shows comes from the
        // child, and only through the parent's transform.
        root->addChild(parent);
        c.setUpParent(parent);
        addSprite(parent, quadrants, Vec2(2, 2));
        render();
        expectTarget(target, footprintOver(c.expected, kBlack));
    }
}

TEST_F(RendererTest, RotationByFortyFiveDegreesCoversADiamondOnly)
{
    addSprite(root.get(), makeSolidTexture(8, 8, kWhite), Vec2(16, 16), Vec2::anchorMiddle())->setRotation(45);
    render();
    // Half-diagonal 4·√2 ≈ 5.66 around the centre (16, 16): pixel centres well inside are
    // white, those beyond the corners of the diamond (still inside its box) untouched.
    int inside = 0, outside = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Distance from the centre measured along the axes, taken at the pixel's centre; on
            // the edge of the diamond it is about 5.66 everywhere. Pixel (20, 20) gives 4.5 + 4.5
            // = 9, so it must stay black although the bounding box reaches to about 21.66. Values
            // from 4.5 to 6.8 are not checked, because pixels near the edge may be partly covered.
            const double reach = std::abs(x + 0.5 - 16) + std::abs(y + 0.5 - 16);
            if (reach < 4.5) {
                expectPixel(target, x, y, kWhite, 2);
                ++inside;
            } else if (reach > 6.8) {
                expectPixel(target, x, y, kBlack);
                ++outside;
            }
        }
    }
    // The counts keep the loop from passing without testing anything. The bounds above select 40
    // inside pixels and 940 outside ones.
    EXPECT_GT(inside, 30);
    EXPECT_GT(outside, 900);
}

TEST_F(RendererTest, PixelScaleMapsPointsToMorePixels)
{
    // 64 pixels at 2 pixels per point make a world of 32 × 32 points, the same size as the
    // fixture's, so the same scene can be drawn unchanged.
    Renderer retina(64, 64, 2.0f);
    addSprite(root.get(), makeSolidTexture(8, 8, kWhite), Vec2(4, 4));
    retina.renderScene(root.get(), kBlack);
    // Points (4, 4)-(12, 12) of a 32-point-high world: pixels x 8..24, rows 40..56.
    expectTarget(retina, boxOver(8, 40, 24, 56, kWhite, kBlack));
}

TEST_F(RendererTest, TextureRectShowsOnlyThatPartWithoutBleeding)
{
    // Scaled twice so the filter runs: the red neighbour must not bleed in at the edge.
    target.clear(kBlack);
    // The source rectangle is in texels with y running down, so (4, 0) picks the top-right
    // quadrant, green. The destination size is separate: 4 texels are stretched over 16 pixels,
    // and samples near the left edge lie close to the red texels at x 3.
    target.drawTextureRect(*quadrants, Rect(4, 0, 4, 4), AffineTransform::translation(8, 8), Size(16, 16), kWhite);
    expectTarget(target, boxOver(8, 8, 24, 24, kGreen, kBlack));

    // Cut to the texture: a rectangle reaching past the edge keeps what lies inside.
    target.clear(kBlack);
    // The 10 × 10 request is cut to the 4 × 4 white quadrant. The part that is left fills the
    // whole 4 × 4 destination; it does not shrink to 4/10 of it.
    target.drawTextureRect(*quadrants, Rect(4, 4, 10, 10), AffineTransform::translation(8, 8), Size(4, 4), kWhite);
    expectTarget(target, boxOver(8, 20, 12, 24, kWhite, kBlack));

    target.clear(kBlack);
    // The texture is 8 × 8, so a rectangle starting at (8, 8) has nothing left after the cut, and
    // the empty expected box means background everywhere.
    target.drawTextureRect(*quadrants, Rect(8, 8, 4, 4), AffineTransform::translation(8, 8), Size(4, 4), kWhite);
    expectTarget(target, boxOver(0, 0, 0, 0, kWhite, kBlack));
}

// Bad values must end in an untouched target, whichever stage of drawing meets them. NaN is a case
// of its own because it compares false with every number, so a test for "left of" or "right of"
// the target does not catch it.
TEST_F(RendererTest, DegenerateTransformsDrawNothing)
{
    const struct {
        const char* name;
        std::function<void(Sprite*)> setUp;
    } cases[] = {
        {"zero scale", [](Sprite* s) { s->setScale(0); }},
        {"zero scale x", [](Sprite* s) { s->setScaleX(0); }},
        {"NaN position", [](Sprite* s) { s->setPosition(std::nanf(""), 4); }},
        {"infinite scale", [](Sprite* s) { s->setScale(INFINITY); }},
        {"far off the target", [](Sprite* s) { s->setPosition(1e7f, -1e7f); }},
        {"far off and rotated", [](Sprite* s) { s->setPosition(1e6f, 1e6f); s->setRotation(30); }},
        {"empty content size", [](Sprite* s) { s->setContentSize(Size(0, 8)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        // The starting place (4, 4) would be fully visible, so a blank target can only come from
        // the change made by the case.
        Sprite* sprite = addSprite(root.get(), quadrants, Vec2(4, 4));
        c.setUp(sprite);
        render();
        expectTarget(target, boxOver(0, 0, 0, 0, kWhite, kBlack));
    }
}

// [SECTION] colour and opacity ------------------------------------------------------------

TEST_F(RendererTest, OpacityCascadesFromAncestors)
{
    // The displayed opacity is the product of both values over 255: 128 · 128 / 255 ≈ 64.3 gives
    // 64, and 2 · 128 / 255 ≈ 1.004 gives 1. The small values check that a faint picture does not
    // get lost in the rounding.
    const struct {
        std::uint8_t parent, child;
        std::uint8_t level; // white over black shows the displayed opacity
    } cases[] = {
        {255, 255, 255}, {128, 255, 128}, {255, 128, 128}, {128, 128, 64}, {1, 255, 1}, {255, 1, 1}, {2, 128, 1},
    };
    for (const auto& c : cases) {
        // Without the casts the 8-bit values would be streamed as characters.
        SCOPED_TRACE(::testing::Message() << int(c.parent) << " x " << int(c.child));
        root->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(c.parent);
        root->addChild(parent);
        addSprite(parent, makeSolidTexture(8, 8, kWhite), Vec2(4, 4))->setOpacity(c.child);
        render();
        expectTarget(target, boxOver(4, 20, 12, 28, Color4B(c.level, c.level, c.level, 255), kBlack), 1);
    }
}

TEST_F(RendererTest, ZeroOpacityOrHiddenDrawsNothingBelowIt)
{
    // The flags say which squares must remain. Hiding a node and giving it opacity 0 have the same
    // effect: the node and its descendants vanish while its ancestors still draw.
    const struct {
        const char* name;
        std::function<void(Node* parent, Sprite* child, Sprite* grandchild)> setUp;
        bool parentShows, childShows, grandchildShows;
    } cases[] = {
        {"all shown", [](Node*, Sprite*, Sprite*) {}, true, true, true},
        {"hidden parent hides the subtree", [](Node* p, Sprite*, Sprite*) { p->setVisible(false); }, false, false, false},
        {"hidden child keeps the parent", [](Node*, Sprite* c, Sprite*) { c->setVisible(false); }, true, false, false},
        {"opacity 0 parent", [](Node* p, Sprite*, Sprite*) { p->setOpacity(0); }, false, false, false},
        {"opacity 0 child", [](Node*, Sprite* c, Sprite*) { c->setOpacity(0); }, true, false, false},
        {"opacity 0 grandchild only", [](Node*, Sprite*, Sprite* g) { g->setOpacity(0); }, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        Sprite* parent = addSprite(root.get(), makeSolidTexture(4, 4, kRed), Vec2(0, 0));
        // Positions are relative to the parent, so two steps of 8 put the child at world x 8 and
        // the grandchild at 16. The gaps between them let each square be checked alone.
        Sprite* child = addSprite(parent, makeSolidTexture(4, 4, kGreen), Vec2(8, 0));
        Sprite* grandchild = addSprite(child, makeSolidTexture(4, 4, kBlue), Vec2(8, 0));
        c.setUp(parent, child, grandchild);
        render();
        // Rows 28..32; parent x 0..4, child 8..12, grandchild 16..20.
        expectTarget(target, [&](int x, int y) -> std::optional<Color4B> {
            if (y >= 28 && x < 4) return c.parentShows ? kRed : kBlack;
            if (y >= 28 && x >= 8 && x < 12) return c.childShows ? kGreen : kBlack;
            if (y >= 28 && x >= 16 && x < 20) return c.grandchildShows ? kBlue : kBlack;
            return kBlack;
        });
    }
}

TEST_F(RendererTest, ColourMultipliesThePictureAsATint)
{
    const Color4B texel(200, 100, 50, 255);
    // Each channel is texel · parent · child / 255², then scaled by the opacity over black. In the
    // fourth case red is 200 · 128 / 255 ≈ 100, green is 100 · 128 / 255 ≈ 50, and blue stays 50.
    // Alpha stays 255 even at opacity 128, because the background is opaque.
    const struct {
        Color3B parent, child;
        std::uint8_t opacity;
        Color4B expected; // over black
    } cases[] = {
        {Color3B::white(), Color3B::white(), 255, texel},
        {Color3B::white(), Color3B(255, 0, 0), 255, Color4B(200, 0, 0, 255)},
        {Color3B::white(), Color3B(128, 255, 0), 255, Color4B(100, 100, 0, 255)},
        {Color3B(128, 255, 255), Color3B(255, 128, 255), 255, Color4B(100, 50, 50, 255)},
        {Color3B::black(), Color3B::white(), 255, Color4B(0, 0, 0, 255)},
        {Color3B(255, 0, 255), Color3B::white(), 128, Color4B(100, 0, 25, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.expected));
        root->removeAllChildren();
        Node* parent = Node::create();
        parent->setColor(c.parent);
        root->addChild(parent);
        Sprite* sprite = addSprite(parent, makeSolidTexture(8, 8, texel), Vec2(4, 4));
        sprite->setColor(c.child);
        sprite->setOpacity(c.opacity);
        render();
        expectTarget(target, boxOver(4, 20, 12, 28, c.expected, kBlack), 1);
    }
}

TEST_F(RendererTest, TintKeepsTheAlphaOfEachTexelAndTheShapeOfTransformedPictures)
{
    // Half-transparent white with a transparent hole, tinted red, over nothing.
    auto holed = makeTexture(8, 8, [](int x, int y) {
        // The hole is centred in the picture, so a quarter turn maps the shape onto itself and the
        // expected pixels are those of the unturned picture.
        return (x >= 2 && x < 6 && y >= 2 && y < 6) ? kClear : Color4B(255, 255, 255, 128);
    });
    Sprite* sprite = addSprite(root.get(), holed, Vec2(16, 16), Vec2::anchorMiddle());
    sprite->setColor(Color3B(255, 0, 0));
    sprite->setRotation(90); // exact quarter turn: the tinted copy must follow the turn
    // A clear background lets the picture's own alpha survive; over an opaque one every pixel
    // would read back as 255.
    render(kClear);
    expectTarget(target, [](int x, int y) -> std::optional<Color4B> {
        if (x < 12 || x >= 20 || y < 12 || y >= 20) return kClear;
        if (x >= 14 && x < 18 && y >= 14 && y < 18) return kClear;
        // The colour is read back as straight alpha: full red with alpha 128, where the
        // premultiplied form would be (128, 0, 0, 128).
        return Color4B(255, 0, 0, 128);
    }, 2);
}

TEST_F(RendererTest, PremultipliedOverBlendsHalfTransparentPictures)
{
    // In the last case the alpha is 64 + 128 · (255 - 64) / 255 ≈ 160. Premultiplied red is 128 ·
    // 191 / 255 ≈ 96 and green is 64; dividing by the alpha gives 96 · 255 / 160 = 153 and 64 ·
    // 255 / 160 = 102. In the third case white with alpha 0 adds nothing, because premultiplying
    // turns its colour to 0.
    const struct {
        Color4B texel, background, expected;
    } cases[] = {
        {Color4B(255, 0, 0, 128), kBlue, Color4B(128, 0, 127, 255)},
        {Color4B(255, 0, 0, 128), kClear, Color4B(255, 0, 0, 128)},
        {Color4B(255, 255, 255, 0), kBlue, kBlue},
        {Color4B(0, 255, 0, 64), Color4B(255, 0, 0, 128), Color4B(153, 102, 0, 160)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.texel) + " over " + describe(c.background));
        root->removeAllChildren();
        addSprite(root.get(), makeSolidTexture(8, 8, c.texel), Vec2(4, 4));
        render(c.background);
        expectTarget(target, boxOver(4, 20, 12, 28, c.expected, c.background), 2);
    }
}

// [SECTION] depth order -----------------------------------------------------------------------

TEST_F(RendererTest, NegativeDepthDrawsUnderTheParentAndTiesKeepTheOrderOfAdding)
{
    // All four overlap in the 4 × 4 square at (8, 8); each child also shows a corner of
    // its own. Parent red 8 × 8 at (4, 4).
    Sprite* parent = addSprite(root.get(), makeSolidTexture(8, 8, kRed), Vec2(4, 4));
    // The children are built by hand because addSprite attaches at once with the default depth,
    // while this test has to choose both the depth and the order of adding.
    Sprite* under = Sprite::createWithTexture(makeSolidTexture(8, 8, kBlue).get());
    under->setAnchorPoint(Vec2::zero());
    under->setPosition(4, 4); // parent space: world (8, 8)-(16, 16)
    Sprite* first = Sprite::createWithTexture(makeSolidTexture(8, 8, kGreen).get());
    first->setAnchorPoint(Vec2::zero());
    first->setPosition(4, -4); // world (8, 0)-(16, 8)
    Sprite* second = Sprite::createWithTexture(makeSolidTexture(8, 8, kYellow).get());
    second->setAnchorPoint(Vec2::zero());
    second->setPosition(8, -4); // world (12, 0)-(20, 8)
    // Added out of depth order: the later tie at depth 1 must still end on top.
    parent->addChild(first, 1);
    // A negative depth puts the child before the parent's own picture, although it is added after
    // `first`.
    parent->addChild(under, -1);
    parent->addChild(second, 1);
    render();
    // Parent over `under` where they overlap (world 8..12 × 8..12 -> x 8..12, rows 20..24).
    expectPixel(target, 9, 21, kRed);
    expectPixel(target, 13, 17, kBlue);     // only `under` (world 13, 14)
    expectPixel(target, 13, 25, kYellow);   // `second` over `first` (world 13, 6)
    expectPixel(target, 9, 25, kGreen);     // only `first` (world 9, 6)
    expectPixel(target, 18, 25, kYellow);   // only `second`

    // Reordering moves a node through the same rules.
    parent->reorderChild(first, 2);
    // `first` now has depth 2 against 1 for `second`, so their overlap at world x 12..16 turns
    // from yellow to green.
    render();
    expectPixel(target, 13, 25, kGreen);
    // Depth 0 already counts as above the parent, so only negative depths draw beneath it, and the
    // shared square turns blue.
    parent->reorderChild(under, 0);
    render();
    expectPixel(target, 9, 21, kBlue);
}

// [SECTION] clip ------------------------------------------------------------------------------

TEST_F(RendererTest, ClipsIntersectAndPopRestores)
{
    const AffineTransform identity = AffineTransform::identity();
    const Rect everything(0, 0, 32, 32);
    target.clear(kBlack);
    target.pushClip(Rect(8, 8, 16, 16)); // x 8..24, rows 8..24
    target.fillRect(identity, everything, kRed);
    expectTarget(target, boxOver(8, 8, 24, 24, kRed, kBlack));

    target.pushClip(Rect(0, 0, 12, 12)); // with the first: x 8..12, rows 20..24
    // Nested clips keep their own levels even though only their intersection has an effect, so
    // each push needs its own pop.
    EXPECT_EQ(target.getClipDepth(), 2u);
    // clear ignores the clip: the red drawn earlier over x 8..24 must be gone everywhere, not just
    // inside the present 4 × 4 clip.
    target.clear(kBlack);
    target.fillRect(identity, everything, kGreen);
    // The picture is stretched to 32 × 32 from x 10, so the clip alone reduces it to the columns
    // 10 and 11.
    target.drawTexture(*makeSolidTexture(4, 4, kBlue), AffineTransform::translation(10, 0), Size(32, 32), kWhite);
    expectTarget(target, [](int x, int y) -> std::optional<Color4B> {
        // Blue has to be tested first, since its strip lies inside the green box.
        if (x >= 10 && x < 12 && y >= 20 && y < 24) return kBlue;
        if (x >= 8 && x < 12 && y >= 20 && y < 24) return kGreen;
        return kBlack;
    });

    // One pop must bring back the first clip; were it to drop clipping altogether, the red fill
    // would cover the whole target.
    target.popClip();
    target.clear(kBlack);
    target.fillRect(identity, everything, kRed);
    expectTarget(target, boxOver(8, 8, 24, 24, kRed, kBlack));

    target.popClip();
    target.fillRect(identity, everything, kWhite);
    expectTarget(target, boxOver(0, 0, 32, 32, kWhite, kBlack));
}

TEST_F(RendererTest, ClipLimitsTransformedPicturesAndRotatedFills)
{
    target.clear(kBlack);
    target.pushClip(Rect(0, 16, 32, 16)); // the top half: rows 0..16
    // A clockwise turn of 45 degrees about (16, 16), with 0.7071 as both sine and cosine. The
    // square reaches at least 40 from its centre in every direction, and the target's corners are
    // about 22.6 away, so without the clip the fill would cover all 32 rows.
    AffineTransform turned = AffineTransform::translation(16, 16);
    turned.a = turned.d = 0.7071f;
    turned.b = -0.7071f;
    turned.c = 0.7071f;
    target.fillRect(turned, Rect(-40, -40, 80, 80), kRed);
    AffineTransform scaled;
    scaled.a = scaled.d = 3.0f;
    target.drawTexture(*makeSolidTexture(4, 4, kGreen), scaled, Size(4, 4), kWhite);
    target.popClip();
    // The rotated square covers everything; the tripled picture (world 0..12 both ways,
    // rows 20..32) falls entirely outside the clip.
    expectTarget(target, boxOver(0, 0, 32, 16, kRed, kBlack));
}

TEST_F(RendererTest, EmptyClipStopsEverythingAndUnmatchedPopIsReported)
{
    target.clear(kBlack);
    target.pushClip(Rect(4, 4, 8, 8));
    // The first clip ends at 12 and this one starts at 20, so the intersection would have a width
    // of 12 - 20 = -8, which must count as empty. It still takes up a level, hence the two pops.
    target.pushClip(Rect(20, 20, 8, 8)); // disjoint: nothing passes
    target.fillRect(AffineTransform::identity(), Rect(0, 0, 32, 32), kRed);
    target.popClip();
    target.popClip();
    expectTarget(target, boxOver(0, 0, 0, 0, kRed, kBlack));

    int reports = 0;
    // The counting handler takes the place of the current one, so the deliberate extra pop is
    // counted here.
    AssertHandler previous = setAssertHandler([&](const char*, const char*, const char*, int) { ++reports; });
    target.popClip();
    // Restored straight away, because the handler refers to the local `reports` and must not be
    // called after the test returns.
    setAssertHandler(previous);
    EXPECT_EQ(reports, 1);
    // The extra pop must leave the renderer usable and without a clip, so this fill reaches every
    // pixel.
    target.fillRect(AffineTransform::identity(), Rect(0, 0, 32, 32), kRed);
    expectTarget(target, boxOver(0, 0, 32, 32, kRed, kBlack));
}

// [SECTION] read-back ---------------------------------------------------------------------------

TEST_F(RendererTest, NewImageIsStraightAlphaWithTheTopRowFirst)
{
    target.clear(kClear);
    target.fillRect(AffineTransform::identity(), Rect(0, 31, 32, 1), Color4B(255, 0, 0, 128)); // top row
    target.fillRect(AffineTransform::identity(), Rect(0, 0, 1, 1), Color4B(10, 20, 30, 255));  // bottom-left
    // The caller owns the returned image, which is why the test ends with a release.
    Image* image = target.newImage();
    ASSERT_NE(image, nullptr);
    // The size is asserted, not just expected, because the byte offsets below depend on it.
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 32);
    const std::uint8_t* top = image->getData();
    // Converting to int makes a failure print numbers instead of characters. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{255, 0, 0, 128}));
    // Rows follow each other without padding, four bytes per pixel, so the last row starts at byte
    // 31 · 32 · 4 = 3968.
    const std::uint8_t* bottomLeft = image->getData() + 31 * 32 * 4;
    EXPECT_EQ((std::vector<int>{bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]}),
              (std::vector<int>{10, 20, 30, 255}));
    // This pixel was only cleared. Straight alpha is found by dividing by the alpha, so alpha 0
    // needs its own result, which is four zeros.
    const std::uint8_t* middle = image->getData() + (16 * 32 + 16) * 4;
    EXPECT_EQ((std::vector<int>{middle[0], middle[1], middle[2], middle[3]}), (std::vector<int>{0, 0, 0, 0}));
    image->release();
}
