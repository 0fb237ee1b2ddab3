// The renderer's opaque shortcuts (no clear under an opaque picture that covers the
// target, opaque pictures and rows copied instead of blended) against the same
// scenes drawn with every picture blended over a cleared target: the pixels must be
// the same, word for word, on targets that held another picture before.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/PixelFixtures.h"

using namespace lark;
using namespace lark::pixeltest;

namespace {

constexpr int kW = 48;
constexpr int kH = 40;
constexpr Color4B kStale(255, 0, 255, 255); // what the target held before the frame

// Limits its subtree to a world rectangle, as a clipping panel does.
class ClipNode : public Node {
public:
    static ClipNode* create(Rect world)
    {
        auto* node = new ClipNode();
        node->init();
        node->_world = world;
        node->autorelease();
        return node;
    }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed) override
    {
        renderer.pushClip(_world);
        Node::visit(renderer, parentToWorld, parentDisplayed);
        renderer.popClip();
    }

private:
    Rect _world;
};

// Draws rows [top, top + rows) of a picture, as a frame of a sheet.
class SheetFrame : public Node {
public:
    static SheetFrame* create(Texture2D* texture, Rect frame)
    {
        auto* node = new SheetFrame();
        node->init();
        node->_texture = RefPtr<Texture2D>(texture);
        node->_frame = frame;
        node->setContentSize(frame.size);
        node->autorelease();
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override
    {
        renderer.drawTextureRect(*_texture, _frame, nodeToWorld, getContentSize(), displayed);
    }

private:
    RefPtr<Texture2D> _texture;
    Rect _frame;
};

// A picture that varies in every channel; `alpha(x, y)` shapes it.
RefPtr<Texture2D> pattern(int w, int h, std::uint8_t seed, const std::function<std::uint8_t(int, int)>& alpha)
{
    return makeTexture(w, h, [&](int x, int y) {
        return Color4B(std::uint8_t(x * 37 + seed), std::uint8_t(y * 23 + seed * 3), std::uint8_t((x ^ y) * 11 + seed),
                       alpha(x, y));
    });
}

RefPtr<Texture2D> opaquePicture(int w, int h, std::uint8_t seed)
{
    return pattern(w, h, seed, [](int, int) { return std::uint8_t(255); });
}

// A soft-edged round cut-out, like a sticker.
RefPtr<Texture2D> cutOut(int size, std::uint8_t seed)
{
    return pattern(size, size, seed, [size](int x, int y) {
        const int dx = 2 * x + 1 - size;
        const int dy = 2 * y + 1 - size;
        const int d2 = dx * dx + dy * dy;
        const int r2 = size * size;
        return std::uint8_t(d2 < r2 / 2 ? 255 : d2 < r2 ? 120 : 0);
    });
}

// Opaque in its middle rows, translucent in the two top and two bottom rows and in
// one row in the middle: a panel with soft ends.
RefPtr<Texture2D> softEnds(int w, int h, std::uint8_t seed)
{
    return pattern(w, h, seed, [h](int x, int y) {
        if (y < 2 || y >= h - 2) {
            return std::uint8_t(60 + x);
        }
        return std::uint8_t(y == h / 2 ? 200 : 255);
    });
}

Sprite* place(Node* parent, const RefPtr<Texture2D>& texture, float x, float y)
{
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setAnchorPoint(Vec2::zero());
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

// The play-scene mix drawn over whatever backdrop a case puts first.
void addTheMix(Node* root)
{
    place(root, opaquePicture(10, 9, 40), 3, 4);
    place(root, cutOut(14, 80), 20, 10);
    place(root, cutOut(12, 90), 30, 25)->setColor(Color3B(255, 128, 40)); // tinted
    place(root, opaquePicture(8, 8, 100), 6, 26)->setColor(Color3B(90, 200, 255));
    place(root, opaquePicture(9, 7, 110), 14, 28)->setOpacity(150);
    place(root, opaquePicture(10, 10, 120), 34, 4)->setRotation(30);
    place(root, opaquePicture(6, 6, 130), 24, 30)->setScale(1.5f, 0.75f);
    Sprite* flipped = place(root, opaquePicture(7, 5, 140), 2, 14);
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    place(root, softEnds(16, 12, 150), 12, -3); // partly below the target
    place(root, softEnds(9, 12, 160), 40, 30);  // partly off the right edge
    const RefPtr<Texture2D> sheet = softEnds(10, 12, 170);
    SheetFrame* frame = SheetFrame::create(sheet.get(), Rect(0, 1, 10, 6)); // a soft row and opaque ones
    frame->setPosition(26, 16);
    root->addChild(frame);
    // The translucent lower half of a sheet whose upper half is opaque.
    const RefPtr<Texture2D> halves = pattern(10, 8, 175, [](int, int y) { return std::uint8_t(y < 4 ? 255 : 90); });
    SheetFrame* lower = SheetFrame::create(halves.get(), Rect(0, 4, 10, 4));
    lower->setPosition(16, 20);
    root->addChild(lower);
    LayerColor* wash = LayerColor::create(Color4B(20, 200, 90, 100), 12, 6);
    wash->setPosition(8, 16);
    root->addChild(wash);
    root->addChild(LayerColor::create(Color4B(200, 30, 30, 255), 5, 3));
}

struct Case {
    const char* name;
    std::function<void(Node*)> build;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"an opaque picture covers the target", [](Node* root) { place(root, opaquePicture(kW, kH, 1), 0, 0); }},
        {"a larger opaque picture hangs over every edge",
         [](Node* root) { place(root, opaquePicture(kW + 6, kH + 4, 2), -3, -2); }},
        {"the picture is one column short", [](Node* root) { place(root, opaquePicture(kW - 1, kH, 3), 1, 0); }},
        {"the picture is one pixel less than opaque",
         [](Node* root) {
             place(root, pattern(kW, kH, 4, [](int x, int y) { return std::uint8_t(x == 20 && y == 30 ? 254 : 255); }),
                   0, 0);
         }},
        {"the picture has soft ends", [](Node* root) { place(root, softEnds(kW, kH, 5), 0, 0); }},
        {"the picture is faded", [](Node* root) { place(root, opaquePicture(kW, kH, 6), 0, 0)->setOpacity(254); }},
        {"the picture is tinted", [](Node* root) { place(root, opaquePicture(kW, kH, 7), 0, 0)->setColor(Color3B(250, 10, 128)); }},
        {"the picture is stretched over the target",
         [](Node* root) { place(root, opaquePicture(kW / 2, kH / 4, 8), 0, 0)->setScale(2.0f, 4.0f); }},
        {"the picture is turned", [](Node* root) { place(root, opaquePicture(kW + 20, kH + 20, 9), -10, -10)->setRotation(2); }},
        {"the picture is clipped",
         [](Node* root) {
             ClipNode* clip = ClipNode::create(Rect(4, 3, 30, 20));
             root->addChild(clip);
             place(clip, opaquePicture(kW, kH, 10), 0, 0);
         }},
        {"an opaque colour covers the target",
         [](Node* root) { root->addChild(LayerColor::create(Color4B(10, 20, 30, 255), kW, kH)); }},
        {"a translucent colour covers the target",
         [](Node* root) { root->addChild(LayerColor::create(Color4B(10, 20, 30, 128), kW, kH)); }},
        {"only cut-outs", [](Node* root) { place(root, cutOut(20, 11), 5, 5); }},
        {"nothing", [](Node*) {}},
    };
    return table;
}

std::vector<std::uint32_t> drawn(Node* root, bool shortcuts)
{
    Renderer target(kW, kH);
    target.clear(kStale);
    target.setOpaqueShortcuts(shortcuts);
    target.renderScene(root, Color4B(30, 60, 90, 255));
    return std::vector<std::uint32_t>(target.getPixels(), target.getPixels() + kW * kH);
}

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i];
    }
    return n;
}

} // namespace

TEST(OpaqueShortcuts, DrawTheSamePixelsAsBlendingEverything)
{
    Director::getInstance()->reset();
    for (const Case& c : cases()) {
        for (bool withMix : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withMix ? ", with the mix above" : ""));
            RefPtr<Node> root(Node::create());
            c.build(root.get());
            if (withMix) {
                addTheMix(root.get());
            }
            const std::vector<std::uint32_t> fast = drawn(root.get(), true);
            const std::vector<std::uint32_t> blended = drawn(root.get(), false);
            EXPECT_EQ(differingPixels(fast, blended), 0);
            // The stale picture never shows through.
            EXPECT_EQ(std::count(fast.begin(), fast.end(), 0xffff00ffu), 0);
        }
    }
    AutoreleasePool::getInstance().drain();
}

TEST(OpaqueShortcuts, PixelsWrittenInPlaceAreBlendedAgain)
{
    // An opaque picture whose pixels a painter then cleared in place: what lies below
    // must show through the hole, as it does after an upload of the same pixels.
    Director::getInstance()->reset();
    RefPtr<Texture2D> painted = opaquePicture(6, 6, 50);
    ASSERT_TRUE(painted->isOpaque());
    std::uint32_t* words = painted->getMutablePixels();
    words[2 * 6 + 3] = 0x00000000u;
    RefPtr<Node> root(Node::create());
    root->addChild(LayerColor::create(Color4B(0, 0, 255, 255), kW, kH));
    place(root.get(), painted, 10, 10);
    Renderer target(kW, kH);
    target.renderScene(root.get());
    // Texture row 2 from the top is world row 13, target row kH - 14.
    expectPixel(target, 13, kH - 14, kBlue);
    EXPECT_EQ(differingPixels(drawn(root.get(), true), drawn(root.get(), false)), 0);

    // Uploading measures again: the hole is still there, the texture still not opaque.
    std::vector<std::uint8_t> rgba(6 * 6 * 4, 255);
    rgba[(2 * 6 + 3) * 4 + 3] = 0;
    ASSERT_TRUE(painted->updateWithData(rgba.data(), 6, 6));
    EXPECT_FALSE(painted->isOpaque());
    target.renderScene(root.get());
    expectPixel(target, 13, kH - 14, kBlue);
    expectPixel(target, 12, kH - 14, kWhite);
    AutoreleasePool::getInstance().drain();
}
