// Reading sound descriptions into the checked model. A description error is thrown
// as DescriptionError inside this file only and turned into the one message of the
// file; a file is taken whole or not at all.
#include "tools/soundgen/SoundDescription.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <sstream>

#include <rapidjson/document.h>

#include "tools/common/JsonFile.h"

using rapidjson::Value;

namespace lark::soundgen {

// Turns JSON text into a list of checked Sound values, refusing unknown keys, wrong types and
// numbers out of range. SoundDescriptions::load reads a file and hands it to loadText, which calls
// readSound for each sound, which in turn calls readVoice for each voice, and that calls the small
// readers for envelope, filter, modulation, repeat and sweep. All of them read keys through an
// ObjectReader, whose finish must come after the last read. The rate, duration, loop flag and
// meter of a sound have to be set before its voices are read, because the voices are checked
// against them. Errors travel up as exceptions and pick up the sound's label in readSound, while
// parseNotes and pitchFrequency report failure by returning false.
double Sweep::at(double u) const
{
    // A position outside the span holds the value at the nearer end instead of running past it.
    u = std::clamp(u, 0.0, 1.0);
    if (!sweeps()) {
        return from;
    }
    // Equal steps of u multiply by equal factors: from 200 to 800, u = 0.5 gives 400 here and 500
    // on the linear path. Both ends must be above zero, which readSweep's callers ensure with a
    // lower bound of 1.
    if (exponential) {
        return from * std::pow(to / from, u);
    }
    return from + (to - from) * u;
}

// The index counts from 0 and the label from 1, so index 2 reads "sound 3". The name in brackets
// is left out while `out` is empty.
std::string Sound::label() const
{
    return source + ": sound " + std::to_string(index + 1) + (out.empty() ? "" : " (" + out + ")");
}

namespace {

using lark::tools::DescriptionError;
using lark::tools::fail;

// Upper bound shared by a sound's duration and by a voice's start and length.
constexpr double kMaxDuration = 120.0;

bool validOutName(const std::string& out)
{
    if (!lark::tools::safeOutPath(out)) {
        return false;
    }
    std::string lower = out;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The extension may be in either case, and a bare ".mp3" is refused because something must
    // stand before it. Only the lower-case copy is compared; the sound keeps the spelling of the
    // description.
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".mp3") == 0;
}

// The constant bit rates an MP3 frame can announce: MPEG-1 at 32, 44.1 and 48 kHz,
// MPEG-2 and 2.5 below.
const std::set<int>& bitrates(int rate)
{
    // The sets are ordered, and readSound relies on that when it looks for the lowest rate that
    // fits.
    static const std::set<int> mpeg1 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const std::set<int> mpeg2 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    return rate >= 32000 ? mpeg1 : mpeg2;
}

// The gapless header fills the stream's first frame: the frame header, the side
// information, the 120 bytes of the "Info" block and the 36 of the encoder's own.
// A frame at a low bit rate is too small, and the encoder then leaves it out.
bool roomForGaplessHeader(int rate, int channels, int kbps)
{
    const bool mpeg1 = rate >= 32000;
    // The integer division rounds down to the size of an unpadded frame, so the test holds for the
    // smallest frame of the stream. 56 kbit/s at 44100 Hz gives 144 * 56000 / 44100 = 182 bytes.
    const int frameBytes = (mpeg1 ? 144 : 72) * kbps * 1000 / rate;
    const int sideInfo = mpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    // At 44100 Hz mono needs 4 + 17 + 120 + 36 = 177 bytes, so 56 kbit/s with its 182 is enough.
    // Stereo needs 192, so there it takes 64 kbit/s with 208.
    return frameBytes >= 4 + sideInfo + 120 + 36;
}

// Stream formatting drops trailing zeros, so a limit shows as "30" in a message where
// std::to_string would give "30.000000".
std::string formatNumber(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// [SECTION] reading objects ---------------------------------------------------------

// Keys of one object, read through an optional fallback object (a voice's
// instrument). Every key read is ticked off; `finish` refuses the rest, so typos show.
class ObjectReader {
public:
    // Keeps a reference to the object and a pointer to the fallback, so the parsed document must
    // outlive the reader. A fallback that is not an object is treated as none.
    ObjectReader(const Value& object, std::string where, const Value* fallback = nullptr)
        : _object(object), _fallback(fallback), _where(std::move(where))
    {
        if (!_object.IsObject()) {
            fail(_where, "must be an object");
        }
        if (_fallback && !_fallback->IsObject()) {
            _fallback = nullptr;
        }
        // A "comment" key is accepted in every object read this way, with a value of any type.
        _used.insert("comment");
    }

    const std::string& where() const { return _where; }
    // Builds the path shown in messages, such as "voices[2].filter". With an empty `_where` the
    // key stands alone, which is how readSound gets paths relative to the sound.
    std::string at(const char* key) const { return _where.empty() ? key : _where + "." + key; }

    // The object's own key wins over the fallback's, and a value is taken whole: a voice with its
    // own "envelope" gets nothing from the envelope of its instrument. The key is ticked off even
    // when it is absent, so asking for it is what makes it a known key. The result is null when
    // neither object has it.
    const Value* find(const char* key)
    {
        _used.insert(key);
        auto it = _object.FindMember(key);
        if (it != _object.MemberEnd()) {
            return &it->value;
        }
        if (_fallback) {
            auto f = _fallback->FindMember(key);
            if (f != _fallback->MemberEnd()) {
                return &f->value;
            }
        }
        return nullptr;
    }

    bool has(const char* key) { return find(key) != nullptr; }

    // The fallback value is returned without a range check, so a caller may pass a default that
    // lies outside the limits.
    double number(const char* key, double fallback, double low, double high)
    {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        return checkNumber(*v, at(key), low, high);
    }

    double requiredNumber(const char* key, double low, double high)
    {
        const Value* v = find(key);
        if (!v) {
            fail(_where, std::string("missing \"") + key + "\"");
        }
        return checkNumber(*v, at(key), low, high);
    }

    int integer(const char* key, int fallback, int low, int high)
    {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        // IsInt is false for a number written with a fraction, so 3.0 is refused as well as 3.5.
        // It also refuses what does not fit an int, which makes GetInt valid in the comparisons
        // after it.
        if (!v->IsInt() || v->GetInt() < low || v->GetInt() > high) {
            fail(at(key), "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return v->GetInt();
    }

    bool boolean(const char* key, bool fallback)
    {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        if (!v->IsBool()) {
            fail(at(key), "must be true or false");
        }
        return v->GetBool();
    }

    std::string string(const char* key, const std::string& fallback)
    {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        if (!v->IsString()) {
            fail(at(key), "must be a string");
        }
        return std::string(v->GetString(), v->GetStringLength());
    }

    // One of `names`, by position.
    int choice(const char* key, int fallback, std::initializer_list<const char*> names)
    {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        std::string list;
        int i = 0;
        for (const char* name : names) {
            if (v->IsString() && std::strcmp(v->GetString(), name) == 0) {
                return i;
            }
            list += (i ? ", " : "") + std::string(name);
            ++i;
        }
        // There is no return after this call, so the method depends on fail never coming back.
        fail(at(key), "must be one of " + list);
    }

    // Compares the keys present with the keys asked for so far, so it belongs after the last read.
    // A key that is read only under a condition is unknown otherwise: "legato" is refused on a
    // voice without notes.
    void finish() const
    {
        for (auto it = _object.MemberBegin(); it != _object.MemberEnd(); ++it) {
            std::string name(it->name.GetString(), it->name.GetStringLength());
            if (!_used.count(name)) {
                fail(_where, "unknown key \"" + name + "\"");
            }
        }
        // An instrument may carry keys this voice does not read (a sweep for
        // another kind of voice is still an error there, when it is read).
        if (_fallback) {
            for (auto it = _fallback->MemberBegin(); it != _fallback->MemberEnd(); ++it) {
                std::string name(it->name.GetString(), it->name.GetStringLength());
                if (!_used.count(name)) {
                    fail(_where, "unknown key \"" + name + "\" in its instrument");
                }
            }
        }
    }

    static double checkNumber(const Value& v, const std::string& where, double low, double high)
    {
        // NaN compares false with both limits, so isfinite is the test that refuses it. IsNumber
        // comes first because GetDouble may be called on numbers only.
        if (!v.IsNumber() || !std::isfinite(v.GetDouble()) || v.GetDouble() < low || v.GetDouble() > high) {
            fail(where, "must be a number from " + formatNumber(low) + " to " + formatNumber(high));
        }
        return v.GetDouble();
    }

private:
    const Value& _object;
    const Value* _fallback;
    std::string _where;
    std::set<std::string> _used;
};

// A number, or [from, to] moving over the span, with "glide" "exponential" (the
// default: equal steps sound equal) or "linear".
Sweep readSweep(const Value& v, const std::string& where, double low, double high, int glide)
{
    Sweep s;
    if (v.IsArray()) {
        if (v.Size() != 2) {
            fail(where, "must be a number or [from, to]");
        }
        s.from = ObjectReader::checkNumber(v[0], where + "[0]", low, high);
        s.to = ObjectReader::checkNumber(v[1], where + "[1]", low, high);
    } else {
        s.from = s.to = ObjectReader::checkNumber(v, where, low, high);
    }
    s.exponential = glide == 0;
    return s;
}

// [SECTION] voices ------------------------------------------------------------------

Envelope readEnvelope(const Value& v, const std::string& where)
{
    ObjectReader r(v, where);
    Envelope e;
    e.attack = r.number("attack", e.attack, 0.0, 30.0);
    e.decay = r.number("decay", e.decay, 0.0, 30.0);
    e.sustain = r.number("sustain", e.sustain, 0.0, 1.0);
    e.release = r.number("release", e.release, 0.0, 30.0);
    e.curve = r.choice("curve", 0, {"linear", "exponential"}) == 0 ? Curve::Linear : Curve::Exponential;
    r.finish();
    return e;
}

Modulation readModulation(const Value& v, const std::string& where, double maxRate, double maxDepth)
{
    ObjectReader r(v, where);
    Modulation m;
    m.rate = r.requiredNumber("rate", 0.0, maxRate);
    m.depth = r.requiredNumber("depth", 0.0, maxDepth);
    r.finish();
    return m;
}

Filter readFilter(const Value& v, const std::string& where, int rate)
{
    ObjectReader r(v, where);
    Filter f;
    // An absent "type" gives -1, which is no filter type. The check that follows throws before the
    // value can leave this function; a misspelt type has already thrown inside choice.
    f.type = static_cast<FilterType>(r.choice("type", -1, {"lowpass", "highpass", "bandpass"}));
    if (!r.has("type")) {
        fail(where, "missing \"type\"");
    }
    const Value* cutoff = r.find("cutoff");
    if (!cutoff) {
        fail(where, "missing \"cutoff\"");
    }
    int glide = r.choice("glide", 0, {"exponential", "linear"});
    // The upper limit sits just below half the sample rate, for example 21609 at 44100 Hz. The
    // lower limit of 1 keeps an exponential sweep free of a division by zero.
    f.cutoff = readSweep(*cutoff, r.at("cutoff"), 1.0, rate * 0.49, glide);
    f.q = r.number("q", f.q, 0.1, 30.0);
    r.finish();
    return f;
}

Repeat readRepeat(const Value& v, const std::string& where)
{
    ObjectReader r(v, where);
    Repeat p;
    // A count of 1 means no repetition, and readVoice tests for exactly that when it decides
    // whether a voice runs through a whole loop.
    p.count = r.integer("count", 1, 1, 10000);
    p.every = r.number("every", 0.0, 0.0, 60.0);
    p.jitter = r.number("jitter", 0.0, 0.0, 10.0);
    p.pitch = r.number("pitch", 0.0, 0.0, 0.9);
    p.gain = r.number("gain", 0.0, 0.0, 1.0);
    p.fade = r.number("fade", 0.0, 0.0, 1.0);
    r.finish();
    return p;
}

// Needs the sound's rate, duration, loop flag and meter already filled in. `instrumentTables` is
// searched in order and each entry must be a JSON object.
Voice readVoice(const Value& v, const std::string& where, const Sound& sound,
                const std::vector<const Value*>& instrumentTables)
{
    const Value* instrument = nullptr;
    // The instrument is looked up before the reader exists because the reader takes it as its
    // fallback when it is built. A voice that is not an object skips this block and is refused by
    // the reader's constructor.
    if (v.IsObject()) {
        auto use = v.FindMember("use");
        if (use != v.MemberEnd()) {
            if (!use->value.IsString()) {
                fail(where + ".use", "must be the name of an instrument");
            }
            // The first table with the name wins. readSound puts the sound's own instruments
            // before those of the file, so a sound can replace a shared instrument under the same
            // name.
            for (const Value* table : instrumentTables) {
                auto found = table->FindMember(use->value.GetString());
                if (found != table->MemberEnd()) {
                    instrument = &found->value;
                    break;
                }
            }
            if (!instrument) {
                fail(where + ".use", std::string("no instrument \"") + use->value.GetString() + "\"");
            }
            if (!instrument->IsObject()) {
                fail(where + ".use", std::string("instrument \"") + use->value.GetString() + "\" is not an object");
            }
        }
    }
    ObjectReader r(v, where, instrument);
    // The result is not needed; the call ticks "use" off so that finish does not refuse it.
    r.find("use");
    Voice voice;
    voice.where = where;
    const double nyquist = sound.rate * 0.49;

    voice.wave = static_cast<Wave>(r.choice("wave", 0, {"sine", "triangle", "square", "saw", "noise"}));
    const bool noise = voice.wave == Wave::Noise;
    voice.start = r.number("start", 0.0, 0.0, kMaxDuration);
    if (voice.start >= sound.duration) {
        fail(r.at("start"), "the voice starts after the sound ends");
    }
    // A length below zero stands for "not given" in the checks further down, so the field is
    // written only when the key exists, and a given length is at least 0.0001.
    if (r.has("length")) {
        voice.length = r.requiredNumber("length", 0.0001, kMaxDuration);
    }
    voice.gain = r.number("gain", 1.0, 0.0, 10.0);
    voice.pan = r.number("pan", 0.0, -1.0, 1.0);
    if (const Value* e = r.find("envelope")) {
        voice.envelope = readEnvelope(*e, r.at("envelope"));
    }
    if (const Value* t = r.find("tremolo")) {
        voice.tremolo = readModulation(*t, r.at("tremolo"), 100.0, 1.0);
    }
    if (const Value* f = r.find("filter")) {
        // One filter object or a list of them is accepted, and a list keeps its order. An empty
        // list gives a voice without filters.
        if (f->IsArray()) {
            for (rapidjson::SizeType i = 0; i < f->Size(); ++i) {
                voice.filters.push_back(readFilter((*f)[i], r.at("filter") + "[" + std::to_string(i) + "]", sound.rate));
            }
        } else {
            voice.filters.push_back(readFilter(*f, r.at("filter"), sound.rate));
        }
    }
    if (const Value* p = r.find("repeat")) {
        voice.repeat = readRepeat(*p, r.at("repeat"));
    }

    const Value* notes = r.find("notes");
    const Value* freq = r.find("freq");
    // Read before the split into noise and pitched voices, so that "glide" is a known key for
    // both.
    const int glide = r.choice("glide", 0, {"exponential", "linear"});
    if (noise) {
        // has also looks into the instrument, so a noise voice cannot use an instrument that
        // carries any of these keys.
        for (const char* key : {"freq", "notes", "partials", "duty", "vibrato"}) {
            if (r.has(key)) {
                fail(r.at(key), "noise has no pitch");
            }
        }
    } else {
        voice.duty = r.number("duty", 0.5, 0.01, 0.99);
        if (const Value* m = r.find("vibrato")) {
            voice.vibrato = readModulation(*m, r.at("vibrato"), 50.0, 12.0);
        }
        if (const Value* p = r.find("partials")) {
            if (!p->IsArray() || p->Empty()) {
                fail(r.at("partials"), "must be a list of [ratio, amplitude]");
            }
            // A given list replaces the default partials instead of adding to them.
            voice.partials.clear();
            for (rapidjson::SizeType i = 0; i < p->Size(); ++i) {
                const Value& pair = (*p)[i];
                std::string at = r.at("partials") + "[" + std::to_string(i) + "]";
                if (!pair.IsArray() || pair.Size() != 2) {
                    fail(at, "must be [ratio, amplitude]");
                }
                voice.partials.push_back({ObjectReader::checkNumber(pair[0], at + "[0]", 0.01, 64.0),
                                          ObjectReader::checkNumber(pair[1], at + "[1]", 0.0, 10.0)});
            }
        }
        // Exactly one of the two must be present. Keys of the instrument count too, so an
        // instrument with "freq" cannot serve a voice with "notes".
        if (notes && freq) {
            fail(r.at("freq"), "a voice with notes takes its pitch from them");
        }
        if (!notes && !freq) {
            fail(where, "missing \"freq\" (or \"notes\")");
        }
        if (freq) {
            voice.frequency = readSweep(*freq, r.at("freq"), 1.0, nyquist, glide);
        }
        if (notes) {
            if (!notes->IsString()) {
                fail(r.at("notes"), "must be a string of notes");
            }
            if (voice.length >= 0.0) {
                fail(r.at("length"), "a voice with notes lasts as long as its notes");
            }
            if (r.has("repeat")) {
                fail(r.at("repeat"), "a voice with notes does not repeat");
            }
            std::string error;
            // The meter comes from the sound, which is why readSound reads it before the voices.
            if (!parseNotes(notes->GetString(), sound.meter, &voice.notes, &error)) {
                fail(r.at("notes"), error);
            }
            for (const Note& note : voice.notes) {
                for (double f : note.frequencies) {
                    // Every tone of a chord is checked. At 8000 Hz the limit is 3920, so A7 at
                    // 3520 Hz passes and C8 at about 4186 Hz fails.
                    if (f >= nyquist) {
                        fail(r.at("notes"), "a note lies above half the sample rate");
                    }
                }
            }
            voice.hasNotes = true;
            voice.legato = r.number("legato", voice.legato, 0.01, 4.0);
        }
    }

    // A voice that runs through a whole looping sound has no start or end to sweep
    // between: its last sample must lead into its first.
    const bool endless = sound.loop && voice.start == 0.0 && voice.length < 0.0 && !voice.hasNotes &&
                         voice.repeat.count == 1;
    if (endless) {
        if (voice.frequency.sweeps()) {
            fail(r.at("freq"), "a voice that runs through a looping sound cannot sweep (give it a length)");
        }
        // Noise voices are checked here as well, since a sweeping cutoff would break the seam just
        // as a sweeping pitch does.
        for (std::size_t i = 0; i < voice.filters.size(); ++i) {
            if (voice.filters[i].cutoff.sweeps()) {
                fail(r.at("filter"), "a voice that runs through a looping sound cannot sweep (give it a length)");
            }
        }
    }
    r.finish();
    return voice;
}

// [SECTION] sounds ------------------------------------------------------------------

Sound readSound(const Value& v, const std::string& source, int index, const Value* fileInstruments)
{
    Sound sound;
    sound.source = source;
    sound.index = index;
    // The name is picked up before any check so that the label in an error can already show it,
    // even when the name itself turns out to be refused.
    if (v.IsObject()) {
        auto out = v.FindMember("out");
        if (out != v.MemberEnd() && out->value.IsString()) {
            sound.out = out->value.GetString();
        }
    }
    const std::string where = sound.label();
    // The empty path keeps messages relative to the sound; the catch block below puts the label in
    // front.
    ObjectReader r(v, "");
    try {
        const Value* out = r.find("out");
        if (!out || !out->IsString() || !validOutName(out->GetString())) {
            fail("out", "must be a relative name ending in .mp3");
        }
        sound.duration = r.requiredNumber("duration", 0.01, kMaxDuration);
        sound.rate = r.integer("rate", sound.rate, 8000, 48000);
        static const std::set<int> rates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
        // The range above still lets through values such as 9000, which no MP3 stream can
        // announce.
        if (!rates.count(sound.rate)) {
            fail("rate", "must be a sample rate of MP3 (8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 "
                         "or 48000)");
        }
        sound.channels = r.integer("channels", 1, 1, 2);
        sound.bitrate = r.integer("bitrate", sound.bitrate, 8, 320);
        // Depends on the rate read above: 144 kbit/s is valid at 22050 Hz and not at 44100 Hz,
        // while 320 is the reverse.
        if (!bitrates(sound.rate).count(sound.bitrate)) {
            fail("bitrate", std::to_string(sound.bitrate) + " kbit/s is not an MP3 bit rate at " +
                                std::to_string(sound.rate) + " Hz");
        }
        // Without the header a decoder cannot tell the codec's lead-in from the sound.
        if (!roomForGaplessHeader(sound.rate, sound.channels, sound.bitrate)) {
            int least = 0;
            // The set runs upwards, so the first rate that fits is the lowest one. For 44100 Hz
            // stereo the message names 64.
            for (int kbps : bitrates(sound.rate)) {
                if (roomForGaplessHeader(sound.rate, sound.channels, kbps)) {
                    least = kbps;
                    break;
                }
            }
            fail("bitrate", std::to_string(sound.bitrate) + " kbit/s leaves no room for the gapless header at " +
                                std::to_string(sound.rate) + " Hz (" + std::to_string(least) + " at least)");
        }
        sound.loop = r.boolean("loop", false);
        sound.peak = r.number("peak", sound.peak, 0.01, 1.0);
        if (const Value* seed = r.find("seed")) {
            if (!seed->IsUint64()) {
                fail("seed", "must be a whole number from 0");
            }
            sound.seed = seed->GetUint64();
        }
        sound.tempo = r.number("tempo", sound.tempo, 20.0, 400.0);
        // The default of 0 switches the bar check of parseNotes off.
        sound.meter = r.integer("meter", 0, 0, 16);

        std::vector<const Value*> instruments;
        if (const Value* own = r.find("instruments")) {
            if (!own->IsObject()) {
                fail("instruments", "must be an object of named voices");
            }
            // Order matters: the sound's own table goes in first and therefore hides entries of
            // the same name in the file's table.
            instruments.push_back(own);
        }
        if (fileInstruments) {
            instruments.push_back(fileInstruments);
        }
        const Value* voices = r.find("voices");
        if (!voices || !voices->IsArray() || voices->Empty()) {
            fail("voices", "must be a list of at least one voice");
        }
        for (rapidjson::SizeType i = 0; i < voices->Size(); ++i) {
            sound.voices.push_back(readVoice((*voices)[i], "voices[" + std::to_string(i) + "]", sound, instruments));
        }
        r.finish();
    } catch (const DescriptionError& e) {
        // Adds the sound's label to the path inside the sound, giving for example "ui.json: sound
        // 3 (ui/click.mp3): voices[0].freq: ..." for a fault found deep in a voice.
        throw DescriptionError(where + ": " + e.what());
    }
    return sound;
}

} // namespace

// [SECTION] notes -------------------------------------------------------------------

bool pitchFrequency(const std::string& name, double* frequency)
{
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2) {
        return false;
    }
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return false;
    }
    int semitone = semitones[letter - 'A'];
    std::size_t i = 1;
    // Only the second character can be an accidental, so "bb3" is B flat in octave 3. The semitone
    // may leave 0 to 11, and the sum below carries it over: "Cb4" gives 12 * 5 - 1 = 59, the same
    // as B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test comes first so that name[i] is read only when a character is there; "C#"
    // ends at this point. It also refuses anything after the octave digit.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        return false;
    }
    int octave = name[i] - '0';
    // Numbers the semitones so that C4 is 60 and A4 is 12 * 5 + 9 = 69, the reference at 440 Hz
    // from which each step of 12 doubles or halves the frequency.
    int midi = 12 * (octave + 1) + semitone;
    *frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

namespace {

// "1", "0.5", "3/2"; beats > 0.
bool parseBeats(const std::string& text, double* beats)
{
    auto number = [](const std::string& s, double* v) {
        if (s.empty()) {
            return false;
        }
        char* end = nullptr;
        *v = std::strtod(s.c_str(), &end);
        // The whole text must be consumed, so "2x" fails, and so does "1/2/3", because its part
        // after the first slash is "2/3".
        return end == s.c_str() + s.size() && std::isfinite(*v) && *v > 0.0;
    };
    std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return number(text, beats) && *beats <= 64.0;
    }
    // Each side must be above zero, which rules out a division by zero. The limit of 64 beats
    // applies to the quotient and not to the two sides.
    double a = 0.0, b = 0.0;
    if (!number(text.substr(0, slash), &a) || !number(text.substr(slash + 1), &b)) {
        return false;
    }
    *beats = a / b;
    return *beats <= 64.0;
}

} // namespace

// Walks the tokens with a running beat position; each note or chord becomes one Note holding its
// start and length in beats. `notes` is emptied first and may be partly filled when the result is
// false, so its content counts only on success.
bool parseNotes(const std::string& text, int meter, std::vector<Note>* notes, std::string* error)
{
    notes->clear();
    std::istringstream tokens(text);
    std::string token;
    double beat = 0.0;
    // A token without a length takes that of the token before it, rests included, and the first
    // one gets 1 beat: in "C4 D4:2 E4" the lengths are 1, 2 and 2.
    double lastBeats = 1.0;
    double barStart = 0.0;
    int bar = 1;
    auto checkBar = [&]() {
        // The tolerance absorbs rounding from lengths such as 1/3, which have no exact binary
        // value. A bar with nothing in it holds 0 beats and fails too when a meter is set.
        if (meter > 0 && std::abs(beat - barStart - meter) > 1e-6) {
            const double held = beat - barStart;
            *error = "bar " + std::to_string(bar) + " holds " + formatNumber(held) + (held == 1.0 ? " beat" : " beats") +
                     ", not " + std::to_string(meter);
            return false;
        }
        return true;
    };
    while (tokens >> token) {
        if (token == "|") {
            if (!checkBar()) {
                return false;
            }
            ++bar;
            barStart = beat;
            continue;
        }
        std::string pitches = token;
        double beats = lastBeats;
        // The length is split off before the pitches, so in "C4+E4+G4:2" it applies to the whole
        // chord.
        std::size_t colon = token.find(':');
        if (colon != std::string::npos) {
            pitches = token.substr(0, colon);
            if (!parseBeats(token.substr(colon + 1), &beats)) {
                *error = "\"" + token + "\" has no length in beats after ':'";
                return false;
            }
        }
        Note note;
        note.beat = beat;
        note.beats = beats;
        // A rest adds no note but still moves the beat forward below, which leaves the gap before
        // the next note.
        if (pitches != "r") {
            std::size_t from = 0;
            while (true) {
                std::size_t plus = pitches.find('+', from);
                std::string name = pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                double f = 0.0;
                // An empty name fails here, so a leading, trailing or doubled plus sign is an
                // error.
                if (!pitchFrequency(name, &f)) {
                    *error = "\"" + token + "\" is not a note (such as C4, F#5, Bb3, C4+E4+G4:2 or r:1/2)";
                    return false;
                }
                note.frequencies.push_back(f);
                if (plus == std::string::npos) {
                    break;
                }
                from = plus + 1;
            }
            notes->push_back(note);
        }
        beat += beats;
        lastBeats = beats;
    }
    // A closing bar line is optional; what follows the last one is a bar too.
    if (beat > barStart && !checkBar()) {
        return false;
    }
    // Text made only of rests and bar lines ends here as well as empty text.
    if (notes->empty()) {
        *error = "holds no note";
        return false;
    }
    return true;
}

// [SECTION] files -------------------------------------------------------------------

bool SoundDescriptions::load(const std::string& file, std::string* error)
{
    std::string text;
    if (!lark::tools::readWholeFile(file, &text)) {
        *error = file + ": cannot read the file";
        return false;
    }
    return loadText(text, file, error);
}

bool SoundDescriptions::loadText(const std::string& text, const std::string& name, std::string* error)
{
    rapidjson::Document doc;
    if (!lark::tools::parseJson(text, name, &doc, error)) {
        return false;
    }
    // Sounds gather here first and join `_sounds` only after the last one has been read, so an
    // error leaves the sounds of earlier loads as they were.
    std::vector<Sound> found;
    try {
        if (!doc.IsObject()) {
            fail(name, "must be an object: one sound, or {\"sounds\": [...]}");
        }
        // The key "out" decides the form: with it the whole document is one sound, which gets
        // index 0 and no table from the file, as its "instruments" are its own.
        if (doc.HasMember("out")) {
            found.push_back(readSound(doc, name, 0, nullptr));
        } else {
            ObjectReader r(doc, name);
            const Value* instruments = r.find("instruments");
            if (instruments && !instruments->IsObject()) {
                fail(name + ": instruments", "must be an object of named voices");
            }
            const Value* sounds = r.find("sounds");
            if (!sounds || !sounds->IsArray()) {
                fail(name, "must be one sound (with \"out\") or hold \"sounds\": [...]");
            }
            // Only "instruments", "sounds" and "comment" are known at this level, and other keys
            // are refused before any sound is read. An empty "sounds" list is accepted and adds
            // nothing.
            r.finish();
            for (rapidjson::SizeType i = 0; i < sounds->Size(); ++i) {
                found.push_back(readSound((*sounds)[i], name, static_cast<int>(i), instruments));
            }
        }
    } catch (const DescriptionError& e) {
        *error = e.what();
        return false;
    }
    _sounds.insert(_sounds.end(), found.begin(), found.end());
    return true;
}

} // namespace lark::soundgen
