// A solid rectangle of the node's content size: the node's colour and opacity, as
// displayed (multiplied by its ancestors'), filled by the renderer. Panels dim the
// screen with it; it takes no touches of its own.
#pragma once

#include "engine/core/Node.h"

namespace lark {

class LayerColor : public Node {
public:
    // `color.a` becomes the node's opacity; the size is in points.
    static LayerColor* create(Color4B color, float width, float height);
    // The window's size.
    static LayerColor* create(Color4B color);
    static LayerColor* create();

    bool init() override;
    bool initWithColor(Color4B color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;
};

} // namespace lark
