// A name that finds a folder where a file is wanted: every loader that reads a file
// from the pack says it is a folder, where a name that finds nothing is "not found".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;

namespace {

// The director, file utilities, texture cache and logger are shared by the whole process, so they
// are put back both before and after a test; otherwise a search path or a cached picture could
// change the next result.
class FolderNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        files.reset();
        // root/scene.csb/ and common/burst.plist/ are folders; common/star.png/ too,
        // found through the search path.
        pack.write("scene.csb/inside.txt", "x");
        pack.write("common/burst.plist/inside.txt", "x");
        pack.write("common/star.png/inside.txt", "x");
        // The particle file itself is sound; its texture name is what leads to a folder, through
        // the "common" search path.
        pack.write("fx.plist", particleFile("star.png"));
        files.setResourceRoot(pack.path().string());
        files.addSearchPath("common");
        TextureCache::getInstance().removeAllTextures();
        Logger::getInstance().setEcho(false);
        Logger::getInstance().clear();
    }
    void TearDown() override
    {
        // The echo was switched off in SetUp for the expected complaints, and must come back on
        // for the tests that follow in the same process.
        Logger::getInstance().setEcho(true);
        TextureCache::getInstance().removeAllTextures();
        files.reset();
        Director::getInstance()->reset();
    }

    // The texture name is pasted in without XML escaping, so it must not hold characters such as &
    // or <.
    static std::string particleFile(const std::string& texture)
    {
        return "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "<key>textureFileName</key><string>" +
               texture + "</string></dict></plist>";
    }

    // Copies just the texts, so that a test can compare the whole log with a list of strings and
    // so catch surplus lines as well as missing ones.
    static std::vector<std::string> logLines()
    {
        std::vector<std::string> out;
        for (const LogLine& line : Logger::getInstance().lines()) {
            out.push_back(line.text);
        }
        return out;
    }

    FileUtils& files = FileUtils::getInstance();
    filetest::TempDir pack;
};

} // namespace

TEST_F(FolderNamesTest, EveryLoaderCallsAFolderAFolderAndNothingNotFound)
{
    struct Case {
        const char* what;
        std::function<bool()> load; // true when something was made
        std::string line;
    };
    // Like the helpers after it, this returns a loader to be run later. Nothing is read while the
    // table is built, so a message can't land in the log before the loop clears it. The name is
    // captured as a pointer, which is fine for string literals.
    const auto layout = [](const char* name) {
        return [name] { return RefPtr<Node>(LayoutLoader::createNode(name)).get() != nullptr; };
    };
    const auto image = [](const char* name) {
        return [name] {
            RefPtr<Image> picture(new Image());
            // Gives up the reference that came with new, leaving the RefPtr as the sole owner, so
            // the image goes away when the loader returns.
            picture->release();
            return picture->initWithImageFile(name);
        };
    };
    const auto texture = [](const char* name) {
        return [name] { return TextureCache::getInstance().addImage(name) != nullptr; };
    };
    const auto particles = [](const char* name) {
        return [name] { return ParticleSystem::create(name) != nullptr; };
    };
    // Builds a one-sprite layout in memory around the picture name. The result tells whether the
    // child "s" exists, not whether it got its picture.
    const auto sprite = [](const char* picture) {
        return [picture] {
            const std::string text = std::string(R"({"format": "lark-layout", "version": 1, "root": {"children": [)") +
                                     R"({"kind": "Sprite", "name": "s", "picture": ")" + picture + R"("}]}})";
            // No room.csb exists in the pack; the name given here is the one that the expected
            // messages begin with.
            RefPtr<Node> root(LayoutLoader::createNodeFromString(text, "room.csb"));
            return root && root->getChildByName("s") != nullptr;
        };
    };
    const Case cases[] = {
        {"layout folder", layout("scene.csb"), "Layout scene.csb: is a folder, not a file"},
        {"layout missing", layout("nothing.csb"), "Layout nothing.csb: not found"},
        {"image folder", image("star.png"), "Image: picture star.png is a folder, not a file"},
        {"image missing", image("nothing.png"), "Image: missing picture nothing.png"},
        {"texture folder", texture("star.png"), "TextureCache: picture star.png is a folder, not a file"},
        {"texture missing", texture("nothing.png"), "TextureCache: missing picture nothing.png"},
        {"particle file folder", particles("burst.plist"), "ParticleSystem: burst.plist is a folder, not a file"},
        {"particle file missing", particles("nothing.plist"), "ParticleSystem: no file nothing.plist"},
        {"sprite picture folder", sprite("star.png"),
         "Layout room.csb: root/s: picture \"star.png\" is a folder, not a file; the sprite stays empty"},
        {"sprite picture missing", sprite("nothing.png"),
         "Layout room.csb: root/s: picture \"nothing.png\" not found; the sprite stays empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logger::getInstance().clear();
        const bool made = c.load();
        // The label decides the expectation: rfind at position 0 tests for a prefix, so "sprite
        // picture folder" must make something and "image folder" must not. A new case has to be
        // named with that in mind.
        EXPECT_EQ(made, std::string(c.what).rfind("sprite", 0) == 0) << "only a sprite stands without its picture";
        // Comparing the whole log demands exactly one line per failed load, so a second complaint
        // about the same file from a deeper layer would fail here.
        EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    }
}

TEST_F(FolderNamesTest, AParticleTextureThatIsAFolderIsCalledOne)
{
    struct Case {
        const char* texture;
        const char* line;
    };
    const Case cases[] = {
        {"star.png", "ParticleSystem fx.plist: texture star.png is a folder, not a file"},
        {"nothing.png", "ParticleSystem fx.plist: texture nothing.png not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        // The file is rewritten under the same name for each texture, so the messages differ only
        // in the part about the texture.
        pack.write("fx.plist", particleFile(c.texture));
        Logger::getInstance().clear();
        ParticleSystem* system = ParticleSystem::create("fx.plist");
        // This must be an assert, since the next line uses the pointer.
        ASSERT_NE(system, nullptr) << "a system without its picture still runs";
        EXPECT_EQ(system->getTexture(), nullptr);
        EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    }
}
