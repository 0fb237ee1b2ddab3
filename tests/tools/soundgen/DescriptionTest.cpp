// Reading sound descriptions: pitch names and melodies, instruments standing in for
// a voice's missing keys, and the one message a bad description gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/soundgen/SoundDescription.h"

using namespace lark::soundgen;

namespace {

// Feeds JSON and note text to the parser from memory, with no sound files involved. The note tests
// call pitchFrequency and parseNotes directly, while the file tests go through
// SoundDescriptions::loadText and look at the sounds kept or at the error text. Two helpers cover
// the usual cases: loadError expects a refusal that leaves the set empty and hands back the
// message, and loadOne expects success and hands back the first sound. Each helper call starts
// with a fresh set, so nothing carries over between cases; the last test keeps one set across two
// loads on purpose.
std::string loadError(const std::string& json)
{
    SoundDescriptions set;
    std::string error;
    EXPECT_FALSE(set.loadText(json, "t.json", &error)) << json;
    EXPECT_TRUE(set.sounds().empty());
    // Checked here so that every refused description is also tested for a message that stays on
    // one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
}

Sound loadOne(const std::string& json)
{
    SoundDescriptions set;
    std::string error;
    EXPECT_TRUE(set.loadText(json, "t.json", &error)) << error;
    // A failed load is only recorded above, so the list may be empty here; a default Sound then
    // stands in, because front() needs at least one element.
    return set.sounds().empty() ? Sound() : set.sounds().front();
}

} // namespace

TEST(SoundDescriptionNotes, PitchNamesFollowEqualTemperamentFromA4)
{
    // Each semitone is a factor of 2^(1/12): C4 lies nine below A4, so 440 * 2^(-9/12) = 261.6256.
    // The octave number changes at C and an accidental does not move it, which makes Cb4 the same
    // pitch as B3. C#4 and Db4 also coincide, and a lower-case letter is accepted.
    const struct {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0},     {"A5", 880.0},    {"A3", 220.0},   {"C4", 261.6256}, {"C#4", 277.1826},
                 {"Db4", 277.1826}, {"B3", 246.9417}, {"Cb4", 246.9417}, {"E6", 1318.510}, {"c4", 261.6256}};
    for (const auto& c : cases) {
        double f = 0.0;
        // The frequency is compared only when the name was accepted; otherwise the test ends here.
        ASSERT_TRUE(pitchFrequency(c.name, &f)) << c.name;
        EXPECT_NEAR(f, c.hz, 0.001) << c.name;
    }
    // The octave is required and is a single digit, so "A", "A10" and "A-1" fail. An accidental
    // belongs between letter and octave, which rules out "A4b", and must be # or b, which rules
    // out "Ax4".
    for (const char* bad : {"", "A", "H4", "A#", "Ax4", "A10", "4A", "A4b", "A-1"}) {
        double f = 0.0;
        EXPECT_FALSE(pitchFrequency(bad, &f)) << bad;
    }
}

TEST(SoundDescriptionNotes, LengthsCarryOverAndRestsAndChordsTakeTheirTime)
{
    std::vector<Note> notes;
    std::string error;
    // The clock runs as follows: C4 takes beat 0 to 1, E4 has no length and repeats the last one,
    // 1, up to beat 2, and the rest moves the clock to 2.5 without adding a note. The chord then
    // lasts 1.5 beats up to 4, where A4 starts. The meter of 0 turns off the bar check, so the bar
    // line changes nothing.
    ASSERT_TRUE(parseNotes("C4:1 E4 r:1/2 G4+C5:3/2 | A4:0.25", 0, &notes, &error)) << error;
    // Ends the test on a wrong count, since the loop and the lines after it index the notes
    // directly.
    ASSERT_EQ(notes.size(), 4u);
    const double beats[] = {0.0, 1.0, 2.5, 4.0};
    const double lengths[] = {1.0, 1.0, 1.5, 0.25};
    // These values are exact in binary, so they can be compared more strictly than the
    // frequencies.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, beats[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].beats, lengths[i]) << i;
    }
    // A chord is a single Note holding one frequency for each pitch in the order written, so index
    // 1 is C5.
    EXPECT_EQ(notes[2].frequencies.size(), 2u);
    EXPECT_NEAR(notes[2].frequencies[1], 523.2511, 0.001);
}

TEST(SoundDescriptionNotes, BarsAreCheckedAgainstTheMeter)
{
    // Bars are numbered from 1, and a chord counts its length once: a rest of 1 and two chords of
    // 1 fill a bar of 3. In the last case D4 to B4 all inherit the 1/2 of C4, so seven notes make
    // 3.5 beats.
    const struct {
        const char* text;
        const char* error; // nullptr: accepted
    } cases[] = {
        {"C4:2 D4:1 | E4:3 |", nullptr},
        {"C4:2 D4:1 | E4:3", nullptr},              // the last bar line may be left out
        {"r:1 C4+E4:1 C4+E4 | G3:3", nullptr},
        {"C4:2 | D4:3", "bar 1 holds 2 beats, not 3"},
        {"C4:3 | D4:2", "bar 2 holds 2 beats, not 3"}, // an unclosed last bar still counts
        {"C4:1/2 D4 E4 F4 G4 A4 B4 | C5:3", "bar 1 holds 3.5 beats, not 3"},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes;
        std::string error;
        // The meter of 3 beats applies to every case in the table.
        bool ok = parseNotes(c.text, 3, &notes, &error);
        if (!c.error) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
    std::vector<Note> notes;
    std::string error;
    // The same text was refused above for its short first bar; with meter 0 it is accepted.
    EXPECT_TRUE(parseNotes("C4:2 | D4:3", 0, &notes, &error)) << "no meter, no check";
}

TEST(SoundDescriptionNotes, MalformedTokensAreRefused)
{
    // Lengths must be above zero and well formed, with no division by zero, and 65 beats is too
    // long. A chord needs a pitch on both sides of every plus sign. The last three texts show that
    // a melody without a single note is an error too, whether it is empty, only rests or only a
    // bar line.
    for (const char* text : {"C4:0", "C4:x", "C4:", "C4:1/0", "C4:-1", "Q4", "C4+", "+C4", "C4++E4", "C4:65", "",
                             "r:1 r:2", "|"}) {
        std::vector<Note> notes;
        std::string error;
        EXPECT_FALSE(parseNotes(text, 0, &notes, &error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SoundDescriptionFile, DefaultsInstrumentsAndSetsAreRead)
{
    SoundDescriptions set;
    std::string error;
    // The same instrument name is defined twice, once for the file and once inside the second
    // sound, so the voices of the second and third sounds show which definition each one gets.
    ASSERT_TRUE(set.loadText(R"({
        // comments and trailing commas are allowed
        "instruments": {"bell": {"wave": "triangle", "freq": 880, "gain": 0.5,
                                 "envelope": {"attack": 0.01, "sustain": 0}}},
        "sounds": [
            {"out": "a.mp3", "duration": 0.5, "voices": [{"freq": 440}]},
            {"out": "b/c.mp3", "duration": 1, "rate": 22050, "channels": 2, "bitrate": 64, "loop": true,
             "instruments": {"bell": {"wave": "square", "freq": 220}},
             "voices": [{"use": "bell", "gain": 2}]},
            {"out": "d.mp3", "duration": 1, "voices": [{"use": "bell", "freq": [100, 200], "glide": "linear"},]},
        ],
    })",
                            "set.json", &error))
        << error;
    // The references taken below index the list, so a wrong count must end the test.
    ASSERT_EQ(set.sounds().size(), 3u);
    // This sound gives only its name, duration and a pitch, so the rate, channels, bit rate, loop
    // flag and wave checked here are all defaults.
    const Sound& a = set.sounds()[0];
    EXPECT_EQ(a.rate, 44100);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.bitrate, 96);
    EXPECT_FALSE(a.loop);
    EXPECT_EQ(a.voices[0].wave, Wave::Sine);
    EXPECT_DOUBLE_EQ(a.voices[0].frequency.from, 440.0);
    EXPECT_FALSE(a.voices[0].frequency.sweeps());

    // The sound's own instrument wins over the file's; the voice's keys over both.
    const Voice& b = set.sounds()[1].voices[0];
    // The wave and pitch come from the sound's own bell, square at 220 rather than triangle at
    // 880, and the gain of 2 comes from the voice itself.
    EXPECT_EQ(b.wave, Wave::Square);
    EXPECT_DOUBLE_EQ(b.frequency.from, 220.0);
    EXPECT_DOUBLE_EQ(b.gain, 2.0);

    // This sound has no bell of its own, so the file's supplies the wave, gain and envelope, while
    // the voice replaces the fixed pitch of 880 with a sweep from 100 to 200.
    const Voice& d = set.sounds()[2].voices[0];
    EXPECT_EQ(d.wave, Wave::Triangle);
    EXPECT_DOUBLE_EQ(d.gain, 0.5);
    EXPECT_DOUBLE_EQ(d.envelope.sustain, 0.0);
    EXPECT_DOUBLE_EQ(d.frequency.to, 200.0);
    EXPECT_FALSE(d.frequency.exponential);
    // The label counts sounds from 1, so the sound at index 2 is called sound 3.
    EXPECT_EQ(set.sounds()[2].label(), "set.json: sound 3 (d.mp3)");
}

TEST(SoundDescriptionFile, SweepsMoveExponentiallyUnlessLinear)
{
    // Halfway along an exponential sweep lies the geometric mean, 100 * (400 / 100)^0.5 = 200, so
    // equal times give equal musical intervals. The linear form gives the plain average, 250.
    Sweep s{100.0, 400.0, true};
    EXPECT_DOUBLE_EQ(s.at(0.0), 100.0);
    EXPECT_NEAR(s.at(0.5), 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.at(1.0), 400.0);
    // Positions outside 0 to 1 are held at the nearer end, here at 400 and further down at 100 for
    // a position of -1.
    EXPECT_DOUBLE_EQ(s.at(2.0), 400.0);
    s.exponential = false;
    EXPECT_NEAR(s.at(0.5), 250.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.at(-1.0), 100.0);
}

TEST(SoundDescriptionFile, EveryMistakeGetsOneLineNamingItsPlace)
{
    // Leaves the object open after a comma, so each case that uses it has to add the remaining
    // keys and the closing brace.
    const std::string head = R"({"out": "x.mp3", "duration": 1, )";
    // Some limits follow from other keys. The highest pitch, 21609, is 0.49 times the default rate
    // of 44100. C8 is about 4186 Hz, which is above half of 8000. The lowest bit rate shifts with
    // rate and channels: 56 at 44100 Hz in mono, 64 in stereo, 24 at 8000 Hz. Sounds are counted
    // from 1 but voices and filters from 0, and a lone filter is named without an index.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {"{\"out\": \"x.mp3\",\n \"duration\": }", "t.json:2:14: Invalid value."},
        {"[]", "t.json: must be an object: one sound, or {\"sounds\": [...]}"},
        {R"({"sound": []})", "t.json: must be one sound (with \"out\") or hold \"sounds\": [...]"},
        {R"({"out": "../x.mp3", "duration": 1, "voices": [{"freq": 1}]})",
         "t.json: sound 1 (../x.mp3): out: must be a relative name ending in .mp3"},
        {R"({"out": "x.wav", "duration": 1, "voices": [{"freq": 1}]})",
         "t.json: sound 1 (x.wav): out: must be a relative name ending in .mp3"},
        {R"({"out": "x.mp3", "voices": [{"freq": 1}]})", "t.json: sound 1 (x.mp3): missing \"duration\""},
        {head + R"("duration2": 1, "voices": [{"freq": 440}]})", "t.json: sound 1 (x.mp3): unknown key \"duration2\""},
        {head + R"("rate": 44000, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): rate: must be a sample rate of MP3 (8000, 11025, 12000, 16000, 22050, 24000, "
         "32000, 44100 or 48000)"},
        {head + R"("rate": 22050, "bitrate": 192, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): bitrate: 192 kbit/s is not an MP3 bit rate at 22050 Hz"},
        {head + R"("bitrate": 48, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): bitrate: 48 kbit/s leaves no room for the gapless header at 44100 Hz (56 at least)"},
        {head + R"("bitrate": 56, "channels": 2, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): bitrate: 56 kbit/s leaves no room for the gapless header at 44100 Hz (64 at least)"},
        {head + R"("rate": 8000, "bitrate": 16, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): bitrate: 16 kbit/s leaves no room for the gapless header at 8000 Hz (24 at least)"},
        {head + R"("channels": 3, "voices": [{"freq": 440}]})",
         "t.json: sound 1 (x.mp3): channels: must be a whole number from 1 to 2"},
        {head + R"("voices": []})", "t.json: sound 1 (x.mp3): voices: must be a list of at least one voice"},
        {head + R"("voices": [{"wave": "sawtooth", "freq": 440}]})",
         "t.json: sound 1 (x.mp3): voices[0].wave: must be one of sine, triangle, square, saw, noise"},
        {head + R"("voices": [{"wave": "sine"}]})",
         "t.json: sound 1 (x.mp3): voices[0]: missing \"freq\" (or \"notes\")"},
        {head + R"("voices": [{"freq": 30000}]})",
         "t.json: sound 1 (x.mp3): voices[0].freq: must be a number from 1 to 21609"},
        {head + R"("voices": [{"freq": [440]}]})", "t.json: sound 1 (x.mp3): voices[0].freq: must be a number or [from, to]"},
        {head + R"("voices": [{"wave": "noise", "freq": 440}]})",
         "t.json: sound 1 (x.mp3): voices[0].freq: noise has no pitch"},
        {head + R"("voices": [{"freq": 440, "start": 1}]})",
         "t.json: sound 1 (x.mp3): voices[0].start: the voice starts after the sound ends"},
        {head + R"("voices": [{"freq": 440, "envelope": {"attack": 0.1, "sustian": 1}}]})",
         "t.json: sound 1 (x.mp3): voices[0].envelope: unknown key \"sustian\""},
        {head + R"("voices": [{"freq": 440, "envelope": {"sustain": 2}}]})",
         "t.json: sound 1 (x.mp3): voices[0].envelope.sustain: must be a number from 0 to 1"},
        {head + R"("voices": [{"freq": 440, "filter": {"cutoff": 100}}]})",
         "t.json: sound 1 (x.mp3): voices[0].filter: missing \"type\""},
        {head + R"("voices": [{"freq": 440, "filter": {"type": "notch", "cutoff": 100}}]})",
         "t.json: sound 1 (x.mp3): voices[0].filter.type: must be one of lowpass, highpass, bandpass"},
        {head + R"("voices": [{"freq": 440, "filter": [{"type": "lowpass", "cutoff": 100}, {"type": "highpass"}]}]})",
         "t.json: sound 1 (x.mp3): voices[0].filter[1]: missing \"cutoff\""},
        {head + R"("voices": [{"freq": 440, "repeat": {"count": 0}}]})",
         "t.json: sound 1 (x.mp3): voices[0].repeat.count: must be a whole number from 1 to 10000"},
        {head + R"("voices": [{"use": "piano"}]})", "t.json: sound 1 (x.mp3): voices[0].use: no instrument \"piano\""},
        {head + R"("instruments": {"p": {"freq": 440, "colour": 1}}, "voices": [{"use": "p"}]})",
         "t.json: sound 1 (x.mp3): voices[0]: unknown key \"colour\" in its instrument"},
        {head + R"("voices": [{"freq": 440, "notes": "C4"}]})",
         "t.json: sound 1 (x.mp3): voices[0].freq: a voice with notes takes its pitch from them"},
        {head + R"("voices": [{"notes": "C4 X4"}]})",
         "t.json: sound 1 (x.mp3): voices[0].notes: \"X4\" is not a note (such as C4, F#5, Bb3, C4+E4+G4:2 or r:1/2)"},
        {head + R"("meter": 2, "voices": [{"notes": "C4:1 | D4:2"}]})",
         "t.json: sound 1 (x.mp3): voices[0].notes: bar 1 holds 1 beat, not 2"},
        {head + R"("voices": [{"notes": "C4", "length": 1}]})",
         "t.json: sound 1 (x.mp3): voices[0].length: a voice with notes lasts as long as its notes"},
        {head + R"("rate": 8000, "voices": [{"notes": "C8"}]})",
         "t.json: sound 1 (x.mp3): voices[0].notes: a note lies above half the sample rate"},
        {head + R"("voices": [{"freq": 440, "legato": 0.5}]})",
         "t.json: sound 1 (x.mp3): voices[0]: unknown key \"legato\""},
        {head + R"("loop": true, "voices": [{"freq": [440, 880]}]})",
         "t.json: sound 1 (x.mp3): voices[0].freq: a voice that runs through a looping sound cannot sweep (give it "
         "a length)"},
        {head + R"("loop": true, "voices": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": [100, 900]}}]})",
         "t.json: sound 1 (x.mp3): voices[0].filter: a voice that runs through a looping sound cannot sweep (give "
         "it a length)"},
        {head + R"("seed": -1, "voices": [{"freq": 440}]})", "t.json: sound 1 (x.mp3): seed: must be a whole number from 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadError(c.json), c.message) << c.json;
    }
}

TEST(SoundDescriptionFile, LoopingVoicesMaySweepWhenTheyDoNotRunThroughTheLoop)
{
    // A length, a later start, or repeats make the voice an event inside the loop,
    // not the loop itself.
    for (const char* voice : {R"({"freq": [440, 880], "length": 0.5})", R"({"freq": [440, 880], "start": 0.1})",
                              R"({"freq": [440, 880], "repeat": {"count": 2, "every": 0.5}})"}) {
        // Only the voice differs between the cases. The sweep from 440 to 880 with none of these
        // keys is refused in the table above, so the added key is what makes it acceptable.
        Sound s = loadOne(std::string(R"({"out": "x.mp3", "duration": 1, "loop": true, "voices": [)") + voice + "]}");
        // If the load failed, loadOne has already recorded the message; the count then adds which
        // voice was at fault.
        EXPECT_EQ(s.voices.size(), 1u) << voice;
    }
}

TEST(SoundDescriptionFile, ABadSoundKeepsTheWholeFileOut)
{
    SoundDescriptions set;
    std::string error;
    // Puts one sound into the set first, so that the refused load has something it could damage.
    // If this failed, the checks below would mean nothing, so it ends the test.
    ASSERT_TRUE(set.loadText(R"({"out": "good.mp3", "duration": 1, "voices": [{"freq": 440}]})", "a.json", &error));
    // The first sound of this file is valid and the second is not, which tests that sounds read
    // before the mistake are dropped as well.
    EXPECT_FALSE(set.loadText(R"({"sounds": [{"out": "fine.mp3", "duration": 1, "voices": [{"freq": 440}]},
                                             {"out": "bad.mp3", "duration": 1, "voices": [{"freq": -1}]}]})",
                              "b.json", &error));
    EXPECT_EQ(error, "b.json: sound 2 (bad.mp3): voices[0].freq: must be a number from 1 to 21609");
    // Loads add to the same set, so a fully accepted second file would have raised the count. One
    // sound, still good.mp3, means that neither fine.mp3 was added nor the earlier sound lost.
    ASSERT_EQ(set.sounds().size(), 1u);
    EXPECT_EQ(set.sounds()[0].out, "good.mp3");
}
