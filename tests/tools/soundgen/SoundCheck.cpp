// Decoding and measuring for the sound tests; the tool is run through the shell with
// its output caught in files.
#include "tests/tools/soundgen/SoundCheck.h"

#include <gtest/gtest.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace lark::soundtest {

// Picks every channels-th sample, starting at c: in stereo, c = 1 takes samples 1, 3, 5 and so on.
// The index is not checked, so c must lie from 0 to channels - 1.
std::vector<float> Decoded::channel(int c) const
{
    std::vector<float> out(frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    }
    return out;
}

// A stereo frame of 0.4 and 0.2 becomes 0.3, while parts in opposite phase cancel out. With no
// channels, frames() is 0 and the result is empty.
std::vector<float> Decoded::mono() const
{
    if (channels == 1) {
        return samples;
    }
    std::vector<float> out(frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        out[i] = sum / static_cast<float>(channels);
    }
    return out;
}

// A failure is reported to the running test as non-fatal and leaves ok false, so callers must
// check ok before relying on the samples. A stream that breaks off midway keeps what was decoded
// up to there.
Decoded decodeMp3(const fs::path& path)
{
    Decoded d;
#if MPG123_API_VERSION < 46
    // Library versions below this API number need a global initialisation before a handle is made.
    mpg123_init();
#endif
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) {
        ADD_FAILURE() << "libmpg123 does not start";
        return d;
    }
    // Float output is what lets the read loop hand over a float buffer as bytes. The flags are set
    // before the file is opened so that they hold for the whole stream.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0);
    int encoding = 0;
    // If opening fails, the format is not asked for. On success this call fills in the rate and
    // the channel count, which frames() and seconds() depend on.
    if (mpg123_open(h, path.c_str()) != MPG123_OK || mpg123_getformat(h, &d.rate, &d.channels, &encoding) != MPG123_OK) {
        ADD_FAILURE() << "libmpg123 cannot read " << path;
        mpg123_delete(h);
        return d;
    }
    std::vector<float> buffer(16384);
    int status = MPG123_OK;
    do {
        std::size_t done = 0;
        status = mpg123_read(h, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * sizeof(float), &done);
        // The samples are stored before the status is looked at, since the last read may deliver
        // data along with its end status. The library counts in bytes, hence the division.
        d.samples.insert(d.samples.end(), buffer.begin(), buffer.begin() + static_cast<long>(done / sizeof(float)));
    } while (status == MPG123_OK);
    // Any status but OK ends the loop, and only DONE means that the whole file was read.
    d.ok = status == MPG123_DONE;
    if (!d.ok) {
        ADD_FAILURE() << "libmpg123 stops in " << path << ": " << mpg123_plain_strerror(status);
    }
    mpg123_close(h);
    mpg123_delete(h);
    return d;
}

// Measures the half-open range from..to. The default end is the largest size_t, which the clamp
// turns into the end of the buffer; an empty range gives 0 instead of a division by zero.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    to = std::min(to, s.size());
    if (from >= to) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Takes the same kind of range as rms(); an empty one gives 0.
float peak(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    to = std::min(to, s.size());
    float p = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        p = std::max(p, std::abs(s[i]));
    }
    return p;
}

double toneFrequency(const std::vector<float>& s, double rate, std::size_t from, std::size_t to)
{
    to = std::min(to, s.size());
    // Crossings placed between samples, first to last, so that the count of whole
    // cycles is over the time they really span.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Strictly below zero, then at or above it: a sample of exactly 0 is counted once, and the
        // divisor in the next line cannot be zero.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            // Linear interpolation: from -0.1 to 0.3 the crossing lies 0.25 of a sample after the
            // first of the two.
            double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0.0;
    }
    // N crossings enclose N - 1 cycles. Three crossings spanning 176.4 samples at 44100 Hz give 2
    // * 44100 / 176.4 = 500 Hz.
    return (crossings - 1) * rate / (last - first);
}

float seamStep(const std::vector<float>& s)
{
    return s.empty() ? 0.0f : std::abs(s.back() - s.front());
}

// Starts at the second sample, so a buffer of none or one gives 0.
float largestStep(const std::vector<float>& s)
{
    float step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    return step;
}

SoundgenFolder::SoundgenFolder()
{
    static std::atomic<int> counter{0};
    // This is null outside a running test, for example in SetUpTestSuite, and the folder is then
    // named "scratch".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "scratch";
    // Names of parameterised tests contain slashes, which would turn into nested folders.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps test programs running side by side apart, and the counter does so for
    // several folders within one process.
    _root = fs::temp_directory_path() /
            ("lark-soundgen-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(_root);
    fs::create_directories(descriptions());
}

SoundgenFolder::~SoundgenFolder()
{
    std::error_code ec;
    // The overload with an error code reports a failed removal without throwing, as an exception
    // must not leave a destructor.
    fs::remove_all(_root, ec);
}

fs::path SoundgenFolder::describe(const std::string& name, const std::string& json) const
{
    fs::path file = descriptions() / name;
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // following run() reads it.
    std::ofstream(file) << json;
    return file;
}

ToolRun SoundgenFolder::run(const std::string& args, const std::string& inputs) const
{
    // Paths built here are quoted for the shell, but args and inputs go in unchanged: callers can
    // pass several options in one string and must quote their own paths.
    return lark::tooltest::runTool(std::string("'") + LARK_SOUNDGEN + "' --out '" + pack().string() + "' --stamp '" +
                                       stamp().string() + "' " + args + " " +
                                       (inputs.empty() ? "'" + descriptions().string() + "'" : inputs),
                                   _root);
}

} // namespace lark::soundtest
