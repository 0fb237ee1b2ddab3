// The badge of a locked item: an empty sprite named "lock_ad_buy" with the picture
// "lock_ad.png" as its child "lock" at its own origin. While on the stage it is among
// the lock manager's live badges, which it joins on entering and leaves on leaving.
#pragma once

#include "engine/nodes/Sprite.h"

namespace game {

class LockView : public lark::Sprite {
public:
    static constexpr const char* kName = "lock_ad_buy";
    static constexpr const char* kPictureName = "lock";
    static constexpr const char* kPicture = "lock_ad.png";

    static LockView* create();

    void onEnter() override;
    void onExit() override;

    // Adds the child "lock" at (0, 0) and names the badge "lock_ad_buy".
    void addLockPng();
    // The picture taken away and put on again (the list does it when a cell is handed
    // out, the lock manager when a video gets ready or a lock opens).
    void changeLockPng();

    const char* getTypeName() const override { return "LockView"; }
};

} // namespace game
