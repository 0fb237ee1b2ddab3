// The lock badge's picture and its place among the live badges.
#include "game/platform/LockView.h"

#include "game/platform/VexoLockManager.h"

using namespace lark;

namespace game {

LockView* LockView::create()
{
    return lark::createAndInit<LockView>();
}

void LockView::onEnter()
{
    Sprite::onEnter();
    VexoLockManager::getInstance()->addLiveBadge(this);
}

void LockView::onExit()
{
    VexoLockManager::getInstance()->removeLiveBadge(this);
    Sprite::onExit();
}

void LockView::addLockPng()
{
    if (Sprite* picture = Sprite::create(kPicture)) {
        picture->setName(kPictureName);
        picture->setPosition(0.0f, 0.0f);
        addChild(picture);
    }
    // Set even when the picture could not be made, so that the list still finds the badge by name
    // and changeLockPng can try again.
    setName(kName);
}

void LockView::changeLockPng()
{
    // Goes first because addLockPng adds without looking for an earlier picture; otherwise each
    // call would stack another.
    removeChildByName(kPictureName, true);
    addLockPng();
}

} // namespace game
