// The item locks opened by reward videos: the table of locked items (built complete at
// every launch, so unlocks last for the process only), the badges on the stage, what a
// tap on a locked item does, and the unlock once a video has been watched to the end.
// The badges and list icons belong to the scene graph; the manager only points at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace lark {
class Node;
}

namespace game {

class LockView;
class VexoLockIcon;

// One locked item: the icon name of a list icon or the node name of a tool, and the
// item number within its list or the tool node's tag.
struct LOCK_TYPE {
    std::string name;
    std::int32_t number = 0;
};

class VexoLockManager {
public:
    static constexpr const char* kLoadingName = "video_loading";
    static constexpr const char* kSparkle = "xiaoxing.plist";
    static constexpr const char* kChime = "lingling.mp3";
    // The wait before the badges are drawn again, and before a watched video's lock opens.
    static constexpr float kRefreshSeconds = 0.2f;
    static constexpr float kUnlockSeconds = 0.2f;

    static VexoLockManager* getInstance();
    static void destroyInstance();

    // ---- list icons ---------------------------------------------------------------------
    // The icon's picture has just been set: a locked item gets setIsLock(true) and a badge.
    void addIconLock(VexoLockIcon* icon);
    // The icon's entry out of the table, if it has one; it is unlocked and loses its badge.
    void removeIconLock(VexoLockIcon* icon);
    void onClickIconLock(VexoLockIcon* icon);

    // ---- tool nodes ---------------------------------------------------------------------
    // Whether (name, tag) of the node is in the table: a locked tool is never dragged,
    // and a tap on it comes to onClickNodeLock instead of the panel.
    bool getNodeIsLock(lark::Node* node) const;
    void addNodeLock(lark::Node* node);
    void removeNodeLock(lark::Node* node);
    void onClickNodeLock(lark::Node* node);

    // ---- the reward video -----------------------------------------------------------------
    // Every badge on the stage draws its picture again, 0.2 s from now.
    void changeLockIcon();
    // `complete`: the video was watched to the end.
    void onRewardVideoClose(bool complete);

    // The badges call these as they enter and leave the stage.
    void addLiveBadge(LockView* badge);
    void removeLiveBadge(LockView* badge);

    const std::vector<LOCK_TYPE>& getLockTable() const { return _locks; }
    // The live badges still alive, in the order they entered.
    std::vector<LockView*> getLiveBadges() const;

private:
    VexoLockManager();

    bool isLocked(const std::string& name, std::int32_t number) const;
    void addLockView(lark::Node* parent, float heightPart);
    // The tap on a locked item: the spinner and the video, when one is ready.
    void onStartVideo(lark::Node* target);
    void onUnlock(lark::Node* target);

    std::vector<LOCK_TYPE> _locks;
    // Weak: a badge freed without leaving the stage first (its whole tree torn down)
    // reads as gone instead of dangling.
    std::vector<lark::WeakPtr<LockView>> _liveBadges;
};

} // namespace game
