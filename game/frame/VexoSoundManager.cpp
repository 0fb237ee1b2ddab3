// Music, effects and the sound switch over the engine's audio player.
#include "game/frame/VexoSoundManager.h"

namespace game {

namespace {
VexoSoundManager* gSound = nullptr;
}

VexoSoundManager* VexoSoundManager::getInstance()
{
    if (gSound == nullptr) {
        gSound = new VexoSoundManager();
    }
    return gSound;
}

void VexoSoundManager::destroyInstance()
{
    delete gSound;
    gSound = nullptr;
}

// TODO(sound): each operation over lark::AudioEngine under the switch; built in the next step.
void VexoSoundManager::onPlayBgSound(const std::string&) {}
void VexoSoundManager::onPreloaderBgSound(const std::string&) {}
void VexoSoundManager::onPlayEffect(const std::string&) {}
void VexoSoundManager::onPreloadEffect(const std::string&) {}
void VexoSoundManager::onStopAllEffect() {}
void VexoSoundManager::onPlayLoopEffect(const std::string&) {}
void VexoSoundManager::onStopLoopEffect(const std::string&) {}
void VexoSoundManager::onStopAllLoopEffect() {}
void VexoSoundManager::onStopSound() {}
void VexoSoundManager::onPlaySound() {}
void VexoSoundManager::onStopBgSoundAD() {}
void VexoSoundManager::onPlayBgSoundAD() {}

} // namespace game
