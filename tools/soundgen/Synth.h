// Turning a checked sound description into samples: oscillators, envelopes, filters,
// repeats and melodies mixed into one buffer, folded round for looping sounds and
// scaled to the sound's peak. Same description, same samples, on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/SoundDescription.h"

namespace lark::soundgen {

struct Samples {
    int rate = 44100;
    int channels = 1;
    std::vector<float> data; // interleaved, -1 … 1

    std::size_t frames() const { return channels > 0 ? data.size() / static_cast<std::size_t>(channels) : 0; }
};

// The seed's random numbers; the standard library's distributions differ between
// library versions, and the sounds must not.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next();
    double unit();   // 0 … 1
    double signedUnit(); // -1 … 1

private:
    std::uint64_t _state;
};

// Renders `sound`; false with `error` when the result is silent (every voice ends
// before it is heard, or all gains are 0).
bool renderSound(const Sound& sound, Samples* out, std::string* error);

// One voice alone: a mono buffer the length of the sound, folded round for a looping
// sound, before panning and the scaling of the mix.
std::vector<float> renderVoice(const Sound& sound, std::size_t voiceIndex);

// Frames of a sound: its duration at its rate, rounded to the nearest frame.
std::size_t frameCount(const Sound& sound);

} // namespace lark::soundgen
