// Brush painting: the footprints a stroke paints (dab, band, picture edges), the
// picture caches and their clearing, refused picture pairs, and the painter against
// the literal brush on random strokes in every blend mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/interaction/VexoDrawManager.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/interaction/LiteralBrush.h"

using namespace lark;
using game::DRAW_CLEAR;
using game::DRAW_COPY;
using game::DRAW_COVER;
using game::DRAWTYPE;
using game::DrawRect;
using game::VexoDrawManager;

namespace {

using Pixel = std::function<std::array<std::uint8_t, 4>(int x, int row)>;

std::array<std::uint8_t, 4> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

RefPtr<Image> makeImage(int width, int height, const Pixel& pixel)
{
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, row);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), width, height);
    return image;
}

std::vector<std::uint8_t> bytesOf(const Image& image)
{
    return std::vector<std::uint8_t>(image.getData(), image.getData() + image.getDataLen());
}

// What a texture shows, as straight RGBA.
std::vector<std::uint8_t> shownBytes(Texture2D* texture)
{
    if (texture == nullptr) {
        return {};
    }
    RefPtr<Image> image(texture->newImage());
    image->release();
    return bytesOf(*image);
}

// A pack of pictures written by each test, the manager and the caches fresh.
class DrawManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VexoDrawManager::destroyInstance();
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoot(pack.path().string());
        Logger::getInstance().clear();
        brush = VexoDrawManager::getInstance();
    }
    void TearDown() override
    {
        VexoDrawManager::destroyInstance();
        AutoreleasePool::getInstance().drain();
        TextureCache::getInstance().removeAllTextures();
        Director::getInstance()->reset();
        FileUtils::getInstance().reset();
    }

    void writePicture(const std::string& name, int width, int height, const Pixel& pixel)
    {
        ASSERT_TRUE(makeImage(width, height, pixel)->saveToFile(pack.file(name)));
    }

    // A sprite of `file` whose node space starts at `origin` in the world.
    RefPtr<Sprite> spriteAt(const std::string& file, Vec2 origin)
    {
        RefPtr<Sprite> sprite(Sprite::create(file));
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size size = sprite->getContentSize();
        sprite->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
        return sprite;
    }

    std::size_t logLinesWith(const std::string& text) const
    {
        std::size_t n = 0;
        for (const LogLine& line : Logger::getInstance().lines()) {
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    lark::filetest::TempDir pack;
    VexoDrawManager* brush = nullptr;
};

// Every pixel of `picture` (addressed x, y with y up as the brush does) is `painted`
// exactly where `expected` says so, and `plain` elsewhere.
void expectPaintedExactly(const Image& picture, std::array<std::uint8_t, 4> painted,
                          std::array<std::uint8_t, 4> plain, const std::function<bool(int x, int y)>& expected)
{
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    int wrong = 0;
    for (int y = 1; y <= height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = picture.getData() + 4 * (x + width * (height - y));
            const std::array<std::uint8_t, 4> want = expected(x, y) ? painted : plain;
            if (!std::equal(want.begin(), want.end(), p) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel x " << x << ", y " << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << "," << int(p[3]) << (expected(x, y) ? ", not painted" : ", painted");
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels wrong";
}

bool inDisc(int x, int y, Vec2 centre, int radius)
{
    const int cx = static_cast<int>(centre.x);
    const int cy = static_cast<int>(centre.y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
}

constexpr std::array<std::uint8_t, 4> kBefore = {10, 20, 30, 255};
constexpr std::array<std::uint8_t, 4> kAfter = {200, 100, 50, 255};

} // namespace

// [SECTION] footprints --------------------------------------------------------------

// A stroke whose first segment ends where it began paints the dab alone; at the
// picture's borders the dab is cut off there, never carried into the next row
// (a row-major offset of x < 0 or x ≥ width lands in the neighbouring row) or
// past the top and bottom rows.
TEST_F(DrawManagerTest, FirstSegmentPaintsOnlyTheDabCutOffAtTheBorders)
{
    constexpr int kW = 64, kH = 48;
    writePicture("before.png", kW, kH, [](int, int) { return kBefore; });
    writePicture("after.png", kW, kH, [](int, int) { return kAfter; });
    const struct {
        const char* name;
        Vec2 point; // node space
        int radius;
    } cases[] = {
        {"inside, fractions truncated", {30.7f, 20.2f}, 10},
        {"at the left border", {2.5f, 24.0f}, 15},
        {"at the right border", {kW - 1.5f, 24.0f}, 15},
        {"over the top row", {30.0f, kH - 0.5f}, 12},
        {"over the bottom row", {30.0f, 1.2f}, 12},
        {"over the bottom-left corner", {0.0f, 0.0f}, 9},
        {"outside the right border", {kW + 5.0f, 10.0f}, 9},
    };
    const Vec2 origin(300.0f, 500.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VexoDrawManager::destroyInstance();
        brush = VexoDrawManager::getInstance();
        RefPtr<Sprite> sprite = spriteAt("before.png", origin);
        brush->onDrawBegan(origin + c.point);
        brush->onDrawImage(sprite.get(), origin + c.point, "before.png", "after.png", DRAW_COPY, c.radius, true);
        brush->onDrawEnd();
        const Image& picture = *brush->getInitImageIcon("before.png");
        expectPaintedExactly(picture, kAfter, kBefore,
                             [&](int x, int y) { return inDisc(x, y, c.point, c.radius); });
        EXPECT_EQ(shownBytes(sprite->getTexture()), bytesOf(picture)) << "the sprite shows the painted picture";
    }
}

// A joined segment is a band along the walk, 5 pixels longer at both ends for the
// copy brush and `radius` to each side, plus the dab at its end; unjoined, fast
// moves leave separate dabs.
TEST_F(DrawManagerTest, SegmentPaintsTheBandAndTheDabAtItsEnd)
{
    constexpr int kW = 180, kH = 90;
    constexpr int kR = 30;
    writePicture("before.png", kW, kH, [](int, int) { return kBefore; });
    writePicture("after.png", kW, kH, [](int, int) { return kAfter; });
    auto box = [](int x, int y, int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    const struct {
        const char* name;
        std::vector<Vec2> moves; // after the stroke begins at the first
        bool isAuto;
        std::function<bool(int x, int y)> painted;
    } cases[] = {
        {"100 pixels to the right",
         {{30, 45}, {130, 45}},
         true,
         [&](int x, int y) { return box(x, y, 25, 135, 15, 75) || inDisc(x, y, {130, 45}, kR); }},
        {"100 pixels to the left",
         {{140, 45}, {40, 45}},
         true,
         [&](int x, int y) { return box(x, y, 35, 145, 15, 75) || inDisc(x, y, {40, 45}, kR); }},
        {"50 pixels up",
         {{90, 10}, {90, 60}},
         true,
         [&](int x, int y) { return box(x, y, 60, 120, 5, 65) || inDisc(x, y, {90, 60}, kR); }},
        {"not joined: a dab where it starts and one where it ends",
         {{30, 45}, {30, 45}, {130, 45}},
         false,
         [&](int x, int y) { return inDisc(x, y, {30, 45}, kR) || inDisc(x, y, {130, 45}, kR); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VexoDrawManager::destroyInstance();
        brush = VexoDrawManager::getInstance();
        RefPtr<Sprite> sprite = spriteAt("before.png", Vec2::zero());
        brush->onDrawBegan(c.moves.front());
        for (std::size_t i = 1; i < c.moves.size(); ++i) {
            brush->onDrawImage(sprite.get(), c.moves[i], "before.png", "after.png", DRAW_COPY, kR, c.isAuto);
        }
        const Image& picture = *brush->getInitImageIcon("before.png");
        expectPaintedExactly(picture, kAfter, kBefore, c.painted);
        EXPECT_EQ(shownBytes(sprite->getTexture()), bytesOf(picture));
    }
}

// The soft brush's weight t = (radius − d) / radius stays in [0, 1]. A band's edge
// can lie one pixel beyond the radius: at x = 4066.99976 the float x + 30 rounds up
// to 4097.0, 31 pixels from the centre column 4066, where t = −1/30 would push a
// white pixel over black to 263, a byte that wraps to 7.
TEST_F(DrawManagerTest, SoftBrushLeavesPixelsBeyondItsRadiusAlone)
{
    constexpr int kW = 4100, kH = 2;
    writePicture("white.png", kW, kH, [](int, int) { return solid(255, 255, 255); });
    writePicture("black.png", kW, kH, [](int, int) { return solid(0, 0, 0); });
    RefPtr<Sprite> sprite = spriteAt("white.png", Vec2::zero());
    const float x = 4067.0f - 1.0f / 4096.0f;
    ASSERT_EQ(x + 30.0f, 4097.0f);
    brush->onDrawBegan(Vec2(x, 1.5f));
    brush->onDrawImage(sprite.get(), Vec2(x, 2.5f), "white.png", "black.png", DRAW_COVER, 30, true);
    const Image& picture = *brush->getInitImageIcon("white.png");
    for (int row = 0; row < kH; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        // 4090: d = 24 under the dab and again under the band: 255 · 24/30 = 204, then 204 · 24/30 = 163.
        EXPECT_EQ(picture.getPixel(4090, row), 0xa3a3a3ffu);
        EXPECT_EQ(picture.getPixel(4096, row), 0xffffffffu); // d = 30
        EXPECT_EQ(picture.getPixel(4097, row), 0xffffffffu); // d = 31
    }
}

// [SECTION] caches ------------------------------------------------------------------

// Paint stays on the cached picture (a new sprite of the file paints on top of it)
// until the picture is cleared; the sprite shows the file again from the next
// segment. Painting everything at once loads the source file into the picture.
TEST_F(DrawManagerTest, PaintPersistsUntilClearedAndDrawAllLoadsTheSource)
{
    constexpr int kW = 60, kH = 40;
    writePicture("lips.png", kW, kH, [](int x, int row) { return solid(std::uint8_t(x * 4), std::uint8_t(row * 6), 9); });
    writePicture("lips_red.png", kW, kH, [](int, int) { return kAfter; });
    writePicture("brow.png", kW, kH, [](int, int) { return kBefore; });
    RefPtr<Image> file(new Image()); // what the file holds
    file->release();
    ASSERT_TRUE(file->initWithImageFile("lips.png"));

    RefPtr<Sprite> first = spriteAt("lips.png", Vec2::zero());
    RefPtr<Sprite> brow = spriteAt("brow.png", Vec2::zero());
    brush->onDrawBegan(Vec2(10, 20));
    brush->onDrawImage(first.get(), Vec2(10, 20), "lips.png", "lips_red.png", DRAW_COPY, 6, true);
    brush->onDrawImage(brow.get(), Vec2(10, 20), "brow.png", "lips_red.png", DRAW_COPY, 6, true);
    Image* lips = brush->getInitImageIcon("lips.png");
    ASSERT_NE(bytesOf(*lips), bytesOf(*file));
    // A view given the first sprite's texture keeps what it was given.
    RefPtr<Sprite> sharing(Sprite::createWithTexture(first->getTexture()));
    const std::vector<std::uint8_t> given = shownBytes(sharing->getTexture());
    brush->onDrawImage(first.get(), Vec2(10, 30), "lips.png", "lips_red.png", DRAW_COPY, 6, true);
    EXPECT_EQ(shownBytes(sharing->getTexture()), given);
    EXPECT_EQ(shownBytes(first->getTexture()), bytesOf(*lips));
    const std::vector<std::uint8_t> browPainted = bytesOf(*brush->getInitImageIcon("brow.png"));

    // Another view of the same file: it paints on what the first one painted.
    RefPtr<Sprite> second = spriteAt("lips.png", Vec2::zero());
    brush->onDrawBegan(Vec2(50, 20));
    brush->onDrawImage(second.get(), Vec2(50, 20), "lips.png", "lips_red.png", DRAW_COPY, 6, true);
    EXPECT_EQ(std::uint32_t(lips->getPixel(10, kH - 20)), 0xc86432ffu) << "the first dab stays";
    EXPECT_EQ(shownBytes(second->getTexture()), bytesOf(*lips));

    brush->onClearDrawImage("lips.png");
    EXPECT_EQ(brush->getInitImageIcon("lips.png"), lips) << "reloaded in place";
    EXPECT_EQ(bytesOf(*lips), bytesOf(*file));
    EXPECT_EQ(bytesOf(*brush->getInitImageIcon("brow.png")), browPainted) << "other pictures keep their paint";
    EXPECT_NE(shownBytes(second->getTexture()), bytesOf(*file)) << "unchanged until the next segment";

    // A segment off the picture changes nothing and leaves the texture alone.
    brush->onDrawBegan(Vec2(-100, -100));
    brush->onDrawImage(second.get(), Vec2(-100, -100), "lips.png", "lips_red.png", DRAW_COPY, 6, true);
    EXPECT_NE(shownBytes(second->getTexture()), bytesOf(*file));
    // A segment on it shows the file's pixels with only the new dab.
    brush->onDrawBegan(Vec2(30, 30));
    brush->onDrawImage(second.get(), Vec2(30, 30), "lips.png", "lips_red.png", DRAW_COPY, 3, true);
    std::vector<std::uint8_t> expected = bytesOf(*file);
    game::testing::literalApply(*file, *brush->getDrawImageIcon("lips_red.png"),
                                game::testing::literalFootprints({30, 30}, {30, 30}, 3, true, DRAW_COPY), 3,
                                DRAW_COPY);
    EXPECT_EQ(shownBytes(second->getTexture()), bytesOf(*file));
    EXPECT_NE(bytesOf(*file), expected) << "the dab itself painted";
    EXPECT_EQ(bytesOf(*lips), bytesOf(*file));

    brush->onDrawImageAll("lips.png", "lips_red.png");
    EXPECT_EQ(bytesOf(*lips), bytesOf(*brush->getDrawImageIcon("lips_red.png")));
    brush->onDrawImageAll("never_painted.png", "lips_red.png");
    EXPECT_EQ(bytesOf(*brush->getInitImageIcon("lips.png")), bytesOf(*lips));
}

// Pictures that cannot be painted together are refused before a byte is read: one
// log line per stroke, the picture and the sprite's texture unchanged. Files in
// other layouts (grey, 16 bits, palette) are decoded to 8-bit RGBA and paint.
TEST_F(DrawManagerTest, RefusesPicturePairsThatDoNotFitAndPaintsConvertedLayouts)
{
    constexpr int kW = 24, kH = 16;
    writePicture("face.png", kW, kH, [](int, int) { return kBefore; });
    writePicture("short.png", kW, kH - 1, [](int, int) { return kAfter; });
    writePicture("narrow.png", kW - 1, kH, [](int, int) { return kAfter; });
    pack.write("broken.png", std::string("\x89PNG\r\n\x1a\nnot really"));
    {
        lark::filetest::PngRecipe grey;
        grey.width = kW;
        grey.height = kH;
        grey.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        grey.rows.assign(kW * kH * 2, 0);
        for (std::size_t i = 0; i < grey.rows.size(); i += 2) {
            grey.rows[i] = 77;
            grey.rows[i + 1] = 255;
        }
        pack.write("grey.png", lark::filetest::encodePng(grey));
        lark::filetest::PngRecipe deep;
        deep.width = kW;
        deep.height = kH;
        deep.colorType = PNG_COLOR_TYPE_RGB;
        deep.bitDepth = 16;
        for (int i = 0; i < kW * kH; ++i) {
            deep.rows.insert(deep.rows.end(), {0xc8, 0xc8, 0x64, 0x64, 0x32, 0x32}); // v · 257
        }
        pack.write("deep.png", lark::filetest::encodePng(deep));
        lark::filetest::PngRecipe palette;
        palette.width = kW;
        palette.height = kH;
        palette.colorType = PNG_COLOR_TYPE_PALETTE;
        palette.palette = {png_color{10, 20, 30}};
        palette.rows.assign(kW * kH, 0);
        pack.write("palette_face.png", lark::filetest::encodePng(palette));
    }
    const struct {
        const char* name;
        const char* init;
        const char* draw;
        const char* logged; // "" when it paints
        std::array<std::uint8_t, 4> paint;
    } cases[] = {
        {"source a row shorter", "face.png", "short.png", "not painted", {}},
        {"source a column narrower", "face.png", "narrow.png", "not painted", {}},
        {"picture a row taller than its source", "short.png", "face.png", "not painted", {}},
        {"missing source", "face.png", "missing.png", "no picture to paint with", {}},
        {"broken picture", "broken.png", "face.png", "no picture to paint with", {}},
        {"grey source", "face.png", "grey.png", "", solid(77, 77, 77)},
        {"16-bit source", "face.png", "deep.png", "", kAfter},
        {"palette picture", "palette_face.png", "deep.png", "", kAfter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VexoDrawManager::destroyInstance();
        brush = VexoDrawManager::getInstance();
        Logger::getInstance().clear();
        RefPtr<Sprite> sprite = spriteAt("face.png", Vec2::zero());
        Texture2D* before = sprite->getTexture();
        Image* picture = brush->getInitImageIcon(c.init);
        const std::vector<std::uint8_t> unpainted = bytesOf(*picture);
        for (int stroke = 0; stroke < 2; ++stroke) {
            brush->onDrawBegan(Vec2(12, 8));
            brush->onDrawImage(sprite.get(), Vec2(12, 8), c.init, c.draw, DRAW_COPY, 30, true);
            brush->onDrawImage(sprite.get(), Vec2(20, 8), c.init, c.draw, DRAW_COPY, 30, true);
        }
        if (*c.logged != '\0') {
            EXPECT_EQ(logLinesWith("VexoDrawManager"), 2u) << "one line for each of the two strokes";
            EXPECT_EQ(logLinesWith(c.logged), 2u);
            EXPECT_EQ(bytesOf(*picture), unpainted);
            EXPECT_EQ(sprite->getTexture(), before);
        } else {
            EXPECT_EQ(logLinesWith("VexoDrawManager"), 0u);
            expectPaintedExactly(*picture, c.paint, kBefore, [](int, int) { return true; });
            EXPECT_EQ(shownBytes(sprite->getTexture()), bytesOf(*picture));
        }
    }
}

// [SECTION] against the literal brush ----------------------------------------------

// Random strokes over two sprites and two pictures (sprites sharing a picture,
// strokes leaving the picture, jumps, dabs, clearing and drawing all in between):
// after every call each picture holds the literal brush's bytes and each sprite
// shows what the literal brush last gave it.
TEST_F(DrawManagerTest, RandomStrokesMatchTheLiteralBrushInEveryMode)
{
    constexpr int kW = 83, kH = 67;
    std::mt19937 noise(7);
    auto random = [&noise](int, int) {
        return std::array<std::uint8_t, 4>{std::uint8_t(noise()), std::uint8_t(noise()), std::uint8_t(noise()),
                                           std::uint8_t(noise() % 3 == 0 ? 255 : noise())};
    };
    const std::vector<std::string> inits = {"init_a.png", "init_b.png"};
    const std::vector<std::string> draws = {"draw_a.png", "draw_b.png"};
    for (const std::string& name : inits) {
        writePicture(name, kW, kH, random);
    }
    for (const std::string& name : draws) {
        writePicture(name, kW, kH, random);
    }
    auto decode = [](const std::string& name) {
        RefPtr<Image> image(new Image());
        image->release();
        image->initWithImageFile(name);
        return image;
    };

    for (DRAWTYPE mode : {DRAW_COPY, DRAW_COVER, DRAW_CLEAR}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        VexoDrawManager::destroyInstance();
        brush = VexoDrawManager::getInstance();
        std::mt19937 rng(1234 + mode);
        auto uniform = [&rng](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(rng);
        };
        auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };

        std::map<std::string, RefPtr<Image>> literal; // the literal brush's pictures
        for (const std::string& name : inits) {
            literal[name] = decode(name);
        }
        std::map<std::string, RefPtr<Image>> sources;
        for (const std::string& name : draws) {
            sources[name] = decode(name);
        }
        // Two views: one at the origin, one moved and scaled up, both of init_a at first.
        RefPtr<Sprite> sprites[2] = {spriteAt("init_a.png", Vec2::zero()), spriteAt("init_a.png", Vec2(40, -20))};
        sprites[1]->setScale(1.5f);
        const std::vector<std::uint8_t> unpainted = shownBytes(game::testing::literalTexture(*literal["init_a.png"]).get());
        std::vector<std::uint8_t> shown[2] = {unpainted, unpainted};
        Vec2 last;
        const int radii[] = {0, 1, 4, 10, 15, 30};
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int what = int(rng() % 100);
            if (what < 20) {
                last = Vec2(uniform(-40, kW + 40), uniform(-40, kH + 40));
                brush->onDrawBegan(last);
                continue;
            }
            if (what < 24) {
                const std::string& name = inits[rng() % 2];
                brush->onClearDrawImage(name);
                literal[name] = decode(name);
            } else if (what < 26) {
                const std::string& name = inits[rng() % 2];
                const std::string& from = draws[rng() % 2];
                brush->onDrawImageAll(name, from);
                literal[name] = decode(from);
            } else {
                Vec2 next = last;
                const int shape = int(rng() % 6);
                if (shape == 0) {
                    next = Vec2(uniform(-40, kW + 40), uniform(-40, kH + 40)); // a jump
                } else if (shape == 1) {
                    next.x += uniform(-30, 30); // along a row
                } else if (shape == 2) {
                    next.y += float(int(rng() % 41) - 20); // along a column
                } else if (shape == 3) {
                    const float d = float(int(rng() % 31) - 15);
                    next += Vec2(d, chance(50) ? d : -d); // diagonal
                } else if (shape == 4) {
                    next += Vec2(uniform(-12, 12), uniform(-12, 12));
                } // 5: the same point again
                const int which = int(rng() % 2);
                const std::string& init = chance(75) ? inits[which] : inits[1 - which];
                const std::string& draw = draws[rng() % 2];
                const int radius = radii[rng() % 6];
                const bool isAuto = chance(80);
                Sprite* sprite = sprites[which].get();
                const Vec2 a = sprite->convertToNodeSpace(last);
                const Vec2 b = sprite->convertToNodeSpace(next);
                brush->onDrawImage(sprite, next, init, draw, mode, radius, isAuto);
                const auto rects = game::testing::literalFootprints(a, b, radius, isAuto, mode);
                if (game::testing::literalApply(*literal[init], *sources[draw], rects, radius, mode)) {
                    shown[which] = shownBytes(game::testing::literalTexture(*literal[init]).get());
                }
                last = next;
            }
            for (const std::string& name : inits) {
                ASSERT_EQ(bytesOf(*brush->getInitImageIcon(name)), bytesOf(*literal[name])) << name;
            }
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(shownBytes(sprites[i]->getTexture()), shown[i]) << "sprite " << i;
            }
        }
    }
}

// The copy brush takes the union of the footprints in one go only when they join
// into one run per row; footprints that do not (gaps, out of walk order, a walk
// turning back, a dab apart) are copied exactly all the same.
TEST_F(DrawManagerTest, CopyOfFootprintsThatAreNoWalkMatchesTheLiteralBrush)
{
    struct Probe : VexoDrawManager {
        void copy(Image* picture, Image* source, int radius, const std::vector<DrawRect>& rects)
        {
            setInitImage(picture);
            setDrawImage(source);
            setRadius(radius);
            _drawRects = rects;
            applyCopy();
        }
    };
    constexpr int kW = 40, kH = 30;
    auto band = [](int x0, int x1, int y0, int y1) { return DrawRect{x0, x1, y0, y1, (x0 + x1) / 2, (y0 + y1) / 2, false}; };
    auto dab = [](int x, int y, int r) { return DrawRect{x - r, x + r, y - r, y + r, x, y, true}; };
    const struct {
        const char* name;
        std::vector<DrawRect> rects;
    } cases[] = {
        {"a walk", {band(2, 8, 5, 15), band(3, 9, 5, 16), band(4, 10, 6, 16), dab(10, 16, 6)}},
        {"a gap", {band(2, 8, 5, 15), band(12, 18, 5, 15)}},
        {"out of walk order", {band(0, 5, 3, 20), band(20, 25, 3, 20), band(6, 19, 3, 20)}},
        {"turning back", {band(2, 8, 5, 15), band(3, 9, 8, 18), band(4, 10, 5, 15)}},
        {"shrinking and growing", {band(2, 20, 5, 15), band(5, 9, 5, 15), band(1, 25, 5, 15)}},
        {"a dab apart", {band(2, 8, 5, 15), dab(30, 10, 5)}},
        {"over the edges", {band(-5, 3, -4, 12), band(-4, 4, -3, 13), dab(38, 29, 7), band(36, 45, 20, 34)}},
        {"empty and outside", {band(5, 4, 3, 9), band(-9, -1, 3, 9), band(3, 9, 31, 40), dab(10, 10, 0)}},
    };
    Probe probe;
    const RefPtr<Image> source = makeImage(kW, kH, [](int x, int row) { return solid(std::uint8_t(x), std::uint8_t(row), 1); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> fast = makeImage(kW, kH, [](int, int) { return kBefore; });
        RefPtr<Image> slow = makeImage(kW, kH, [](int, int) { return kBefore; });
        const int radius = c.rects.back().isCircle ? (c.rects.back().maxX - c.rects.back().minX) / 2 : 6;
        probe.copy(fast.get(), source.get(), radius, c.rects);
        game::testing::literalApply(*slow, *source, c.rects, radius, DRAW_COPY);
        EXPECT_EQ(bytesOf(*fast), bytesOf(*slow));
        const bool paints = std::string(c.name) != "empty and outside";
        EXPECT_EQ(bytesOf(*fast) != bytesOf(*makeImage(kW, kH, [](int, int) { return kBefore; })), paints);
    }
}
