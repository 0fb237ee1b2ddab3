// Sound descriptions (JSON, see docs/asset-sounds.md): reading the files into a
// checked model of sounds and their voices. Everything a renderer could trip over
// is refused here, with one message naming the file, the sound and the key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lark::soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { Lowpass, Highpass, Bandpass };
enum class Curve { Linear, Exponential };

// A value that moves from `from` to `to` over the span it belongs to.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    bool exponential = true;

    bool sweeps() const { return from != to; }
    // u in 0 … 1 over the span; held at the ends outside it.
    double at(double u) const;
};

struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
    Curve curve = Curve::Linear;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    Sweep cutoff;
    double q = 0.7071;
};

// Vibrato depth is in semitones, tremolo depth a share of the level (0 … 1).
struct Modulation {
    double rate = 0.0;
    double depth = 0.0;
};

// Copies of a voice at `every` seconds, each shifted, detuned and softened by its
// own draw from the sound's seed; `fade` softens them in turn, the last one by that
// share.
struct Repeat {
    int count = 1;
    double every = 0.0;
    double jitter = 0.0;
    double pitch = 0.0;
    double gain = 0.0;
    double fade = 0.0;
};

struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
};

// One step of a melody: every pitch of a chord sounds for `beats`; a rest has none.
struct Note {
    double beat = 0.0;
    double beats = 1.0;
    std::vector<double> frequencies;
};

struct Voice {
    std::string where; // "voices[2]", for messages
    Wave wave = Wave::Sine;
    Sweep frequency;
    double duty = 0.5;
    std::vector<Partial> partials{Partial{}};
    double start = 0.0;
    double length = -1.0; // < 0: to the end of the sound
    double gain = 1.0;
    double pan = 0.0;
    Envelope envelope;
    Modulation vibrato;
    Modulation tremolo;
    std::vector<Filter> filters;
    Repeat repeat;
    bool hasNotes = false;
    std::vector<Note> notes;
    double legato = 0.9; // share of a note's beats that its key is held
};

struct Sound {
    std::string source; // description file
    int index = 0;      // position in its file
    std::string out;    // output name, relative to the pack root
    double duration = 0.0;
    int rate = 44100;
    int channels = 1;
    int bitrate = 96; // kbit/s, constant
    bool loop = false;
    double peak = 0.8;
    std::uint64_t seed = 1;
    double tempo = 120.0; // beats per minute, for voices with notes
    int meter = 0;        // beats per bar when bars are checked; 0 for none
    std::vector<Voice> voices;

    // "file: sound 2 (sound/x.mp3)" — the start of every message about this sound.
    std::string label() const;
};

// Every description file of a run.
class SoundDescriptions {
public:
    // Reads `file` and adds its sounds; false with `error` (one line) when the file
    // or any sound in it is malformed. A bad file adds none of its sounds.
    bool load(const std::string& file, std::string* error);
    // The same from text in memory (`name` is used in messages).
    bool loadText(const std::string& text, const std::string& name, std::string* error);

    const std::vector<Sound>& sounds() const { return _sounds; }

private:
    std::vector<Sound> _sounds;
};

// A melody in the text form of a voice's "notes" ("C5:1 E5 G5 | C4+E4+G4:3 | r:1/2"),
// timed in beats from 0. False with `error` on a token that is no note, or with a bar
// that does not hold `meter` beats when `meter` > 0.
bool parseNotes(const std::string& text, int meter, std::vector<Note>* notes, std::string* error);

// Frequency of a pitch name such as "A4" (440 Hz), "C#5" or "Bb3"; false when the
// name is none.
bool pitchFrequency(const std::string& name, double* frequency);

} // namespace lark::soundgen
