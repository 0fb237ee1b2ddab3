// The rating prompt's build and its three buttons.
#include "game/publisher/PingFenView.h"

#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/PingFenManager.h"

using namespace lark;

namespace game {

namespace {
constexpr const char* kCard = "bg";
constexpr const char* kButtons[] = {"queren", "quxiao", "close"};
constexpr const char* kConfirm = "queren";
} // namespace

PingFenView* PingFenView::create()
{
    return createAndInit<PingFenView>();
}

void PingFenView::onRun()
{
    addGrayLayer();
    // The card is drawn around its own origin, so placing the origin at the window
    // centre centres it on any window.
    Node* card = LayoutLoader::createNode(kLayoutFile);
    if (card == nullptr) {
        return;
    }
    card->setScale(VexoScreenManager::getScreenSmallScale(768.0f, 1024.0f));
    setUINode(card);
    addChild(card);
    const Size win = Director::getInstance()->getWinSize();
    card->setPosition(convertToNodeSpace(Vec2(win.width * 0.5f, win.height * 0.5f)));
}

bool PingFenView::onTouchBegan(Touch* touch, Event*)
{
    setClickNode(nullptr);
    // A prompt already shrinking away still shields the screen, but its buttons are
    // done: a second "queren" would send the player to rate twice.
    Node* card = getUINode() != nullptr ? getUINode()->getChildByName(kCard) : nullptr;
    if (card != nullptr && !getIsClose()) {
        for (const char* name : kButtons) {
            Node* button = card->getChildByName(name);
            if (getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                break;
            }
        }
    }
    return true;
}

void PingFenView::onTouchEnded(Touch*, Event*)
{
    Node* button = getClickNode();
    if (button == nullptr) {
        return;
    }
    setClickNode(nullptr);
    if (button->getName() == kConfirm) {
        VexoSDKManager::onCommon();
        // Stored even when the Java side cannot show a rating page.
        SettingsStore::getInstance().setBoolForKey(PingFenManager::kRatedKey, true);
    }
    if (VexoUiLayer* layer = VexoUiLayer::getInstance()) {
        layer->removeSUINode(this, ADD_UI_POP);
    }
}

} // namespace game
