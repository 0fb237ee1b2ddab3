// lark_assetgen as the build runs it: small SVG files in a scratch folder, the
// pictures read back with libpng and checked pixel by pixel; the conversion of
// cairo's premultiplied pixels; messages and exit status for broken files; pictures
// redrawn only when their SVG changed.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/ToolRun.h"
#include "tools/assetgen/SvgPicture.h"

namespace fs = std::filesystem;

namespace {

using lark::tooltest::ToolRun;

// Runs the built tool as a separate process on SVG text written moments before, then checks its
// exit status, its messages and the PNG files it leaves. A fixture test writes files below `root`,
// calls run(), and loads a result with readPng into a Picture, whose packed colours go to near()
// or to an exact comparison. All runs within one test share `root`, so a later run finds the
// pictures and stamp of an earlier one. The PremultipliedToStraight test starts no process and
// calls the pixel conversion directly on words held in memory.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // 0xRRGGBBAA
    std::uint32_t at(int x, int y) const
    {
        // Pixels lie row by row, four bytes each, with no padding between rows: in a picture 40
        // wide, (2, 2) starts at byte (2 * 40 + 2) * 4 = 328. Both coordinates must lie inside the
        // picture, since nothing here checks them.
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        // Each byte is widened to 32 unsigned bits before its shift; left as a promoted int, a red
        // of 0x80 or more would be shifted into the sign bit.
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) & 0xff); }
};

// Uses libpng's two-step simplified reading: the first call reads the header, the second decodes
// into a buffer sized in between. A failure is recorded without ending the test, and the caller
// gets an empty Picture.
Picture readPng(const fs::path& path)
{
    Picture out;
    png_image image{};
    // libpng refuses the structure unless the version is filled in before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    // Asks for 8-bit RGBA with straight alpha whatever form the file stores. It must be set before
    // the buffer is sized, because PNG_IMAGE_SIZE is worked out from the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // No background is needed because alpha is kept, a row stride of 0 means tightly packed rows
    // as at() expects, and there is no colour map to fill.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        // Drops the size along with the pixels, so that a loop over width and height visits
        // nothing.
        out = Picture();
    }
    return out;
}

// Every channel within `tolerance` of the wanted 0xRRGGBBAA.
bool near(std::uint32_t got, std::uint32_t want, int tolerance)
{
    // Takes the channels from the lowest byte up: alpha, blue, green, red. Comparing them one by
    // one keeps a small difference in one channel from looking like a large one in the packed
    // word.
    for (int shift = 0; shift < 32; shift += 8) {
        // Signed values let the difference fall below zero before std::abs: 0x7e against 0x80
        // gives -2 and passes with a tolerance of 2.
        const int a = static_cast<int>((got >> shift) & 0xff), b = static_cast<int>((want >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

// `extra` lands inside the opening tag, which is where a viewBox goes, and `body` between the
// tags. Both are inserted as they are, so they must already be valid XML. The xlink prefix is
// declared for bodies that use xlink:href.
std::string svg(int width, int height, const std::string& body, const std::string& extra = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" " + extra + ">" + body + "</svg>\n";
}

struct AssetgenTest : ::testing::Test {
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id together keep tests apart when several processes run them
        // at once.
        root = fs::temp_directory_path() / ("lark-assetgen-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder of the same name may remain from a run that never
        // reached TearDown.
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
        // Only the path is set; the folder is not created here, so pictures can appear in it only
        // through the tool.
        pack = root / "pack";
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes or overwrites one file and returns its full path; an empty `folder` stands for
    // root/pictures.
    fs::path write(const std::string& name, const std::string& text, const fs::path& folder = {})
    {
        const fs::path file = (folder.empty() ? root / "pictures" : folder) / name;
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text has been handed
        // to the file before a following run() starts the tool.
        std::ofstream(file) << text;
        return file;
    }

    // `extra` goes unquoted between the options and the pictures folder. It can therefore hold
    // several words, or a further input folder that comes ahead of root/pictures, but a path in it
    // must bring its own quotes.
    ToolRun run(const std::string& extra = "")
    {
        return lark::tooltest::runTool(std::string("'") + LARK_ASSETGEN + "' --out '" + pack.string() + "' --stamp '" +
                                           (root / "stamp").string() + "' " + extra + " '" +
                                           (root / "pictures").string() + "'",
                                       root);
    }

    fs::path root;
    fs::path pack;
};

// Bounding box and count of the pixels more than half covered.
struct Ink {
    // The starting limits are inverted, so the first inked pixel replaces all four. With no ink
    // the count stays 0 and the maxima stay at -1.
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink inkOf(const Picture& p)
{
    Ink ink;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.alpha(x, y) > 128) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

} // namespace

TEST_F(AssetgenTest, AnSvgIsDrawnAtItsSizeUnderItsNameWithItsPixels)
{
    // A 20 × 15 viewBox drawn into 40 × 30 pixels: every user unit is two pixels.
    write("things/shapes.svg", svg(40, 30, R"svg(
        <defs>
          <linearGradient id="fade" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="20" y2="0">
            <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
          </linearGradient>
          <rect id="dot" x="0" y="0" width="2" height="2" fill="#00ff00"/>
        </defs>
        <!-- comments are fine -->
        <rect x="1" y="1" width="8" height="5" fill="#ff0000"/>
        <rect x="11" y="1" width="8" height="5" fill="#0000ff" fill-opacity="0.5"/>
        <use xlink:href="#dot" transform="translate(2 9)"/>
        <use xlink:href="#dot" transform="translate(6 9)"/>
        <rect x="0" y="13" width="20" height="2" fill="url(#fade)"/>
        <line x1="12" y1="10" x2="18" y2="10" stroke="#000000" stroke-width="1"/>)svg",
                                      R"(viewBox="0 0 20 15")"));
    const ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = readPng(pack / "things/shapes.png");
    // A wrong size ends the test here, before the table below reads pixels at fixed positions.
    ASSERT_EQ(p.width, 40);
    ASSERT_EQ(p.height, 30);
    // Positions are in pixels, twice the user units: the red rectangle spans 1 to 9 by 1 to 6, so
    // it fills columns 2 to 17 and rows 2 to 11. Gradient values are taken at pixel centres:
    // column 20 gives 20.5 / 40 * 255 = 130.7, which is 0x83, and column 1 gives 1.5 / 40 * 255 =
    // 9.6, which is 0x0a.
    const struct {
        int x, y;
        std::uint32_t rgba;
        const char* what;
    } expected[] = {
        {2, 2, 0xff0000ffu, "red square, corner just inside"},
        {17, 11, 0xff0000ffu, "red square, far corner"},
        {18, 12, 0x00000000u, "just past it: transparent"},
        {1, 1, 0x00000000u, "just before it"},
        {30, 6, 0x0000ff80u, "half-transparent blue, straight colour"},
        {5, 19, 0x00ff00ffu, "first copy of the dot"},
        {13, 19, 0x00ff00ffu, "second copy"},
        {9, 19, 0x00000000u, "between the copies"},
        {30, 19, 0x000000ffu, "the line, 2 pixels wide over rows 19 and 20"},
        {30, 21, 0x00000000u, "below the line"},
        {1, 28, 0x0a0a0affu, "left end of the gradient"},
        {20, 28, 0x838383ffu, "its middle"},
        {38, 28, 0xf5f5f5ffu, "its right end"},
    };
    for (const auto& e : expected) {
        EXPECT_TRUE(near(p.at(e.x, e.y), e.rgba, 2)) << e.what << ": " << std::hex << p.at(e.x, e.y);
    }
    EXPECT_NE(r.out.find("1 drawn, 0 up to date"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root / "stamp"));
}

TEST(PremultipliedToStraight, SemiTransparentPixelsAreDividedByAlphaExactly)
{
    // Cairo's words (0xAARRGGBB, premultiplied) and the RGBA bytes they stand for.
    const struct {
        std::uint32_t argb;
        std::uint8_t rgba[4];
    } cases[] = {
        {0xff102030u, {0x10, 0x20, 0x30, 0xff}}, // opaque: unchanged
        {0x80402010u, {0x80, 0x40, 0x20, 0x80}}, // half: doubled
        {0x40100804u, {0x40, 0x20, 0x10, 0x40}}, // a quarter
        {0x03010000u, {85, 0, 0, 3}},            // 1 of 3 → 85, rounded to the nearest
        {0x02010000u, {128, 0, 0, 2}},           // 1 of 2 → 127.5, rounded up
        {0x01010101u, {255, 255, 255, 1}},       // the faintest white
        {0x00ffffffu, {0, 0, 0, 0}},             // no alpha: no colour either
        {0x10ff0000u, {255, 0, 0, 0x10}},        // colour above alpha (never from cairo) stays in range
    };
    std::vector<unsigned char> words;
    for (const auto& c : cases) {
        unsigned char bytes[4];
        // Copying the whole word keeps the machine's own byte order, which is how cairo lays out
        // its pixels in memory.
        std::memcpy(bytes, &c.argb, 4);
        words.insert(words.end(), bytes, bytes + 4);
    }
    // Each row followed by four bytes of padding, which must be skipped.
    const int width = 2, height = static_cast<int>(std::size(cases)) / width, stride = width * 4 + 4;
    // Eight cases make four rows of two pixels, each row 8 bytes of pixels and 4 of padding. The
    // 0xee filling stays in the padding, so reading it as a pixel would give wrong colours from
    // the second row on.
    std::vector<unsigned char> surface(static_cast<std::size_t>(stride) * height, 0xee);
    for (int y = 0; y < height; ++y) {
        std::memcpy(surface.data() + y * stride, words.data() + y * width * 4, width * 4);
    }
    // The buffer starts out non-zero so that the fully transparent case, which expects four zero
    // bytes, passes only if they are really written.
    std::vector<std::uint8_t> rgba(std::size(cases) * 4, 0x55);
    lark::assetgen::straightFromPremultiplied(surface.data(), width, height, stride, rgba.data());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(rgba[i * 4 + c], cases[i].rgba[c]) << "case " << i << " channel " << c;
        }
    }

    // Every straight colour, premultiplied with rounding as cairo does, comes back as
    // a colour that premultiplies to the very same value: nothing drifts.
    for (std::uint32_t a = 1; a < 256; ++a) {
        // At low alpha many colours share one premultiplied value, so the original colour cannot
        // be asked for again. With alpha 3, colour 100 premultiplies to (300 + 127) / 255 = 1,
        // which comes back as 85, and 85 premultiplies to 1 again. Alpha 0 is left out because it
        // keeps no colour.
        for (std::uint32_t c = 0; c < 256; ++c) {
            const std::uint32_t premultiplied = (c * a + 127) / 255;
            // The colour sits in the red byte alone, so it must come back in back[0].
            const std::uint32_t word = (a << 24) | (premultiplied << 16);
            std::uint8_t back[4];
            lark::assetgen::straightFromPremultiplied(reinterpret_cast<const unsigned char*>(&word), 1, 1, 4, back);
            ASSERT_EQ((back[0] * a + 127) / 255, premultiplied) << "alpha " << a << " colour " << c;
            ASSERT_EQ(back[3], a);
        }
    }
}

TEST_F(AssetgenTest, SemiTransparentFillsComeOutAsStraightColours)
{
    // Without the division the colours would be halved; with the bytes read the wrong
    // way round red and blue would swap.
    write("glass.svg", svg(8, 4, R"(<rect width="4" height="4" fill="#ff8040" fill-opacity="0.5"/>
        <rect x="4" width="4" height="4" fill="#2040ff" fill-opacity="0.25"/>)"));
    ASSERT_EQ(run().status, 0);
    const Picture p = readPng(pack / "glass.png");
    // At alpha 0x80 one premultiplied step is worth about two levels of straight colour, so
    // rounding costs at most about one.
    EXPECT_TRUE(near(p.at(1, 1), 0xff804080u, 1)) << std::hex << p.at(1, 1);
    // At a quarter opacity a step is worth about four levels, which is why this pixel is allowed
    // an error of two.
    EXPECT_TRUE(near(p.at(6, 1), 0x2040ff40u, 2)) << std::hex << p.at(6, 1);
}

TEST_F(AssetgenTest, TextIsDrawnInDejaVuSansInsideItsBox)
{
    const std::string regular = R"(<text x="60" y="44" font-family="DejaVu Sans" font-size="40" text-anchor="middle">HI</text>)";
    const std::string bold = R"(<text x="60" y="44" font-family="DejaVu Sans" font-size="40" font-weight="bold" text-anchor="middle">HI</text>)";
    write("regular.svg", svg(120, 60, regular));
    write("bold.svg", svg(120, 60, bold));
    const ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    const Ink thin = inkOf(readPng(pack / "regular.png"));
    const Ink thick = inkOf(readPng(pack / "bold.png"));
    // A floor on the ink shows that letters were drawn at all, without which the box measured
    // below would mean nothing.
    EXPECT_GT(thin.count, 300);
    // Centred on x = 60, standing on the baseline at y = 44, capitals 0.73 em high.
    EXPECT_NEAR((thin.minX + thin.maxX) / 2.0, 60, 2);
    // The baseline is the lower edge of the letters, so the last inked row is the one just above y
    // = 44.
    EXPECT_NEAR(thin.maxY, 43, 1);
    // Both end rows are inked, hence the + 1; 0.73 * 40 is 29.2, or about 29 rows.
    EXPECT_NEAR(thin.maxY - thin.minY + 1, 29, 2);
    // The bold face has heavier strokes.
    EXPECT_GT(thick.count, thin.count * 5 / 4);
    EXPECT_NEAR(thick.maxY, 43, 1);
}

TEST_F(AssetgenTest, EachBrokenSvgIsOneErrorLineAndTheRestIsStillDrawn)
{
    write("good.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#ffffff"/>)"));
    // Both sides of many.svg are below 8192, so it gets past the limit on each side and is refused
    // for its 64 million pixels in total.
    const struct {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"tags.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">\n<rect>\n</svg>\n",
         "not an SVG picture librsvg can read"},
        {"empty.svg", "", "not an SVG picture librsvg can read"},
        {"nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"/>", "(it has 100% x 100%)"},
        {"units.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4mm\" height=\"4\"/>", "(it has 4mm x 4px)"},
        {"half.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4.5\" height=\"4\"/>", "whole pixels from 1 to 8192"},
        {"huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"4\"/>", "whole pixels from 1 to 8192"},
        {"many.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8000\" height=\"8000\"/>", "more pixels than a picture may have"},
    };
    for (const auto& c : cases) {
        write(c.file, c.text);
    }
    // A second folder, given first, with a picture of the same name: two files for
    // one picture; the first one found draws it.
    const fs::path other = root / "other";
    // This copy is green and the one in root/pictures white, so the colour of the finished picture
    // tells which file was used.
    write("good.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#00ff00"/>)"), other);
    // Planted before the run so that its absence afterwards shows the failing run removed it, and
    // not merely that none was written.
    std::ofstream(root / "stamp") << "old";

    const ToolRun r = run("'" + other.string() + "'");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = r.errLines();
    // One line for each of the seven broken files and one for the doubled good.svg.
    EXPECT_EQ(lines.size(), std::size(cases) + 1) << r.err;
    for (const auto& c : cases) {
        const std::string file = (root / "pictures" / c.file).string();
        // Searching backwards from position 0 can match only at the start, so this finds the line
        // that begins with the file's path.
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.rfind(file + ": ", 0) == 0; });
        // Must end the test on failure, because the next line dereferences the iterator.
        ASSERT_NE(line, lines.end()) << c.file << "\n" << r.err;
        EXPECT_NE(line->find(c.message), std::string::npos) << *line;
        EXPECT_FALSE(fs::exists(pack / lark::assetgen::pictureName(c.file))) << c.file;
    }
    EXPECT_NE(r.err.find((root / "pictures" / "good.svg").string() + ": \"good.png\" is also drawn from " +
                         (other / "good.svg").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readPng(pack / "good.png").at(1, 1), 0x00ff00ffu);
    EXPECT_FALSE(fs::exists(root / "stamp")); // the build must try again
}

TEST_F(AssetgenTest, OnlyChangedSvgsAreRedrawn)
{
    write("a.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#ff0000"/>)"));
    const fs::path b = write("b.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#00ff00"/>)"));
    const ToolRun first = run();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("2 drawn, 0 up to date"), std::string::npos) << first.out;
    // Kept to show later that the third run did not write a.png again.
    const auto aTime = fs::last_write_time(pack / "a.png");

    const ToolRun second = run();
    EXPECT_NE(second.out.find("0 drawn, 2 up to date"), std::string::npos) << second.out;

    write("b.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#0000ff"/>)"));
    // The new SVG may carry nearly the same time as the picture just drawn from the old one.
    // Moving it two seconds past b.png makes it clearly newer even where file times are coarse.
    fs::last_write_time(b, fs::last_write_time(pack / "b.png") + std::chrono::seconds(2));
    const ToolRun third = run();
    EXPECT_NE(third.out.find("1 drawn, 1 up to date"), std::string::npos) << third.out;
    EXPECT_EQ(readPng(pack / "b.png").at(1, 1), 0x0000ffffu);
    EXPECT_EQ(fs::last_write_time(pack / "a.png"), aTime);

    // Nothing has changed since the third run, so both pictures are redrawn only because of
    // --force.
    const ToolRun forced = run("--force --jobs 2");
    EXPECT_NE(forced.out.find("2 drawn, 0 up to date"), std::string::npos) << forced.out;
    EXPECT_EQ(readPng(pack / "a.png").at(1, 1), 0xff0000ffu);
}

TEST_F(AssetgenTest, CommandLineMistakesExitWithTwo)
{
    for (const char* extra : {"--jobs 0", "--bogus", "--font x.ttf"}) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(run(extra).status, 2);
    }
    // run() always passes --out, so the command without it is put together by hand.
    const std::string noOut = std::string("'") + LARK_ASSETGEN + "' '" + root.string() + "' 2>/dev/null";
    const int raw = std::system(noOut.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}
