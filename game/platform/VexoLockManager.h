// The item locks opened by reward videos. The calls of the bridge, the tool panels and
// the item lists exist; until the lock table is filled in every item counts as free.
#pragma once

namespace lark {
class Node;
}

namespace game {

class VexoLockIcon;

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

    // A list icon whose picture has just been set. Every item counts as free until the
    // item locks fill the table in: the icon is left unlocked and gets no badge.
    void addIconLock(VexoLockIcon* icon);
    // A tap on a locked list icon; with no item locked yet there is none to answer.
    void onClickIconLock(VexoLockIcon* icon);

private:
    VexoLockManager() = default;
};

} // namespace game
