// What a sound device must do for the audio player. The player (AudioEngine) finds
// the files, hands out effect ids and records every call; a back-end only plays.
// Paths given here are full paths of files that exist.
#pragma once

#include <string>

namespace lark {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // ---- the one music channel --------------------------------------------------------
    // Replaces whatever music was playing. False, leaving the music as it was, when
    // the file cannot be decoded; the back-end logs why, once per file.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool preloadMusic(const std::string& path) = 0;

    // ---- effects, addressed by the id the player chose ----------------------------------
    // pitch 1 is the recorded speed, pan -1 (left) .. 1 (right), gain 0 .. 1. False,
    // playing nothing, when the file cannot be decoded or no channel is free (logged).
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // An id that is unknown or has finished is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
};

} // namespace lark
