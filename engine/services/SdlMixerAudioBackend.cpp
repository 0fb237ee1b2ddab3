// SDL2_mixer behind the audio back-end interface. Decoded sounds are cached for the
// life of the device; channels are chosen here (not by the mixer) so that volume and
// panning are in place before the first sample is mixed.
#include "engine/services/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace lark {

namespace {

// Plays music and effects through SDL_mixer in one fixed format, 16-bit stereo. create() opens the
// device and sizes the channel table; playEffect then goes from the cached sound, through a
// pitched copy where needed, to a free channel. _owner links each channel to the effect id last
// started on it, and stopping or querying an effect goes through that table. Paths that fail to
// decode are remembered and not tried again. The destructor silences everything before it frees
// the caches.
constexpr int kFrequency = 44100;
constexpr int kChannelsOut = 2;
// The number of effects that can sound at once; music does not use one of these channels.
constexpr int kMixChannels = 32;

} // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: no audio device (%s)", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the device, and the pitch resampler
    // may rely on 16-bit stereo chunks.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannelsOut, 1024, nullptr, 0) != 0) {
        // The message is read before the teardown below can disturb it.
        logf("audio: cannot open the audio device (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // The table takes its size from the count the mixer reports, so every channel number below
    // _channels is a valid index into _owner.
    backend->_channels = Mix_AllocateChannels(kMixChannels);
    backend->_owner.assign(static_cast<std::size_t>(backend->_channels), 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    // Nothing may be mixing from a sound while it is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // No chunk is freed twice: pitchedChunk returns the base sound without storing it here, so
    // this map holds only separate copies.
    for (auto& [key, chunk] : _pitched) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [path, chunk] : _chunks) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [path, music] : _music) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::reportUndecodable(std::set<std::string>& failed, const std::string& path)
{
    // insert reports true only for a new path, so each bad file is logged once however often it is
    // asked for.
    if (failed.insert(path).second) {
        log("audio: cannot decode " + path + " (" + Mix_GetError() + ")");
    }
}

// [SECTION] music

Mix_Music* SdlMixerAudioBackend::loadMusic(const std::string& path)
{
    auto it = _music.find(path);
    if (it != _music.end()) {
        return it->second;
    }
    // Returns before the disk is touched, so a file that is repaired later stays refused for the
    // life of this object.
    if (_badMusic.count(path)) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        reportUndecodable(_badMusic, path);
        return nullptr;
    }
    _music.emplace(path, music);
    return music;
}

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* music = loadMusic(path);
    if (!music) {
        return false;
    }
    // Here 1 means one play; for Mix_PlayChannel the count is of repeats, so a single play there
    // is 0.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logf("audio: cannot play music (%s)", Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic()
{
    Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::preloadMusic(const std::string& path)
{
    return loadMusic(path) != nullptr;
}

bool SdlMixerAudioBackend::isMusicPlaying() const
{
    // Also true while the music is paused.
    return Mix_PlayingMusic() != 0;
}

bool SdlMixerAudioBackend::isMusicPaused() const
{
    return Mix_PausedMusic() != 0;
}

// [SECTION] effects

Mix_Chunk* SdlMixerAudioBackend::loadChunk(const std::string& path)
{
    auto it = _chunks.find(path);
    if (it != _chunks.end()) {
        return it->second;
    }
    if (_badChunks.count(path)) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        reportUndecodable(_badChunks, path);
        return nullptr;
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

// Changes pitch and length together by stepping through the input at the pitch, blending
// neighbouring frames. 100 frames at pitch 2 become 50, taken from frames 0, 2, 4 and so on; at
// 0.5 they become 200.
std::vector<std::int16_t> SdlMixerAudioBackend::resample(const std::int16_t* samples, std::size_t frames,
                                                         int channels, float pitch)
{
    std::vector<std::int16_t> out;
    // Written as a negation so that a NaN pitch is turned away too.
    if (frames == 0 || channels <= 0 || !(pitch > 0.0f)) {
        return out;
    }
    auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    // Truncation can reach zero: 3 frames at pitch 4 give 0, and one frame is kept.
    outFrames = std::max<std::size_t>(outFrames, 1);
    out.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * pitch;
        auto left = std::min(static_cast<std::size_t>(position), frames - 1);
        // Past the last frame the blend repeats it. With 4 frames at pitch 0.5, output 7 sits at
        // 3.5, so left and right are both 3.
        std::size_t right = std::min(left + 1, frames - 1);
        double fraction = position - static_cast<double>(left);
        for (int c = 0; c < channels; ++c) {
            double a = samples[left * channels + c];
            double b = samples[right * channels + c];
            out[i * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * fraction));
        }
    }
    return out;
}

Mix_Chunk* SdlMixerAudioBackend::pitchedChunk(const std::string& path, Mix_Chunk* base, float pitch)
{
    // Rounding to hundredths bounds the number of copies and gives an exact map key: 1.254 and
    // 1.25 share 125. A pitch that rounds to 100 plays the base sound itself.
    int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    if (hundredths == 100) {
        return base;
    }
    auto key = std::make_pair(path, hundredths);
    auto it = _pitched.find(key);
    if (it != _pitched.end()) {
        return it->second;
    }
    // Four bytes to a frame, which holds because create() allows no format changes.
    std::size_t frames = base->alen / (sizeof(std::int16_t) * kChannelsOut);
    std::vector<std::int16_t> samples(frames * kChannelsOut);
    std::memcpy(samples.data(), base->abuf, samples.size() * sizeof(std::int16_t));
    std::vector<std::int16_t> out = resample(samples.data(), frames, kChannelsOut, hundredths / 100.0f);
    // allocated = 1 tells Mix_FreeChunk to SDL_free the buffer along with the chunk.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto bytes = static_cast<Uint32>(out.size() * sizeof(std::int16_t));
    // At least one byte, so that a null pointer means a failed allocation even when resample
    // returned nothing.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(std::max<Uint32>(bytes, 1)));
    if (!chunk || !buffer) {
        SDL_free(chunk);
        SDL_free(buffer);
        // Out of memory, the effect plays unpitched; nothing is cached, so the next play tries
        // again.
        return base;
    }
    std::memcpy(buffer, out.data(), bytes);
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = bytes;
    // Loudness is set per channel, since one chunk may sound on several with different gains.
    chunk->volume = MIX_MAX_VOLUME;
    _pitched.emplace(key, chunk);
    return chunk;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const
{
    // Zero marks a channel without an owner, so it would otherwise match any unused one.
    if (id == 0) {
        return -1;
    }
    auto it = std::find(_owner.begin(), _owner.end(), id);
    return it == _owner.end() ? -1 : static_cast<int>(it - _owner.begin());
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                      float gain)
{
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) {
        return false;
    }
    chunk = pitchedChunk(path, chunk, pitch);
    int channel = -1;
    // Takes the lowest channel that is not playing; a sounding effect is never cut off to make
    // room.
    for (int c = 0; c < _channels; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        log("audio: every channel is busy; an effect is dropped");
        return false;
    }
    // A gain of 0.5 becomes 64 of 128. Set before the start, or the first samples would use the
    // previous effect's volume.
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    // Full volume on the near side, the far side fading out as the pan moves over.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    // For pan from -1 to 1: at 0.5 left is 128 and right 255, at -1 left is 255 and right 0.
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        logf("audio: cannot play an effect (%s)", Mix_GetError());
        return false;
    }
    // Written only after a successful start. It also retires the id of the finished effect that
    // had the channel before.
    _owner[static_cast<std::size_t>(channel)] = id;
    return true;
}

void SdlMixerAudioBackend::stopEffect(unsigned id)
{
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Without this the id would go on matching the channel until another effect took it over.
        _owner[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlMixerAudioBackend::stopAllEffects()
{
    // Halts all effect channels; music plays on.
    Mix_HaltChannel(-1);
    std::fill(_owner.begin(), _owner.end(), 0u);
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path)
{
    // Decodes the base sound only; a pitched copy is still made at its first play.
    return loadChunk(path) != nullptr;
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const
{
    int channel = channelOf(id);
    // Finding the id is not enough, because an effect that ended by itself keeps its entry until
    // the channel is reused.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace lark
