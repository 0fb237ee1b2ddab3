// The SDL2_mixer back-end on SDL's dummy audio driver (there is no sound card): WAV
// files written here, channels and the ids they belong to, decoding failures, pitch.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SdlMixerAudioBackend.h"
#include "tests/engine/services/ScratchFolder.h"

using namespace lark;
using lark::testing::countLogLines;
using lark::testing::ScratchFolder;

namespace {

// A 16-bit mono PCM WAV of a 440 Hz tone.
std::vector<std::uint8_t> toneWav(double seconds, int rate = 22050)
{
    // Fractional frames are cut off by the cast: at 22050 Hz, 0.5 s gives 11025 frames and 22050
    // data bytes, while 0.01 s gives 220.5, so 220 frames.
    auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::uint32_t dataBytes = frames * 2;
    std::vector<std::uint8_t> out;
    // WAV fields are little-endian, so the integer helpers push the low byte first by shifting.
    // That gives the same file whatever the byte order of the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        auto sample = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
        u16(static_cast<std::uint16_t>(sample));
    }
    return out;
}

// Fixture that gives each test its own three input files and a freshly opened device.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // The driver variable has to be in place before create(), because SDL looks at it when audio
    // is initialised. The log is cleared so that a test counts lines from its own run.
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Logger::getInstance().clear();
        tone = folder.write("tone.wav", toneWav(0.5));
        blip = folder.write("blip.wav", toneWav(0.01));
        garbage = folder.write("garbage.wav", std::vector<std::uint8_t>(3000, 0x5a));
        device = SdlMixerAudioBackend::create();
        ASSERT_NE(device, nullptr) << SDL_GetError();
    }

    // Members are destroyed in reverse order, so the device goes before the folder that holds the
    // files it plays.
    ScratchFolder folder;
    std::string tone, blip, garbage;
    std::unique_ptr<SdlMixerAudioBackend> device;
};

} // namespace

TEST_F(SdlMixerAudioBackendTest, PlaysPausesAndStopsAGeneratedWav)
{
    EXPECT_TRUE(device->preloadEffect(tone));
    // The effect loops, so the half-second tone cannot run out between starting it and asking
    // about it, however slow the machine is.
    ASSERT_TRUE(device->playEffect(7, tone, true, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(device->isEffectPlaying(7));
    EXPECT_FALSE(device->isEffectPlaying(8));
    device->stopEffect(7);
    EXPECT_FALSE(device->isEffectPlaying(7));

    ASSERT_TRUE(device->playMusic(tone, true));
    EXPECT_TRUE(device->isMusicPlaying());
    device->pauseMusic();
    EXPECT_TRUE(device->isMusicPaused());
    device->resumeMusic();
    EXPECT_FALSE(device->isMusicPaused());
    device->stopMusic();
    EXPECT_FALSE(device->isMusicPlaying());
    EXPECT_EQ(countLogLines("audio:"), 0);
}

TEST_F(SdlMixerAudioBackendTest, AnEndedEffectsIdDoesNotStopTheEffectThatTookItsChannel)
{
    ASSERT_TRUE(device->playEffect(1, blip, false, 1.0f, 0.0f, 1.0f));
    // The dummy driver mixes in real time; 10 ms of sound ends well inside the bound.
    for (int waited = 0; device->isEffectPlaying(1) && waited < 5000; waited += 5) {
        SDL_Delay(5);
    }
    // The wait above also ends when its bound is used up, so this tells a finished effect from a
    // timeout. Without it the rest would run with id 1 still on its channel.
    ASSERT_FALSE(device->isEffectPlaying(1)) << "the one-shot never ended";
    ASSERT_TRUE(device->playEffect(2, tone, true, 1.0f, 0.0f, 1.0f));
    // Id 1 is stale by now, and the channel it had may be playing id 2. A stop that went by the
    // remembered channel without checking its present owner would silence the wrong effect.
    device->stopEffect(1);
    EXPECT_TRUE(device->isEffectPlaying(2));
    device->stopAllEffects();
    EXPECT_FALSE(device->isEffectPlaying(2));
}

TEST_F(SdlMixerAudioBackendTest, WhenEveryChannelIsBusyTheNewEffectIsDroppedWithALogLine)
{
    unsigned id = 1;
    // Looping effects keep their channels, so none comes free while the loop fills them. Ids 1 to
    // 32 are accepted and the call for 33 fails, which leaves id at 33. The assertion inside keeps
    // the loop finite if no call is ever refused.
    while (device->playEffect(id, tone, true, 1.0f, 0.0f, 1.0f)) {
        ASSERT_LT(id, 1000u);
        ++id;
    }
    EXPECT_EQ(id, 33u) << "32 mixing channels";
    EXPECT_EQ(countLogLines("audio: every channel is busy"), 1);
    EXPECT_TRUE(device->isEffectPlaying(1));
    device->stopEffect(5);
    // Stopping id 5 frees a single channel, and a new id can have it straight away. Id 6 is
    // checked afterwards because the stop and the reuse must leave its neighbours playing.
    ASSERT_TRUE(device->playEffect(100, tone, true, 1.0f, -1.0f, 0.5f));
    EXPECT_TRUE(device->isEffectPlaying(100));
    EXPECT_TRUE(device->isEffectPlaying(6));
}

TEST_F(SdlMixerAudioBackendTest, UndecodableFilesAreLoggedOnceAndChangeNothing)
{
    ASSERT_TRUE(device->playMusic(tone, true));
    EXPECT_FALSE(device->playMusic(garbage, true));
    EXPECT_TRUE(device->isMusicPlaying()) << "the music that was on stays on";
    EXPECT_FALSE(device->preloadEffect(garbage));
    EXPECT_FALSE(device->playEffect(1, garbage, false, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(device->playEffect(2, garbage, true, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(device->isEffectPlaying(2));
    // One line for the music decoder, one for the effect decoder; none for repeats.
    EXPECT_EQ(countLogLines("audio: cannot decode " + garbage), 2);
    // A good file still plays after the failures, so a rejected one must not leave the device
    // unusable.
    EXPECT_TRUE(device->playEffect(3, tone, true, 1.0f, 0.0f, 1.0f));
}

TEST(SdlMixerResample, PitchChangesLengthAndKeepsChannelsApart)
{
    // Stereo ramp: left 0, 100, 200, ...; right the negative.
    std::vector<std::int16_t> in;
    const std::size_t frames = 101;
    for (std::size_t i = 0; i < frames; ++i) {
        in.push_back(static_cast<std::int16_t>(100 * i));
        in.push_back(static_cast<std::int16_t>(-100 * static_cast<int>(i)));
    }
    struct Case {
        float pitch;
        std::size_t outFrames;
    };
    // The expected length is the frame count divided by the pitch, rounded down: 101 / 2 gives 50,
    // 101 / 0.5 gives 202 and 101 / 4 gives 25.
    for (Case c : {Case{1.0f, 101}, Case{2.0f, 50}, Case{0.5f, 202}, Case{4.0f, 25}}) {
        SCOPED_TRACE(c.pitch);
        std::vector<std::int16_t> out = SdlMixerAudioBackend::resample(in.data(), frames, 2, c.pitch);
        ASSERT_EQ(out.size(), c.outFrames * 2);
        for (std::size_t i = 0; i < c.outFrames; ++i) {
            // The ramp is linear, so interpolation lands on it exactly, up to the last frame.
            double position = std::min(static_cast<double>(i) * c.pitch, 100.0);
            // At pitch 0.5, output frame 1 lies at position 0.5, halfway between 0 and 100, so it
            // is 50. Frame 201 would lie at 100.5, past the last input frame, and is held at 100,
            // giving 10000.
            EXPECT_EQ(out[2 * i], static_cast<std::int16_t>(std::lround(100 * position))) << i;
            EXPECT_EQ(out[2 * i + 1], -out[2 * i]) << i;
        }
    }
    // No frames, or a pitch of zero that has no finite output length, must give an empty result.
    EXPECT_TRUE(SdlMixerAudioBackend::resample(in.data(), 0, 2, 1.0f).empty());
    EXPECT_TRUE(SdlMixerAudioBackend::resample(in.data(), frames, 2, 0.0f).empty());
}

TEST_F(SdlMixerAudioBackendTest, TheAudioPlayerDrivesItThroughTheSearchPaths)
{
    // Ownership moves to the engine below, so this plain pointer is kept to question the device
    // directly. It is valid until the engine's final reset and is not used after it.
    SdlMixerAudioBackend* raw = device.get();
    AudioEngine& engine = AudioEngine::getInstance();
    engine.reset();
    engine.setBackend(std::move(device));
    FileUtils::getInstance().reset();
    FileUtils::getInstance().setResourceRoot(folder.file(""));

    unsigned pitched = engine.playEffect("tone.wav", true, 2.0f, 1.0f, 0.5f);
    unsigned plain = engine.playEffect("tone.wav", true);
    EXPECT_TRUE(raw->isEffectPlaying(pitched));
    EXPECT_TRUE(raw->isEffectPlaying(plain));
    engine.stopEffect(pitched);
    EXPECT_FALSE(raw->isEffectPlaying(pitched));
    EXPECT_TRUE(raw->isEffectPlaying(plain));
    engine.playBackgroundMusic("tone.wav");
    EXPECT_TRUE(raw->isMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_TRUE(raw->isMusicPaused());
    // The five records are two effect plays, one effect stop, one music play and one pause.
    EXPECT_EQ(engine.records().size(), 5u);

    // Both objects are shared by the whole process, so they are reset before the folder
    // disappears. Otherwise a later test would inherit this device and a resource root that no
    // longer exists.
    engine.reset(); // closes the device
    FileUtils::getInstance().reset();
}
