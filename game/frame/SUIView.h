// The base of the publisher's panels (app panels, exit panel, policy frame): as
// VexoUIView but at fixed priority -4, so they win over the game's own panels, and
// their listener can be switched off while they close.
#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "game/frame/VexoBaseView.h"

namespace game {

class SUIView : public VexoBaseView {
public:
    static constexpr int kTouchPriority = -4;

    void onEnter() override;
    void onExit() override;
    // Disables the listener when `off`, enables it otherwise; nothing before it exists.
    void clearEvent(bool off);
    const char* getTypeName() const override { return "SUIView"; }

protected:
    SUIView() = default;

    lark::RefPtr<lark::EventListenerTouchOneByOne> _touchListener;
};

} // namespace game
