// The item locks opened by reward videos. Only what the platform bridge calls exists
// so far: the badge refresh and the video's close, both doing nothing yet.
#pragma once

namespace game {

class VexoLockIcon;

class VexoLockManager {
public:
    static VexoLockManager* getInstance();
    static void destroyInstance();

    void changeLockIcon();
    // `complete`: the video was watched to the end.
    void onRewardVideoClose(bool complete);

    // A list icon whose picture has just been set. Every item counts as free until the
    // item locks fill the table in: the icon is left unlocked and gets no badge.
    void addIconLock(VexoLockIcon* icon);
    // A tap on a locked list icon; with no item locked yet there is none to answer.
    void onClickIconLock(VexoLockIcon* icon);

private:
    VexoLockManager() = default;
};

} // namespace game
