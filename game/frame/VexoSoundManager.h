// The game's only door to audio: background music, one-shot effects, looping
// effects started and stopped in pairs, and the player's sound switch (on at every
// start, not saved). Files are found through the "sound" search path.
#pragma once

#include <string>
#include <vector>

namespace game {

// One looping effect started and not yet stopped. The name is the record's own copy:
// a caller's string may be gone long before the loop is stopped by name.
struct LOOPEFFECT {
    std::string name;
    unsigned id = 0;
};

class VexoSoundManager {
public:
    static VexoSoundManager* getInstance();
    static void destroyInstance();

    void onPlayBgSound(const std::string& file);
    void onPreloaderBgSound(const std::string& file);
    void onPlayEffect(const std::string& file);
    void onPreloadEffect(const std::string& file);
    void onStopAllEffect();
    void onPlayLoopEffect(const std::string& file);
    void onStopLoopEffect(const std::string& file);
    void onStopAllLoopEffect();
    void onStopSound();
    void onPlaySound();
    void onStopBgSoundAD();
    void onPlayBgSoundAD();

    // The player's switch; on at every start.
    bool getIsSoundOn() const { return _soundOn; }
    const std::vector<LOOPEFFECT>& getLoopEffects() const { return _loopEffects; }

private:
    VexoSoundManager() = default;

    bool _soundOn = true;
    std::vector<LOOPEFFECT> _loopEffects;
};

} // namespace game
