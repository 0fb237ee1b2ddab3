// The item locks opened by reward videos. Only what the platform bridge calls exists
// so far: the badge refresh and the video's close, both doing nothing yet.
#pragma once

namespace lark {
class Node;
}

namespace game {

class VexoLockManager {
public:
    static VexoLockManager* getInstance();
    static void destroyInstance();

    void changeLockIcon();
    // `complete`: the video was watched to the end.
    void onRewardVideoClose(bool complete);
    // Whether a tool node is still locked: a locked tool is never dragged, and a tap on
    // it goes to onClickNodeLock instead of the panel.
    bool getNodeIsLock(lark::Node* node) const;
    void onClickNodeLock(lark::Node* node);

private:
    VexoLockManager() = default;
};

} // namespace game
