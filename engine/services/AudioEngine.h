// The engine's audio player: one music channel and effects addressed by an id. It
// resolves file names through the search paths, hands out the ids, records every call
// for the driver's `sound` dump and passes the call on to the installed back-end.
// Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace lark {

// One call into the audio player. `file` is the name as the caller gave it ("" for
// calls without one; for stopEffect the name the id was started with, "" when the id
// is unknown or ended more than kEndedEffectNamesKept ended effects ago); `id` is the
// effect id of playEffect, playLoop and stopEffect, else 0.
struct AudioRecord {
    double time;
    std::string op;
    std::string file;
    unsigned id;
};

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // The recording back-end is installed until something else is: a headless run and
    // a test make no sound unless they ask for it.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    // Every call is recorded. A music file that is missing (logged once per name) or
    // cannot be decoded changes nothing: the music that was on stays on.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void preloadBackgroundMusic(const std::string& file);

    // Answers the new effect's id: unique and increasing over the run, never 0. A file
    // that is missing or cannot be decoded is logged (once per name) and stays silent,
    // but the call is recorded and still gets its id like any other, so the caller's
    // bookkeeping and the `sound` dump read the same with or without the sound files.
    // Out-of-range pitch (> 0), pan (-1 .. 1) and gain (0 .. 1) are clamped.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // An unknown or finished id is recorded and otherwise harmless.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);

    // How many names of ended effects (the latest) are kept for the record of a later
    // stopEffect; a loop's name is kept for as long as it plays. effectNamesKept()
    // counts both.
    static constexpr std::size_t kEndedEffectNamesKept = 256;
    std::size_t effectNamesKept() const { return _loopFiles.size() + _endedFiles.size(); }

    const std::vector<AudioRecord>& records() const { return _records; }
    // The `sound` dump: a JSON array of {"t", "op", "file", "id"}, one line.
    std::string dumpJson() const;

    // A fresh player for tests and new runs: recording back-end, no records, ids from 1.
    void reset();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();

    // The full path of `file`, or "" after logging (once per name) that it is missing.
    std::string resolve(const std::string& file);
    void record(const char* op, const std::string& file, unsigned id);

    // The file of the id a stopEffect names, "" when it is no longer known.
    std::string effectFile(unsigned id) const;
    void rememberEnded(unsigned id, std::string file);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioRecord> _records;
    std::unordered_map<unsigned, std::string> _loopFiles;     // the loops playing
    std::deque<std::pair<unsigned, std::string>> _endedFiles; // newest at the back
    std::set<std::string> _reportedMissing;
    unsigned _nextId = 1;
};

} // namespace lark
