// The audible back-end on SDL2_mixer: one music stream and a fixed set of mixing
// channels, each remembering the id of the effect it was last given. It owns the
// audio device and every decoded sound; files come in as full paths.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace lark {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the default audio device (SDL_AUDIODRIVER picks the driver). Null, with a
    // log line, when there is none: the caller keeps a silent back-end then.
    static std::unique_ptr<SdlMixerAudioBackend> create();
    ~SdlMixerAudioBackend() override;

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

    // What the mixer is doing now (the device thread ends one-shot effects by itself).
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    bool isEffectPlaying(unsigned id) const;

    // Linear resampling of interleaved 16-bit frames so that they play `pitch` times
    // as fast; SDL_mixer itself has no pitch control.
    static std::vector<std::int16_t> resample(const std::int16_t* samples, std::size_t frames, int channels,
                                              float pitch);

    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

private:
    SdlMixerAudioBackend() = default;

    Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* base, float pitch);
    int channelOf(unsigned id) const;
    void reportUndecodable(std::set<std::string>& failed, const std::string& path);

    int _channels = 0;
    std::map<std::string, Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<std::pair<std::string, int>, Mix_Chunk*> _pitched; // by path and pitch in hundredths
    // Music and effects go through different decoders; each remembers its failures.
    std::set<std::string> _badMusic;
    std::set<std::string> _badChunks;
    // The effect id each channel last started; 0 for none. A finished channel keeps
    // its id until reused, so stopping an old id must check the owner, not the id alone.
    std::vector<unsigned> _owner;
};

} // namespace lark
