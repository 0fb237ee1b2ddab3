// The game panels' fixed-priority touch listener.
#include "game/frame/VexoUIView.h"


namespace game {

void VexoUIView::onEnter()
{
    // Replaces the base view's scene-graph listener and effect schedule altogether.
    // The panel's own listener: heard while it is on the stage.
    if (!_touchListener) {
        _touchListener = lark::RefPtr<lark::EventListenerTouchOneByOne>(makeTouchListener());
        addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    }
    lark::Node::onEnter();
}

void VexoUIView::onExit()
{
    // No effect schedule to stop: the base view's leave is passed over too.
    lark::Node::onExit();
}

} // namespace game
