// Textures (premultiplied pixels in a pixman image, updates in place, read back),
// the texture cache (sharing by resolved path, purging what nobody holds) and
// sprites (pictures by file name, setTexture, drawing through the renderer).
#include <gtest/gtest.h>
#include <pixman.h>

#include <array>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;
using lark::filetest::TempDir;

namespace {

// Builds a texture from RGBA bytes, four per pixel in row order, and returns the sole reference to
// it. A refused init gives an empty pointer, so callers assert on the result before using it. rgba
// has to hold width * height * 4 bytes, because only the bare pointer is passed on.
RefPtr<Texture2D> makeTexture(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    RefPtr<Texture2D> texture(new Texture2D());
    // A new object starts with one reference and the RefPtr adds its own. Dropping the first
    // leaves the RefPtr as sole owner; without this the texture would outlive every test that
    // makes one.
    texture->release();
    if (!texture->initWithData(rgba.data(), width, height)) {
        return {};
    }
    return texture;
}

// A pack with solid pictures: "red.png" 4 × 2 in the root, "common/blue.png" 3 × 5.
struct PackTest : ::testing::Test {
    // The director, the texture cache and the file utilities are singletons that outlive a test,
    // so what an earlier test left in them is cleared before the pack is set up. The search path
    // lets the bare name "blue.png" find common/blue.png.
    void SetUp() override
    {
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        writeSolid("red.png", 4, 2, {255, 0, 0, 255});
        writeSolid("common/blue.png", 3, 5, {0, 0, 255, 255});
        FileUtils::getInstance().setResourceRoot(pack.path().string());
        FileUtils::getInstance().addSearchPath("common");
    }
    // gtest runs this before the fixture's members are destroyed, so the singletons let go of the
    // pack's paths and textures while the pack still exists.
    void TearDown() override
    {
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
    }

    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper
    // and SetUp goes on, but gtest then skips the test body, since a fatal failure was recorded
    // during SetUp.
    void writeSolid(const std::string& name, int width, int height, std::array<std::uint8_t, 4> rgba)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        }
        RefPtr<Image> image(new Image());
        image->release();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), width, height));
        // "common/blue.png" needs its folder before the file can be saved. For "red.png" the
        // parent is the pack's root, and create_directories accepts a folder that already exists.
        std::filesystem::create_directories(std::filesystem::path(pack.file(name)).parent_path());
        ASSERT_TRUE(image->saveToFile(pack.file(name)));
    }

    TempDir pack;
    TextureCache& cache = TextureCache::getInstance();
};

} // namespace

// [SECTION] Texture2D ---------------------------------------------------------------

TEST(Texture2D, StoresPremultipliedNativeWordsThatPixmanReads)
{
    const std::vector<std::uint8_t> rgba = {
        200, 100, 50, 128,   // half transparent
        10, 20, 30, 0,       // invisible
        1, 2, 3, 255,        // opaque
    };
    RefPtr<Texture2D> texture = makeTexture(rgba, 3, 1);
    ASSERT_TRUE(texture);
    pixman_image_t* image = texture->getPixmanImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixman_image_get_format(image), PIXMAN_a8r8g8b8);
    EXPECT_EQ(pixman_image_get_width(image), 3);
    EXPECT_EQ(pixman_image_get_height(image), 1);
    const std::uint32_t* words = pixman_image_get_data(image);
    // Equal addresses mean that pixman reads the texture's own words and not a copy, so pixels
    // changed in place need no second upload.
    EXPECT_EQ(words, texture->getPixels());
    EXPECT_EQ(words[0], 0x80643219u); // 200·128/255 = 100.4, 100·128/255 = 50.2, 50·128/255 = 25.1
    EXPECT_EQ(words[1], 0x00000000u);
    // With alpha 255 the colour bytes pass unchanged. The word reads alpha, red, green, blue from
    // the top byte down, which makes 255, 1, 2, 3 into ff 01 02 03.
    EXPECT_EQ(words[2], 0xff010203u);
    EXPECT_EQ(texture->getContentSize(), Size(3, 1));
}

TEST(Texture2D, NewImageUndoesPremultiplication)
{
    const std::vector<std::uint8_t> rgba = {200, 100, 50, 128, 10, 20, 30, 0, 1, 2, 3, 255, 255, 255, 255, 1};
    RefPtr<Texture2D> texture = makeTexture(rgba, 2, 2);
    ASSERT_TRUE(texture);
    RefPtr<Image> back(texture->newImage());
    back->release(); // newImage hands over its reference
    ASSERT_EQ(back->getWidth(), 2);
    ASSERT_EQ(back->getHeight(), 2);
    EXPECT_EQ(back->getReferenceCount(), 1u);
    // Half alpha keeps about 7 bits per channel; alpha 0 loses the colour; alpha 1
    // keeps white (255·1/255 = 1 → 255).
    EXPECT_NEAR(back->getData()[0], 200, 2);
    // The tolerance covers the rounding on the way in and out: red 200 is stored as 100 and
    // returns as 100·255/128 = 199.2, and green 100 is stored as 50 and returns as 99.6.
    EXPECT_NEAR(back->getData()[1], 100, 2);
    EXPECT_NEAR(back->getData()[2], 50, 2);
    EXPECT_EQ(back->getData()[3], 128);
    EXPECT_EQ(back->getPixel(1, 0), 0x00000000u);
    // getPixel takes x, then y, and puts red in the top byte and alpha in the lowest, unlike the
    // texture's words. (0, 1) is the third pixel of the 2 × 2 picture: 1, 2, 3, 255.
    EXPECT_EQ(back->getPixel(0, 1), 0x010203ffu);
    EXPECT_EQ(back->getPixel(1, 1), 0xffffff01u);
}

TEST(Texture2D, UpdateReplacesPixelsInPlaceAndRefusesAnotherSize)
{
    RefPtr<Texture2D> texture = makeTexture({255, 0, 0, 255, 0, 255, 0, 255}, 2, 1);
    ASSERT_TRUE(texture);
    pixman_image_t* before = texture->getPixmanImage();

    // The temporary vector lives until the end of the full expression, so its data pointer is good
    // for the length of the call but must not be kept by the texture.
    ASSERT_TRUE(texture->updateWithData(std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 0, 0}.data(), 2, 1));
    EXPECT_EQ(texture->getPixmanImage(), before); // renderers may hold on to it
    EXPECT_EQ(pixman_image_get_data(before)[0], 0xff0000ffu);
    EXPECT_EQ(pixman_image_get_data(before)[1], 0x00000000u);

    const std::vector<std::uint8_t> other(3 * 1 * 4, 255);
    // Emptied here so that the count below covers the refused update alone: one refusal, one line.
    Logger::getInstance().clear();
    EXPECT_FALSE(texture->updateWithData(other.data(), 3, 1));
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(pixman_image_get_data(before)[0], 0xff0000ffu);

    RefPtr<Image> image(new Image());
    image->release();
    ASSERT_TRUE(image->initWithRawData(std::vector<std::uint8_t>(8, 255).data(), 2, 1));
    ASSERT_TRUE(texture->updateWithImage(image.get()));
    // The second pixel was clear after the first update, so white here can only come from the
    // image. The same pixman image is read again, which shows that this path also works in place.
    EXPECT_EQ(pixman_image_get_data(before)[1], 0xffffffffu);
}

TEST(Texture2D, RectangleUpdateReplacesOnlyTheClippedRectangle)
{
    // A 5 × 4 texture of opaque black; the picture is opaque white with alpha-half
    // pixels on its second row, so premultiplication shows in the words.
    constexpr int kW = 5, kH = 4;
    std::vector<std::uint8_t> picture(kW * kH * 4, 255);
    for (int x = 0; x < kW; ++x) {
        // Byte 3 of each pixel is its alpha, and kW + x walks the second row: x = 0 gives byte 23.
        // White at alpha 128 premultiplies to 128 in all four channels, the 0x80808080 expected
        // below.
        picture[(kW + x) * 4 + 3] = 128;
    }
    RefPtr<Image> image(new Image());
    image->release();
    ASSERT_TRUE(image->initWithRawData(picture.data(), kW, kH));
    // The first four numbers are the rectangle asked for, the last four its overlap with the
    // texture. Over the top-left corner, x runs from -2 to -2 + 4 = 2 and y from -3 to -3 + 5 = 2,
    // which leaves 0..2 both ways. In "far outside", x + width is more than a 32-bit int can hold,
    // so clipping must not rely on that plain sum.
    const struct {
        const char* name;
        int x, y, width, height;
        int x0, y0, x1, y1; // the rectangle that must change, end exclusive
    } cases[] = {
        {"inside", 1, 1, 2, 2, 1, 1, 3, 3},
        {"over the top-left corner", -2, -3, 4, 5, 0, 0, 2, 2},
        {"over the bottom-right corner", 3, 2, 10, 10, 3, 2, 5, 4},
        {"whole and more", -1, -1, 7, 6, 0, 0, 5, 4},
        {"empty", 2, 2, 0, 3, 0, 0, 0, 0},
        {"beyond the right edge", 5, 0, 2, 2, 0, 0, 0, 0},
        {"far outside", 2147483000, -2147483000, 2147483647, 2147483647, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new all-zero texture, so a pixel written by an earlier case
        // can't pass for one written by this one.
        RefPtr<Texture2D> texture = makeTexture(std::vector<std::uint8_t>(kW * kH * 4, 0), kW, kH);
        ASSERT_TRUE(texture);
        // A rectangle that is empty or clips to nothing is still a success that changes no pixel;
        // false is kept for pictures that can't be used, as the last part of this test shows.
        ASSERT_TRUE(texture->updateRect(image.get(), c.x, c.y, c.width, c.height));
        const std::uint32_t* words = texture->getMutablePixels();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                const std::uint32_t expected = !inside ? 0u : y == 1 ? 0x80808080u : 0xffffffffu;
                EXPECT_EQ(words[y * kW + x], expected) << "pixel " << x << ", " << y;
            }
        }
    }

    RefPtr<Texture2D> texture = makeTexture(std::vector<std::uint8_t>(kW * kH * 4, 0), kW, kH);
    RefPtr<Image> other(new Image());
    other->release();
    // One row taller than the texture. The 1 × 1 rectangle would fit both, yet the update is
    // refused: the picture must match the texture's whole size, whatever part of it is asked for.
    ASSERT_TRUE(other->initWithRawData(std::vector<std::uint8_t>(kW * (kH + 1) * 4, 255).data(), kW, kH + 1));
    Logger::getInstance().clear();
    EXPECT_FALSE(texture->updateRect(other.get(), 0, 0, 1, 1));
    EXPECT_FALSE(texture->updateRect(nullptr, 0, 0, 1, 1));
    EXPECT_EQ(Logger::getInstance().lines().size(), 2u);
    EXPECT_EQ(texture->getMutablePixels()[0], 0u);
}

TEST(Texture2D, RectangleUpdateKeepsTheOpaqueRowsTrue)
{
    // The renderer copies the rows a texture calls opaque: a stroke that makes a row
    // translucent, or opaque again, must be seen in them at once.
    constexpr int kW = 4, kH = 3;
    RefPtr<Texture2D> texture = makeTexture(std::vector<std::uint8_t>(kW * kH * 4, 255), kW, kH);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->isOpaque());
    std::vector<std::uint8_t> picture(kW * kH * 4, 255);
    // (4 + 2) * 4 + 3 = 27 is the alpha byte of pixel (2, 1), the one pixel that the first update
    // copies.
    picture[(kW + 2) * 4 + 3] = 0; // one clear pixel on the middle row
    RefPtr<Image> image(new Image());
    image->release();
    ASSERT_TRUE(image->initWithRawData(picture.data(), kW, kH));
    ASSERT_TRUE(texture->updateRect(image.get(), 2, 1, 1, 1));
    EXPECT_FALSE(texture->isOpaque());
    // Comparing all rows as one vector shows the whole pattern when it fails. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<bool>{texture->isRowOpaque(0), texture->isRowOpaque(1), texture->isRowOpaque(2)}),
              (std::vector<bool>{true, false, true}));

    picture[(kW + 2) * 4 + 3] = 255;
    ASSERT_TRUE(image->initWithRawData(picture.data(), kW, kH));
    // This writes an opaque pixel over the clear one, so row 1 must turn opaque again: the row
    // state follows the present pixels and doesn't stay translucent once it has been so.
    ASSERT_TRUE(texture->updateRect(image.get(), 0, 0, kW, kH));
    EXPECT_TRUE(texture->isOpaque());
}

TEST(Texture2D, RefusesEmptyAndOversizedPixels)
{
    const std::vector<std::uint8_t> one(4, 255);
    const struct {
        int width, height;
    } cases[] = {{0, 1}, {1, 0}, {-1, 4}, {Image::kMaxDimension + 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A new texture for each case, so the null pixman image checked below can't be left over
        // from another one.
        Texture2D texture;
        // Never read: every case is refused on its size alone.
        EXPECT_FALSE(texture.initWithData(one.data(), c.width, c.height));
        EXPECT_EQ(texture.getPixmanImage(), nullptr);
    }
    Texture2D texture;
    EXPECT_FALSE(texture.initWithImage(nullptr));
}

// [SECTION] TextureCache ------------------------------------------------------------

TEST_F(PackTest, CacheSharesOneTexturePerResolvedPath)
{
    // addImage returns a bare pointer and the cache holds the reference, so the test releases
    // nothing. The key is the full path the name resolved to, which is why three spellings of one
    // file meet in one entry.
    Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getContentSize(), Size(3, 5));
    EXPECT_EQ(blue->getKey(), pack.file("common/blue.png"));
    // Two names, one file: one texture.
    EXPECT_EQ(cache.addImage("common/blue.png"), blue);
    EXPECT_EQ(cache.addImage(pack.file("common/blue.png")), blue);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey(pack.file("common/blue.png")), blue);

    Logger::getInstance().clear();
    EXPECT_EQ(cache.addImage("nothing.png"), nullptr);
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);
    // This file is found but can't be decoded, a different failure from the missing name above.
    // Both give null, and neither leaves an entry in the cache.
    pack.write("broken.png", "not a picture");
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(PackTest, PurgeKeepsTexturesWhileASpriteHoldsThemAndDropsThemAfter)
{
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    // Sprite::create returns an autoreleased object. This reference keeps the sprite, and through
    // it the red texture, alive past the frame that drains the autorelease.
    sprite->retain();
    ASSERT_NE(cache.addImage("blue.png"), nullptr); // held by nobody but the cache
    Director::getInstance()->mainLoop(1.0f / 60);   // the sprite's autorelease is gone

    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    // getTextureForKey only looks up and doesn't load, so null for the blue key below means that
    // the purge really dropped it.
    Texture2D* red = cache.getTextureForKey(pack.file("red.png"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red, sprite->getTexture());
    EXPECT_EQ(cache.getTextureForKey(pack.file("common/blue.png")), nullptr);

    // The last reference to the sprite: the frame above already took the autoreleased one. Were it
    // still pending, the sprite would go on holding the texture and the purge would leave one
    // entry.
    sprite->release();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(PackTest, RemovedTextureStaysValidForItsHolders)
{
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    RefPtr<Sprite> hold(sprite);
    Texture2D* red = sprite->getTexture();
    // Removal drops the cache's entry and clears the texture's key, so an empty key marks a
    // texture that the cache no longer shares.
    cache.removeTexture(red);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(red->getKey(), "");
    EXPECT_EQ(red->getPixelsWide(), 4); // still alive through the sprite
    // Loading the file again makes a fresh cached texture.
    Texture2D* again = cache.addImage("red.png");
    ASSERT_NE(again, nullptr);
    // The addresses can be compared because the sprite still keeps the old texture alive, so the
    // new one can't have been given the same memory.
    EXPECT_NE(again, red);
}

// [SECTION] Sprite ------------------------------------------------------------------

TEST_F(PackTest, SpriteFromFileTakesThePictureSizeAndRemembersTheName)
{
    Sprite* sprite = Sprite::create("blue.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    EXPECT_EQ(sprite->getFileName(), "blue.png"); // as given, not the resolved path
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Logger::getInstance().clear();
    // A picture that can't be loaded gives no sprite at all, and so does a null texture. Only
    // create() without arguments makes a sprite that has no picture, with an empty size.
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);

    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
}

TEST_F(PackTest, SetTextureChangesPictureAndSizeAndAMissingFileChangesNothing)
{
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    Texture2D* red = sprite->getTexture();

    // The failed load must be noticed before anything is assigned: texture, size and name all stay
    // those of the red picture.
    EXPECT_FALSE(sprite->setTexture("nothing.png"));
    EXPECT_EQ(sprite->getTexture(), red);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_EQ(sprite->getFileName(), "red.png");

    EXPECT_TRUE(sprite->setTexture("common/blue.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    EXPECT_EQ(sprite->getFileName(), "common/blue.png");

    // A texture handed in directly (a repainted picture) keeps the name.
    RefPtr<Texture2D> painted = makeTexture(std::vector<std::uint8_t>(7 * 4, 255), 7, 1);
    sprite->setTexture(painted.get());
    EXPECT_EQ(sprite->getTexture(), painted.get());
    EXPECT_EQ(sprite->getContentSize(), Size(7, 1));
    EXPECT_EQ(sprite->getFileName(), "common/blue.png");

    // setTexture also takes a file name, so the cast picks the texture overload. Null takes the
    // picture away and the size goes back to empty.
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size());
}

TEST_F(PackTest, SpriteDrawsItsTextureWhereItStandsAndEmptySpritesDrawNothing)
{
    Renderer renderer(8, 8);
    Sprite* sprite = Sprite::create("red.png"); // 4 × 2, centred on (4, 4) in a y-up world
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the middle the picture spans x 2..6 and y 3..5, ends exclusive. In a
    // target 8 high, y-up 3..5 becomes rows 8 - 5 = 3 up to 8 - 3 = 5.
    sprite->setPosition(4, 4);
    Node* root = Node::create();
    root->addChild(sprite);
    root->addChild(Sprite::create());
    renderer.renderScene(root, Color4B(0, 0, 0, 255));
    RefPtr<Image> frame(renderer.newImage());
    frame->release();
    // Covers columns 2..5 and rows 3..4 of the y-down target.
    EXPECT_EQ(frame->getPixel(2, 3), 0xff0000ffu);
    EXPECT_EQ(frame->getPixel(5, 4), 0xff0000ffu);
    // The pixels just left of, above and below the picture keep the opaque black background, so a
    // shift by one pixel in these directions would fail.
    EXPECT_EQ(frame->getPixel(1, 3), 0x000000ffu);
    EXPECT_EQ(frame->getPixel(2, 2), 0x000000ffu);
    EXPECT_EQ(frame->getPixel(2, 5), 0x000000ffu);
}
