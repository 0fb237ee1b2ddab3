// The base of the game's modal panels (step completion, rating, customer service):
// touches come through a listener of fixed priority -3, ahead of every view, and
// there is no sound-throttle schedule.
#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "game/frame/VexoBaseView.h"

namespace game {

class VexoUIView : public VexoBaseView {
public:
    static constexpr int kTouchPriority = -3;

    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "VexoUIView"; }

protected:
    VexoUIView() = default;

    lark::RefPtr<lark::EventListenerTouchOneByOne> _touchListener;
};

} // namespace game
