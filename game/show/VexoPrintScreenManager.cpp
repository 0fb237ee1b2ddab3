// The capture of the three layers, the one write per capture, and the delayed call
// into the Java side.
#include "game/show/VexoPrintScreenManager.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/JavaBridge.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"

using namespace lark;

namespace game {

namespace {

VexoPrintScreenManager* gPrintScreen = nullptr;

constexpr const char* kPathMethod = "getSDPictures";
constexpr const char* kSaveMethod = "savePrintScreen";
constexpr const char* kEmailMethod = "sendEmailPrintScreen";

void askJavaSide(std::int32_t action)
{
    const char* method = action == VexoPrintScreenManager::kEmailAction ? kEmailMethod : kSaveMethod;
    JavaBridge::get()->callStaticVoidMethod(VexoSDKManager::kJavaClass, method, JavaBridge::kVoidSignature);
}

} // namespace

VexoPrintScreenManager* VexoPrintScreenManager::getInstance()
{
    if (gPrintScreen == nullptr) {
        gPrintScreen = new VexoPrintScreenManager();
        VexoSingletons::add("VexoPrintScreenManager", &VexoPrintScreenManager::destroyInstance);
    }
    return gPrintScreen;
}

void VexoPrintScreenManager::destroyInstance()
{
    delete gPrintScreen;
    gPrintScreen = nullptr;
}

// [SECTION] capture

RenderTexture* VexoPrintScreenManager::printScreen()
{
    _isSave = false;
    if (!_picture) {
        const Size window = Director::getInstance()->getWinSize();
        _picture = RefPtr<RenderTexture>(
            RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height)));
        if (!_picture) {
            return nullptr;
        }
    }
    // The picture shown by an earlier panel would otherwise be drawn into itself.
    _picture->removeFromParent();
    // Cleared: what an earlier capture left must not show through where the layers
    // draw nothing.
    _picture->beginWithClear(Color4B(0, 0, 0, 0));
    for (Node* layer : {static_cast<Node*>(VexoBgLayer::getInstance()), static_cast<Node*>(VexoMainLayer::getInstance()),
                        static_cast<Node*>(VexoUiLayer::getInstance())}) {
        if (layer != nullptr) {
            _picture->visit(layer);
        }
    }
    _picture->end();
    return _picture.get();
}

// [SECTION] save and mail

void VexoPrintScreenManager::savePrintScreen()
{
    _saveType = kSaveAction;
    beginSavePrintScreen();
}

void VexoPrintScreenManager::sendEmailPrintScreen()
{
    _saveType = kEmailAction;
    beginSavePrintScreen();
}

void VexoPrintScreenManager::beginSavePrintScreen()
{
    if (!_picture) {
        return;
    }
    if (!_isSave) {
        const std::string path =
            JavaBridge::get()->callStaticStringMethod(VexoSDKManager::kJavaClass, kPathMethod, JavaBridge::kStringSignature);
        if (path.empty()) {
            return;
        }
        _picture->saveToFile(path);
    }
    // On the root scene, which outlives the panel. The action is the one pressed
    // now: a second press within the delay must not turn this one into its own.
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        const std::int32_t action = _saveType;
        scene->runAction(
            Sequence::create(DelayTime::create(kJavaDelay), CallFunc::create([action] { askJavaSide(action); })));
    } else {
        log("print screen: no running scene to wait on; the Java side is not asked");
    }
    _isSave = true;
}

void VexoPrintScreenManager::savePrintScreening()
{
    askJavaSide(_saveType);
}

} // namespace game
