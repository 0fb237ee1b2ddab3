// Name resolution through the search paths, refusal of names that climb out of the
// pack, whole-file reads and the writable folder.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;
using lark::filetest::TempDir;

namespace {

struct FileUtilsTest : ::testing::Test {
    void SetUp() override
    {
        files.reset();
        // root/a.png        common/a.png  common/b.png
        //                   sound/b.png   sound/c.mp3   particle/deep/d.plist
        pack.write("a.png", "root a");
        pack.write("common/a.png", "common a");
        pack.write("common/b.png", "common b");
        pack.write("sound/b.png", "sound b");
        pack.write("sound/c.mp3", "sound c");
        pack.write("particle/deep/d.plist", "deep d");
        files.setResourceRoot(pack.path().string());
    }
    void TearDown() override { files.reset(); }

    FileUtils& files = FileUtils::getInstance();
    TempDir pack;
};

} // namespace

TEST_F(FileUtilsTest, RootComesFirstThenSearchPathsInTheOrderAdded)
{
    for (const char* path : {"common", "sound", "particle"}) {
        files.addSearchPath(path);
    }
    ASSERT_EQ(files.getSearchPaths(), (std::vector<std::string>{"", "common", "sound", "particle"}));

    const struct {
        const char* name;
        const char* expected; // relative to the pack, "" for not found
    } cases[] = {
        {"a.png", "a.png"},                 // the root hides common/a.png
        {"b.png", "common/b.png"},          // common before sound
        {"c.mp3", "sound/c.mp3"},
        {"sound/c.mp3", "sound/c.mp3"},     // a folder in the name works from the root
        {"deep/d.plist", "particle/deep/d.plist"},
        {"d.plist", ""},                    // no recursive search
        {"missing.png", ""},
        {"common", ""},                     // folders are not files
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string want = *c.expected ? pack.file(c.expected) : std::string();
        EXPECT_EQ(files.fullPathForFilename(c.name), want);
        EXPECT_EQ(files.isFileExist(c.name), !want.empty());
    }

    files.addSearchPath("sound", true); // already there: the order stays
    files.addSearchPath("particle/deep", true);
    EXPECT_EQ(files.getSearchPaths().front(), "particle/deep");
    EXPECT_EQ(files.fullPathForFilename("d.plist"), pack.file("particle/deep/d.plist"));

    files.setSearchPaths({"sound", "common"});
    EXPECT_EQ(files.fullPathForFilename("b.png"), pack.file("sound/b.png"));
    EXPECT_EQ(files.fullPathForFilename("a.png"), pack.file("common/a.png"));
}

TEST_F(FileUtilsTest, NamesWithParentPartsAreRefusedEvenWhenTheFileExists)
{
    files.addSearchPath("common");
    TempDir outside;
    outside.write("secret.txt", "x");
    // Every one of these names an existing file.
    const std::string cases[] = {
        "../" + pack.path().filename().string() + "/a.png",
        "common/../a.png",
        "sound/../common/b.png",
        "./../" + pack.path().filename().string() + "/a.png",
        outside.file("../" + outside.path().filename().string() + "/secret.txt"),
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        Logger::getInstance().clear();
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_TRUE(files.getDataFromFile(name).empty());
        ASSERT_FALSE(Logger::getInstance().lines().empty());
        EXPECT_NE(lark::filetest::lastLogLine().find("refused"), std::string::npos);
    }
    // Dots inside a file name are not a parent part.
    pack.write("common/x..y.png", "dots");
    EXPECT_EQ(files.fullPathForFilename("x..y.png"), pack.file("common/x..y.png"));
}

TEST_F(FileUtilsTest, AbsoluteNamesStandAsTheyAre)
{
    files.addSearchPath("common");
    TempDir elsewhere;
    const std::string file = elsewhere.write("pic.png", "abs");
    EXPECT_EQ(files.fullPathForFilename(file), file);
    EXPECT_EQ(files.getStringFromFile(file), "abs");
    // An absolute name is not looked for below the search paths.
    EXPECT_EQ(files.fullPathForFilename("/a.png"), "");
    EXPECT_EQ(files.fullPathForFilename(elsewhere.file("none.png")), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndAnswersEmptyWhenMissing)
{
    files.addSearchPath("sound");
    std::vector<std::uint8_t> binary = {0, 1, 0xff, 0, '\n', '\r', 0x1a};
    pack.write("sound/bin.dat", binary);
    EXPECT_EQ(files.getDataFromFile("bin.dat"), binary);
    EXPECT_EQ(files.getStringFromFile("c.mp3"), "sound c");
    EXPECT_TRUE(files.getDataFromFile("nothing.dat").empty());
    EXPECT_EQ(files.getStringFromFile("nothing.dat"), "");
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedOnDemandAndEndsInASlash)
{
    TempDir data;
    const std::string folder = data.file("player/data");
    files.setWritablePath(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(files.getWritablePath(), folder + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    std::filesystem::remove_all(folder); // removed behind the engine's back: made again
    EXPECT_EQ(files.getWritablePath(), folder + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    files.reset();
    EXPECT_EQ(files.getWritablePath(), "");
}

// A relative asset root still finds pictures whose resolved path is resolved again.
TEST(FileUtilsRelativeRoot, ResolvedNamesResolveToThemselves)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / "lark-relative-root";
    fs::create_directories(base / "pack" / "common");
    { std::FILE* f = std::fopen((base / "pack" / "common" / "a.png").c_str(), "wb"); ASSERT_NE(f, nullptr); std::fputs("x", f); std::fclose(f); }
    const fs::path previous = fs::current_path();
    fs::current_path(base);
    lark::FileUtils& files = lark::FileUtils::getInstance();
    files.reset();
    files.setResourceRoot("pack");
    files.addSearchPath("common");
    const std::string once = files.fullPathForFilename("a.png");
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(files.fullPathForFilename(once), once);
    files.reset();
    fs::current_path(previous);
    fs::remove_all(base);
}
