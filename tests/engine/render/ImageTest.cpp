// Decoding every PNG layout and JPEG to RGBA, refusing broken, truncated and
// oversized pictures, and writing pictures that decode to what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;
using lark::filetest::TempDir;

namespace {

// Runs encode, decode and save round trips through Image and checks the pixels, return values and
// log lines that come out. Inputs are built in memory by the fixture helpers, handed to decode()
// or straight to an init method, and the result is read back through getPixel as 0xRRGGBBAA.
// FileUtils and Logger are shared singletons: the fixture resets FileUtils around a test, while a
// test that inspects the log clears it just before the call it measures.
struct ImageTest : ::testing::Test {
    void SetUp() override { FileUtils::getInstance().reset(); }
    void TearDown() override { FileUtils::getInstance().reset(); }

    // Gives back a null pointer when the bytes are refused, so callers can test success and
    // failure on the pointer alone. release() gives up the reference that came with new, and it
    // must follow the RefPtr construction, which by then holds its own reference to keep the image
    // alive.
    RefPtr<Image> decode(const std::vector<std::uint8_t>& bytes)
    {
        RefPtr<Image> image(new Image());
        image->release();
        if (!image->initWithImageData(bytes.data(), bytes.size())) {
            return {};
        }
        return image;
    }

    TempDir dir;
};

// Lists pixels left to right, top row first, so expected lists have to be written in that order.
std::vector<std::uint32_t> pixelsOf(const Image& image)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            out.push_back(image.getPixel(x, y));
        }
    }
    return out;
}

// Compares channel by channel, alpha included, because a small red error in the packed value would
// be a huge numeric difference. The tolerance is inclusive: with 12, a wanted red of 230 accepts
// 242 and rejects 243. Widening to int keeps the subtraction from wrapping.
bool near(std::uint32_t got, std::uint32_t want, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((got >> shift) & 0xff);
        int b = static_cast<int>((want >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

// [SECTION] PNG layouts -------------------------------------------------------------

TEST_F(ImageTest, EveryPngLayoutDecodesToStraightRgba8)
{
    using lark::filetest::PngRecipe;
    struct Case {
        const char* name;
        PngRecipe recipe;
        std::vector<std::uint32_t> expected;
    };
    // The initialisers give width, height, colour type, bit depth, interlacing and packed row
    // bytes, then palette colours and palette alphas where they apply.
    PngRecipe gray8{3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 128, 255}};
    // One bit per pixel, highest bit first: 0x80 starts with 1 then 0, so the pixels are white and
    // black. The bit must be scaled to 0 or 255, not copied as 0 or 1.
    PngRecipe gray1{2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}};
    PngRecipe grayAlpha{1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 20}};
    // Both bytes of a 16-bit sample are equal, so dropping the low byte and rounding agree: 0x8080
    // becomes 0x80 either way.
    PngRecipe rgb16{1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0xff, 0xff, 0x80, 0x80, 0x00, 0x00}};
    PngRecipe rgba16{1, 1, PNG_COLOR_TYPE_RGBA, 16, false, {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x80, 0x80}};
    // The alpha list is shorter than the palette. Entry 0 gets alpha 128, and entry 1, having
    // none, must come out opaque.
    PngRecipe palette{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {128}};
    // Two indices share a byte, high nibble first: 0x01 holds 0 and 1, 0x20 holds 2 and an unused
    // nibble, since the row has three pixels.
    PngRecipe palette4{3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x20}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    // The first pixel equals the colour key and must turn transparent while keeping its colour,
    // giving 0x00ff0000. The second differs and stays opaque.
    PngRecipe rgbKey{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {0, 255, 0, 1, 2, 3}};
    rgbKey.hasColorKey = true;
    rgbKey.colorKey.red = 0;
    rgbKey.colorKey.green = 255;
    rgbKey.colorKey.blue = 0;
    PngRecipe grayKey{2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 8}};
    grayKey.hasColorKey = true;
    grayKey.colorKey.gray = 7;
    // Adam7 scatters a 3 × 3 picture over several passes; without interlace handling
    // the rows come out shuffled.
    PngRecipe interlaced{3, 3, PNG_COLOR_TYPE_RGB, 8, true, {}};
    std::vector<std::uint32_t> interlacedExpected;
    for (int i = 0; i < 9; ++i) {
        // The largest value is 8 * 20 = 160, so v + 2 still fits in a byte. All nine pixels
        // differ, which makes any misplaced one visible: pixel 4 has v = 80 and is expected as
        // 0x505152ff.
        auto v = static_cast<std::uint8_t>(i * 20);
        interlaced.rows.insert(interlaced.rows.end(), {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2)});
        // The cast comes before the shift because v reaches 128 and more, which would run into the
        // sign bit of an int when shifted by 24.
        interlacedExpected.push_back((std::uint32_t(v) << 24) | (std::uint32_t(v + 1) << 16) | (std::uint32_t(v + 2) << 8) | 0xff);
    }

    const Case cases[] = {
        {"gray 8", gray8, {0x000000ff, 0x808080ff, 0xffffffff}},
        {"gray 1", gray1, {0xffffffff, 0x000000ff}},
        {"gray + alpha", grayAlpha, {0x0a0a0a14}},
        {"rgb 16", rgb16, {0xff8000ff}},
        {"rgba 16", rgba16, {0x01020380}},
        {"palette + tRNS", palette, {0xff000080, 0x0000ffff}},
        {"palette 4 bit", palette4, {0x010203ff, 0x040506ff, 0x070809ff}},
        {"rgb colour key", rgbKey, {0x00ff0000, 0x010203ff}},
        {"gray colour key", grayKey, {0x07070700, 0x080808ff}},
        {"interlaced", interlaced, interlacedExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image = decode(lark::filetest::encodePng(c.recipe));
        // A failed decode ends the whole test here, since the checks below dereference the image.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), c.recipe.width);
        EXPECT_EQ(image->getHeight(), c.recipe.height);
        // Four bytes per pixel whatever the source layout, with no padding at the end of rows.
        EXPECT_EQ(image->getDataLen(), std::size_t(c.recipe.width * c.recipe.height * 4));
        EXPECT_EQ(pixelsOf(*image), c.expected);
    }
}

TEST_F(ImageTest, PngRoundTripKeepsEveryByteIncludingInvisibleColour)
{
    // Straight alpha: colour under alpha 0 and 1 must survive, a premultiplying
    // writer would lose it.
    const std::uint8_t rgba[] = {
        255, 0, 0, 255,   0, 255, 0, 128,   0, 0, 255, 0,
        12, 34, 56, 1,    200, 100, 50, 77, 255, 255, 255, 255,
    };
    RefPtr<Image> source(new Image());
    source->release();
    ASSERT_TRUE(source->initWithRawData(rgba, 3, 2));
    const std::string path = dir.file("round.png");
    ASSERT_TRUE(source->saveToFile(path));

    RefPtr<Image> loaded(new Image());
    loaded->release();
    ASSERT_TRUE(loaded->initWithImageFile(path));
    // The size has to be right before the raw comparison below, which reads 3 * 2 * 4 = 24 bytes
    // from the loaded buffer.
    ASSERT_EQ(loaded->getWidth(), 3);
    ASSERT_EQ(loaded->getHeight(), 2);
    EXPECT_TRUE(std::equal(rgba, rgba + sizeof rgba, loaded->getData()));
    EXPECT_EQ(loaded->getPixel(2, 0), 0x0000ff00u);
    // The first pixel of the second row is 12, 34, 56, 1, which is 0x0c, 0x22, 0x38, 0x01. This
    // pins both the row stride and the channel order of getPixel.
    EXPECT_EQ(loaded->getPixel(0, 1), 0x0c223801u);
    EXPECT_EQ(loaded->getFilePath(), path);
}

TEST_F(ImageTest, FileNamesResolveThroughSearchPaths)
{
    RefPtr<Image> source(new Image());
    source->release();
    ASSERT_TRUE(source->initWithSize(2, 2));
    std::filesystem::create_directories(dir.path() / "common");
    ASSERT_TRUE(source->saveToFile(dir.file("common/hui.png")));
    FileUtils::getInstance().setResourceRoot(dir.path().string());
    // The search path is relative to the resource root set just above, so the bare name can be
    // found in the subfolder.
    FileUtils::getInstance().addSearchPath("common");

    RefPtr<Image> loaded(new Image());
    loaded->release();
    ASSERT_TRUE(loaded->initWithImageFile("hui.png"));
    // The image reports the resolved location, not the short name it was asked for.
    EXPECT_EQ(loaded->getFilePath(), dir.file("common/hui.png"));
}

// [SECTION] JPEG --------------------------------------------------------------------

TEST_F(ImageTest, JpegFromLibjpegDecodesToOpaqueRgba)
{
    // 16 × 16: left half red, right half blue (whole 8 × 8 blocks keep colours clean).
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            rgb.insert(rgb.end(), x < 8 ? std::initializer_list<std::uint8_t>{230, 20, 20}
                                        : std::initializer_list<std::uint8_t>{20, 20, 230});
        }
    }
    RefPtr<Image> color = decode(lark::filetest::encodeJpeg(16, 16, 3, rgb));
    ASSERT_TRUE(color);
    EXPECT_EQ(color->getWidth(), 16);
    EXPECT_EQ(color->getHeight(), 16);
    // JPEG is lossy, so colours are compared with a tolerance. The sampled points lie well away
    // from the colour edge at x = 8.
    EXPECT_TRUE(near(color->getPixel(2, 5), 0xe61414ff, 12)) << std::hex << color->getPixel(2, 5);
    EXPECT_TRUE(near(color->getPixel(13, 10), 0x1414e6ff, 12)) << std::hex << color->getPixel(13, 10);

    std::vector<std::uint8_t> gray(8 * 8, 90);
    // A single-component JPEG has to be expanded to RGBA: 90 is 0x5a, repeated in red, green and
    // blue.
    RefPtr<Image> grayImage = decode(lark::filetest::encodeJpeg(8, 8, 1, gray));
    ASSERT_TRUE(grayImage);
    const std::uint32_t p = grayImage->getPixel(4, 4);
    EXPECT_TRUE(near(p, 0x5a5a5aff, 2)) << std::hex << p;
    EXPECT_EQ(p >> 24, (p >> 16) & 0xff); // gray stays gray: r == g == b
    EXPECT_EQ(p >> 24, (p >> 8) & 0xff);
}

TEST_F(ImageTest, JpegRoundTripFlattensAlphaOntoWhite)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) {
        bool left = (i % 16) < 8;
        // Both halves have the same green and differ just in alpha. A writer that simply dropped
        // alpha would leave the right half green instead of white.
        rgba.insert(rgba.end(), {0, 160, 0, static_cast<std::uint8_t>(left ? 255 : 0)});
    }
    RefPtr<Image> source(new Image());
    source->release();
    ASSERT_TRUE(source->initWithRawData(rgba.data(), 16, 16));
    // The upper-case ending checks that the choice of format ignores case.
    const std::string path = dir.file("photo.JPG");
    ASSERT_TRUE(source->saveToFile(path));
    const auto bytes = lark::filetest::readBytes(path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xff); // really a JPEG, despite the upper-case ending
    EXPECT_EQ(bytes[1], 0xd8);

    RefPtr<Image> loaded(new Image());
    loaded->release();
    ASSERT_TRUE(loaded->initWithImageFile(path));
    EXPECT_TRUE(near(loaded->getPixel(3, 8), 0x00a000ff, 10)) << std::hex << loaded->getPixel(3, 8);
    // With alpha 0 the white background shows through completely, while the opaque left half keeps
    // its 0, 160, 0.
    EXPECT_TRUE(near(loaded->getPixel(12, 8), 0xffffffff, 10)) << std::hex << loaded->getPixel(12, 8);
}

// [SECTION] bad data ------------------------------------------------------------------

TEST_F(ImageTest, BrokenAndTruncatedPicturesAreRefusedAndLeaveTheImageAsItWas)
{
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 100);
    const auto jpeg = lark::filetest::encodeJpeg(16, 16, 3, rgb);
    lark::filetest::PngRecipe recipe{16, 16, PNG_COLOR_TYPE_RGB, 8, false, rgb};
    const auto png = lark::filetest::encodePng(recipe);

    // Copies the first n bytes; n must not exceed the size of v.
    auto prefix = [](const std::vector<std::uint8_t>& v, std::size_t n) {
        return std::vector<std::uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    };
    std::vector<std::uint8_t> pngBadCrc = png;
    // The signature takes 8 bytes, the chunk length 4, the chunk type 4 and the header data 13, so
    // the checksum starts at offset 29.
    pngBadCrc[29] ^= 0xff; // inside the IHDR checksum
    std::vector<std::uint8_t> garbageJpeg = {0xff, 0xd8, 0xff, 0x00, 0x11, 0x22, 0x33};

    // The cuts fall at different stages of decoding. Eight bytes are exactly the PNG signature,
    // and 20 bytes end after the width but before the height; the half-length cuts leave the
    // header readable and break off later.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", prefix(png, 8)},
        {"png cut inside the header", prefix(png, 20)},
        {"png cut inside the pixels", prefix(png, png.size() / 2)},
        {"png header checksum wrong", pngBadCrc},
        {"jpeg signature then garbage", garbageJpeg},
        {"jpeg cut in half", prefix(jpeg, jpeg.size() / 2)},
    };

    RefPtr<Image> image(new Image());
    image->release();
    const std::uint8_t before[] = {1, 2, 3, 4};
    // One image with known content serves all cases, so a refused decode that touched its size or
    // pixel shows up right away.
    ASSERT_TRUE(image->initWithRawData(before, 1, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logger::getInstance().clear();
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        // A refusal logs exactly one line; clearing the log above keeps earlier cases out of the
        // count.
        EXPECT_EQ(Logger::getInstance().lines().size(), 1u);
        ASSERT_EQ(image->getWidth(), 1);
        EXPECT_EQ(image->getPixel(0, 0), 0x01020304u);
    }
}

TEST_F(ImageTest, SizeLimitsAreCheckedFromTheHeaderBeforeAllocating)
{
    // A missing check would try to allocate 40 GB for the first case and fail the
    // test with bad_alloc; the log line tells the size refusal from a decode error.
    const struct {
        std::uint32_t width, height;
    } tooLarge[] = {
        {100000, 100000}, {Image::kMaxDimension + 1, 1}, {1, Image::kMaxDimension + 1},
        {Image::kMaxDimension, Image::kMaxPixels / Image::kMaxDimension + 1}, // one row past the pixel limit
    };
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Logger::getInstance().clear();
        EXPECT_FALSE(decode(lark::filetest::pngHeaderOnly(c.width, c.height)));
        EXPECT_NE(lark::filetest::lastLogLine().find("too large"), std::string::npos) << lark::filetest::lastLogLine();
    }

    // The widest allowed picture passes.
    lark::filetest::PngRecipe widest{Image::kMaxDimension, 1, PNG_COLOR_TYPE_GRAY, 8, false,
                                  std::vector<std::uint8_t>(Image::kMaxDimension, 9)};
    RefPtr<Image> ok = decode(lark::filetest::encodePng(widest));
    ASSERT_TRUE(ok);
    // Reading the last column shows that the row was decoded to its end and that the side limit
    // itself is allowed.
    EXPECT_EQ(ok->getPixel(Image::kMaxDimension - 1, 0), 0x090909ffu);

    // JPEG: a real file whose frame header is rewritten to claim 60000 × 60000.
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 50);
    auto jpeg = lark::filetest::encodeJpeg(8, 8, 3, rgb);
    bool patched = false;
    // The search starts behind the two-byte start marker. Adding 8 to i, rather than subtracting
    // it from the size, avoids unsigned wrap-around and keeps the writes below in bounds.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) { // baseline frame: length, precision, height, width
            // Height and width are big-endian 16-bit values, and 60000 is 0xea60. They follow two
            // marker bytes, two length bytes and one precision byte.
            jpeg[i + 5] = 0xea;
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xea;
            jpeg[i + 8] = 0x60;
            patched = true;
            break;
        }
    }
    // Without a patched header the file would be an ordinary 8 × 8 picture, and the refusal below
    // would be testing nothing.
    ASSERT_TRUE(patched);
    Logger::getInstance().clear();
    EXPECT_FALSE(decode(jpeg));
    EXPECT_NE(lark::filetest::lastLogLine().find("too large"), std::string::npos) << lark::filetest::lastLogLine();
}

// A decode under limits of its own (a downloaded icon) refuses from the header what the
// engine would take: 8192 x 3072 is within the engine's limits, and a header-only PNG
// of that size would otherwise be allocated (96 MB) and then fail as broken.
TEST_F(ImageTest, LimitsOfOneDecodeAreCheckedFromTheHeader)
{
    // The first value limits each side, the second the total number of pixels.
    const lark::ImageLimits icon{1024, 1024 * 1024};
    // The third case passes the side limit but has 512 * 512 = 262144 pixels against 261632
    // allowed, one row too many. The last asks for looser limits than the engine's, and the
    // expected message shows the engine's numbers took their place.
    const struct {
        std::uint32_t width, height;
        lark::ImageLimits limits;
        const char* line; // the end of the log line
    } cases[] = {
        {8192, 3072, icon, "picture too large (limits 1024 per side, 1048576 pixels)"},
        {1025, 1, icon, "picture too large (limits 1024 per side, 1048576 pixels)"},
        {512, 512, {1024, 512 * 511}, "picture too large (limits 1024 per side, 261632 pixels)"},
        // Never looser than the engine's own.
        {Image::kMaxDimension + 1, 1, {100000, 1LL << 40}, "picture too large (limits 8192 per side, 25165824 pixels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Logger::getInstance().clear();
        const std::vector<std::uint8_t> header = lark::filetest::pngHeaderOnly(c.width, c.height);
        RefPtr<Image> image(new Image());
        image->release();
        EXPECT_FALSE(image->initWithImageData(header.data(), header.size(), c.limits));
        // Comparing the whole line proves which limits were in force, not just that the picture
        // was refused.
        EXPECT_EQ(lark::filetest::lastLogLine(), std::string("Image: ") + c.line);
    }

    // Within the limits a picture decodes as usual, PNG and JPEG.
    lark::filetest::PngRecipe edge{1024, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(1024, 7)};
    const std::vector<std::uint8_t> png = lark::filetest::encodePng(edge);
    RefPtr<Image> ok(new Image());
    ok->release();
    ASSERT_TRUE(ok->initWithImageData(png.data(), png.size(), icon));
    EXPECT_EQ(ok->getPixel(1023, 0), 0x070707ffu);
    const std::vector<std::uint8_t> jpeg = lark::filetest::encodeJpeg(8, 8, 3, std::vector<std::uint8_t>(8 * 8 * 3, 50));
    EXPECT_TRUE(ok->initWithImageData(jpeg.data(), jpeg.size(), icon));
    // The 8 × 8 picture has exactly the 64 pixels allowed, so it is the side limit of 4 that
    // refuses it.
    EXPECT_FALSE(ok->initWithImageData(jpeg.data(), jpeg.size(), lark::ImageLimits{4, 64}));
}

TEST_F(ImageTest, MissingFilesAndUnwritablePathsAnswerFalse)
{
    RefPtr<Image> image(new Image());
    image->release();
    Logger::getInstance().clear();
    EXPECT_FALSE(image->initWithImageFile(dir.file("nothing.png")));
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);

    // The image must hold a picture first, so that the missing folder is what makes saving fail.
    // Saving does not create folders.
    ASSERT_TRUE(image->initWithSize(2, 2));
    Logger::getInstance().clear();
    EXPECT_FALSE(image->saveToFile(dir.file("no/such/folder/out.png")));
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u);

    RefPtr<Image> empty(new Image());
    empty->release();
    // An image that was never initialised has nothing to write; saving answers false and must not
    // leave an empty file behind.
    EXPECT_FALSE(empty->saveToFile(dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}
