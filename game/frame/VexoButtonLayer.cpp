// The button bar: its menu, the next button and the advertisement timers.
#include "game/frame/VexoButtonLayer.h"

namespace game {

namespace {
VexoButtonLayer* gButtons = nullptr;
}

VexoButtonLayer* VexoButtonLayer::getInstance()
{
    if (gButtons == nullptr) {
        gButtons = lark::createAndInit<VexoButtonLayer>();
        // Kept for the whole run, also before the root scene holds it.
        if (gButtons != nullptr) {
            gButtons->retain();
            gButtons->onRun();
        }
    }
    return gButtons;
}

void VexoButtonLayer::destroyInstance()
{
    if (gButtons != nullptr) {
        gButtons->removeFromParent();
        gButtons->release();
        gButtons = nullptr;
    }
}

bool VexoButtonLayer::init()
{
    return lark::Layer::init();
}

// TODO(button-bar): the menu, the next button, the more-games button, the timers and
// the scene adaptation; built in the next step.
void VexoButtonLayer::onRun() {}
void VexoButtonLayer::changeScene() {}
void VexoButtonLayer::onNextVisible(bool) {}

bool VexoButtonLayer::getCanBeShowFull()
{
    return _canBeShowFull;
}

void VexoButtonLayer::setBannerClose() {}
void VexoButtonLayer::onSetOn(lark::Ref*) {}
void VexoButtonLayer::onSetOff(lark::Ref*) {}
void VexoButtonLayer::onHome(lark::Ref*) {}
void VexoButtonLayer::onMap(lark::Ref*) {}
void VexoButtonLayer::onMusicOff(lark::Ref*) {}
void VexoButtonLayer::onMusicOn(lark::Ref*) {}
void VexoButtonLayer::onCollect(lark::Ref*) {}
void VexoButtonLayer::onSave(lark::Ref*) {}
void VexoButtonLayer::onCommon(lark::Ref*) {}
void VexoButtonLayer::onNext(lark::Ref*) {}

bool VexoButtonLayer::onTouchBegan(lark::Touch*, lark::Event*)
{
    return false;
}

void VexoButtonLayer::onTouchEnded(lark::Touch*, lark::Event*) {}

} // namespace game
