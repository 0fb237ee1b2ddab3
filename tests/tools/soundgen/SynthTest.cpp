// The synthesiser on small sounds, before any encoding: length and pitch, envelope
// levels at their corners, filters, sweeps, repeats, melodies in time, looping
// sounds folded round without a step at the seam, panning, and the seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/soundgen/SoundCheck.h"
#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/Synth.h"

using namespace lark::soundgen;
using namespace lark::soundtest;

namespace {

Sound describe(const std::string& json)
{
    SoundDescriptions set;
    std::string error;
    EXPECT_TRUE(set.loadText(json, "t.json", &error)) << error;
    return set.sounds().empty() ? Sound() : set.sounds().front();
}

Samples render(const Sound& sound)
{
    Samples out;
    std::string error;
    EXPECT_TRUE(renderSound(sound, &out, &error)) << error;
    return out;
}

std::vector<float> monoOf(const Samples& s)
{
    std::vector<float> out(s.frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = s.data[i * static_cast<std::size_t>(s.channels)];
    }
    return out;
}

std::size_t at(double seconds, int rate = 44100)
{
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

// Peak level in a few milliseconds around `seconds`: a 1 kHz tone's amplitude there.
float levelAt(const std::vector<float>& s, double seconds)
{
    return peak(s, at(seconds - 0.0015), at(seconds + 0.0015));
}

} // namespace

TEST(Synth, LengthAndPitchFollowTheDescription)
{
    const struct {
        int rate;
        double duration;
        double freq;
    } cases[] = {{44100, 0.5, 440.0}, {22050, 0.25, 1000.0}, {8000, 1.0, 123.0}, {48000, 0.0105, 3000.0}};
    for (const auto& c : cases) {
        Sound s = describe(R"({"out": "x.mp3", "duration": )" + std::to_string(c.duration) + R"(, "rate": )" +
                           std::to_string(c.rate) + R"(, "peak": 0.5, "voices": [{"freq": )" +
                           std::to_string(c.freq) + "}]}");
        Samples out = render(s);
        EXPECT_EQ(out.rate, c.rate);
        ASSERT_EQ(out.frames(), static_cast<std::size_t>(std::llround(c.duration * c.rate))) << c.rate;
        std::vector<float> mono = monoOf(out);
        EXPECT_FLOAT_EQ(peak(mono), 0.5f) << "the mix is scaled to its peak";
        EXPECT_NEAR(toneFrequency(mono, c.rate, 0, mono.size()), c.freq, c.freq * 0.005) << c.rate;
    }
}

TEST(Synth, EnvelopeReachesItsCornersOnTime)
{
    // A 1 kHz tone keyed for 0.4 s: 0.1 s up, 0.1 s down to half, held, 0.1 s release.
    Sound s = describe(R"({"out": "x.mp3", "duration": 0.7, "voices": [{"freq": 1000, "length": 0.4,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    std::vector<float> v = renderVoice(s, 0);
    const struct {
        double t;
        float level;
    } corners[] = {{0.05, 0.5f}, {0.1, 1.0f}, {0.15, 0.75f}, {0.2, 0.5f}, {0.3, 0.5f}, {0.4, 0.5f},
                   {0.45, 0.25f}, {0.52, 0.0f}, {0.65, 0.0f}};
    for (const auto& c : corners) {
        EXPECT_NEAR(levelAt(v, c.t), c.level, 0.025) << "at " << c.t << " s";
    }
}

TEST(Synth, ReleaseFallsFromTheLevelWhereTheKeyIsLetGo)
{
    // Let go halfway up the attack: the release falls from 0.5, it does not jump to 1.
    Sound s = describe(R"({"out": "x.mp3", "duration": 0.3, "voices": [{"freq": 1000, "length": 0.05,
        "envelope": {"attack": 0.1, "release": 0.1}}]})");
    std::vector<float> v = renderVoice(s, 0);
    EXPECT_NEAR(levelAt(v, 0.05), 0.5f, 0.03);
    EXPECT_LE(peak(v, at(0.05), v.size()), 0.52f);
    EXPECT_NEAR(levelAt(v, 0.1), 0.25f, 0.03);
    EXPECT_NEAR(peak(v, at(0.151), v.size()), 0.0f, 0.001);
}

TEST(Synth, ExponentialSegmentsFallSixtyDecibelsOverTheirTime)
{
    Sound s = describe(R"({"out": "x.mp3", "duration": 1.2, "voices": [{"freq": 1000,
        "envelope": {"attack": 0, "decay": 1, "sustain": 0, "curve": "exponential"}}]})");
    std::vector<float> v = renderVoice(s, 0);
    // Halfway through the fall it is down by about 30 dB, where a straight line is at half.
    EXPECT_NEAR(levelAt(v, 0.5), 0.031f, 0.004);
    EXPECT_NEAR(levelAt(v, 0.9), 0.0009f, 0.0005);
    EXPECT_EQ(peak(v, at(1.0005), v.size()), 0.0f);
}

TEST(Synth, FiltersPassTheirBandAndStopTheRest)
{
    const struct {
        const char* filter;
        double tone;
        bool passes;
    } cases[] = {
        {R"({"type": "lowpass", "cutoff": 500})", 150.0, true},   {R"({"type": "lowpass", "cutoff": 500})", 6000.0, false},
        {R"({"type": "highpass", "cutoff": 2000})", 200.0, false}, {R"({"type": "highpass", "cutoff": 2000})", 9000.0, true},
        {R"({"type": "bandpass", "cutoff": 1000, "q": 2})", 1000.0, true},
        {R"({"type": "bandpass", "cutoff": 1000, "q": 2})", 150.0, false},
        {R"({"type": "bandpass", "cutoff": 1000, "q": 2})", 7000.0, false},
        // A chain is the product of its parts.
        {R"([{"type": "highpass", "cutoff": 300}, {"type": "lowpass", "cutoff": 3000}])", 1000.0, true},
        {R"([{"type": "highpass", "cutoff": 300}, {"type": "lowpass", "cutoff": 3000}])", 80.0, false},
    };
    for (const auto& c : cases) {
        const std::string tone = std::to_string(c.tone);
        Sound plain = describe(R"({"out": "x.mp3", "duration": 0.5, "voices": [{"freq": )" + tone + "}]}");
        Sound filtered = describe(R"({"out": "x.mp3", "duration": 0.5, "voices": [{"freq": )" + tone +
                                  R"(, "filter": )" + c.filter + "}]}");
        // Past the filter's own start-up.
        const double before = rms(renderVoice(plain, 0), at(0.2), at(0.45));
        const double after = rms(renderVoice(filtered, 0), at(0.2), at(0.45));
        if (c.passes) {
            EXPECT_GT(after / before, 0.85) << c.filter << " at " << c.tone;
        } else {
            EXPECT_LT(after / before, 0.1) << c.filter << " at " << c.tone;
        }
    }
}

TEST(Synth, SweepsGlideExponentiallyOrInAStraightLine)
{
    const struct {
        const char* glide;
        double middle;
    } cases[] = {{"exponential", 400.0}, {"linear", 500.0}};
    for (const auto& c : cases) {
        Sound s = describe(R"({"out": "x.mp3", "duration": 1, "voices": [{"freq": [200, 800], "glide": ")" +
                           std::string(c.glide) + R"("}]})");
        std::vector<float> v = renderVoice(s, 0);
        EXPECT_NEAR(toneFrequency(v, 44100, at(0.0), at(0.02)), 200.0, 8.0) << c.glide;
        EXPECT_NEAR(toneFrequency(v, 44100, at(0.48), at(0.52)), c.middle, 15.0) << c.glide;
        EXPECT_NEAR(toneFrequency(v, 44100, at(0.98), at(0.997)), 800.0, 20.0) << c.glide;
    }
}

TEST(Synth, RepeatsStartOnTheirBeatAndFadeInTurn)
{
    Sound s = describe(R"({"out": "x.mp3", "duration": 0.5, "voices": [{"freq": 2000, "length": 0.02,
        "envelope": {"attack": 0.001, "release": 0.005}, "repeat": {"count": 4, "every": 0.1, "fade": 0.75}}]})");
    std::vector<float> v = renderVoice(s, 0);
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.1 * i;
        EXPECT_NEAR(peak(v, at(start), at(start + 0.025)), expected[i], 0.02) << "copy " << i;
        EXPECT_EQ(peak(v, at(start + 0.026), at(start + 0.099)), 0.0f) << "after copy " << i;
    }
    EXPECT_EQ(peak(v, at(0.326), v.size()), 0.0f);
}

TEST(Synth, RepeatSpreadsComeFromTheSeed)
{
    auto sound = [](int seed) {
        return describe(R"({"out": "x.mp3", "duration": 1, "seed": )" + std::to_string(seed) +
                        R"(, "voices": [{"freq": 1000, "length": 0.01,
            "repeat": {"count": 8, "every": 0.1, "jitter": 0.04, "pitch": 0.3, "gain": 0.5}}]})");
    };
    const std::vector<float> a = renderVoice(sound(1), 0);
    EXPECT_EQ(a, renderVoice(sound(1), 0)) << "the same seed, the same sound";
    EXPECT_NE(a, renderVoice(sound(2), 0));
    // Jitter moves the copies off their beat by at most its size.
    for (int i = 1; i < 8; ++i) {
        const double beat = 0.1 * i;
        EXPECT_GT(peak(a, at(beat - 0.04), at(beat + 0.05)), 0.0f) << i;
    }
}

TEST(Synth, NotesFollowTheTempoAndAreHeldForTheirLegato)
{
    // 120 beats a minute: a beat is 0.5 s, held 0.8 of it, then a 0.05 s release.
    Sound s = describe(R"({"out": "x.mp3", "duration": 2, "tempo": 120, "voices": [{"notes": "A4:1 r:1 E5:1",
        "legato": 0.8, "envelope": {"attack": 0.001, "release": 0.05}}]})");
    std::vector<float> v = renderVoice(s, 0);
    EXPECT_NEAR(toneFrequency(v, 44100, at(0.05), at(0.35)), 440.0, 2.0);
    EXPECT_GT(levelAt(v, 0.39), 0.95f);
    EXPECT_EQ(peak(v, at(0.451), at(1.0)), 0.0f);
    EXPECT_NEAR(toneFrequency(v, 44100, at(1.05), at(1.35)), 659.26, 3.0);
    EXPECT_EQ(peak(v, at(1.451), v.size()), 0.0f);
}

TEST(Synth, ALoopingSoundHearsItsOverhangAtTheStart)
{
    const std::string voice = R"("voices": [{"freq": 1000, "start": 0.8, "length": 0.4,
        "envelope": {"attack": 0.001, "release": 0.01}}]})";
    std::vector<float> loop = renderVoice(describe(R"({"out": "x.mp3", "duration": 1, "loop": true, )" + voice), 0);
    std::vector<float> once = renderVoice(describe(R"({"out": "x.mp3", "duration": 1, )" + voice), 0);
    ASSERT_EQ(loop.size(), at(1.0));
    // The 0.2 s that do not fit come round again from the start.
    EXPECT_NEAR(peak(loop, at(0.0), at(0.19)), 1.0f, 0.01);
    EXPECT_EQ(peak(loop, at(0.215), at(0.79)), 0.0f);
    EXPECT_EQ(peak(once, at(0.0), at(0.79)), 0.0f);
    // A one-shot is cut at its end, faded so that it does not click.
    Samples cut = render(describe(R"({"out": "x.mp3", "duration": 1, )" + voice));
    EXPECT_LT(std::abs(cut.data.back()), 0.001f);
    EXPECT_GT(peak(cut.data, at(0.9), at(0.99)), 0.5f);
}

TEST(Synth, EndlessVoicesOfALoopJoinTheirEndToTheirStart)
{
    const struct {
        const char* voice;
        double tone;  // 0: not a tone
        bool steady;  // no tremolo: as loud at the start as later
    } cases[] = {
        // 441.3 Hz does not fit 0.5 s a whole number of times; 220.65 cycles become 221.
        {R"({"freq": 441.3})", 442.0, true},
        {R"({"wave": "square", "freq": 97.3, "duty": 0.3, "filter": {"type": "lowpass", "cutoff": 1500}})", 98.0, true},
        // (A saw or square jumps on every cycle by itself; a smooth wave shows a seam.)
        {R"({"wave": "triangle", "freq": 150.4, "partials": [[1, 1], [2.13, 0.5]],
             "vibrato": {"rate": 5.3, "depth": 0.2}, "tremolo": {"rate": 3.1, "depth": 0.5}})", 0.0, false},
        {R"({"wave": "noise", "filter": {"type": "lowpass", "cutoff": 800}})", 0.0, true},
        {R"({"wave": "noise", "filter": [{"type": "bandpass", "cutoff": 3000, "q": 4}]})", 0.0, true},
        {R"({"wave": "noise", "tremolo": {"rate": 7, "depth": 0.3}, "filter": {"type": "highpass", "cutoff": 2000}})", 0.0,
         false},
    };
    for (const auto& c : cases) {
        Sound s = describe(R"({"out": "x.mp3", "duration": 0.5, "loop": true, "voices": [)" + std::string(c.voice) + "]}");
        std::vector<float> v = monoOf(render(s));
        ASSERT_EQ(v.size(), at(0.5));
        // Played round, the step from the last sample to the first is like the steps
        // inside; a cut through a waveform would be many times the largest of them.
        EXPECT_LE(seamStep(v), 1.1f * largestStep(v)) << c.voice;
        if (c.tone > 0.0) {
            EXPECT_NEAR(toneFrequency(v, 44100, 0, v.size()), c.tone, 0.2) << c.voice;
        }
        // The crossfade keeps the level: no dip or swell at the start.
        if (c.steady) {
            EXPECT_NEAR(rms(v, 0, at(0.1)) / rms(v, at(0.2), at(0.5)), 1.0, 0.15) << c.voice;
        }
    }
}

TEST(Synth, PanningSharesTheVoiceAtConstantPower)
{
    const struct {
        double pan;
        float left;
        float right;
    } cases[] = {{-1.0, 1.0f, 0.0f}, {0.0, 0.7071f, 0.7071f}, {1.0, 0.0f, 1.0f}, {0.5, 0.3827f, 0.9239f}};
    for (const auto& c : cases) {
        // The mix is scaled so that the nearer side peaks at 1.
        Sound s = describe(R"({"out": "x.mp3", "duration": 0.2, "channels": 2, "peak": 1, "voices": [
            {"freq": 500, "pan": )" + std::to_string(c.pan) + "}]}");
        Samples out = render(s);
        ASSERT_EQ(out.channels, 2);
        std::vector<float> left(out.frames()), right(out.frames());
        for (std::size_t i = 0; i < out.frames(); ++i) {
            left[i] = out.data[2 * i];
            right[i] = out.data[2 * i + 1];
        }
        const float loudest = std::max(c.left, c.right);
        EXPECT_NEAR(peak(left), c.left / loudest, 0.01) << c.pan;
        EXPECT_NEAR(peak(right), c.right / loudest, 0.01) << c.pan;
    }
}

TEST(Synth, NoiseIsTheSeedsAndTheSameOnEveryRun)
{
    auto noise = [](int seed) {
        return render(describe(R"({"out": "x.mp3", "duration": 0.2, "seed": )" + std::to_string(seed) +
                               R"(, "voices": [{"wave": "noise"}, {"wave": "noise", "gain": 0.5}]})"))
            .data;
    };
    const std::vector<float> a = noise(11);
    EXPECT_EQ(a, noise(11));
    EXPECT_NE(a, noise(12));
    // Two voices of one sound draw different noise: together they are not twice one.
    Sound one = describe(R"({"out": "x.mp3", "duration": 0.2, "seed": 11, "voices": [{"wave": "noise"}, {"wave": "noise"}]})");
    EXPECT_NE(renderVoice(one, 0), renderVoice(one, 1));
}

TEST(Synth, ASoundWithNothingToHearIsAnError)
{
    for (const char* voices : {R"([{"freq": 440, "gain": 0}])",
                               R"([{"freq": 440, "length": 0.1, "envelope": {"attack": 0, "sustain": 0, "release": 0}}])"}) {
        Sound s = describe(std::string(R"({"out": "quiet.mp3", "duration": 0.5, "voices": )") + voices + "}");
        Samples out;
        std::string error;
        EXPECT_FALSE(renderSound(s, &out, &error)) << voices;
        EXPECT_EQ(error, "t.json: sound 1 (quiet.mp3): is silent (every voice ends before it is heard, or has no gain)");
    }
}
