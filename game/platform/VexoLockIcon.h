// What the lock manager needs of a list icon: its lock key (the icon's kind and item
// number), its locked flag and its node. The list icons of the interaction folder
// implement it; the lock manager sits below them and knows icons only through this.
#pragma once

#include <string>

namespace lark {
class Node;
}

namespace game {

class VexoLockIcon {
public:
    virtual ~VexoLockIcon() = default;

    virtual int getIconNum() const = 0;
    virtual const std::string& getIconName() const = 0;
    virtual bool getIsLock() const = 0;
    virtual void setIsLock(bool isLock) = 0;
    // The icon as a node of the scene graph: the badge's parent and the video's lock target.
    virtual lark::Node* getLockNode() = 0;
};

} // namespace game
