// Particle systems: reading ".plist" files (every key, both emitter modes, broken
// files and fields, textures by name and embedded), the life cycle of a burst frame
// by frame, the cap on live particles, where particles live when the emitter moves,
// the motion of both modes, seeding, drawing, the layout hook and the game's files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/ParticlePlaceholder.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/actions/StageFixture.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/engine/render/PixelFixtures.h"

using namespace lark;

namespace {

using Config = ParticleSystem::Config;

// Key and value pairs of a file; a value that starts with '<' is an element as it
// stands, anything else a <real>.
using Entries = std::vector<std::pair<std::string, std::string>>;

// The result starts with '<', so plist() puts it in as it stands. Nothing is escaped: the text
// must not hold '<' or '&'.
std::string str(const std::string& text)
{
    return "<string>" + text + "</string>";
}

// The order of the entries is kept and duplicates are written twice. Searching backwards from
// position 0 can match only at the very start, so this is a prefix test: "50" becomes
// <real>50</real>, while "<true/>" passes through unchanged.
std::string plist(const Entries& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        out += "  <key>" + key + "</key>" + (value.rfind('<', 0) == 0 ? value : "<real>" + value + "</real>") + "\n";
    }
    return out + "</dict>\n</plist>\n";
}

// A short burst: 100 particles a second for 0.1 s, each living 0.5 s.
Entries burstEntries()
{
    // The rate is not a key of its own: it follows from maxParticles over particleLifespan, 50 /
    // 0.5 = 100 a second. No texture is named either, so a system made from these entries alone
    // logs one line about that.
    return {{"maxParticles", "50"},      {"duration", "0.1"},      {"particleLifespan", "0.5"},
            {"startParticleSize", "4"},  {"finishParticleSize", "2"}, {"speed", "40"},
            {"angle", "90"},             {"startColorAlpha", "1"}};
}

// Works on its own copy, so a shared base list stays as it was. An existing key is changed in
// place, which keeps it from appearing twice in the file; an unknown one goes to the end.
Entries with(Entries entries, const std::string& key, const std::string& value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return entries;
        }
    }
    entries.emplace_back(key, value);
    return entries;
}

Entries without(Entries entries, const std::string& key)
{
    std::erase_if(entries, [&](const auto& e) { return e.first == key; });
    return entries;
}

// Three bytes form a 24-bit group that is cut into four 6-bit indices. At the end of the data the
// absent bytes count as zero and their characters become '='. The single byte 0x41 gives the
// indices 16 and 16 and so "QQ==".
std::string base64(const std::vector<std::uint8_t>& data)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t group = std::uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) group |= std::uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) group |= data[i + 2];
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[group & 63] : '=';
        // A full line is 76 characters plus its line break, 77 in all, so a remainder of 76 marks
        // a line that has just filled up. As 76 is a multiple of 4, the check after each group of
        // four cannot step over it.
        if (out.size() % 77 == 76) {
            out += '\n'; // wrapped, as property-list writers do
        }
    }
    return out;
}

// A 3 × 2 picture with six different pixels, so that any mix-up of rows, columns or
// channels shows.
const std::uint8_t kPictureRgba[] = {255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
                                     255, 255, 0, 128, 0, 255, 255, 64,  255, 0, 255, 0};

std::vector<std::uint8_t> picturePng()
{
    filetest::PngRecipe recipe;
    recipe.width = 3;
    recipe.height = 2;
    // Four bytes a pixel, row after row from the top left: 3 · 2 · 4 = 24 bytes, which must match
    // the width and height set above.
    recipe.rows.assign(std::begin(kPictureRgba), std::end(kPictureRgba));
    return filetest::encodePng(recipe);
}

// Resting particles, one a frame (600 over a 10 s life), red, 8 points wide. The
// oldest particle is always the first.
Config stillConfig()
{
    Config c;
    c.totalParticles = 600;
    c.life = 10.0f;
    c.startSize = 8.0f;
    c.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // With equal start and end colours age does not change the tint, so drawing tests can compare
    // against plain red. Speed and angle keep their default of 0, which is what makes the
    // particles rest.
    c.endColor = c.startColor;
    return c;
}

// The file utilities, texture cache, log and random generator are shared by the whole process.
// They are put into a known state before a test and, apart from the log lines and the seed, again
// after it, so tests do not depend on the order they run in.
class ParticleSystemTest : public lark::testing::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        FileUtils::getInstance().reset();
        // Relative names in the tests, for particle files and pictures alike, resolve inside the
        // temporary directory from here on.
        FileUtils::getInstance().setResourceRoot(dir.path().string());
        TextureCache::getInstance().removeAllTextures();
        Logger::getInstance().clear();
        // Variances draw on a shared generator. A fixed seed makes a test with random lives or
        // speeds behave the same on each run.
        ParticleSystem::setRandomSeed(7);
    }
    void TearDown() override
    {
        // The factory and the echo setting are changed by single tests only. Undoing them here
        // also covers a test that left early through a failed ASSERT.
        LayoutLoader::setParticleFactory(nullptr);
        Logger::getInstance().setEcho(true);
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        StageFixture::TearDown();
    }

    // Returns copies of the texts logged since the last clear, so a result stays valid after the
    // log is cleared for the next case.
    static std::vector<std::string> logLines()
    {
        std::vector<std::string> out;
        for (const LogLine& line : Logger::getInstance().lines()) {
            out.push_back(line.text);
        }
        return out;
    }

    // Writes the file afresh and loads it under the same relative name, so a loop may reuse one
    // name with different contents. The result is null for an unusable file. The caller does not
    // own it and must add it to a node or hold it in a RefPtr before running frames that it has to
    // survive.
    ParticleSystem* createFrom(const std::string& name, const Entries& entries)
    {
        dir.write(name, plist(entries));
        return ParticleSystem::create(name);
    }

    // A member outlives TearDown, so the directory is still there while the resource root that
    // points to it is reset.
    filetest::TempDir dir;
};

// Particles emitted by the end of `frame` at `rate` a second, 60 frames a second.
int emittedBy(int frame, double rate)
{
    // Counts whole particles only: at 100 a second frame 1 has 1 (of 1.67), frame 3 has 5 and
    // frame 6 has 10. The small addend keeps a product that lands a hair below a whole number from
    // losing a particle.
    return static_cast<int>(std::floor(frame * rate / 60.0 + 1e-9));
}

} // namespace

// [SECTION] reading files -------------------------------------------------------------

TEST_F(ParticleSystemTest, ReadsEveryKeyOfAFile)
{
    using Get = float (*)(const Config&);
    // A row ties a file key to the field it must end up in. The getters capture nothing, so they
    // convert to plain function pointers.
    struct Key {
        const char* key;
        float value;
        Get get;
    };
    // The file's names do not all match the fields: maxRadius is the start radius and minRadius
    // the end radius, since particles travel inwards from one to the other. Start and end values
    // differ from each other, so a swapped pair shows up.
    const Key keys[] = {
        {"duration", 2.5f, [](const Config& c) { return c.duration; }},
        {"particleLifespan", 1.5f, [](const Config& c) { return c.life; }},
        {"particleLifespanVariance", 0.25f, [](const Config& c) { return c.lifeVar; }},
        {"angle", 80.0f, [](const Config& c) { return c.angle; }},
        {"angleVariance", 10.0f, [](const Config& c) { return c.angleVar; }},
        {"sourcePositionVariancex", 3.0f, [](const Config& c) { return c.sourcePositionVar.x; }},
        {"sourcePositionVariancey", 4.0f, [](const Config& c) { return c.sourcePositionVar.y; }},
        {"startParticleSize", 12.0f, [](const Config& c) { return c.startSize; }},
        {"startParticleSizeVariance", 2.0f, [](const Config& c) { return c.startSizeVar; }},
        {"finishParticleSize", 6.0f, [](const Config& c) { return c.endSize; }},
        {"finishParticleSizeVariance", 1.0f, [](const Config& c) { return c.endSizeVar; }},
        {"rotationStart", 15.0f, [](const Config& c) { return c.startSpin; }},
        {"rotationStartVariance", 5.0f, [](const Config& c) { return c.startSpinVar; }},
        {"rotationEnd", 90.0f, [](const Config& c) { return c.endSpin; }},
        {"rotationEndVariance", 9.0f, [](const Config& c) { return c.endSpinVar; }},
        {"startColorRed", 0.1f, [](const Config& c) { return c.startColor.r; }},
        {"startColorGreen", 0.2f, [](const Config& c) { return c.startColor.g; }},
        {"startColorBlue", 0.3f, [](const Config& c) { return c.startColor.b; }},
        {"startColorAlpha", 0.4f, [](const Config& c) { return c.startColor.a; }},
        {"startColorVarianceRed", 0.01f, [](const Config& c) { return c.startColorVar.r; }},
        {"startColorVarianceGreen", 0.02f, [](const Config& c) { return c.startColorVar.g; }},
        {"startColorVarianceBlue", 0.03f, [](const Config& c) { return c.startColorVar.b; }},
        {"startColorVarianceAlpha", 0.04f, [](const Config& c) { return c.startColorVar.a; }},
        {"finishColorRed", 0.5f, [](const Config& c) { return c.endColor.r; }},
        {"finishColorGreen", 0.6f, [](const Config& c) { return c.endColor.g; }},
        {"finishColorBlue", 0.7f, [](const Config& c) { return c.endColor.b; }},
        {"finishColorAlpha", 0.8f, [](const Config& c) { return c.endColor.a; }},
        {"finishColorVarianceRed", 0.05f, [](const Config& c) { return c.endColorVar.r; }},
        {"finishColorVarianceGreen", 0.06f, [](const Config& c) { return c.endColorVar.g; }},
        {"finishColorVarianceBlue", 0.07f, [](const Config& c) { return c.endColorVar.b; }},
        {"finishColorVarianceAlpha", 0.08f, [](const Config& c) { return c.endColorVar.a; }},
        {"blendFuncSource", 770.0f, [](const Config& c) { return float(c.blendFunc.source); }},
        {"blendFuncDestination", 1.0f, [](const Config& c) { return float(c.blendFunc.destination); }},
        {"gravityx", 7.0f, [](const Config& c) { return c.gravity.x; }},
        {"gravityy", -98.0f, [](const Config& c) { return c.gravity.y; }},
        {"speed", 120.0f, [](const Config& c) { return c.speed; }},
        {"speedVariance", 30.0f, [](const Config& c) { return c.speedVar; }},
        {"radialAcceleration", -5.0f, [](const Config& c) { return c.radialAccel; }},
        {"radialAccelVariance", 2.5f, [](const Config& c) { return c.radialAccelVar; }},
        {"tangentialAcceleration", 11.0f, [](const Config& c) { return c.tangentialAccel; }},
        {"tangentialAccelVariance", 3.5f, [](const Config& c) { return c.tangentialAccelVar; }},
        {"maxRadius", 140.0f, [](const Config& c) { return c.startRadius; }},
        {"maxRadiusVariance", 14.0f, [](const Config& c) { return c.startRadiusVar; }},
        {"minRadius", 20.0f, [](const Config& c) { return c.endRadius; }},
        {"minRadiusVariance", 2.0f, [](const Config& c) { return c.endRadiusVar; }},
        {"rotatePerSecond", 45.0f, [](const Config& c) { return c.rotatePerSecond; }},
        {"rotatePerSecondVariance", 4.5f, [](const Config& c) { return c.rotatePerSecondVar; }},
    };
    // The numbers both as <real> and as the <string>s some writers use.
    for (bool asStrings : {false, true}) {
        Entries entries = {{"maxParticles", "<integer>77</integer>"}, {"textureFileName", str("dot.png")}};
        for (const Key& k : keys) {
            // Six decimals are written, such as "0.010000", which is enough for the values of this
            // table to read back as the same float. A value with finer digits would need another
            // format.
            const std::string number = std::to_string(k.value);
            entries.emplace_back(k.key, asStrings ? str(number) : number);
        }
        ParticleSystem* system = createFrom("all.plist", entries);
        ASSERT_NE(system, nullptr) << asStrings;
        const Config& c = system->getConfig();
        for (const Key& k : keys) {
            EXPECT_FLOAT_EQ(k.get(c), k.value) << k.key << (asStrings ? " as a string" : "");
        }
        // The file sets neither emitterType nor positionType, so the two enum checks below cover
        // the defaults. The rate comes from two of the keys: 77 / 1.5, about 51.3 a second.
        EXPECT_EQ(c.totalParticles, 77);
        EXPECT_EQ(c.emitterMode, ParticleSystem::EmitterMode::Gravity);
        EXPECT_EQ(c.positionType, ParticleSystem::PositionType::Free);
        EXPECT_EQ(c.textureFileName, "dot.png");
        EXPECT_FLOAT_EQ(system->getEmissionRate(), 77.0f / 1.5f);
    }
    // The texture is missing: one line each time, nothing about the keys.
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(ParticleSystemTest, BrokenOrMissingFilesGiveNoSystemAndOneLine)
{
    struct Case {
        const char* name;
        std::string text; // "" : the file is not written at all
        const char* says;
    };
    // The cases go from the outside in: no file, no XML, the wrong kind of root, a key without a
    // value, then the two required keys absent or out of range. The cut after 120 characters falls
    // inside the second key, so the markup itself is left open.
    const Case cases[] = {
        {"absent.plist", "", "absent.plist"},
        {"text.plist", "just some words", "not XML"},
        {"cut.plist", plist(burstEntries()).substr(0, 120), "not XML"},
        {"array.plist", "<plist version=\"1.0\"><array><real>1</real></array></plist>", "dictionary"},
        {"novalue.plist", "<plist><dict><key>maxParticles</key></dict></plist>", "has no value"},
        {"nomax.plist", plist(without(burstEntries(), "maxParticles")), "no maxParticles"},
        {"nolife.plist", plist(without(burstEntries(), "particleLifespan")), "no particleLifespan"},
        {"zeromax.plist", plist(with(burstEntries(), "maxParticles", "0")), "at least 1"},
        {"wordmax.plist", plist(with(burstEntries(), "maxParticles", str("many"))), "maxParticles is not"},
        {"zerolife.plist", plist(with(burstEntries(), "particleLifespan", "0")), "above 0"},
        {"hugelife.plist", plist(with(burstEntries(), "particleLifespan", "1e30")), "particleLifespan 1e+30 is over"},
    };
    for (const Case& c : cases) {
        // Loading has to log exactly one line, so lines from the case before must be gone first.
        Logger::getInstance().clear();
        if (!c.text.empty()) {
            dir.write(c.name, c.text);
        }
        EXPECT_EQ(ParticleSystem::create(c.name), nullptr) << c.name;
        const std::vector<std::string> lines = logLines();
        // This has to stop the test on failure, because lines[0] is read right below.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST_F(ParticleSystemTest, ABadFieldKeepsItsDefaultWithOneLine)
{
    dir.write("dot.png", picturePng());
    // The named picture exists, so a case that leaves the texture name alone logs nothing about
    // textures and its single line must be about the bad field.
    const Entries base = with(burstEntries(), "textureFileName", str("dot.png"));
    struct Case {
        Entries entries;
        const char* says;
        bool (*holds)(const Config&);
    };
    // Two kinds of outcome: an unusable value leaves the default in place, while a maxParticles
    // above the limit is brought down to that limit. Both still yield a working system.
    const Case cases[] = {
        {with(base, "emitterType", "3"), "emitterType",
         [](const Config& c) { return c.emitterMode == ParticleSystem::EmitterMode::Gravity; }},
        {with(base, "positionType", "7"), "positionType",
         [](const Config& c) { return c.positionType == ParticleSystem::PositionType::Free; }},
        {with(base, "angle", str("up")), "angle", [](const Config& c) { return c.angle == 0.0f; }},
        {with(base, "speed", "<true/>"), "speed", [](const Config& c) { return c.speed == 0.0f; }},
        {with(base, "gravityy", "<real>-1e12</real>"), "gravityy", [](const Config& c) { return c.gravity.y == 0.0f; }},
        {with(base, "maxParticles", "20000"), "cut back",
         [](const Config& c) { return c.totalParticles == ParticleSystem::kMaxTotalParticles; }},
        {with(base, "textureFileName", "<integer>4</integer>"), "textureFileName",
         [](const Config& c) { return c.textureFileName.empty(); }},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        ParticleSystem* system = createFrom("field.plist", c.entries);
        ASSERT_NE(system, nullptr) << c.says;
        EXPECT_TRUE(c.holds(system->getConfig())) << c.says;
        const std::vector<std::string> lines = logLines();
        // A texture name that is not a string also leaves the system without a texture.
        const std::size_t expected = std::string(c.says) == "textureFileName" ? 2u : 1u;
        ASSERT_EQ(lines.size(), expected) << c.says;
        // With two lines the first must be the one about the field, so the complaint about the
        // value has to be logged before the one about the absent texture.
        EXPECT_NE(lines[0].find("field.plist"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST_F(ParticleSystemTest, ANumberPastItsLimitSaysWhichLimit)
{
    struct Case {
        Entries entries;
        const char* line; // after "ParticleSystem range.plist: "
        int total;        // 0: no system
    };
    dir.write("dot.png", picturePng());
    const Entries base = with(burstEntries(), "textureFileName", str("dot.png"));
    // Going over a limit has three outcomes. Too many particles are cut back to 10000, too long a
    // life means no system at all, and any other number falls back to 0 while the total stays at
    // the 50 of the base entries. A total below 1 gives no system either.
    const Case cases[] = {
        {with(base, "maxParticles", "<integer>2000000000</integer>"),
         "maxParticles 2000000000 is over the limit of 10000; it is cut back to 10000", 10000},
        {with(base, "maxParticles", str("2000000000")),
         "maxParticles 2000000000 is over the limit of 10000; it is cut back to 10000", 10000},
        {with(base, "maxParticles", "1e30"), "maxParticles 1e+30 is over the limit of 10000; it is cut back to 10000",
         10000},
        {with(base, "maxParticles", "20000"), "maxParticles 20000 is over the limit of 10000; it is cut back to 10000",
         10000},
        {with(base, "maxParticles", "-2000000000"), "maxParticles must be at least 1; no particles", 0},
        {with(base, "particleLifespan", "1e30"), "particleLifespan 1e+30 is over the limit of 1000000000; no particles",
         0},
        {with(base, "speed", "5e9"), "speed 5000000000 is over the limit of 1000000000; it stays 0", 50},
        {with(base, "gravityy", "-1e12"), "gravityy -1000000000000 is under the limit of -1000000000; it stays 0", 50},
        // Not a number at all is still told apart from a number too large.
        {with(base, "maxParticles", str("many")), "maxParticles is not a usable number; no particles", 0},
        {with(base, "speed", str("fast")), "speed is not a usable number; it stays 0", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Logger::getInstance().clear();
        ParticleSystem* system = createFrom("range.plist", c.entries);
        // Comparing the whole list checks the exact wording and that nothing else was logged. The
        // file name is part of the expected text, so it must match the name passed to createFrom.
        EXPECT_EQ(logLines(), std::vector<std::string>{std::string("ParticleSystem range.plist: ") + c.line});
        EXPECT_EQ(system != nullptr ? system->getConfig().totalParticles : 0, c.total);
    }
}

TEST_F(ParticleSystemTest, FindsTheTextureNextToTheFileThenThroughTheSearchPaths)
{
    dir.write("fx/dot.png", picturePng());
    dir.write("common/ring.png", picturePng());
    // The search path is relative to the resource root. Only ring.png lies there and only dot.png
    // lies beside the particle file, so each lookup step has a picture that the other cannot find.
    FileUtils::getInstance().addSearchPath("common");
    struct Case {
        std::string textureName;
        const char* foundAt; // "" : not found
    };
    // For the absolute path, the directories mean nothing here and only the last part, dot.png, is
    // looked for next to the particle file. The last case fails in both places and still gives a
    // system, just without a texture.
    const Case cases[] = {
        {"dot.png", "fx/dot.png"},
        {"ring.png", "common/ring.png"},
        {"/Users/designer/Desktop/dot.png", "fx/dot.png"}, // written on another machine
        {"nothing.png", ""},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        ParticleSystem* system =
            createFrom("fx/burst.plist", with(burstEntries(), "textureFileName", str(c.textureName)));
        ASSERT_NE(system, nullptr) << c.textureName;
        if (*c.foundAt != '\0') {
            ASSERT_NE(system->getTexture(), nullptr) << c.textureName;
            // Both pictures have the same pixels, so the key, which is the full path, is what
            // tells where the texture came from.
            EXPECT_EQ(system->getTexture()->getKey(), dir.file(c.foundAt)) << c.textureName;
            EXPECT_TRUE(logLines().empty()) << c.textureName;
        } else {
            EXPECT_EQ(system->getTexture(), nullptr);
            ASSERT_EQ(logLines().size(), 1u);
            EXPECT_NE(logLines()[0].find("nothing.png"), std::string::npos) << logLines()[0];
        }
    }
}

TEST_F(ParticleSystemTest, DecodesEmbeddedTextureData)
{
    const std::vector<std::uint8_t> png = picturePng();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    // The same picture in the three forms that are accepted. 15 is zlib's window size with its own
    // wrapper, and adding 16 asks for a gzip wrapper instead; the last case is not compressed at
    // all.
    const Case cases[] = {
        {"gzip", filetest::deflateWith(png, 31)},
        {"zlib", filetest::deflateWith(png, 15)},
        {"plain", png},
    };
    for (const Case& c : cases) {
        // The three cases share one file name. Without emptying the cache a later case could be
        // handed the texture of an earlier one and its own data would go undecoded.
        TextureCache::getInstance().removeAllTextures();
        // A named file that is not there falls back to the data, silently.
        const Entries entries = with(with(burstEntries(), "textureFileName", str("gone.png")), "textureImageData",
                                     "<string>" + base64(c.data) + "</string>");
        ParticleSystem* system = createFrom("embedded.plist", entries);
        ASSERT_NE(system, nullptr) << c.name;
        ASSERT_NE(system->getTexture(), nullptr) << c.name;
        EXPECT_TRUE(logLines().empty()) << c.name;
        RefPtr<Image> image(system->getTexture()->newImage());
        // newImage() hands over a reference of its own and the RefPtr has taken a second one.
        // Giving up the first leaves the RefPtr as sole owner; done before the RefPtr existed, it
        // would free the image.
        image->release();
        ASSERT_EQ(image->getWidth(), 3) << c.name;
        ASSERT_EQ(image->getHeight(), 2) << c.name;
        // Premultiplied storage rounds translucent colour; opaque and clear pixels are exact.
        EXPECT_EQ(image->getPixel(0, 0), 0xFF0000FFu) << c.name;
        // Pixels are packed with red in the top byte and alpha in the lowest, so 0x00FF00FF is
        // opaque green. The mask 0xFF in the checks of the second row picks out alpha alone.
        EXPECT_EQ(image->getPixel(1, 0), 0x00FF00FFu) << c.name;
        EXPECT_EQ(image->getPixel(2, 0), 0x0000FFFFu) << c.name;
        EXPECT_EQ(image->getPixel(0, 1) & 0xFFu, 128u) << c.name;
        EXPECT_EQ(image->getPixel(1, 1) & 0xFFu, 64u) << c.name;
        EXPECT_EQ(image->getPixel(2, 1) & 0xFFu, 0u) << c.name;

        // Every burst of the file shares the one decoded texture.
        ParticleSystem* again = ParticleSystem::create("embedded.plist");
        ASSERT_NE(again, nullptr);
        // Comparing pointers, not pixels, proves that the second load did not decode the data
        // again.
        EXPECT_EQ(again->getTexture(), system->getTexture()) << c.name;
    }
}

TEST_F(ParticleSystemTest, BrokenEmbeddedDataLeavesTheSystemWithoutATextureAndOneLine)
{
    Logger::getInstance().setEcho(false);
    std::vector<std::uint8_t> notPicture(64, 7);
    // One byte more than the limit, so the check is at its very edge. Zeros compress to a tiny
    // fraction, which keeps the file small although its contents are too large.
    std::vector<std::uint8_t> bomb(ParticleSystem::kMaxImageDataBytes + 1, 0);
    struct Case {
        const char* name;
        std::string data;
        const char* says; // in the one line
    };
    // Each case fails one step later than the one before: the text encoding, the compression, the
    // picture, with the size limit last. Forty base64 characters are 30 bytes, enough for the gzip
    // header but not for the whole stream. An empty expected text is found in any line, so there
    // only the count of lines is checked.
    const Case cases[] = {
        {"not base64", "@@@@", "not base64"},
        {"not a stream", base64(std::vector<std::uint8_t>(40, 0x41)), "does not inflate"},
        {"cut stream", base64(filetest::deflateWith(picturePng(), 31)).substr(0, 40), "does not inflate"},
        {"not a picture", base64(filetest::deflateWith(notPicture, 31)), ""}, // the picture decoder says why
        {"too large", base64(filetest::deflateWith(bomb, 31)), "inflates past"},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        ParticleSystem* system =
            createFrom("bad.plist", with(burstEntries(), "textureImageData", "<string>" + c.data + "</string>"));
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->getTexture(), nullptr) << c.name;
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.name << ": " << lines[0];
    }
}

// [SECTION] life cycle -----------------------------------------------------------------

TEST_F(ParticleSystemTest, ABurstLivesItsDurationPlusOneLifeFrameByFrame)
{
    // 100 particles a second for 0.1 s: the last ones are emitted in frame 6 and, each
    // living 0.5 s (30 frames), die in frame 36.
    for (bool autoRemove : {true, false}) {
        ParticleSystem* raw = createFrom("burst.plist", burstEntries());
        ASSERT_NE(raw, nullptr);
        // Once auto-removal has taken the system out of the scene, this reference is what keeps it
        // alive for the checks of frame 36.
        RefPtr<ParticleSystem> system(raw);
        system->setAutoRemoveOnFinish(autoRemove);
        scene->addChild(raw);
        const double rate = system->getEmissionRate();
        ASSERT_DOUBLE_EQ(rate, 100.0);
        for (int f = 1; f <= 36; ++f) {
            runFrames(1);
            // Births stop growing after frame 6 and deaths repeat the same curve 30 frames later.
            // In frame 6 there are 10 − 0 alive, in frame 31 it is 10 − 1 = 9, and in frame 36 it
            // is 10 − 10 = 0.
            const int born = emittedBy(std::min(f, 6), rate);
            const int died = f > 30 ? emittedBy(std::min(f - 30, 6), rate) : 0;
            ASSERT_EQ(int(system->getParticleCount()), born - died) << "frame " << f;
            ASSERT_EQ(system->isActive(), f < 6) << "frame " << f;
            ASSERT_EQ(system->isFinished(), f == 36) << "frame " << f;
            // Both directions are checked: with auto-removal the system must stay up to frame 35
            // and be gone in frame 36; without it, it must still be there at the end.
            ASSERT_EQ(system->getParent() == scene, !autoRemove || f < 36) << "frame " << f;
        }
        frame = 0;
        system->removeFromParent();
    }
    EXPECT_EQ(logLines().size(), 2u) << "only the missing texture, once a file";
}

TEST_F(ParticleSystemTest, AFinishedSystemStaysWithoutAutoRemoveAndCanStartOver)
{
    ParticleSystem* system = createFrom("burst.plist", burstEntries());
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    // Past the 36 frames that a burst takes, so the system has been idle for a while before it is
    // started over.
    runFrames(40);
    ASSERT_TRUE(system->isFinished());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    runFrames(6);
    EXPECT_EQ(int(system->getParticleCount()), emittedBy(6, system->getEmissionRate()));
    EXPECT_FALSE(system->isActive());

    // Stopping early ends emission at once; what lives still dies on time.
    system->resetSystem();
    // Two frames at 100 a second give 3 particles, while emission would go on until frame 6.
    runFrames(2);
    const std::size_t living = system->getParticleCount();
    ASSERT_GT(living, 0u);
    system->stopSystem();
    runFrames(1);
    EXPECT_EQ(system->getParticleCount(), living);
    // The last particle was born in frame 2 of this run and dies in frame 32. One frame has passed
    // since the stop, so 29 more reach exactly that point.
    runFrames(29);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleSystemTest, SystemsFinishingInTheSameFrameAllLeave)
{
    // Each removes itself from inside the update walk; the others of the walk and the
    // parent's list must take it.
    Node* holder = addNode();
    // The parent drops the systems as they finish. These references keep them valid, so that their
    // parent can be asked for afterwards.
    std::vector<RefPtr<ParticleSystem>> systems;
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* system = createFrom("burst.plist", burstEntries());
        ASSERT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(true);
        holder->addChild(system);
        systems.emplace_back(system);
    }
    Node* bystander = Node::create();
    holder->addChild(bystander);
    // One frame before the end all three systems and the bystander are still children; the next
    // frame has to remove three of them during a single walk.
    runFrames(35);
    EXPECT_EQ(holder->getChildrenCount(), 4u);
    runFrames(1);
    // The survivor is compared by identity as well as counted, since a removal that shifts the
    // list during the walk could take out the wrong child.
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0], bystander);
    for (auto& system : systems) {
        EXPECT_EQ(system->getParent(), nullptr);
    }
}

TEST_F(ParticleSystemTest, AnAutoRemovedSystemIsFreedWhenItsFrameEnds)
{
    // Nobody but the parent holds it: it must outlive its own removal for the rest of
    // the frame, and not a frame longer.
    struct Watched : ParticleSystem {
        // The flag lives outside the object, because it is read after the destructor has run.
        bool* gone = nullptr;
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    auto* system = new Watched();
    system->gone = &gone;
    // 50 particles over 0.5 s for 0.1 s: the same timing as the burst file, so this system also
    // finishes in frame 36.
    Config config = stillConfig();
    config.duration = 0.1f;
    config.life = 0.5f;
    config.totalParticles = 50;
    ASSERT_TRUE(system->initWithConfig(config, nullptr));
    // Passes the reference from new on to the pool. After addChild and the first drained frame the
    // scene is then the only holder, which is the situation under test.
    system->autorelease();
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    // Starts as true, so the check below fails if the handler does not run. The handler notes the
    // state after the updates but before the pool is drained, the one moment when the removed
    // system must still exist.
    bool goneAtFrameEnd = true;
    const int handler = Director::getInstance()->addFrameEndHandler([&] { goneAtFrameEnd = gone; });
    runFrames(35);
    EXPECT_FALSE(gone);
    runFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(goneAtFrameEnd) << "freed inside its own update";
    EXPECT_TRUE(gone);
    // The handler refers to local variables of this test, so it must not stay registered once they
    // go out of scope.
    Director::getInstance()->removeFrameEndHandler(handler);
}

TEST_F(ParticleSystemTest, TakenOffTheStageAndPutBackItCarriesOn)
{
    ParticleSystem* system = createFrom("burst.plist", burstEntries());
    ASSERT_NE(system, nullptr);
    // Leaving the scene drops the parent's reference, and ten frames run before the system is
    // added again; this one bridges the gap.
    RefPtr<ParticleSystem> held(system);
    scene->addChild(system);
    runFrames(3);
    const std::size_t living = system->getParticleCount();
    system->removeFromParent(); // with clean-up: its update is gone
    runFrames(10);
    EXPECT_EQ(system->getParticleCount(), living) << "off the stage nothing moves";
    scene->addChild(system);
    // The burst needs 33 frames more after the 3 it has run. It finishes within these 40 only if
    // adding it back starts its update again from where it stopped.
    runFrames(40);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleSystemTest, AnEndlessSystemNeverFinishesUntilStopped)
{
    // The lower total changes the rate as well: 30 / 0.5 = 60 a second, one particle a frame.
    ParticleSystem* system = createFrom("endless.plist",
                                        with(with(burstEntries(), "duration", "-1"), "maxParticles", "30"));
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystem> held(system); // to look at it once it has left
    EXPECT_EQ(system->getDuration(), ParticleSystem::kDurationInfinity);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    // 60 a second, each living 30 frames: from frame 30 on exactly 30 are alive.
    for (int f = 1; f <= 600; ++f) {
        runFrames(1);
        // From frame 31 on one particle dies and one is born in each frame. Six hundred frames
        // give a slow drift in the emission counter time to show.
        ASSERT_EQ(int(system->getParticleCount()), std::min(f, 30)) << "frame " << f;
    }
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParent(), scene);

    system->stopSystem();
    // The youngest particle was born in the last frame before the stop and lives 30 frames, so 29
    // must leave the system in place and the next one must remove it.
    runFrames(29);
    EXPECT_EQ(system->getParent(), scene);
    runFrames(1);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, LiveParticlesNeverExceedTheTotal)
{
    // Lives of 0.2 to 0.6 s at the rate of the 0.4 s mean: without the cap more than
    // the total would be alive now and then.
    ParticleSystem* system = createFrom(
        "dense.plist", {{"maxParticles", "20"}, {"particleLifespan", "0.4"}, {"particleLifespanVariance", "0.2"},
                        {"duration", "-1"}, {"startParticleSize", "3"}});
    // The rate is 20 / 0.4 = 50 a second, which keeps 20 alive on average. Particles with longer
    // lives would push the count above that if the cap did not hold births back.
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    std::size_t most = 0;
    for (int f = 0; f < 600; ++f) {
        runFrames(1);
        ASSERT_LE(system->getParticleCount(), 20u) << "frame " << frame;
        most = std::max(most, system->getParticleCount());
    }
    // The total has to be reached as well as kept; otherwise a system that emits too little would
    // pass the checks in the loop.
    EXPECT_EQ(most, 20u);

    system->setTotalParticles(5);
    EXPECT_EQ(system->getParticleCount(), 5u) << "the surplus dies at once";
    // The maximum starts over, or the 20 from the first part would hide what happens under the new
    // total.
    most = 0;
    for (int f = 0; f < 120; ++f) {
        runFrames(1);
        ASSERT_LE(system->getParticleCount(), 5u) << "frame " << frame;
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 5u);
}

// [SECTION] motion ---------------------------------------------------------------------

TEST_F(ParticleSystemTest, GravityModeFliesAndFalls)
{
    // The first particle is emitted in frame 1 and moved in frames 2..31: velocity
    // first, then position, each frame. After m moves: v0·m·dt + g·dt²·m(m+1)/2.
    struct Case {
        float angle, speed;
        Vec2 gravity;
    };
    const Case cases[] = {
        {90.0f, 100.0f, Vec2(0, 0)},
        {0.0f, 60.0f, Vec2(0, -120)},
        {180.0f, 30.0f, Vec2(10, 0)},
        {-45.0f, 50.0f, Vec2(-20, 40)},
    };
    // Thirty moves are half a second. The run takes one frame more, because a particle does not
    // move in the frame it is born in.
    const int m = 30;
    const double dt = 1.0 / 60.0;
    for (const Case& c : cases) {
        Config config = stillConfig();
        config.angle = c.angle;
        config.speed = c.speed;
        config.gravity = c.gravity;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        // Grouped positions are relative to the emitter itself, which stands still here, so the
        // result is the pure path from (0, 0).
        system->setPositionType(ParticleSystem::PositionType::Grouped);
        scene->addChild(system);
        runFrames(1 + m);
        ASSERT_GE(system->getParticleCount(), 1u);
        const double a = degreesToRadians(c.angle);
        // After k moves gravity has added k · g · dt to the velocity, and summing those steps
        // gives m(m + 1)/2 = 465. That is 465 / 3600 ≈ 0.129 where the smooth formula has 0.125:
        // with gravity −120 the fall is 15.5 and not 15, far outside the tolerance of 0.01.
        const double fall = dt * dt * m * (m + 1) / 2.0;
        const Vec2 expected(float(std::cos(a) * c.speed * m * dt + c.gravity.x * fall),
                            float(std::sin(a) * c.speed * m * dt + c.gravity.y * fall));
        EXPECT_TRUE(system->getParticlePosition(0).fuzzyEquals(expected, 0.01f))
            << c.angle << ": " << system->getParticlePosition(0).x << "," << system->getParticlePosition(0).y
            << " vs " << expected.x << "," << expected.y;
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RadialAndTangentialAccelerationPushTheRightWays)
{
    // Flying along +x: radial acceleration speeds it up (away) or holds it back
    // (towards); tangential turns it anticlockwise (up) or clockwise (down), which
    // costs it ground along x either way.
    struct Case {
        float radial, tangential;
        int xSign, ySign; // against the free flight
    };
    // Only directions are expected, not distances. The first pair differs along x alone; in the
    // second pair the tangential push bends the path to one side or the other and shortens it
    // along x both times.
    const Case cases[] = {{200, 0, 1, 0}, {-200, 0, -1, 0}, {0, 200, -1, 1}, {0, -200, -1, -1}};
    for (const Case& c : cases) {
        Config config = stillConfig();
        config.speed = 100.0f;
        config.radialAccel = c.radial;
        config.tangentialAccel = c.tangential;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        scene->addChild(system);
        // One frame for the birth and 30 moves, during which a particle without acceleration would
        // cover 100 · 30 / 60 = 50 points.
        runFrames(31);
        const Vec2 p = system->getParticlePosition(0);
        const float freeX = 100.0f * 30.0f / 60.0f;
        // Anything within a thousandth counts as zero, so rounding noise in y does not look like a
        // push to one side.
        const auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(p.x - freeX), c.xSign) << c.radial << "/" << c.tangential << ": x " << p.x;
        EXPECT_EQ(sign(p.y), c.ySign) << c.radial << "/" << c.tangential << ": y " << p.y;
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RadiusModeCirclesFromTheStartRadiusToTheEndRadius)
{
    // Start 100 out at 0°, a quarter turn a second, ending 20 out after 2 s: after 30
    // moves it is at 45°, 80 out.
    ParticleSystem* system = createFrom("ring.plist", {{"emitterType", "<integer>1</integer>"},
                                                       {"maxParticles", "120"},
                                                       {"particleLifespan", "2"},
                                                       {"maxRadius", "100"},
                                                       {"minRadius", "20"},
                                                       {"rotatePerSecond", "90"},
                                                       {"startParticleSize", "5"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getConfig().emitterMode, ParticleSystem::EmitterMode::Radius);
    scene->addChild(system);
    runFrames(1);
    // 120 particles over 2 s are one a frame, so stopping now leaves this single particle to
    // follow.
    ASSERT_EQ(system->getParticleCount(), 1u);
    system->stopSystem();
    EXPECT_TRUE(system->getParticlePosition(0).fuzzyEquals(Vec2(100, 0), 1e-3f));
    // Half a second of a 2 s life: the radius has gone a quarter of the way from 100 to 20, which
    // is 100 − 20 = 80, and the angle has grown by 90 · 0.5 = 45°.
    runFrames(30);
    const float r = 80.0f;
    const float a = degreesToRadians(45.0f);
    EXPECT_TRUE(system->getParticlePosition(0).fuzzyEquals(Vec2(r * std::cos(a), r * std::sin(a)), 0.01f))
        << system->getParticlePosition(0).x << "," << system->getParticlePosition(0).y;

    // An end radius of -1 keeps the circle.
    Config config = system->getConfig();
    config.endRadius = ParticleSystem::kSameAsStart;
    system->setConfig(config);
    system->resetSystem();
    runFrames(61);
    // Only the distance from the centre matters here. After 60 moves, half the life, an end radius
    // taken literally as −1 would have brought it down to about 49.5.
    EXPECT_NEAR(system->getParticlePosition(0).length(), 100.0f, 0.01f);
}

TEST_F(ParticleSystemTest, ParticlesLiveWhereThePositionTypeSays)
{
    // Emitted at the emitter (10, 0) inside a parent at (100, 100), then the emitter
    // moves by (20, 0) and the parent by (0, 30).
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 world;
    };
    // Free particles stay where they were in the world. Relative ones follow the parent's (0, 30)
    // but not the emitter's own step, and grouped ones follow both: 110 + 20 and 100 + 30.
    const Case cases[] = {
        {ParticleSystem::PositionType::Free, Vec2(110, 100)},
        {ParticleSystem::PositionType::Relative, Vec2(110, 130)},
        {ParticleSystem::PositionType::Grouped, Vec2(130, 130)},
    };
    for (const Case& c : cases) {
        Node* parent = addNode();
        parent->setPosition(100, 100);
        Config config = stillConfig();
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        system->setPosition(10, 0);
        parent->addChild(system);
        runFrames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Right after birth the three types agree, so differences found later come from the moves
        // alone.
        EXPECT_TRUE(system->convertToWorldSpace(system->getParticlePosition(0)).fuzzyEquals(Vec2(110, 100), 1e-3f));
        // No frame runs after the moves. The particle's place must follow from the current
        // transforms at the moment it is asked for, not from the next update.
        system->setPosition(30, 0);
        parent->setPosition(100, 130);
        const Vec2 world = system->convertToWorldSpace(system->getParticlePosition(0));
        EXPECT_TRUE(world.fuzzyEquals(c.world, 1e-3f))
            << int(c.type) << ": " << world.x << "," << world.y;
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles)
{
    Config config;
    config.totalParticles = 40;
    config.life = 1.0f;
    config.lifeVar = 0.5f;
    config.angleVar = 180.0f;
    config.speed = 50.0f;
    config.speedVar = 40.0f;
    config.startSizeVar = 3.0f;
    // The seed is set before the system exists, since emission draws on one generator shared by
    // all systems. A system left running from an earlier call would use up numbers too, which is
    // why each run removes its own.
    const auto run = [&](std::uint32_t seed) {
        ParticleSystem::setRandomSeed(seed);
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        scene->addChild(system);
        runFrames(20);
        // One flat list of place, size and time left for each particle. Plain equality is enough
        // for the floats, because equal seeds repeat exactly the same arithmetic.
        std::vector<float> trace;
        for (const auto& p : system->getParticles()) {
            trace.insert(trace.end(), {p.position.x, p.position.y, p.size, p.timeToLive});
        }
        system->removeFromParent();
        return trace;
    };
    const std::vector<float> first = run(42);
    // Two empty traces would be equal as well, so there must be something to compare.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

// [SECTION] drawing --------------------------------------------------------------------

TEST_F(ParticleSystemTest, DrawsEachParticleAsATintedTurnedQuad)
{
    // An 8-point particle on an 8 × 8 white picture, at (32, 32) of a 64 × 64 target.
    // Pixel (x, y) has its centre (x − 31.5, 31.5 − y) from the particle. Probes keep
    // a pixel or more from the edges that filtering softens.
    RefPtr<Texture2D> white = pixeltest::makeSolidTexture(8, 8, pixeltest::kWhite);
    struct Probe {
        int x, y;
        bool inside;
    };
    struct Case {
        const char* name;
        float spin, scale;
        Vec2 moveAfterEmission; // free particles stay behind
        std::vector<Probe> probes;
    };
    // Pixel 28 has its centre 3.5 left of the particle, inside the half width of 4, and pixel 27
    // is 4.5 away. Scaled, the half width is 12: pixel 21 at 10.5 is in, 18 at 13.5 is out.
    // Turned, the two distances are added and compared with 17: (42, 21) gives 10.5 + 10.5 = 21
    // and is outside.
    const Case cases[] = {
        // Unscaled and upright: whole pixels 28..35 both ways.
        {"upright", 0, 1, Vec2(), {{28, 32, true}, {35, 28, true}, {27, 32, false}, {36, 32, false}}},
        // Three times: 24 points, 12 each side.
        {"scaled", 0, 3, Vec2(), {{21, 32, true}, {42, 22, true}, {18, 32, false}, {45, 32, false}}},
        // And turned 45°: a diamond reaching 17 points along the axes, not into the corners.
        {"turned", 45, 3, Vec2(), {{32, 19, true}, {19, 32, true}, {42, 21, false}, {21, 42, false}}},
        {"left behind", 0, 1, Vec2(100, 100), {{28, 32, true}, {35, 28, true}, {36, 32, false}}},
    };
    for (const Case& c : cases) {
        Config config = stillConfig();
        // Equal spins at start and end keep the turn constant over the life, so the age of the
        // particle does not matter.
        config.startSpin = c.spin;
        config.endSpin = c.spin;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, white.get());
        system->setPosition(32, 32);
        system->setScale(c.scale);
        scene->addChild(system);
        runFrames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // The move comes after the birth and before drawing, with no frame in between. Only the
        // last case moves; its particle must still be drawn around (32, 32).
        system->setPosition(system->getPosition() + c.moveAfterEmission);
        Renderer renderer(64, 64);
        renderer.renderScene(scene, pixeltest::kClear);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(renderer.getPixelColor(p.x, p.y), p.inside ? pixeltest::kRed : pixeltest::kClear)
                << c.name << " at " << p.x << "," << p.y << ": "
                << pixeltest::describe(renderer.getPixelColor(p.x, p.y));
        }
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ColourFadesOverTheLifeAndTheNodeOpacityMultipliesIn)
{
    RefPtr<Texture2D> white = pixeltest::makeSolidTexture(8, 8, pixeltest::kWhite);
    Config config = stillConfig();
    config.life = 1.0f;
    config.totalParticles = 60; // still one a frame
    config.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    config.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    ParticleSystem* system = ParticleSystem::createWithConfig(config, white.get());
    system->setPosition(16, 16);
    scene->addChild(system);
    runFrames(1);
    // Emission ends after one particle, so no younger ones are drawn over it and index 0 stays the
    // one being watched.
    system->stopSystem(); // one particle
    runFrames(30); // half its life
    // Halfway, red has gone from 1 to 0.5 and alpha too, while blue is 1 at both ends.
    const ParticleSystem::Color4F half = system->getParticles().at(0).color;
    EXPECT_NEAR(half.r, 0.5f, 1e-3f);
    EXPECT_NEAR(half.b, 1.0f, 1e-3f);
    EXPECT_NEAR(half.a, 0.5f, 1e-3f);

    system->setOpacity(128);
    Renderer renderer(32, 32);
    renderer.renderScene(scene, pixeltest::kClear);
    const Color4B drawn = renderer.getPixelColor(16, 16);
    // Alpha multiplies: 0.5 from the particle and 128/255 from the node give about 0.25, or 64.
    // Colour is read back without alpha multiplied in, so red is still about 128 and blue 255
    // although the pixel is mostly clear.
    EXPECT_NEAR(drawn.a, 64, 2) << pixeltest::describe(drawn);
    EXPECT_NEAR(drawn.r, 128, 3) << pixeltest::describe(drawn);
    EXPECT_EQ(drawn.b, 255) << pixeltest::describe(drawn);
}

TEST_F(ParticleSystemTest, AdditiveFilesBrightenWhatLiesBelowAndNormalOnesCoverIt)
{
    // One 8-point particle of colour (0.8, 0.2, 0) at alpha 1 or 0.5 over a grey
    // backdrop (100, 100, 100); a half-transparent sprite drawn after the system must
    // be laid over, whatever the system asked for.
    RefPtr<Texture2D> white = pixeltest::makeSolidTexture(8, 8, pixeltest::kWhite);
    RefPtr<Texture2D> veil = pixeltest::makeSolidTexture(4, 4, Color4B(0, 0, 255, 128));
    struct Case {
        int source, destination;
        float alpha;
        Color4B expected;
    };
    // Destination 1 keeps all of what lies below and 771 only what the particle's alpha leaves.
    // Sources 1 and 770 are compared at alpha 1, where they must agree. Laid over at half alpha,
    // red is 102 + 50 = 152, green 25.5 + 50 ≈ 76 and blue 0 + 50.
    const Case cases[] = {
        // Added: 204 + 100 saturates; 51 + 100; 0 + 100. At half alpha 102, 26, 0 are added.
        {770, 1, 1.0f, Color4B(255, 151, 100, 255)},
        {1, 1, 1.0f, Color4B(255, 151, 100, 255)},
        {770, 1, 0.5f, Color4B(202, 126, 100, 255)},
        // Laid over: the particle, or half of it and half of the grey.
        {770, 771, 1.0f, Color4B(204, 51, 0, 255)},
        {1, 771, 1.0f, Color4B(204, 51, 0, 255)},
        {770, 771, 0.5f, Color4B(152, 76, 50, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source << "/" << c.destination << " alpha " << c.alpha);
        Config config = stillConfig();
        config.startColor = {0.8f, 0.2f, 0.0f, c.alpha};
        config.endColor = config.startColor;
        config.blendFunc.source = c.source;
        config.blendFunc.destination = c.destination;
        LayerColor* backdrop = LayerColor::create(Color4B(100, 100, 100, 255), 32, 32);
        scene->addChild(backdrop);
        ParticleSystem* system = ParticleSystem::createWithConfig(config, white.get());
        system->setPosition(16, 16);
        scene->addChild(system);
        Sprite* after = Sprite::createWithTexture(veil.get());
        after->setAnchorPoint(Vec2::zero());
        after->setPosition(2, 2);
        // Drawing follows the order of adding, so the sprite comes right after the system. It
        // covers x 2 to 6 and rows 26 to 30, clear of the particle's 12 to 20, so its pixels meet
        // only the backdrop.
        scene->addChild(after);
        runFrames(1);
        ASSERT_EQ(system->getParticleCount(), 1u);
        Renderer renderer(32, 32);
        renderer.renderScene(scene, pixeltest::kBlack);
        pixeltest::expectPixel(renderer, 16, 16, c.expected, 1);
        // Outside the particle the backdrop is untouched; the sprite after it is laid over.
        pixeltest::expectPixel(renderer, 24, 5, Color4B(100, 100, 100, 255));
        // Normal blending of half blue over grey: 100 · 127/255 ≈ 50 for red and green, and 128 +
        // 50 = 178 for blue. Had the system's additive mode still been on, red and green would
        // have stayed at 100.
        pixeltest::expectPixel(renderer, 3, 28, Color4B(50, 50, 178, 255), 1);
        EXPECT_EQ(renderer.getBlendMode(), BlendMode::Normal);
        backdrop->removeFromParent();
        system->removeFromParent();
        after->removeFromParent();
    }
}

// [SECTION] the layout hook and the game's files ----------------------------------------

TEST_F(ParticleSystemTest, LayoutParticleNodesBecomeSystems)
{
    dir.write("burst.plist", plist(burstEntries()));
    // From here on the loader asks for a real system for each particle node. The registration is
    // global, and TearDown takes it back.
    ParticleSystem::registerWithLayoutLoader();
    // Two nodes of the same kind, of which only the first names a file that exists, so one layout
    // covers both the system and the fallback.
    const std::string layout = R"({"format": "lark-layout", "version": 1, "root": {"children": [
        {"kind": "Particle", "name": "Particle", "plist": "burst.plist", "position": [5, 6], "depth": 3},
        {"kind": "Particle", "name": "gone", "plist": "gone.plist"}]}})";
    RefPtr<Node> root(LayoutLoader::createNodeFromString(layout, "fx.csb"));
    ASSERT_TRUE(root);
    auto* system = dynamic_cast<ParticleSystem*>(root->getChildByName("Particle"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition(), Vec2(5, 6));
    EXPECT_EQ(system->getLocalZOrder(), 3);
    EXPECT_EQ(system->getConfig().totalParticles, 50);
    // A file that cannot be loaded does not fail the layout. The node stays under its name as a
    // placeholder that remembers the file it asked for.
    auto* placeholder = dynamic_cast<ParticlePlaceholder*>(root->getChildByName("gone"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getPlistFile(), "gone.plist");
}

TEST_F(ParticleSystemTest, TheGamesParticleFilesLoadWithTheirTextures)
{
    // The asset pack as the build makes it (pictures drawn, files copied).
    FileUtils::getInstance().setResourceRoot(std::string(LARK_BINARY_DIR) + "/assets");
    FileUtils::getInstance().addSearchPath("particle");
    struct Case {
        const char* file;
        bool endless;
    };
    for (const Case& c : {Case{"xiaoxing.plist", false}, Case{"luoxing.plist", true}}) {
        Logger::getInstance().clear();
        // The finite system removes itself during the run below, and it is still asked for its
        // parent after that.
        RefPtr<ParticleSystem> system(ParticleSystem::create(c.file));
        ASSERT_TRUE(system) << c.file;
        EXPECT_NE(system->getTexture(), nullptr) << c.file;
        EXPECT_TRUE(logLines().empty()) << c.file << ": " << (logLines().empty() ? "" : logLines()[0]);
        EXPECT_EQ(system->getDuration() == ParticleSystem::kDurationInfinity, c.endless) << c.file;
        system->setAutoRemoveOnFinish(true);
        scene->addChild(system.get());
        const Config& config = system->getConfig();
        // The longest possible run in frames: emission, then the life of a last particle with its
        // full variance, plus one frame for rounding. The endless file has no such end, so ten
        // seconds stand in for it.
        const int lastFrame = c.endless ? 600
                                        : int(std::ceil((config.duration + config.life + config.lifeVar) * 60)) + 1;
        runFrames(lastFrame);
        EXPECT_EQ(system->getParent() == nullptr, !c.endless) << c.file;
        if (c.endless) {
            // After ten seconds the endless system must still be emitting. It will not leave by
            // itself, so it is taken out here, while the finite one has already gone.
            EXPECT_GT(system->getParticleCount(), 0u) << c.file;
            system->removeFromParent();
        }
    }
}
