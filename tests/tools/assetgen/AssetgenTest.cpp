// lark_assetgen as the build runs it: small descriptions in a scratch folder, the
// pictures read back with libpng / libjpeg and checked pixel by pixel; messages and
// exit status for bad descriptions; pictures redrawn only when their description
// changed.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // 0xRRGGBBAA
    std::uint32_t at(int x, int y) const
    {
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) & 0xff); }
};

Picture readPng(const std::string& path)
{
    Picture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        out = Picture();
    }
    return out;
}

Picture readJpeg(const std::string& path)
{
    Picture out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return out;
}

bool near(std::uint32_t got, std::uint32_t want, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((got >> shift) & 0xff), b = static_cast<int>((want >> shift) & 0xff);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct AssetgenTest : ::testing::Test {
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("lark-assetgen-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
        pack = root / "pack";
    }
    void TearDown() override { fs::remove_all(root); }

    std::string describe(const std::string& name, const std::string& json)
    {
        fs::path file = root / "pictures" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
        return file.string();
    }

    ToolRun run(const std::string& extra = "")
    {
        const fs::path outFile = root / "stdout.txt", errFile = root / "stderr.txt";
        std::string command = std::string("'") + LARK_ASSETGEN + "' --out '" + pack.string() + "' --stamp '" +
                              (root / "stamp").string() + "' " + extra + " '" + (root / "pictures").string() +
                              "' >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
        ToolRun r;
        int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        auto slurp = [](const fs::path& p) {
            std::ifstream in(p);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        r.out = slurp(outFile);
        r.err = slurp(errFile);
        return r;
    }

    fs::path root;
    fs::path pack;
};

} // namespace

TEST_F(AssetgenTest, RedCircleOnTransparentGround)
{
    describe("circle.json", R"({
        "out": "things/red_circle.png", "size": [40, 30],
        "shapes": [ {"type": "circle", "cx": 20, "cy": 15, "r": 10.5, "fill": "#ff0000"} ]
    })");
    ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = readPng((pack / "things/red_circle.png").string());
    ASSERT_EQ(p.width, 40);
    ASSERT_EQ(p.height, 30);
    EXPECT_EQ(p.at(20, 15), 0xff0000ffu);
    EXPECT_EQ(p.at(0, 0), 0x00000000u);
    EXPECT_EQ(p.at(39, 29), 0x00000000u);
    EXPECT_EQ(p.alpha(31, 14), 0);   // past the rim at x = 30.5
    EXPECT_EQ(p.at(29, 14), 0xff0000ffu);
    // The rim crosses the middle of pixel 30: anti-aliased, and still red under partial alpha.
    const std::uint32_t rim = p.at(30, 14);
    EXPECT_NEAR(int(rim & 0xff), 121, 8);
    EXPECT_EQ(rim >> 8, 0xff0000u);
    EXPECT_TRUE(fs::exists(root / "stamp"));
}

TEST_F(AssetgenTest, ShapesTransformsAndVariablesLandWhereDescribed)
{
    describe("scene.json", R"({
        // comments and trailing commas are allowed
        "vars": {"paper": "#ffffff", "ink": "#203040"},
        "defs": {
            "dot": [{"type": "circle", "cx": 0, "cy": 0, "r": 4, "fill": "$tone"}],
        },
        "pictures": [{
            "out": "scene.png", "width": 100, "height": 100, "background": "$paper",
            "vars": {"tone": "#00ff00"},
            "shapes": [
                {"type": "rect", "x": 10, "y": 10, "w": 30, "h": 20, "r": 8, "fill": "#0000ff"},
                {"type": "polygon", "points": [[60, 10], [90, 10], [60, 40]], "fill": [255, 0, 0]},
                {"type": "group", "translate": [50, 50], "shapes": [{"type": "use", "name": "dot"}]},
                {"type": "use", "name": "dot", "translate": [80, 80], "vars": {"tone": "#ff00ff"}},
                {"type": "repeat", "count": 4, "step": {"rotate": 90, "about": [25, 75]},
                 "shapes": [{"type": "rect", "x": 23, "y": 58, "w": 4, "h": 6, "fill": "$ink"}]},
                {"type": "line", "x1": 5, "y1": 95, "x2": 45, "y2": 95, "stroke": "#000000", "width": 2, "cap": "butt"},
                {"type": "circle", "cx": 80, "cy": 50, "r": 6, "fill": "#000000"},
                {"type": "circle", "cx": 80, "cy": 50, "r": 3, "fill": "#fff", "blend": "erase"},
            ],
        }],
    })");
    ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = readPng((pack / "scene.png").string());
    ASSERT_EQ(p.width, 100);
    EXPECT_EQ(p.at(25, 20), 0x0000ffffu);     // rounded rectangle's middle
    EXPECT_EQ(p.at(10, 10), 0xffffffffu);     // its rounded-off corner shows the paper
    EXPECT_EQ(p.at(38, 20), 0x0000ffffu);     // straight right edge
    EXPECT_EQ(p.at(65, 15), 0xff0000ffu);     // inside the triangle
    EXPECT_EQ(p.at(85, 35), 0xffffffffu);     // beyond its slanted side
    EXPECT_EQ(p.at(50, 50), 0x00ff00ffu);     // a definition moved by its group
    EXPECT_EQ(p.at(80, 80), 0xff00ffffu);     // the same with its variable overridden
    // Four copies, each a quarter turn further round (25, 75): above, right, below, left.
    for (auto [x, y] : {std::pair{25, 60}, {39, 75}, {25, 89}, {11, 75}}) {
        EXPECT_EQ(p.at(x, y), 0x203040ffu) << x << ", " << y;
    }
    EXPECT_EQ(p.at(25, 75), 0xffffffffu);
    EXPECT_EQ(p.at(20, 95), 0x000000ffu);     // the line, 2 px wide over rows 94 and 95
    EXPECT_EQ(p.at(20, 93), 0xffffffffu);
    EXPECT_EQ(p.at(2, 95), 0xffffffffu);      // butt cap: nothing before the start
    EXPECT_EQ(p.alpha(80, 50), 0);            // erased through the black disc and the paper
    EXPECT_EQ(p.at(80, 45), 0x000000ffu);
}

TEST_F(AssetgenTest, TextIsDrawnWithTheFontInsideItsBox)
{
    describe("label.json", R"({
        "out": "label.png", "size": [120, 60],
        "shapes": [{"type": "text", "text": "HI", "x": 60, "y": 30, "size": 40,
                    "align": "center", "valign": "middle", "fill": "#000000"}]
    })");
    ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = readPng((pack / "label.png").string());
    int inked = 0, minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.alpha(x, y) > 128) {
                ++inked;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GT(inked, 300);
    // Centred on (60, 30) both ways, about 40 px capitals high.
    EXPECT_NEAR((minX + maxX) / 2.0, 60, 3);
    EXPECT_NEAR((minY + maxY) / 2.0, 30, 2);
    EXPECT_NEAR(maxY - minY, 29, 3);      // cap height of the font at 40 px
}

TEST_F(AssetgenTest, JpegWhenTheNameSaysSo)
{
    describe("photo.json", R"({
        "out": "photo.jpg", "size": [32, 16], "quality": 95,
        "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 16, "h": 16, "fill": "#3366cc"}]
    })");
    ToolRun r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p = readJpeg((pack / "photo.jpg").string());
    ASSERT_EQ(p.width, 32);
    EXPECT_TRUE(near(p.at(4, 8), 0x3366ccff, 8)) << std::hex << p.at(4, 8);
    EXPECT_TRUE(near(p.at(28, 8), 0xffffffff, 8)) << std::hex << p.at(28, 8); // transparent shows white
}

TEST_F(AssetgenTest, BadDescriptionsAreReportedAndTheRestIsStillDrawn)
{
    describe("good.json", R"({"out": "good.png", "size": [4, 4],
        "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#fff"}]})");
    const struct {
        const char* file;
        const char* json;
        const char* message;
    } cases[] = {
        {"broken.json", "{\"out\": \"x.png\",\n  \"size\": [4, 4] oops}", "broken.json:2:"},
        {"typo.json", R"({"out": "typo.png", "size": [4, 4], "shapes": [{"type": "circle", "cx": 1, "cy": 1, "r": 1, "fil": "#fff"}]})",
         "unknown key \"fil\""},
        {"kind.json", R"({"out": "kind.png", "size": [4, 4], "shapes": [{"type": "hexagon"}]})", "shapes[0] (hexagon): unknown shape type"},
        {"var.json", R"({"out": "var.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": "$wide", "h": 1, "fill": "#fff"}]})",
         "unknown variable $wide"},
        {"escape.json", R"({"out": "../escape.png", "size": [4, 4], "shapes": []})", "relative name inside the pack"},
        {"nothing.json", R"({"out": "nothing.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1}]})",
         "draws nothing"},
        {"huge.json", R"({"out": "huge.png", "size": [100000, 4], "shapes": []})", "whole numbers from 1 to 8192"},
        {"self.json", R"({"defs": {"loop": {"type": "use", "name": "loop"}}, "pictures": [{"out": "self.png", "size": [4, 4], "shapes": [{"type": "use", "name": "loop"}]}]})",
         "nested too deeply"},
        {"twice.json", R"({"out": "good.png", "size": [4, 4], "shapes": []})", "also drawn by"},
        {"colour.json", R"({"out": "colour.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#12345"}]})",
         "not a colour"},
    };
    for (const auto& c : cases) {
        describe(c.file, c.json);
    }
    std::ofstream(root / "stamp") << "old";
    ToolRun r = run();
    EXPECT_EQ(r.status, 1);
    for (const auto& c : cases) {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << " should say " << c.message << "\n" << r.err;
    }
    EXPECT_TRUE(fs::exists(pack / "good.png"));
    EXPECT_FALSE(fs::exists(root / "escape.png"));
    EXPECT_FALSE(fs::exists(root / "stamp")); // the build must try again
}

TEST_F(AssetgenTest, OnlyChangedDescriptionsAreRedrawn)
{
    describe("a.json", R"({"out": "a.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#f00"}]})");
    const std::string b = describe("b.json", R"({"out": "b.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#0f0"}]})");
    ToolRun first = run();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("2 drawn, 0 up to date"), std::string::npos) << first.out;

    ToolRun second = run();
    EXPECT_NE(second.out.find("0 drawn, 2 up to date"), std::string::npos) << second.out;

    std::ofstream(b) << R"({"out": "b.png", "size": [4, 4], "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#00f"}]})";
    fs::last_write_time(b, fs::last_write_time(pack / "b.png") + std::chrono::seconds(2));
    ToolRun third = run();
    EXPECT_NE(third.out.find("1 drawn, 1 up to date"), std::string::npos) << third.out;
    EXPECT_EQ(readPng((pack / "b.png").string()).at(1, 1), 0x0000ffffu);

    ToolRun forced = run("--force");
    EXPECT_NE(forced.out.find("2 drawn, 0 up to date"), std::string::npos) << forced.out;
}

TEST_F(AssetgenTest, CommandLineMistakesExitWithTwo)
{
    for (const char* extra : {"--jobs 0", "--bogus", "--font"}) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(run(extra).status, 2);
    }
    const std::string noOut = std::string("'") + LARK_ASSETGEN + "' '" + root.string() + "' 2>/dev/null";
    int raw = std::system(noOut.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}
