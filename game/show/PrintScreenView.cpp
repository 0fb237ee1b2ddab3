// The panel's build around the capture, its touch barrier and its three buttons.
#include "game/show/PrintScreenView.h"

#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/show/VexoPrintScreenManager.h"

using namespace lark;

namespace game {

namespace {

// The names looked up in the layout, both to correct the buttons' shape and to test touches. The
// touch test goes in this order, so the first match wins if buttons overlap.
constexpr const char* kButtonNames[] = {PrintScreenView::kCloseName, PrintScreenView::kEmailName,
                                        PrintScreenView::kPhotoName};

} // namespace

PrintScreenView* PrintScreenView::create()
{
    return createAndInit<PrintScreenView>();
}

// Builds backdrop and layout, takes the capture, fits it into the frame and then undoes the
// layout's stretch on the buttons. A missing backdrop is skipped; a missing layout ends the build
// after the capture.
void PrintScreenView::onRun()
{
    VexoSoundManager::getInstance()->onPlayEffect(kShutterSound);
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* backdrop = Sprite::create(kBackdropFile)) {
        backdrop->setPosition(window.width * 0.5f, window.height * 0.5f);
        backdrop->setScale(VexoScreenManager::getScreenBigScale680_1024());
        addChild(backdrop);
    }
    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_STRETCH);
    if (ui != nullptr) {
        setUINode(ui);
        addChild(ui);
    }
    // The capture comes after the panel's own nodes exist but before the panel is on
    // any layer: what it draws is the screen without it.
    RenderTexture* picture = VexoPrintScreenManager::getInstance()->printScreen();
    if (ui == nullptr) {
        return;
    }
    Node* slot = ui->findDescendantByName(kSlotName);
    Node* area = ui->findDescendantByName(kAreaName);
    // The window size is a divisor below, so a zero width or height leaves the picture out.
    if (picture != nullptr && slot != nullptr && window.width > 0 && window.height > 0) {
        slot->addChild(picture);
        const Size slotSize = slot->getContentSize();
        picture->setPosition(slotSize.width * 0.5f, slotSize.height * 0.5f);
        // The slot gives the centre, the area gives the size. Each axis is scaled separately: an
        // area 500 wide at scale 1 in a window 1000 wide gives 0.5. The picture thus fills the
        // area even when the proportions differ. Without an area it keeps its own scale.
        if (area != nullptr) {
            const Size areaSize = area->getContentSize();
            picture->setScaleX(areaSize.width * area->getScaleX() / window.width);
            picture->setScaleY(areaSize.height * area->getScaleY() / window.height);
        }
    }
    // The buttons keep their shape whatever the stretch of the layout.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    for (const char* name : kButtonNames) {
        Node* button = ui->findDescendantByName(name);
        if (button == nullptr || sx == 0.0f || sy == 0.0f) {
            continue;
        }
        // Shrinks the more stretched axis to match the other. With sx 1.5 and sy 1.0 the button
        // gets scaleX 0.667, and 1.5 * 0.667 gives 1.0 on both axes. The value replaces the
        // button's own scale on that axis, so it suits buttons laid out at scale 1. Zero scales
        // were skipped above because they would be divisors.
        if (sx > sy) {
            button->setScaleX(sy / sx);
        } else {
            button->setScaleY(sx / sy);
        }
    }
}

// [SECTION] on the stage

void PrintScreenView::onEnter()
{
    if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
        effects->setVisible(false);
    }
    // The panel's own listener, ahead of every other: nothing below it hears a touch.
    if (!_touchListener) {
        _touchListener = RefPtr<EventListenerTouchOneByOne>(makeTouchListener());
        addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    }
    Node::onEnter();
}

void PrintScreenView::onExit()
{
    if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
        // Pairs with onEnter, but sets the layer visible without regard to what it was before the
        // panel came.
        effects->setVisible(true);
    }
    Node::onExit();
}

// [SECTION] buttons

bool PrintScreenView::onTouchBegan(Touch* touch, Event*)
{
    // Drops a button left from an earlier touch, so a press on empty space cannot trigger it on
    // release.
    setClickNode(nullptr);
    if (Node* ui = getUINode()) {
        for (const char* name : kButtonNames) {
            Node* button = ui->findDescendantByName(name);
            if (getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                break;
            }
        }
    }
    return true;
}

// Runs the action of the button noted at the press. The release point is not tested, so sliding
// off the button before lifting the finger does not cancel it.
void PrintScreenView::onTouchEnded(Touch*, Event*)
{
    Node* button = getClickNode();
    if (button == nullptr) {
        return;
    }
    // Cleared before the action, because closing hands the panel itself over for removal and its
    // members should not be used after that.
    setClickNode(nullptr);
    const std::string& name = button->getName();
    if (name == kEmailName) {
        VexoPrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (name == kPhotoName) {
        VexoPrintScreenManager::getInstance()->savePrintScreen();
    } else if (name == kCloseName) {
        if (VexoUiLayer* ui = VexoUiLayer::getInstance()) {
            // Keep this the last step: the panel passes itself to the layer that removes it, and
            // `name` refers to a string inside one of the panel's own nodes.
            ui->removeHideBannerUI(this);
        }
    }
}

} // namespace game
