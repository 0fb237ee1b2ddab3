// The audio player's front: file lookup, effect ids, the call record, then the back-end.
#include "engine/services/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/services/RecordingAudioBackend.h"

namespace lark {

namespace {

float clampOr(float value, float low, float high, float fallback)
{
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(value, low, high);
}

} // namespace

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine()
    : _backend(std::make_unique<RecordingAudioBackend>())
{
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    LARK_ASSERT(backend != nullptr, "the audio player needs a back-end");
    if (!backend) {
        return;
    }
    // The old device goes silent with its object; ids keep counting, so an id from
    // before the switch can never name an effect started after it.
    _backend = std::move(backend);
}

void AudioEngine::reset()
{
    _backend = std::make_unique<RecordingAudioBackend>();
    _records.clear();
    _loopFiles.clear();
    _endedFiles.clear();
    _reportedMissing.clear();
    _nextId = 1;
}

std::string AudioEngine::resolve(const std::string& file)
{
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty() && _reportedMissing.insert(file).second) {
        log("audio: no such sound file: " + file);
    }
    return path;
}

void AudioEngine::record(const char* op, const std::string& file, unsigned id)
{
    _records.push_back({Director::peekTotalTime(), op, file, id});
}

// [SECTION] music

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    record("playMusic", file, 0);
    std::string path = resolve(file);
    // A file that cannot play is ignored: the music that was on stays on.
    if (!path.empty()) {
        _backend->playMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic()
{
    record("stopMusic", {}, 0);
    _backend->stopMusic();
}

void AudioEngine::pauseBackgroundMusic()
{
    record("pauseMusic", {}, 0);
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    record("resumeMusic", {}, 0);
    _backend->resumeMusic();
}

void AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    record("preloadMusic", file, 0);
    std::string path = resolve(file);
    if (!path.empty()) {
        _backend->preloadMusic(path);
    }
}

// [SECTION] effects

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    unsigned id = _nextId++;
    if (_nextId == 0) {
        _nextId = 1; // after four billion effects; 0 stays "no effect"
    }
    record(loop ? "playLoop" : "playEffect", file, id);
    // A one-shot counts as ended at once: nothing waits for it to finish.
    if (loop) {
        _loopFiles[id] = file;
    } else {
        rememberEnded(id, file);
    }
    std::string path = resolve(file);
    if (!path.empty()) {
        _backend->playEffect(id, path, loop, clampOr(pitch, 0.25f, 4.0f, 1.0f), clampOr(pan, -1.0f, 1.0f, 0.0f),
                             clampOr(gain, 0.0f, 1.0f, 1.0f));
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id)
{
    record("stopEffect", effectFile(id), id);
    if (auto loop = _loopFiles.find(id); loop != _loopFiles.end()) {
        std::string file = std::move(loop->second);
        _loopFiles.erase(loop);
        rememberEnded(id, std::move(file));
    }
    _backend->stopEffect(id);
}

void AudioEngine::stopAllEffects()
{
    record("stopAllEffects", {}, 0);
    // The loops end in the order they started.
    std::vector<std::pair<unsigned, std::string>> loops(std::make_move_iterator(_loopFiles.begin()),
                                                        std::make_move_iterator(_loopFiles.end()));
    _loopFiles.clear();
    std::sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, file] : loops) {
        rememberEnded(id, std::move(file));
    }
    _backend->stopAllEffects();
}

std::string AudioEngine::effectFile(unsigned id) const
{
    if (auto loop = _loopFiles.find(id); loop != _loopFiles.end()) {
        return loop->second;
    }
    auto ended = std::find_if(_endedFiles.rbegin(), _endedFiles.rend(),
                              [id](const auto& entry) { return entry.first == id; });
    return ended == _endedFiles.rend() ? std::string() : ended->second;
}

void AudioEngine::rememberEnded(unsigned id, std::string file)
{
    _endedFiles.emplace_back(id, std::move(file));
    if (_endedFiles.size() > kEndedEffectNamesKept) {
        _endedFiles.pop_front();
    }
}

void AudioEngine::preloadEffect(const std::string& file)
{
    record("preloadEffect", file, 0);
    std::string path = resolve(file);
    if (!path.empty()) {
        _backend->preloadEffect(path);
    }
}

// [SECTION] dump

std::string AudioEngine::dumpJson() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const AudioRecord& r : _records) {
        writer.StartObject();
        writer.Key("t");
        // Microseconds are plenty and keep the sum of frame intervals from printing its
        // binary noise (0.016666666666666666 rather than 0.016667).
        writer.Double(std::round(r.time * 1e6) / 1e6);
        writer.Key("op");
        writer.String(r.op.c_str());
        writer.Key("file");
        writer.String(r.file.data(), static_cast<rapidjson::SizeType>(r.file.size()));
        writer.Key("id");
        writer.Uint(r.id);
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace lark
