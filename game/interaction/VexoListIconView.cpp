// A list icon's pictures and its selection feedback.
#include "game/interaction/VexoListIconView.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/platform/VexoLockManager.h"

using namespace lark;

namespace game {

namespace {

// Children are placed from their parent's lower-left corner, so half the content size is the
// middle: a 100 by 80 node gives (50, 40).
Vec2 centreOf(const Node* node)
{
    const Size size = node->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

} // namespace

void VexoListIconView::addBgFile(const std::string& file)
{
    setAnchorPoint({0.5f, 0.5f});
    Sprite* bg = Sprite::create(file);
    if (bg == nullptr) {
        return; // the texture cache has said which picture is missing
    }
    bg->setTag(kBgTag);
    addChild(bg);
    setContentSize(bg->getContentSize());
    // Comes after setContentSize because centreOf reads this view's size; earlier, it would centre
    // on the old one.
    bg->setPosition(centreOf(this));
}

void VexoListIconView::addFile(const std::string& file, Texture2D* texture)
{
    setFileName(file);
    Sprite* picture = nullptr;
    if (texture != nullptr) {
        picture = Sprite::createWithTexture(texture);
        if (picture != nullptr) {
            picture->setName(kIconName);
            picture->setScale(0.5f / VexoScreenManager::getScreenSmallScale(768, 1024));
            addChild(picture);
            setAnchorPoint({0.5f, 0.5f});
            // The content size ignores the scale set above: an 800 by 600 texture gives a 100 by
            // 75 icon.
            setContentSize(picture->getContentSize() * kTextureIconScale);
        }
    } else {
        picture = Sprite::create(file);
        if (picture != nullptr) {
            // A further file picture goes inside the first, so it pulses along with it, and the
            // view keeps the size it already has.
            if (Node* icon = getChildByName(kIconName)) {
                icon->addChild(picture);
            } else {
                picture->setName(kIconName);
                addChild(picture);
                setAnchorPoint({0.5f, 0.5f});
                // A 100 by 100 picture gives a 128 by 128 view, leaving 14 free on each side.
                setContentSize(picture->getContentSize() * kFileIconScale);
            }
        }
    }
    if (picture != nullptr) {
        picture->setPosition(centreOf(this));
    }
    // The lock depends on the name and number only, so a missing picture is asked too.
    VexoLockManager::getInstance()->addIconLock(this);
}

void VexoListIconView::onClickEffect(bool selected)
{
    Node* icon = getChildByName(kIconName);
    if (icon == nullptr) {
        return;
    }
    icon->setColor(selected ? Color3B::gray() : Color3B::white());
    // An icon already pulsing can be selected again, as when its cell is handed out anew; without
    // this stop a second endless pulse would run beside the first.
    icon->stopAllActions();
    if (selected) {
        icon->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale),
                                                               ScaleTo::create(kPulseSeconds, 1.0f))));
    } else {
        // The stop can leave the picture mid-pulse, say at 0.95, so full size is put back here.
        icon->setScale(1.0f);
    }
}

} // namespace game
