// Music, effects and the sound switch over the engine's audio player. The switch
// gates new sounds and the advertisement pause; the loop list pairs each looping
// effect's name with the id it plays under.
#include "game/frame/VexoSoundManager.h"

#include <algorithm>

#include "engine/services/AudioEngine.h"
#include "game/frame/VexoSingletons.h"

namespace game {

namespace {

VexoSoundManager* gSound = nullptr;

constexpr float kPitch = 1.0f;
constexpr float kPan = 0.0f;
constexpr float kGain = 1.0f;

lark::AudioEngine& audio()
{
    return lark::AudioEngine::getInstance();
}

} // namespace

VexoSoundManager* VexoSoundManager::getInstance()
{
    if (gSound == nullptr) {
        gSound = new VexoSoundManager();
        VexoSingletons::add("VexoSoundManager", &VexoSoundManager::destroyInstance);
    }
    return gSound;
}

void VexoSoundManager::destroyInstance()
{
    delete gSound;
    gSound = nullptr;
}

// [SECTION] music

void VexoSoundManager::onPlayBgSound(const std::string& file)
{
    audio().playBackgroundMusic(file, true);
    // Stopped, not paused: switching sound on later resumes only paused music, so this
    // track stays silent until it is started again.
    if (!_soundOn) {
        audio().stopBackgroundMusic();
    }
}

void VexoSoundManager::onPreloaderBgSound(const std::string& file)
{
    audio().preloadBackgroundMusic(file);
}

void VexoSoundManager::onStopBgSoundAD()
{
    if (_soundOn) {
        audio().pauseBackgroundMusic();
    }
}

void VexoSoundManager::onPlayBgSoundAD()
{
    if (_soundOn) {
        audio().resumeBackgroundMusic();
    }
}

// [SECTION] effects

void VexoSoundManager::onPlayEffect(const std::string& file)
{
    if (_soundOn) {
        audio().playEffect(file, false, kPitch, kPan, kGain);
    }
}

void VexoSoundManager::onPreloadEffect(const std::string& file)
{
    audio().preloadEffect(file);
}

void VexoSoundManager::onStopAllEffect()
{
    // The loop list keeps its records: stopping their ids again later is harmless.
    audio().stopAllEffects();
}

void VexoSoundManager::onPlayLoopEffect(const std::string& file)
{
    if (!_soundOn) {
        return;
    }
    const unsigned id = audio().playEffect(file, true, kPitch, kPan, kGain);
    _loopEffects.push_back({file, id});
}

void VexoSoundManager::onStopLoopEffect(const std::string& file)
{
    // The oldest record of that name goes first, so two starts of one file need two stops.
    auto it = std::find_if(_loopEffects.begin(), _loopEffects.end(),
                           [&file](const LOOPEFFECT& loop) { return loop.name == file; });
    if (it == _loopEffects.end()) {
        return;
    }
    const unsigned id = it->id;
    _loopEffects.erase(it);
    audio().stopEffect(id);
}

void VexoSoundManager::onStopAllLoopEffect()
{
    // Taken out first, so the list is empty whatever a stop sets off.
    std::vector<LOOPEFFECT> loops;
    loops.swap(_loopEffects);
    for (const LOOPEFFECT& loop : loops) {
        audio().stopEffect(loop.id);
    }
}

// [SECTION] the switch

void VexoSoundManager::onStopSound()
{
    _soundOn = false;
    audio().stopAllEffects();
    _loopEffects.clear();
    audio().pauseBackgroundMusic();
}

void VexoSoundManager::onPlaySound()
{
    _soundOn = true;
    audio().resumeBackgroundMusic();
}

} // namespace game
