// The lock manager's singleton; the locks themselves come with the item lists.
#include "game/platform/VexoLockManager.h"

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
VexoLockManager* gLocks = nullptr;
}

VexoLockManager* VexoLockManager::getInstance()
{
    if (gLocks == nullptr) {
        gLocks = new VexoLockManager();
        VexoSingletons::add("VexoLockManager", &VexoLockManager::destroyInstance);
    }
    return gLocks;
}

void VexoLockManager::destroyInstance()
{
    delete gLocks;
    gLocks = nullptr;
}

void VexoLockManager::changeLockIcon()
{
    // TODO(locks): refresh the badges 0.2 s later.
}

void VexoLockManager::onRewardVideoClose(bool)
{
    // TODO(locks): remove the loading panel; open the lock after a watched video.
}

bool VexoLockManager::getNodeIsLock(lark::Node*) const
{
    // TODO(locks): the item locks fill this in; until then no tool is locked.
    return false;
}

void VexoLockManager::onClickNodeLock(lark::Node*)
{
    // TODO(locks): the item locks fill this in (the reward video for a locked tool).
}

void VexoLockManager::addIconLock(VexoLockIcon*)
{
    // TODO(locks): look (icon name, icon number) up in the lock table; a locked item
    // gets setIsLock(true) and its badge.
}

void VexoLockManager::onClickIconLock(VexoLockIcon*)
{
    // TODO(locks): start the reward video with the icon as the lock target.
}

} // namespace game
