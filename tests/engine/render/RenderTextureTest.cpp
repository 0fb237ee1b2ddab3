// Render textures: a capture of a node in a running tree matches the screen, its
// sprite shows it upright, begin keeps or clears, the file is written at the frame's
// end and reads back the same, and the picture outlives its render texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/engine/render/PixelFixtures.h"

using namespace lark;
using namespace lark::pixeltest;

namespace {

struct RenderTextureTest : ::testing::Test {
    void SetUp() override
    {
        Director::getInstance()->reset();
        root = RefPtr<Node>(Node::create());
    }
    void TearDown() override
    {
        root.reset();
        Director::getInstance()->reset();
    }

    // A face-like subtree off the origin, under a parent that turns, fades and tints it.
    Sprite* buildScene()
    {
        Node* parent = Node::create();
        parent->setPosition(3, 5);
        parent->setOpacity(200);
        parent->setColor(Color3B(200, 255, 255));
        root->addChild(parent);
        Sprite* face = Sprite::createWithTexture(quadrants.get());
        face->setPosition(12, 12);
        face->setScale(1.5f);
        face->setRotation(30);
        parent->addChild(face);
        Sprite* eye = Sprite::createWithTexture(makeSolidTexture(2, 2, kYellow).get());
        eye->setPosition(1, 7);
        face->addChild(eye, -1);
        LayerColor* blush = LayerColor::create(Color4B(255, 0, 255, 128), 3, 2);
        blush->setPosition(5, 1);
        face->addChild(blush);
        // Something else on the screen the capture must leave out.
        LayerColor* other = LayerColor::create(kGreen, 32, 4);
        root->addChild(other);
        return face;
    }

    static std::vector<std::uint32_t> pixelsOf(const Texture2D& texture)
    {
        const auto* p = texture.getPixels();
        return std::vector<std::uint32_t>(p, p + texture.getPixelsWide() * texture.getPixelsHigh());
    }

    RefPtr<Node> root;
    RefPtr<Texture2D> quadrants = makeQuadrants();
};

} // namespace

TEST_F(RenderTextureTest, CaptureOfANodeInItsTreeMatchesTheScreenWithoutTheRest)
{
    Sprite* face = buildScene();
    // The screen without the unrelated strip is what the capture should hold.
    Renderer screen(32, 32);
    root->getChildren().back()->setVisible(false);
    screen.renderScene(root.get(), kClear);
    root->getChildren().back()->setVisible(true);

    RefPtr<RenderTexture> capture(RenderTexture::create(32, 32));
    ASSERT_TRUE(capture);
    capture->begin();
    capture->visit(face);
    capture->end();
    const std::vector<std::uint32_t> captured = pixelsOf(*capture->getTexture());
    const std::vector<std::uint32_t> expected(screen.getPixels(), screen.getPixels() + 32 * 32);
    EXPECT_EQ(captured, expected);
    // Not a trivially empty match: the face shows, faded by the parent's opacity.
    int shown = 0;
    for (std::uint32_t p : captured) {
        shown += (p >> 24) != 0;
    }
    EXPECT_GT(shown, 100);
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUpright)
{
    RefPtr<RenderTexture> capture(RenderTexture::create(32, 32));
    Node* picture = Node::create();
    root->addChild(picture);
    Sprite* q = Sprite::createWithTexture(quadrants.get());
    q->setAnchorPoint(Vec2::zero());
    q->setPosition(4, 20);
    picture->addChild(q);
    capture->begin();
    capture->draw(picture);
    capture->end();
    const Footprint upright{4, 4, 8, kRed, kGreen, kBlue, kWhite};

    // The sprite alone, anchored at its bottom-left corner at the origin.
    Renderer shown(32, 32);
    RefPtr<Node> stage(Node::create());
    Sprite* sprite = capture->getSprite();
    sprite->setAnchorPoint(Vec2::zero());
    stage->addChild(sprite);
    shown.renderScene(stage.get(), kBlack);
    expectTarget(shown, footprintOver(upright, kBlack));
    sprite->removeFromParent();

    // The render texture as a node draws the same sprite at its own position.
    RefPtr<Node> stage2(Node::create());
    stage2->addChild(capture.get());
    capture->setPosition(2, -2);
    shown.renderScene(stage2.get(), kBlack);
    expectTarget(shown, footprintOver({6, 6, 8, kRed, kGreen, kBlue, kWhite}, kBlack));
    capture->removeFromParent();
}

TEST_F(RenderTextureTest, BeginKeepsThePictureAndBeginWithClearStartsAfresh)
{
    RefPtr<RenderTexture> capture(RenderTexture::create(16, 16));
    LayerColor* left = LayerColor::create(kRed, 4, 16);
    LayerColor* right = LayerColor::create(kBlue, 4, 16);
    right->setPosition(12, 0);
    root->addChild(left);
    root->addChild(right);

    capture->begin();
    capture->visit(left);
    capture->end();
    capture->begin();
    capture->visit(right);
    capture->end();
    Image* both = capture->newImage();
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->getPixel(0, 5), 0xff0000ffu);
    EXPECT_EQ(both->getPixel(15, 5), 0x0000ffffu);
    EXPECT_EQ(both->getPixel(8, 5), 0u);
    both->release();

    capture->beginWithClear(Color4B(0, 255, 0, 255));
    capture->visit(right);
    capture->end();
    Image* fresh = capture->newImage();
    EXPECT_EQ(fresh->getPixel(0, 5), 0x00ff00ffu);
    EXPECT_EQ(fresh->getPixel(15, 5), 0x0000ffffu);
    fresh->release();

    capture->clear(kClear);
    Image* cleared = capture->newImage();
    EXPECT_EQ(cleared->getPixel(15, 5), 0u);
    cleared->release();
}

TEST_F(RenderTextureTest, HoldsASecondCopyOfThePictureOnlyWhileDrawing)
{
    RefPtr<RenderTexture> capture(RenderTexture::create(16, 8));
    const std::size_t picture = 16 * 8 * 4;
    LayerColor* layer = LayerColor::create(kRed, 4, 4);
    root->addChild(layer);
    EXPECT_EQ(capture->getPixelBytesHeld(), picture);

    capture->begin();
    EXPECT_EQ(capture->getPixelBytesHeld(), 2 * picture);
    capture->visit(layer);
    capture->end();
    EXPECT_EQ(capture->getPixelBytesHeld(), picture);

    capture->beginWithClear(kBlue);
    EXPECT_EQ(capture->getPixelBytesHeld(), 2 * picture);
    capture->end();
    EXPECT_EQ(capture->getPixelBytesHeld(), picture);

    capture->clear(kGreen);
    EXPECT_EQ(capture->getPixelBytesHeld(), picture);
}

// Drawings in separate begin/end pairs add up exactly as in one: each begin starts
// from the premultiplied picture the last one left, translucent pixels included.
TEST_F(RenderTextureTest, SeparateDrawingsAddUpAsOne)
{
    LayerColor* wash = LayerColor::create(Color4B(255, 0, 255, 77), 10, 6);
    LayerColor* glaze = LayerColor::create(Color4B(0, 200, 90, 130), 6, 8);
    glaze->setPosition(5, 1);
    root->addChild(wash);
    root->addChild(glaze);
    const Color4B under(30, 60, 90, 100);

    struct Case {
        const char* name;
        std::function<void(RenderTexture&)> draw;
    };
    const auto once = [&](RenderTexture& rt) {
        rt.beginWithClear(under);
        rt.visit(wash);
        rt.visit(glaze);
        rt.end();
    };
    const std::vector<Case> cases = {
        {"two drawings", [&](RenderTexture& rt) {
             rt.beginWithClear(under);
             rt.visit(wash);
             rt.end();
             rt.begin();
             rt.visit(glaze);
             rt.end();
         }},
        {"a clear outside, then two drawings", [&](RenderTexture& rt) {
             rt.clear(under);
             rt.begin();
             rt.visit(wash);
             rt.end();
             rt.begin();
             rt.visit(glaze);
             rt.end();
         }},
        {"a clear within a drawing drops what came before it", [&](RenderTexture& rt) {
             rt.beginWithClear(kBlue);
             rt.visit(glaze);
             rt.end();
             rt.begin();
             rt.visit(wash);
             rt.clear(under);
             rt.visit(wash);
             rt.end();
             rt.begin();
             rt.visit(glaze);
             rt.end();
         }},
    };
    RefPtr<RenderTexture> reference(RenderTexture::create(16, 12));
    once(*reference);
    const std::vector<std::uint32_t> expected = pixelsOf(*reference->getTexture());
    for (const Case& c : cases) {
        RefPtr<RenderTexture> capture(RenderTexture::create(16, 12));
        c.draw(*capture);
        EXPECT_EQ(pixelsOf(*capture->getTexture()), expected) << c.name;
    }
}

TEST_F(RenderTextureTest, SavedAtTheFrameEndAndReadsBackTheSame)
{
    lark::filetest::TempDir dir;
    const std::string path = dir.file("face.png");
    Sprite* face = buildScene();
    std::optional<bool> outcome;
    {
        RefPtr<RenderTexture> capture(RenderTexture::create(32, 32));
        capture->begin();
        capture->visit(face);
        capture->end();
        ASSERT_TRUE(capture->saveToFile(path, [&](bool ok) { outcome = ok; }));
        Image* expected = capture->newImage();
        // The caller lets go at once; the pending write keeps the picture alive.
        capture.reset();
        AutoreleasePool::getInstance().drain();
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before the frame ended";

        Director::getInstance()->mainLoop(1.0f / 60);
        ASSERT_EQ(outcome, std::optional<bool>(true));
        Image readBack;
        ASSERT_TRUE(readBack.initWithImageFile(path));
        ASSERT_EQ(readBack.getWidth(), 32);
        ASSERT_EQ(readBack.getHeight(), 32);
        const std::vector<std::uint8_t> want(expected->getData(), expected->getData() + expected->getDataLen());
        const std::vector<std::uint8_t> got(readBack.getData(), readBack.getData() + readBack.getDataLen());
        EXPECT_EQ(got, want);
        bool halfTransparent = false;
        for (std::size_t i = 3; i < got.size(); i += 4) {
            halfTransparent |= got[i] > 0 && got[i] < 255;
        }
        EXPECT_TRUE(halfTransparent) << "alpha must survive the file";
        expected->release();
    }
    // Written once: the next frame does not write again.
    std::filesystem::remove(path);
    outcome.reset();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(outcome.has_value());
}

TEST_F(RenderTextureTest, FailedOrImpossibleWritesLogALine)
{
    RefPtr<RenderTexture> capture(RenderTexture::create(4, 4));
    Logger::getInstance().setEcho(false);
    Logger::getInstance().clear();

    std::optional<bool> outcome;
    EXPECT_TRUE(capture->saveToFile("/nonexistent-lark-dir/face.png", [&](bool ok) { outcome = ok; }));
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);

    EXPECT_FALSE(capture->saveToFile(""));
    EXPECT_EQ(Logger::getInstance().lines().size(), 2u);
    Logger::getInstance().setEcho(true);
}

TEST_F(RenderTextureTest, RefusesSizesNoTextureCanHave)
{
    Logger::getInstance().setEcho(false);
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-4, 4}, {Image::kMaxDimension + 1, 1}, {8192, 8192}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        Logger::getInstance().clear();
        EXPECT_EQ(RenderTexture::create(w, h), nullptr);
        EXPECT_EQ(Logger::getInstance().lines().size(), 1u);
    }
    Logger::getInstance().setEcho(true);
    RenderTexture* ok = RenderTexture::create(1, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getSprite()->getContentSize(), Size(1, 1));
}

TEST_F(RenderTextureTest, TheSpriteKeepsThePictureAfterTheRenderTextureIsGone)
{
    RefPtr<Sprite> kept;
    {
        RefPtr<RenderTexture> capture(RenderTexture::create(8, 8));
        LayerColor* fill = LayerColor::create(kRed, 8, 8);
        root->addChild(fill);
        capture->begin();
        capture->visit(fill);
        capture->end();
        kept = RefPtr<Sprite>(capture->getSprite());
    }
    AutoreleasePool::getInstance().drain();
    kept->setAnchorPoint(Vec2::zero());
    Renderer shown(8, 8);
    shown.renderScene(kept.get(), kBlack);
    expectTarget(shown, boxOver(0, 0, 8, 8, kRed, kBlack));
}

// [SECTION] capture origin and read-back of a rectangle ---------------------------------

TEST_F(RenderTextureTest, ACaptureFromAnOriginHoldsThatAreaOfTheWholeCapture)
{
    Sprite* face = buildScene();
    RefPtr<RenderTexture> whole(RenderTexture::create(32, 32));
    whole->begin();
    whole->visit(face);
    whole->end();
    const std::vector<std::uint32_t> all = pixelsOf(*whole->getTexture());

    // World rectangles (x, y, w, h), y up; the face spans about (4..27, 5..28).
    const struct {
        int x, y, w, h;
    } areas[] = {{6, 9, 16, 12}, {0, 0, 32, 32}, {0, 20, 11, 12}, {17, 0, 15, 7}, {10, 10, 1, 1}};
    for (const auto& a : areas) {
        SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << " " << a.w << "x" << a.h);
        RefPtr<RenderTexture> part(RenderTexture::create(a.w, a.h));
        ASSERT_TRUE(part);
        part->setCaptureOrigin(Vec2(float(a.x), float(a.y)));
        part->beginWithClear(kClear);
        part->visit(face);
        part->end();
        const std::vector<std::uint32_t> got = pixelsOf(*part->getTexture());
        // World row y + h − 1 is the part's top row and the whole's row 32 − (y + h).
        std::vector<std::uint32_t> want;
        for (int row = 32 - (a.y + a.h); row < 32 - a.y; ++row) {
            want.insert(want.end(), all.begin() + row * 32 + a.x, all.begin() + row * 32 + a.x + a.w);
        }
        EXPECT_EQ(got, want);
    }

    // Something of the face in the first area, and the origin kept for the next capture.
    RefPtr<RenderTexture> again(RenderTexture::create(16, 12));
    again->setCaptureOrigin(Vec2(6, 9));
    for (int i = 0; i < 2; ++i) {
        again->beginWithClear(kClear);
        again->visit(face);
        again->end();
    }
    const std::vector<std::uint32_t> twice = pixelsOf(*again->getTexture());
    EXPECT_GT(std::count_if(twice.begin(), twice.end(), [](std::uint32_t p) { return (p >> 24) != 0; }), 60);
    EXPECT_EQ(again->getCaptureOrigin(), Vec2(6, 9));
}

TEST_F(RenderTextureTest, ReadingBackARectangleGivesThatCropOfTheWholePicture)
{
    Sprite* face = buildScene();
    RefPtr<RenderTexture> capture(RenderTexture::create(32, 24));
    capture->begin();
    capture->visit(face);
    capture->end();
    RefPtr<Image> all(capture->newImage());
    all->release();
    Renderer screen(32, 24);
    screen.renderScene(root.get(), kBlack);
    RefPtr<Image> screenAll(screen.newImage());
    screenAll->release();

    // (x, y, w, h) rows from the top, and the crop they come to once cut to the picture.
    const struct {
        int x, y, w, h;
        int cx, cy, cw, ch;
    } rects[] = {
        {5, 3, 10, 7, 5, 3, 10, 7},          // inside
        {0, 0, 32, 24, 0, 0, 32, 24},        // all of it
        {-4, -2, 10, 6, 0, 0, 6, 4},         // over the top-left corner
        {28, 20, 10, 10, 28, 20, 4, 4},      // over the bottom-right corner
        {31, 0, 1, 24, 31, 0, 1, 24},        // the last column
        {2147483600, 0, 100, 5, 0, 0, 0, 0}, // far off: nothing
        {40, 3, 5, 5, 0, 0, 0, 0},           // beside it
        {3, 3, 0, 5, 0, 0, 0, 0},            // empty
        {3, 3, -5, 5, 0, 0, 0, 0},           // negative
    };
    for (const auto& r : rects) {
        SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
        for (const Image* whole : {all.get(), screenAll.get()}) {
            Image* part = whole == all.get() ? capture->newImage(r.x, r.y, r.w, r.h)
                                             : screen.newImage(r.x, r.y, r.w, r.h);
            if (r.cw == 0) {
                EXPECT_EQ(part, nullptr);
                continue;
            }
            ASSERT_NE(part, nullptr);
            ASSERT_EQ(part->getWidth(), r.cw);
            ASSERT_EQ(part->getHeight(), r.ch);
            int off = 0;
            for (int y = 0; y < r.ch; ++y) {
                for (int x = 0; x < r.cw; ++x) {
                    off += part->getPixel(x, y) != whole->getPixel(r.cx + x, r.cy + y);
                }
            }
            EXPECT_EQ(off, 0);
            part->release();
        }
    }
}
