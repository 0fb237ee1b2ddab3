// The icon slots, the catalogue wait, the random pool and the slides shared by the
// promotion panels.
#include "game/publisher/AppIconSlots.h"

#include <cstdlib>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

// Fills picture slots from the lists held by AppManager and opens the link of an entry picked by
// name. catalogueWaitStep, repeated by startCatalogueWait, asks for missing lists until all four
// flags are set. fillAtRandom then can draw indexes from a pool and hand them to addIcon, which
// parks a slot in _pending while its picture is absent; addAutoIcon empties that queue. A record
// keeps a list and an index, so the entry is looked up afresh at each use, and an index past the
// end gives null.
const APP_TYPE* APP_AUTO_TYPE::getEntry() const
{
    const std::vector<APP_TYPE>& entries = AppManager::getInstance()->*list;
    return index < entries.size() ? &entries[index] : nullptr;
}

// [SECTION] slots

void AppIconSlots::addIcon(Node* slot, AppList list, std::size_t index)
{
    APP_AUTO_TYPE record{slot, list, index};
    const APP_TYPE* entry = slot != nullptr ? record.getEntry() : nullptr;
    if (entry == nullptr) {
        return;
    }
    slot->setVisible(true);
    slot->setColor(Color3B::white());
    if (auto* label = slot->getChildByName<Label>(kNameLabel)) {
        label->setString(entry->name);
    }
    // The slot takes the entry's name, the same text openApp compares to find the link.
    slot->setName(entry->name);
    if (entry->icon) {
        putIcon(slot, entry->icon.get());
    } else {
        _pending.push_back(record);
    }
}

// Stretches the picture to the slot's box, each axis by itself: 100 by 50 in a 200 by 200 slot is
// scaled by 2 and 4. A picture with a zero side is dropped before the division.
void AppIconSlots::putIcon(Node* slot, const Image* picture)
{
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release(); // the handle keeps the only reference
    if (!texture->initWithImage(picture)) {
        return;
    }
    Sprite* icon = Sprite::createWithTexture(texture.get());
    const Size box = slot->getContentSize();
    const Size own = icon != nullptr ? icon->getContentSize() : Size();
    if (own.width <= 0.0f || own.height <= 0.0f) {
        return;
    }
    slot->addChild(icon, -1);
    icon->setPosition(box.width * 0.5f, box.height * 0.5f);
    icon->setScale(box.width / own.width, box.height / own.height);
}

// Re-arms itself every kAutoIconDelay while a record is left, with no limit on tries; a null panel
// gets a single pass.
void AppIconSlots::addAutoIcon(Node* panel)
{
    // One pass fills every pair whose picture is there; the others keep their order.
    std::vector<APP_AUTO_TYPE> waiting;
    for (const APP_AUTO_TYPE& record : _pending) {
        const APP_TYPE* entry = record.getEntry();
        if (entry != nullptr && entry->icon) {
            putIcon(record.slot, entry->icon.get());
        } else {
            waiting.push_back(record);
        }
    }
    _pending = std::move(waiting);
    if (_pending.empty() || panel == nullptr) {
        return;
    }
    // Runs on the panel, so it ends with the panel.
    panel->runAction(Sequence::create(DelayTime::create(kAutoIconDelay),
                                      CallFunc::create([this, panel] { addAutoIcon(panel); })));
}

// [SECTION] the catalogue

bool AppIconSlots::isCatalogueComplete()
{
    const AppManager* apps = AppManager::getInstance();
    return apps->isTuiChuApp && apps->isXinApp && apps->isHuoBaoApp && apps->isChaPinApp;
}

// The tag must be the one given to startCatalogueWait, or the wait goes on repeating after the
// lists are complete.
bool AppIconSlots::catalogueWaitStep(Node* panel, int tag)
{
    if (!isCatalogueComplete()) {
        askMissingLists();
        return false;
    }
    VexoData::getInstance()->setISAPPQUEST(true);
    panel->stopActionByTag(tag);
    return true;
}

// Drawn indexes leave the caller's pool, so calls sharing it do not repeat an entry. With 3
// indexes and 5 slots, the last two slots stay as they were.
void AppIconSlots::fillAtRandom(Node* slots, AppList list, std::vector<int>& pool)
{
    if (slots == nullptr) {
        return;
    }
    for (Node* slot : std::vector<Node*>(slots->getChildren())) {
        const int k = takeFromPool(pool);
        if (k == -1) {
            return;
        }
        addIcon(slot, list, static_cast<std::size_t>(k));
    }
}

void AppIconSlots::askMissingLists()
{
    AppManager* apps = AppManager::getInstance();
    if (!apps->isTuiChuApp) {
        apps->addTuiChuAppHttp();
    }
    if (!apps->isXinApp) {
        apps->addXinAppHttp();
    }
    if (!apps->isHuoBaoApp) {
        apps->addHuoBaoAppHttp();
    }
    if (!apps->isChaPinApp) {
        apps->addChaPinAppHttp();
    }
}

// The delay comes first, so the first step runs after kWaitInterval and not at once.
void AppIconSlots::startCatalogueWait(Node* panel, int tag, std::function<void()> step)
{
    Action* wait = RepeatForever::create(
        Sequence::create(DelayTime::create(kWaitInterval), CallFunc::create(std::move(step))));
    wait->setTag(tag);
    panel->runAction(wait);
}

// With duplicate names the first entry wins; without a match nothing is opened.
bool AppIconSlots::openApp(AppList list, const std::string& name)
{
    for (const APP_TYPE& entry : AppManager::getInstance()->*list) {
        if (entry.name == name) {
            VexoSDKManager::onApp(entry.link);
            return true;
        }
    }
    return false;
}

// [SECTION] the random pool

std::vector<int> AppIconSlots::makePool(AppList list)
{
    const std::size_t size = (AppManager::getInstance()->*list).size();
    std::vector<int> pool;
    pool.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        pool.push_back(static_cast<int>(i));
    }
    return pool;
}

// For {0, 2, 5} and a random 7, 7 % 3 = 1 picks 2 and leaves {0, 5}. An empty pool gives -1, which
// no index from makePool can equal.
int AppIconSlots::takeFromPool(std::vector<int>& pool)
{
    if (pool.empty()) {
        return -1;
    }
    const std::size_t k = static_cast<std::size_t>(std::rand()) % pool.size();
    const int picked = pool[k];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    return picked;
}

// [SECTION] slides

void AppIconSlots::slideIn(Node* panel)
{
    const Size win = Director::getInstance()->getWinSize();
    panel->setPositionX(-win.width);
    panel->runAction(EaseBackOut::create(MoveTo::create(kSlideTime, Vec2(0.0f, 0.0f))));
}

// The callback runs after the slide but before RemoveSelf, while the panel is still in the tree;
// it may be empty.
void AppIconSlots::slideOut(Node* panel, std::function<void()> beforeRemoval)
{
    const Size win = Director::getInstance()->getWinSize();
    panel->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(kSlideTime, Vec2(win.width, 0.0f))),
                                      CallFunc::create([beforeRemoval = std::move(beforeRemoval)] {
                                          if (beforeRemoval) {
                                              beforeRemoval();
                                          }
                                      }),
                                      RemoveSelf::create()));
}

} // namespace game
