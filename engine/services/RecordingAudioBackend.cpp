// The silent back-end's state machine: music playing/paused, loops by id, preloads.
#include "engine/services/RecordingAudioBackend.h"

#include <algorithm>

namespace lark {

// Keeps each request as data in place of sound: a new track replaces the whole music record, every
// effect start is appended to a list that no stop shortens, and looping effects also stay in a
// list of ids until stopped.
bool RecordingAudioBackend::playMusic(const std::string& path, bool loop)
{
    _music = {path, loop, true, false};
    return true;
}

// Path and loop survive, so music() still names the last track.
void RecordingAudioBackend::stopMusic()
{
    _music.playing = false;
    _music.paused = false;
}

void RecordingAudioBackend::pauseMusic()
{
    // Pausing silence leaves nothing to resume later.
    if (_music.playing) {
        _music.paused = true;
    }
}

void RecordingAudioBackend::resumeMusic()
{
    _music.paused = false;
}

bool RecordingAudioBackend::preloadMusic(const std::string& path)
{
    _preloaded.insert(path);
    return true;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                       float gain)
{
    _started.push_back({id, path, loop, pitch, pan, gain});
    if (loop) {
        _loops.push_back(id);
    }
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned id)
{
    // Removes every entry with this id; a one-shot or unknown id changes nothing.
    _loops.erase(std::remove(_loops.begin(), _loops.end(), id), _loops.end());
}

void RecordingAudioBackend::stopAllEffects()
{
    _loops.clear();
}

bool RecordingAudioBackend::preloadEffect(const std::string& path)
{
    _preloaded.insert(path);
    return true;
}

} // namespace lark
