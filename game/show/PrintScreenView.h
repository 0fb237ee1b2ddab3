// The screenshot panel: the screen as it stood when the panel was made, fitted into
// the layout's frame, with "photo" (save to the gallery), "email" and "close". It
// captures while it is being built, before it is on the pop-up layer, so it is never
// in its own picture. While it is up it takes every touch (fixed priority -4) and
// the effect layer is hidden. The picture and its file are VexoPrintScreenManager's.
#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "game/frame/VexoBaseView.h"

namespace game {

class PrintScreenView : public VexoBaseView {
public:
    static constexpr const char* kBackdropFile = "printscreen/printscreen_alpha_bg.png";
    static constexpr const char* kLayoutFile = "printscreen/printscreen.csb";
    static constexpr const char* kShutterSound = "xiangji.mp3";
    static constexpr const char* kSlotName = "png";
    static constexpr const char* kAreaName = "core";
    static constexpr const char* kPhotoName = "photo";
    static constexpr const char* kEmailName = "email";
    static constexpr const char* kCloseName = "close";
    static constexpr int kTouchPriority = -4;

    static PrintScreenView* create();
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "PrintScreenView"; }

private:
    lark::RefPtr<lark::EventListenerTouchOneByOne> _touchListener;
};

} // namespace game
