// The synthesiser. A voice becomes a list of events (its repeats, or the pitches of
// its notes); each event is rendered on its own with fresh filters and added in
// at its start. Looping sounds fold whatever runs past the end back onto the start,
// so the last sample leads into the first.
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace lark::soundgen {

std::uint64_t Random::next()
{
    // splitmix64: every seed, 0 included, gives a full-period stream.
    std::uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Random::unit()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::signedUnit()
{
    return unit() * 2.0 - 1.0;
}

std::size_t frameCount(const Sound& sound)
{
    return static_cast<std::size_t>(std::llround(sound.duration * sound.rate));
}

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
// ln(1000): an exponential segment falls by 60 dB over its time.
constexpr double kExpK = 6.907755278982137;
// Longest crossfade at the seam of a looping sound's endless voices.
constexpr double kSeamSeconds = 0.1;
// Fade at the very end of a one-shot sound, so that a cut-off tail never clicks.
constexpr double kEndFadeSeconds = 0.003;

struct Event {
    double start = 0.0;    // seconds
    double gate = 0.0;     // seconds the key is held
    double frequency = 0.0; // for notes: the note's; 0: the voice's sweep
    double pitch = 1.0;    // multiplies the frequency
    double gain = 1.0;
    std::uint64_t seed = 0;
};

// Exponential fall from 1 to exactly 0 over u = 0 … 1.
double fall(double u, Curve curve)
{
    if (curve == Curve::Linear) {
        return 1.0 - u;
    }
    static const double floor = std::exp(-kExpK);
    return (std::exp(-kExpK * u) - floor) / (1.0 - floor);
}

double heldLevel(const Envelope& e, double t)
{
    if (t < e.attack) {
        return t / e.attack;
    }
    t -= e.attack;
    if (t < e.decay) {
        return e.sustain + (1.0 - e.sustain) * fall(t / e.decay, e.curve);
    }
    return e.sustain;
}

double envelopeLevel(const Envelope& e, double gate, double t)
{
    if (t < gate) {
        return heldLevel(e, t);
    }
    if (e.release <= 0.0 || t >= gate + e.release) {
        return 0.0;
    }
    return heldLevel(e, gate) * fall((t - gate) / e.release, e.curve);
}

// Band-limited steps for the saw and square: the jump is smoothed over one sample
// on each side, which keeps high notes from folding back as noise.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillate(Wave wave, double phase, double dt, double duty)
{
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        // Without its mean a narrow pulse adds no offset to the mix.
        return v - (2.0 * duty - 1.0);
    }
    case Wave::Noise:
        break;
    }
    return 0.0;
}

// Direct form I biquad after the well-known audio cookbook formulas.
class Biquad {
public:
    void tune(FilterType type, double cutoff, double q, int rate)
    {
        cutoff = std::clamp(cutoff, 1.0, rate * 0.49);
        const double w0 = kTwoPi * cutoff / rate;
        const double c = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * q);
        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
        switch (type) {
        case FilterType::Lowpass:
            b0 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            b2 = b0;
            break;
        case FilterType::Highpass:
            b0 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            b2 = b0;
            break;
        case FilterType::Bandpass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        }
        const double a0 = 1.0 + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2.0 * c / a0;
        _a2 = (1.0 - alpha) / a0;
    }

    double process(double x)
    {
        double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _x1 = 0.0, _x2 = 0.0, _y1 = 0.0, _y2 = 0.0;
};

// Rates and pitches of an endless voice move to the nearest whole number of cycles
// per loop (at most half a cycle per loop away), so that the loop's end is its start.
double fitToLoop(double frequency, double loopSeconds)
{
    if (frequency <= 0.0) {
        return 0.0;
    }
    return std::max(1.0, std::round(frequency * loopSeconds)) / loopSeconds;
}

bool isEndless(const Sound& sound, const Voice& voice)
{
    return sound.loop && voice.start == 0.0 && voice.length < 0.0 && !voice.hasNotes && voice.repeat.count == 1;
}

// Renders one event into `out` (resized to the event's frames). `endless` holds the
// key for all of `frames` and leaves the envelope out.
void renderEvent(const Sound& sound, const Voice& voice, const Event& event, std::size_t frames, bool endless,
                 std::vector<float>* out)
{
    const int rate = sound.rate;
    const double loopSeconds = static_cast<double>(frameCount(sound)) / rate;
    out->assign(frames, 0.0f);

    Modulation vibrato = voice.vibrato;
    Modulation tremolo = voice.tremolo;
    if (endless) {
        vibrato.rate = fitToLoop(vibrato.rate, loopSeconds);
        tremolo.rate = fitToLoop(tremolo.rate, loopSeconds);
    }

    struct PartialState {
        double ratio;
        double amplitude;
        double phase;
    };
    std::vector<PartialState> partials;
    for (const Partial& p : voice.partials) {
        double ratio = p.ratio;
        if (endless && voice.wave != Wave::Noise) {
            double base = voice.frequency.from;
            ratio = fitToLoop(base * p.ratio, loopSeconds) / fitToLoop(base, loopSeconds);
        }
        partials.push_back({ratio, p.amplitude, 0.0});
    }
    double baseFrequency = event.frequency > 0.0 ? event.frequency : voice.frequency.from;
    if (endless) {
        baseFrequency = fitToLoop(baseFrequency, loopSeconds);
    }

    std::vector<Biquad> filters(voice.filters.size());
    bool sweepingFilter = false;
    for (std::size_t f = 0; f < voice.filters.size(); ++f) {
        filters[f].tune(voice.filters[f].type, voice.filters[f].cutoff.from, voice.filters[f].q, rate);
        sweepingFilter = sweepingFilter || voice.filters[f].cutoff.sweeps();
    }

    Random noise(event.seed);
    const double gate = endless ? 1e9 : event.gate;
    const double nyquist = rate * 0.49;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = gate > 0.0 ? t / gate : 1.0;
        const double level = endless ? 1.0 : envelopeLevel(voice.envelope, gate, t);
        double v = 0.0;
        if (voice.wave == Wave::Noise) {
            v = noise.signedUnit();
        } else {
            double f = (event.frequency > 0.0 ? baseFrequency : voice.frequency.at(u)) * event.pitch;
            if (endless) {
                f = baseFrequency;
            }
            if (vibrato.depth > 0.0 && vibrato.rate > 0.0) {
                f *= std::pow(2.0, vibrato.depth / 12.0 * std::sin(kTwoPi * vibrato.rate * t));
            }
            for (PartialState& p : partials) {
                const double pf = f * p.ratio;
                const double dt = pf / rate;
                // A partial above half the rate would fold back as a false low tone.
                if (pf < nyquist) {
                    v += p.amplitude * oscillate(voice.wave, p.phase, dt, voice.duty);
                }
                p.phase += dt;
                p.phase -= std::floor(p.phase);
            }
        }
        if (tremolo.depth > 0.0 && tremolo.rate > 0.0) {
            v *= 1.0 - tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * tremolo.rate * t));
        }
        if (sweepingFilter && i % 16 == 0) {
            for (std::size_t f = 0; f < filters.size(); ++f) {
                filters[f].tune(voice.filters[f].type, voice.filters[f].cutoff.at(u), voice.filters[f].q, rate);
            }
        }
        for (Biquad& filter : filters) {
            v = filter.process(v);
        }
        (*out)[i] = static_cast<float>(v * level * event.gain * voice.gain);
    }
}

std::vector<Event> eventsOf(const Sound& sound, const Voice& voice, Random& random)
{
    std::vector<Event> events;
    if (voice.hasNotes) {
        const double secondsPerBeat = 60.0 / sound.tempo;
        for (const Note& note : voice.notes) {
            for (double f : note.frequencies) {
                Event e;
                e.start = voice.start + note.beat * secondsPerBeat;
                e.gate = note.beats * secondsPerBeat * voice.legato;
                e.frequency = f;
                e.seed = random.next();
                events.push_back(e);
            }
        }
        return events;
    }
    for (int i = 0; i < voice.repeat.count; ++i) {
        Event e;
        // Every copy draws all of its numbers, used or not, so that changing one
        // spread leaves the others' draws where they were.
        const double jitter = random.signedUnit();
        const double pitch = random.signedUnit();
        const double gain = random.unit();
        e.seed = random.next();
        e.start = std::max(0.0, voice.start + i * voice.repeat.every + voice.repeat.jitter * jitter);
        e.gate = voice.length >= 0.0 ? voice.length : std::max(0.0, sound.duration - e.start);
        e.pitch = 1.0 + voice.repeat.pitch * pitch;
        e.gain = 1.0 - voice.repeat.gain * gain;
        if (voice.repeat.count > 1) {
            e.gain *= 1.0 - voice.repeat.fade * i / (voice.repeat.count - 1);
        }
        events.push_back(e);
    }
    return events;
}

} // namespace

std::vector<float> renderVoice(const Sound& sound, std::size_t voiceIndex)
{
    const Voice& voice = sound.voices.at(voiceIndex);
    const std::size_t n = frameCount(sound);
    std::vector<float> mix(n, 0.0f);
    if (n == 0) {
        return mix;
    }
    Random random(sound.seed * 0x2545f4914f6cdd1dULL + voiceIndex + 1);
    std::vector<float> buffer;

    if (isEndless(sound, voice)) {
        // Rendered on past the end; the overflow takes over from the voice's own
        // start across the seam. Noise overflow is unrelated to the start, so the two
        // are mixed at equal power; a fitted tone repeats itself, so equal gain.
        const std::size_t seam = std::max<std::size_t>(
            1, std::min<std::size_t>(static_cast<std::size_t>(kSeamSeconds * sound.rate), n / 4));
        Event e;
        e.seed = random.next();
        renderEvent(sound, voice, e, n + seam, true, &buffer);
        const bool power = voice.wave == Wave::Noise;
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= seam) {
                mix[i] = buffer[i];
                continue;
            }
            const double u = static_cast<double>(i) / seam;
            const double in = power ? std::sin(u * kTwoPi / 4.0) : u;
            const double over = power ? std::cos(u * kTwoPi / 4.0) : 1.0 - u;
            mix[i] = static_cast<float>(buffer[i] * in + buffer[n + i] * over);
        }
        return mix;
    }

    for (const Event& e : eventsOf(sound, voice, random)) {
        const double tail = voice.envelope.release;
        const auto frames = static_cast<std::size_t>(std::ceil((e.gate + tail) * sound.rate));
        const auto at = static_cast<std::size_t>(std::llround(e.start * sound.rate));
        if (frames == 0 || (!sound.loop && at >= n)) {
            continue;
        }
        renderEvent(sound, voice, e, frames, false, &buffer);
        for (std::size_t i = 0; i < frames; ++i) {
            std::size_t k = at + i;
            if (k >= n) {
                if (!sound.loop) {
                    break;
                }
                k %= n;
            }
            mix[k] += buffer[i];
        }
    }
    return mix;
}

bool renderSound(const Sound& sound, Samples* out, std::string* error)
{
    const std::size_t n = frameCount(sound);
    const auto channels = static_cast<std::size_t>(sound.channels);
    out->rate = sound.rate;
    out->channels = sound.channels;
    out->data.assign(n * channels, 0.0f);
    for (std::size_t v = 0; v < sound.voices.size(); ++v) {
        const std::vector<float> voice = renderVoice(sound, v);
        if (channels == 1) {
            for (std::size_t i = 0; i < n; ++i) {
                out->data[i] += voice[i];
            }
            continue;
        }
        // Constant power: a centred voice is as loud as one to a side.
        const double angle = (sound.voices[v].pan + 1.0) * kTwoPi / 8.0;
        const auto left = static_cast<float>(std::cos(angle));
        const auto right = static_cast<float>(std::sin(angle));
        for (std::size_t i = 0; i < n; ++i) {
            out->data[2 * i] += voice[i] * left;
            out->data[2 * i + 1] += voice[i] * right;
        }
    }
    if (!sound.loop) {
        const std::size_t fade = std::min(n, static_cast<std::size_t>(kEndFadeSeconds * sound.rate));
        for (std::size_t i = 0; i < fade; ++i) {
            const auto level = static_cast<float>(static_cast<double>(i) / fade);
            for (std::size_t c = 0; c < channels; ++c) {
                out->data[(n - 1 - i) * channels + c] *= level;
            }
        }
    }
    float peak = 0.0f;
    for (float s : out->data) {
        peak = std::max(peak, std::abs(s));
    }
    if (!(peak > 1e-6f)) {
        *error = sound.label() + ": is silent (every voice ends before it is heard, or has no gain)";
        return false;
    }
    const auto scale = static_cast<float>(sound.peak / peak);
    for (float& s : out->data) {
        s *= scale;
    }
    return true;
}

} // namespace lark::soundgen
