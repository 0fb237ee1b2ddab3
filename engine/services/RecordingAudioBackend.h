// A sound device that plays nothing and remembers what it was asked to do: the
// back-end of headless runs and tests. It has no clock, so a one-shot effect ends as
// soon as it starts, while a loop plays until it is stopped. It does not decode files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace lark {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Music {
        std::string path;
        bool loop = false;
        bool playing = false; // started and not stopped; still true while paused
        bool paused = false;
    };
    struct Effect {
        unsigned id;
        std::string path;
        bool loop;
        float pitch;
        float pan;
        float gain;
    };

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool preloadMusic(const std::string& path) override;

    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool preloadEffect(const std::string& path) override;

    const Music& music() const { return _music; }
    // Every effect started, in order, with the parameters it was given.
    const std::vector<Effect>& startedEffects() const { return _started; }
    // The ids of the loops playing now, oldest first.
    const std::vector<unsigned>& playingLoops() const { return _loops; }
    const std::set<std::string>& preloaded() const { return _preloaded; }

private:
    Music _music;
    std::vector<Effect> _started;
    std::vector<unsigned> _loops;
    std::set<std::string> _preloaded;
};

} // namespace lark
