// The game's own sounds, made from the project's descriptions into a scratch pack:
// every name the game plays is found through its search paths and decoded by the
// player's SDL_mixer back-end, the looping ones start over without a click, and the
// music is a stereo loop of 20 to 30 seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SdlMixerAudioBackend.h"
#include "tests/tools/soundgen/SoundCheck.h"

namespace fs = std::filesystem;
using namespace lark::soundtest;

namespace {

// One row of the table below. The loops flag picks the checks in the loop test: true compares the
// seam with the steps inside the sound, false limits the length to 3 seconds and wants a silent
// end.
struct GameSound {
    const char* name; // as the game asks for it
    bool loops;
};

// Names are written exactly as the game code spells them, so some carry a folder and the bare ones
// rely on the search paths. A new .mp3 literal under game/ needs a row here, or the scan of the
// code fails. The reverse is not checked: a row whose name has left the code goes unnoticed.
const GameSound kGameSounds[] = {
    {"click_btn.mp3", false},   {"lingling.mp3", false},    {"hecai.mp3", false},
    {"tumo.mp3", false},        {"shua.mp3", false},        {"pentou.mp3", true},
    {"xingxing.mp3", true},     {"zhenglianqi.mp3", true},  {"xiangji.mp3", false},
    {"tuodongchenggong.mp3", false}, {"qubanshuang.mp3", false}, {"girl.mp3", false},
    {"yinsizhengce_res/tanjinkuang.mp3", false}, {"yinsizhengce_res/tanchukuang.mp3", false},
    {"sanhua.mp3", false},      {"paopao.mp3", false},      {"jiandao.mp3", false},
    {"doudou.mp3", false},      {"chuifengji.mp3", true},   {"sound/bg.mp3", true},
};

// Compares whole strings, so "bg.mp3" does not match the row "sound/bg.mp3".
bool isGameSound(const std::string& name)
{
    return std::any_of(std::begin(kGameSounds), std::end(kGameSounds),
                       [&](const GameSound& s) { return name == s.name; });
}

std::vector<std::string> audioLogLines()
{
    std::vector<std::string> lines;
    for (const lark::LogLine& line : lark::Logger::getInstance().lines()) {
        // With 0 as the start position, rfind can match only at the very beginning, which makes
        // this a prefix test.
        if (line.text.rfind("audio:", 0) == 0) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

// The project's sounds, made once for all tests here.
class GameSoundsTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the tool runs a single
    // time. The result is only stored here and is judged in SetUp.
    static void SetUpTestSuite()
    {
        folder = new SoundgenFolder();
        // The second argument reaches the shell as it stands, so the single quotes keep a source
        // folder with spaces in one piece.
        made = folder->run("--quiet", "'" + std::string(LARK_SOURCE_DIR) + "/assets/sounds'");
    }
    static void TearDownTestSuite()
    {
        // The destructor removes the scratch folder from the disk, so no path into the pack may be
        // used after this.
        delete folder;
        folder = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so a failed tool run shows the tool's own
    // messages instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(made.status, 0) << made.err; }

    // The scratch pack with the search paths the game adds at start-up.
    static void useGamePaths()
    {
        lark::FileUtils& files = lark::FileUtils::getInstance();
        // FileUtils is one shared instance whose settings outlast a test. The reset comes before
        // the root and the paths are set, and the tests reset it again when they finish.
        files.reset();
        files.setResourceRoot(folder->pack().string());
        for (const char* path : {"common", "sound", "particle"}) {
            files.addSearchPath(path);
        }
    }
    static std::string resolve(const std::string& name)
    {
        // The paths are set anew on each call, so callers need no preparation; they read an empty
        // result as "not found".
        useGamePaths();
        return lark::FileUtils::getInstance().fullPathForFilename(name);
    }

    static SoundgenFolder* folder;
    static ToolRun made;
};

SoundgenFolder* GameSoundsTest::folder = nullptr;
ToolRun GameSoundsTest::made;

} // namespace

TEST_F(GameSoundsTest, EveryNameThePlayerAsksForIsFoundAndDecodes)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Lines logged by earlier tests would otherwise be counted in the comparison with an empty
    // list below.
    lark::Logger::getInstance().clear();
    lark::AudioEngine& audio = lark::AudioEngine::getInstance();
    audio.reset();
    std::unique_ptr<lark::SdlMixerAudioBackend> device = lark::SdlMixerAudioBackend::create();
    ASSERT_NE(device, nullptr);
    // The engine takes over the back-end here; device is null from now on.
    audio.setBackend(std::move(device));
    useGamePaths();
    for (const GameSound& s : kGameSounds) {
        EXPECT_FALSE(lark::FileUtils::getInstance().fullPathForFilename(s.name).empty()) << s.name;
        // The music goes through the engine's music path and the other names through its effect
        // path, so each file is loaded the way its row is meant to be played.
        if (std::string(s.name) == "sound/bg.mp3") {
            audio.preloadBackgroundMusic(s.name);
        } else {
            audio.preloadEffect(s.name);
        }
    }
    // Missing and undecodable files are the lines the audio player writes.
    EXPECT_EQ(audioLogLines(), std::vector<std::string>());
    audio.reset();
    lark::FileUtils::getInstance().reset();
}

TEST_F(GameSoundsTest, EverySoundNamedInTheGameCodeIsMade)
{
    // A sound named in the code but left out here would be silent in the game.
    const std::regex literal("\"([A-Za-z0-9_/]+\\.mp3)\"");
    // A set, so a name used in several places is checked once.
    std::set<std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LARK_SOURCE_DIR) / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        // The iterator refers to the characters of code while it runs, so the text has to live in
        // a named string. Capture group 1 is the name without its quotes.
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
            named.insert((*it)[1].str());
        }
    }
    // If the scan matched nothing, the loop below would pass without checking a single name.
    EXPECT_FALSE(named.empty());
    for (const std::string& name : named) {
        EXPECT_TRUE(isGameSound(name)) << name << " is played by the game but not listed here";
        EXPECT_FALSE(resolve(name).empty()) << name;
    }
    lark::FileUtils::getInstance().reset();
}

TEST_F(GameSoundsTest, LoopsStartOverWithoutAClickAndOneShotsAreShort)
{
    for (const GameSound& s : kGameSounds) {
        SCOPED_TRACE(s.name);
        const std::string path = resolve(s.name);
        ASSERT_FALSE(path.empty());
        Decoded d = decodeMp3(path);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.rate, 44100);
        const std::vector<float> mono = d.mono();
        EXPECT_GT(rms(mono), 0.02) << "audible";
        EXPECT_LT(peak(mono), 0.99f) << "not clipped";
        if (s.loops) {
            for (int c = 0; c < d.channels; ++c) {
                const std::vector<float> side = d.channel(c);
                // Each channel is measured by itself, because jumps of +0.2 and -0.2 would cancel
                // in the mean. The limit is relative to the sound: with a largest inner step of
                // 0.10, the seam may step up to 0.11.
                EXPECT_LE(seamStep(side), 1.1f * largestStep(side)) << "channel " << c;
            }
        } else {
            EXPECT_LE(d.seconds(), 3.0);
            EXPECT_LT(std::abs(mono.back()), 0.01f) << "ends in silence";
        }
    }
    // The length limits of the loop above cover one-shots only, so the music gets its own range
    // here.
    Decoded music = decodeMp3(resolve("sound/bg.mp3"));
    EXPECT_EQ(music.channels, 2);
    EXPECT_GE(music.seconds(), 20.0);
    EXPECT_LE(music.seconds(), 30.0);
    lark::FileUtils::getInstance().reset();
}
