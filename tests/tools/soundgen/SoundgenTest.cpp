// lark_soundgen as the build runs it: small descriptions in a scratch folder, the
// MP3 it writes decoded by libmpg123 and by SDL_mixer on the dummy driver, checked
// for length, loudness and pitch; loops across their seam; messages and exit status
// for bad descriptions and command lines; sounds made again only when needed.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/soundgen/SoundCheck.h"
#include "tools/soundgen/Mp3Encoder.h"

namespace fs = std::filesystem;
using namespace lark::soundtest;

namespace {

// Reads the file unformatted, so whitespace and zero bytes are kept. A file that cannot be opened
// gives an empty vector, which callers have to tell apart from real content.
std::vector<std::uint8_t> bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL_mixer at 44.1 kHz stereo, as the player's back-end opens it.
class Mixer {
public:
    Mixer()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads the driver name while it starts audio, so the environment variable has to be
        // set before this call.
        _ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        Mix_Init(MIX_INIT_MP3);
        // The device is opened only if SDL audio came up, so ok() stands for both steps. Loading
        // sounds depends on the open device, since chunks are converted to its format.
        _ok = _ok && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    // Shuts down in the reverse order of the constructor. Chunks and music must be freed before
    // this runs.
    ~Mixer()
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok() const { return _ok; }

private:
    bool _ok = false;
};

} // namespace

TEST(Soundgen, WritesMp3ThatDecodesToItsLengthLoudnessAndPitch)
{
    // Rates, channel counts and lengths are mixed so that rounding and short sounds are covered.
    // The loops hold whole cycles of the 500 Hz tone, such as 1.25 s * 500 = 625, so the pitch
    // needs no bending to close the seam.
    const struct {
        int rate;
        int channels;
        int bitrate;
        double duration;
        bool loop;
    } cases[] = {{44100, 1, 96, 0.5, false}, {22050, 1, 56, 0.3, false}, {44100, 2, 128, 1.25, true},
                 {48000, 1, 64, 0.1, false}, {16000, 2, 40, 2.0, true}, {8000, 1, 24, 0.7, false},
                 // Shorter than the samples fed in on each side of the seam.
                 {44100, 1, 96, 0.02, true}};
    // Each case gets its own scratch folder, so no MP3 or stamp from an earlier case can make a
    // sound look up to date.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz x" + std::to_string(c.channels) + (c.loop ? " loop" : ""));
        SoundgenFolder folder;
        // 0.5 of full scale: a sine of 0.354 RMS.
        folder.describe("tone.json", R"({"out": "sub/tone.mp3", "duration": )" + std::to_string(c.duration) +
                                         R"(, "rate": )" + std::to_string(c.rate) + R"(, "channels": )" +
                                         std::to_string(c.channels) + R"(, "bitrate": )" + std::to_string(c.bitrate) +
                                         R"(, "loop": )" + (c.loop ? "true" : "false") +
                                         R"(, "peak": 0.5, "voices": [{"freq": 500}]})");
        ToolRun r = folder.run();
        ASSERT_EQ(r.status, 0) << r.err;
        Decoded d = decodeMp3(folder.pack() / "sub/tone.mp3");
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.rate, c.rate);
        EXPECT_EQ(d.channels, c.channels);
        // The gapless header cuts the codec's lead-in and tail: every frame is the sound's.
        EXPECT_EQ(d.frames(), static_cast<std::size_t>(std::llround(c.duration * c.rate)));
        std::vector<float> mono = d.mono();
        // Loudness and pitch are taken from the middle half, away from what the edges of the sound
        // do to them. For the shortest case that is frames 220 to 662, still about five cycles of
        // 500 Hz.
        const auto quarter = mono.size() / 4;
        EXPECT_NEAR(rms(mono, quarter, mono.size() - quarter), 0.5 / std::sqrt(2.0), 0.02);
        // The crossings are placed between samples, which keeps the result within 2 Hz even at
        // 8000 Hz, where a cycle is only 16 samples long.
        EXPECT_NEAR(toneFrequency(mono, c.rate, quarter, mono.size() - quarter), 500.0, 2.0);
    }
}

TEST(Soundgen, PrintsOnlyItsSummaryWhenAllIsWell)
{
    SoundgenFolder folder;
    folder.describe("a.json", R"({"out": "a.mp3", "duration": 0.1, "voices": [{"freq": 500}]})");
    ToolRun r = folder.run("--quiet");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The first run already made the sound, so without --force the summary would count it as up to
    // date.
    r = folder.run("--force");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the beginning is compared, because the text after "in" varies from run to run.
    EXPECT_EQ(r.out.rfind("lark_soundgen: 1 made, 0 up to date, no errors in ", 0), 0u) << r.out;
}

TEST(Soundgen, SdlMixerDecodesTheSoundsAsEffectAndAsMusic)
{
    SoundgenFolder folder;
    // One description file holds three sounds, so this also covers the "sounds" list form.
    folder.describe("set.json", R"({"sounds": [
        {"out": "one.mp3", "duration": 0.4, "voices": [{"freq": 700}]},
        {"out": "low.mp3", "duration": 0.4, "rate": 22050, "bitrate": 56, "voices": [{"freq": 700}]},
        {"out": "loop.mp3", "duration": 1.5, "loop": true, "channels": 2, "voices": [{"wave": "noise"}]}]})");
    ToolRun r = folder.run();
    ASSERT_EQ(r.status, 0) << r.err;
    // Has to exist before the first load and outlive the last free; the loop below releases each
    // sound before the mixer goes out of scope.
    Mixer mixer;
    ASSERT_TRUE(mixer.ok()) << Mix_GetError();
    const struct {
        const char* name;
        double seconds;
    } cases[] = {{"one.mp3", 0.4}, {"low.mp3", 0.4}, {"loop.mp3", 1.5}};
    for (const auto& c : cases) {
        const std::string path = (folder.pack() / c.name).string();
        // Decodes the whole file at once, as for an effect.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << c.name << ": " << Mix_GetError();
        // Converted to the device's 16-bit stereo at 44.1 kHz.
        const double seconds = chunk->alen / 4.0 / 44100.0;
        EXPECT_NEAR(seconds, c.seconds, 0.05) << c.name;
        Mix_FreeChunk(chunk);
        // The same file again through the music decoder, which reads it as a stream and reports
        // the length itself.
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << c.name << ": " << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), c.seconds, 0.05) << c.name;
        Mix_FreeMusic(music);
    }
}

TEST(Soundgen, ALoopStartsOverWithoutAClick)
{
    // A steady tone that does not fit the loop by itself, a hiss, and notes ringing
    // over the end, as the game's looping effects and music have them.
    const char* loops[] = {
        R"([{"freq": 330.7, "partials": [[1, 1], [2, 0.3]]}])",
        R"([{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 1200}}])",
        R"([{"wave": "triangle", "notes": "C5:1 E5:1 G5:1 C6:1", "legato": 1.2,
             "envelope": {"attack": 0.01, "decay": 0.3, "sustain": 0.3, "release": 0.4}}])",
    };
    // The first tone makes 330.7 * 2 = 661.4 cycles in the loop, so plain repetition would break
    // off in mid-cycle. In the third, four one-beat notes at tempo 120 fill the 2 seconds exactly,
    // and the last one rings past the end.
    for (const char* voices : loops) {
        SCOPED_TRACE(voices);
        SoundgenFolder folder;
        folder.describe("loop.json", std::string(R"({"out": "loop.mp3", "duration": 2, "loop": true, "tempo": 120,
            "voices": )") + voices + "}");
        // The same voices without the loop flag, needed only as the reference for the header
        // values compared below.
        folder.describe("once.json", std::string(R"({"out": "once.mp3", "duration": 2, "tempo": 120,
            "voices": )") + voices + "}");
        ToolRun r = folder.run();
        ASSERT_EQ(r.status, 0) << r.err;
        Decoded loop = decodeMp3(folder.pack() / "loop.mp3");
        // 2 seconds at 44100 Hz. The extra sound encoded around the seam must not show up in the
        // decoded length.
        ASSERT_EQ(loop.frames(), 88200u);
        std::vector<float> s = loop.mono();
        // Across the seam the decoded sound steps no more than it does inside.
        EXPECT_LE(seamStep(s), 1.1f * largestStep(s));
        // 2205 frames are the first 50 ms.
        EXPECT_GT(rms(s, 0, 2205), 0.02) << "the start is not silent: the end runs into it";

        // The encoder saw the seam in the middle of its input: the header's delay and
        // padding say so, and its checksum still holds.
        int delay = 0, padding = 0, onceDelay = 0, oncePadding = 0;
        ASSERT_TRUE(lark::soundgen::readGaplessInfo(bytesOf(folder.pack() / "loop.mp3"), &delay, &padding));
        ASSERT_TRUE(lark::soundgen::readGaplessInfo(bytesOf(folder.pack() / "once.mp3"), &onceDelay, &oncePadding));
        // The looped version carries 1152 more samples on each side than the plain one, the length
        // of one MPEG-1 Layer III frame. Comparing with once.mp3 keeps the encoder's own delay out
        // of the expected number.
        EXPECT_EQ(delay, onceDelay + 1152);
        EXPECT_EQ(padding, oncePadding + 1152);
    }
}

// Noise and jitter are the parts that could differ between runs, so the description uses both.
TEST(Soundgen, TheSameDescriptionGivesTheSameBytes)
{
    SoundgenFolder folder;
    folder.describe("noise.json", R"({"out": "n.mp3", "duration": 0.5, "voices": [{"wave": "noise",
        "repeat": {"count": 9, "every": 0.05, "jitter": 0.02, "gain": 0.5}, "length": 0.01}]})");
    ASSERT_EQ(folder.run().status, 0);
    const auto first = bytesOf(folder.pack() / "n.mp3");
    // bytesOf() gives nothing for a missing file, and two empty results would compare equal.
    ASSERT_FALSE(first.empty());
    // Without --force the second run could leave the file alone, and it would be compared with
    // itself. Asking for three jobs also shows that the result does not depend on their number.
    ASSERT_EQ(folder.run("--force --jobs 3").status, 0);
    EXPECT_EQ(bytesOf(folder.pack() / "n.mp3"), first);
}

TEST(Soundgen, OnlyChangedDescriptionsAreMadeAgain)
{
    SoundgenFolder folder;
    const fs::path a = folder.describe("a.json", R"({"out": "a.mp3", "duration": 0.1, "voices": [{"freq": 500}]})");
    folder.describe("b.json", R"({"out": "b.mp3", "duration": 0.1, "voices": [{"freq": 600}]})");
    ToolRun r = folder.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("lark_soundgen: 2 made, 0 up to date, no errors", 0), 0u) << r.out;
    // Nothing has changed since the first run, so both sounds must be left as they are.
    r = folder.run();
    EXPECT_EQ(r.out.rfind("lark_soundgen: 0 made, 2 up to date, no errors", 0), 0u) << r.out;
    // A description edited after its sound was made.
    fs::last_write_time(a, fs::last_write_time(folder.pack() / "a.mp3") + std::chrono::seconds(1));
    r = folder.run();
    EXPECT_EQ(r.out.rfind("lark_soundgen: 1 made, 1 up to date, no errors", 0), 0u) << r.out;
    // Both sounds are up to date at this point, so anything made now is due to --force.
    r = folder.run("--force");
    EXPECT_EQ(r.out.rfind("lark_soundgen: 2 made, 0 up to date, no errors", 0), 0u) << r.out;
}

TEST(Soundgen, ABadDescriptionIsOneLineAndTheOthersAreStillMade)
{
    // The cases are an unknown value, a sound that could not be heard, broken JSON and an output
    // name used twice. In the third the text is 33 characters long, so column 34 is where it ends.
    const struct {
        const char* json;
        const char* line; // after the file's name
    } cases[] = {
        {R"({"out": "bad.mp3", "duration": 1, "voices": [{"wave": "hum", "freq": 50}]})",
         ": sound 1 (bad.mp3): voices[0].wave: must be one of sine, triangle, square, saw, noise"},
        {R"({"out": "bad.mp3", "duration": 1, "voices": [{"freq": 50, "gain": 0}]})",
         ": sound 1 (bad.mp3): is silent (every voice ends before it is heard, or has no gain)"},
        {R"({"out": "bad.mp3", "duration": 1,)", ":1:34: Missing a name for object member."},
        {R"({"out": "good.mp3", "duration": 1, "voices": [{"freq": 50}]})",
         ": sound 1 (good.mp3): \"good.mp3\" is also made by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        SoundgenFolder folder;
        // The prefixes a- and b- put the two files in a fixed order. The last case depends on it:
        // the good file claims good.mp3 first, and the complaint names the second file.
        const fs::path good = folder.describe("a-good.json",
                                              R"({"out": "good.mp3", "duration": 0.2, "voices": [{"freq": 440}]})");
        const fs::path bad = folder.describe("b-bad.json", c.json);
        // Stands for the stamp of an earlier successful run, so that its removal can be seen
        // below.
        std::ofstream(folder.stamp()) << "from before";
        ToolRun r = folder.run();
        // Faulty descriptions end with status 1; a faulty command line ends with 2.
        EXPECT_EQ(r.status, 1);
        const std::vector<std::string> lines = r.errLines();
        ASSERT_EQ(lines.size(), 1u) << r.err;
        // Compares the start of the line only, as the last case goes on with the path of the other
        // file.
        EXPECT_EQ(lines[0].rfind(bad.string() + c.line, 0), 0u) << lines[0];
        // The good sound must be there in every case, including the one where the bad description
        // asks for the same output.
        EXPECT_TRUE(fs::exists(folder.pack() / "good.mp3"));
        EXPECT_FALSE(fs::exists(folder.pack() / "bad.mp3"));
        EXPECT_FALSE(fs::exists(folder.stamp())) << "an old stamp must not outlive a failed run";
        EXPECT_NE(r.out.find("with errors"), std::string::npos) << r.out;
    }
}

TEST(Soundgen, ABadCommandLineIsRefusedWithUsage)
{
    SoundgenFolder folder;
    folder.describe("a.json", R"({"out": "a.mp3", "duration": 0.1, "voices": [{"freq": 500}]})");
    const std::string soundgen = std::string("'") + LARK_SOUNDGEN + "'";
    // Status 2 stands for a command line that cannot be used, 1 for a well-formed one whose input
    // does not exist. That last row has no fixed text because its message contains the scratch
    // path, which is put together at the check.
    const struct {
        std::string args;
        int status;
        const char* first; // first line of standard error
    } cases[] = {
        {"", 2, "lark_soundgen: --out is required"},
        {"--out " + folder.pack().string(), 2, "lark_soundgen: no description given"},
        {"--out", 2, "lark_soundgen: --out needs a value"},
        {"--out x --jobs 0 a.json", 2, "lark_soundgen: --jobs takes 1 to 256"},
        {"--out x --jobs 2x a.json", 2, "lark_soundgen: --jobs takes 1 to 256"},
        {"--out x --loud a.json", 2, "lark_soundgen: unknown option --loud"},
        {"--out " + folder.pack().string() + " " + (folder.root() / "missing").string(), 1, nullptr},
    };
    for (const auto& c : cases) {
        const fs::path err = folder.root() / "err.txt";
        // Calls the program directly, because SoundgenFolder::run() would add the --out that some
        // cases leave out. The redirection empties err.txt each time, so no message is left over
        // from the case before.
        const int raw = std::system((soundgen + " " + c.args + " >/dev/null 2>'" + err.string() + "'").c_str());
        // std::system returns a wait status, not the exit code. The code may be taken out of it
        // only after a normal exit.
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
        std::ifstream in(err);
        std::string line;
        // Only the first line is compared, so text printed after the message does not matter.
        std::getline(in, line);
        if (c.first) {
            EXPECT_EQ(line, c.first) << c.args;
        } else {
            EXPECT_EQ(line, "lark_soundgen: " + (folder.root() / "missing").string() + ": no such file or folder");
        }
    }
}
