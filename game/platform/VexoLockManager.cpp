// The lock table, the badges, the taps on locked items and the unlock after a watched
// reward video.
#include "game/platform/VexoLockManager.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/LockView.h"
#include "game/platform/VexoLockIcon.h"
#include "game/platform/VexoSDKManager.h"
#include "game/platform/VideoLoadingView.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"

using namespace lark;

namespace game {

namespace {

VexoLockManager* gLocks = nullptr;

// Where a badge sits on its parent, as a part of the parent's content height.
constexpr float kIconBadgeHeight = 0.4f;
constexpr float kToolBadgeHeight = 0.2f;

struct LockRow {
    std::vector<const char*> names;
    std::vector<std::int32_t> numbers;
};

// The locked items in the order the table is built: every key with every number.
const LockRow kLockRows[] = {
    {{"dangao_icon", "naiyou_icon", "zhuangshi_icon", "hua_icon"}, {4}},
    {{"dressup_toufa_icon", "dressup_xianglian_icon", "dressup_erhuan_icon", "dressup_shangyi_icon",
      "dressup_xiayi_icon", "dressup_yifu_icon", "dressup_shouchi_icon", "dressup_toushi_icon", "dressup_xie_icon",
      "dressup_tousha_icon"},
     {4}},
    {{"tongkong_icon", "yanxian_icon", "yanying_icon", "jiemao_icon", "saihong_icon", "kouhong_icon", "meimao_icon"},
     {2, 4, 6, 8}},
    {{"xifashui2"}, {3}},
    {{"hufasu2"}, {6}},
};

} // namespace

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

VexoLockManager::VexoLockManager()
{
    for (const LockRow& row : kLockRows) {
        for (const char* name : row.names) {
            for (std::int32_t number : row.numbers) {
                _locks.push_back({name, number});
            }
        }
    }
}

bool VexoLockManager::isLocked(const std::string& name, std::int32_t number) const
{
    return std::any_of(_locks.begin(), _locks.end(),
                       [&](const LOCK_TYPE& lock) { return lock.number == number && lock.name == name; });
}

// [SECTION] badges -----------------------------------------------------------------------

void VexoLockManager::addLockView(Node* parent, float heightPart)
{
    LockView* badge = LockView::create();
    badge->addLockPng();
    parent->addChild(badge);
    const Size size = parent->getContentSize();
    badge->setPosition(size.width * 0.5f, size.height * heightPart);
}

void VexoLockManager::addLiveBadge(LockView* badge)
{
    _liveBadges.emplace_back(badge);
}

void VexoLockManager::removeLiveBadge(LockView* badge)
{
    auto found = std::find_if(_liveBadges.begin(), _liveBadges.end(),
                              [badge](const WeakPtr<LockView>& live) { return live.get() == badge; });
    if (found != _liveBadges.end()) {
        _liveBadges.erase(found);
    }
}

std::vector<LockView*> VexoLockManager::getLiveBadges() const
{
    std::vector<LockView*> badges;
    for (const WeakPtr<LockView>& live : _liveBadges) {
        if (LockView* badge = live.get()) {
            badges.push_back(badge);
        }
    }
    return badges;
}

void VexoLockManager::changeLockIcon()
{
    const std::vector<LockView*> badges = getLiveBadges();
    if (badges.empty()) {
        return;
    }
    // The list is read again when the wait is over: badges come and go meanwhile.
    badges.front()->runAction(Sequence::create(DelayTime::create(kRefreshSeconds), CallFunc::create([] {
        if (gLocks == nullptr) {
            return;
        }
        std::vector<RefPtr<LockView>> held;
        for (LockView* badge : gLocks->getLiveBadges()) {
            held.emplace_back(badge);
        }
        for (const RefPtr<LockView>& badge : held) {
            badge->changeLockPng();
        }
    })));
}

// [SECTION] list icons ---------------------------------------------------------------------

void VexoLockManager::addIconLock(VexoLockIcon* icon)
{
    if (icon == nullptr || icon->getLockNode() == nullptr || !isLocked(icon->getIconName(), icon->getIconNum())) {
        return;
    }
    icon->setIsLock(true);
    addLockView(icon->getLockNode(), kIconBadgeHeight);
}

void VexoLockManager::removeIconLock(VexoLockIcon* icon)
{
    if (icon == nullptr) {
        return;
    }
    const std::string& name = icon->getIconName();
    const std::int32_t number = icon->getIconNum();
    auto found = std::find_if(_locks.begin(), _locks.end(),
                              [&](const LOCK_TYPE& lock) { return lock.number == number && lock.name == name; });
    if (found != _locks.end()) {
        _locks.erase(found);
    }
    icon->setIsLock(false);
    if (Node* node = icon->getLockNode()) {
        node->removeChildByName(LockView::kName, true);
    }
}

void VexoLockManager::onClickIconLock(VexoLockIcon* icon)
{
    if (icon != nullptr) {
        onStartVideo(icon->getLockNode());
    }
}

// [SECTION] tool nodes ---------------------------------------------------------------------

bool VexoLockManager::getNodeIsLock(Node* node) const
{
    return node != nullptr && isLocked(node->getName(), node->getTag());
}

void VexoLockManager::addNodeLock(Node* node)
{
    if (getNodeIsLock(node)) {
        addLockView(node, kToolBadgeHeight);
    }
}

void VexoLockManager::removeNodeLock(Node* node)
{
    if (node == nullptr) {
        return;
    }
    const std::string name = node->getName();
    const std::int32_t tag = node->getTag();
    for (auto it = _locks.begin(); it != _locks.end();) {
        if (it->number == tag && it->name == name) {
            it = _locks.erase(it);
            node->removeChildByName(LockView::kName, true);
        } else {
            ++it;
        }
    }
}

void VexoLockManager::onClickNodeLock(Node* node)
{
    onStartVideo(node);
}

// [SECTION] the reward video ---------------------------------------------------------------

void VexoLockManager::onStartVideo(Node* target)
{
    if (target == nullptr || !VexoSDKManager::isRewardVideoLoader()) {
        return; // no video ready yet: the tap is ignored and the item stays locked
    }
    VideoLoadingView* loading = VideoLoadingView::create();
    loading->setName(kLoadingName);
    VexoUiLayer::getInstance()->addChild(loading);
    VexoData::getInstance()->setOpenLock(target);
    VexoSDKManager::showRewardVideo();
}

void VexoLockManager::onRewardVideoClose(bool complete)
{
    VexoUiLayer::getInstance()->removeChildByName(kLoadingName, true);
    Node* target = VexoData::getInstance()->getOpenLock();
    // The target is weak: one freed by a scene switch during the video reads as null.
    // One that is still held but off the stage would only park a paused unlock.
    if (target == nullptr || !complete || !target->isRunning()) {
        return;
    }
    // Run on the target itself, so that a target that leaves the stage meanwhile
    // takes its pending unlock with it and the lock stays closed.
    target->runAction(Sequence::create(DelayTime::create(kUnlockSeconds),
                                       CallFuncN::create([](Node* node) {
                                           if (gLocks != nullptr) {
                                               gLocks->onUnlock(node);
                                           }
                                       })));
}

void VexoLockManager::onUnlock(Node* target)
{
    RefPtr<Node> keep(target);
    if (auto* icon = dynamic_cast<VexoLockIcon*>(target)) {
        removeIconLock(icon);
    } else {
        removeNodeLock(target);
    }
    VexoEffectLayer::getInstance()->addParticle(kSparkle, target);
    VexoSoundManager::getInstance()->onPlayEffect(kChime);
    // A video started for another item during the wait keeps its own target.
    if (VexoData::getInstance()->getOpenLock() == target) {
        VexoData::getInstance()->setOpenLock(nullptr);
    }
    VexoLocalManager::getInstance()->onWriteLocal();
    changeLockIcon();
}

} // namespace game
