// What the sound tests measure: MP3 files decoded by libmpg123 (independently of the
// encoder), the lark_soundgen program run in a scratch folder, and a few plain
// measures of sample buffers (loudness, pitch by zero crossings, steps at a seam).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/ToolRun.h"

namespace lark::soundtest {

struct Decoded {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
    // One channel, or the mean of both.
    std::vector<float> mono() const;
    std::vector<float> channel(int c) const;
};

// Decodes with libmpg123's own gapless handling (the header's delay and padding cut).
Decoded decodeMp3(const std::filesystem::path& path);

double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1));
float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1));
// Frequency of a steady tone from its rising zero crossings.
double toneFrequency(const std::vector<float>& s, double rate, std::size_t from, std::size_t to);
// |last - first|: the step heard when a loop starts over.
float seamStep(const std::vector<float>& s);
// The largest step between neighbouring samples inside the buffer.
float largestStep(const std::vector<float>& s);

using lark::tooltest::ToolRun;

// A scratch folder with descriptions/ and pack/, removed at the end.
class SoundgenFolder {
public:
    SoundgenFolder();
    ~SoundgenFolder();
    SoundgenFolder(const SoundgenFolder&) = delete;
    SoundgenFolder& operator=(const SoundgenFolder&) = delete;

    std::filesystem::path describe(const std::string& name, const std::string& json) const;
    // lark_soundgen --out pack --stamp stamp ARGS; INPUTS default to descriptions/.
    ToolRun run(const std::string& args = "", const std::string& inputs = "") const;

    const std::filesystem::path& root() const { return _root; }
    std::filesystem::path pack() const { return _root / "pack"; }
    std::filesystem::path stamp() const { return _root / "stamp"; }
    std::filesystem::path descriptions() const { return _root / "descriptions"; }

private:
    std::filesystem::path _root;
};

} // namespace lark::soundtest
