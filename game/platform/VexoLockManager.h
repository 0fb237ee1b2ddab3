// The item locks opened by reward videos. Only what the platform bridge calls exists
// so far: the badge refresh and the video's close, both doing nothing yet.
#pragma once

namespace game {

class VexoLockManager {
public:
    static VexoLockManager* getInstance();
    static void destroyInstance();

    void changeLockIcon();
    // `complete`: the video was watched to the end.
    void onRewardVideoClose(bool complete);

private:
    VexoLockManager() = default;
};

} // namespace game
