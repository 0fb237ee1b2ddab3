// Panels: the background fill and the clip around the subtree.
#include "engine/nodes/Panel.h"

#include "engine/render/Renderer.h"

namespace lark {

Panel* Panel::create()
{
    return createAndInit<Panel>();
}

Panel* Panel::create(const Size& size)
{
    Panel* panel = create();
    if (panel) {
        panel->setContentSize(size);
    }
    return panel;
}

void Panel::visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed)
{
    if (!_clipping || !_visible) {
        Node::visit(renderer, parentToWorld, parentDisplayed);
        return;
    }
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer.pushClip(toWorld.apply(Rect(Vec2::zero(), _contentSize)));
    Node::visit(renderer, parentToWorld, parentDisplayed);
    renderer.popClip();
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    if (_background.a == 0 || _contentSize.isEmpty()) {
        return;
    }
    const Color4B fill(static_cast<std::uint8_t>(_background.r * displayed.r / 255),
                       static_cast<std::uint8_t>(_background.g * displayed.g / 255),
                       static_cast<std::uint8_t>(_background.b * displayed.b / 255),
                       static_cast<std::uint8_t>(_background.a * displayed.a / 255));
    renderer.fillRect(nodeToWorld, Rect(Vec2::zero(), _contentSize), fill);
}

} // namespace lark
