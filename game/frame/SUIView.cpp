// The publisher panels' fixed-priority touch listener.
#include "game/frame/SUIView.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace game {

void SUIView::onEnter()
{
    _touchListener = lark::RefPtr<lark::EventListenerTouchOneByOne>(makeTouchListener());
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(),
                                                                                          kTouchPriority);
    lark::Node::onEnter();
}

void SUIView::onExit()
{
    if (_touchListener) {
        lark::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener.reset();
    }
    lark::Node::onExit();
}

void SUIView::clearEvent(bool off)
{
    if (_touchListener) {
        _touchListener->setEnabled(!off);
    }
}

} // namespace game
