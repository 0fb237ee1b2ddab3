// The publisher panels' fixed-priority touch listener.
#include "game/frame/SUIView.h"


namespace game {

void SUIView::onEnter()
{
    // The panel's own listener: heard while it is on the stage.
    if (!_touchListener) {
        _touchListener = lark::RefPtr<lark::EventListenerTouchOneByOne>(makeTouchListener());
        addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    }
    lark::Node::onEnter();
}

void SUIView::onExit()
{
    // No effect schedule to stop: the base view's leave is passed over too.
    lark::Node::onExit();
}

void SUIView::clearEvent(bool off)
{
    if (_touchListener) {
        _touchListener->setEnabled(!off);
    }
}

} // namespace game
