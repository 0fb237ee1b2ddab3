// The game panels' fixed-priority touch listener.
#include "game/frame/VexoUIView.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace game {

void VexoUIView::onEnter()
{
    // Replaces the base view's scene-graph listener and effect schedule altogether.
    _touchListener = lark::RefPtr<lark::EventListenerTouchOneByOne>(makeTouchListener());
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(),
                                                                                          kTouchPriority);
    lark::Node::onEnter();
}

void VexoUIView::onExit()
{
    if (_touchListener) {
        lark::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener.reset();
    }
    lark::Node::onExit();
}

} // namespace game
