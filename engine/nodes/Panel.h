// A container of a fixed content size: optionally a solid background colour of its
// own (apart from the node colour, which also tints the children) and optionally
// clipping its subtree to its rectangle when drawn. It takes no touches of its own.
#pragma once

#include "engine/core/Node.h"

namespace lark {

class Panel : public Node {
public:
    static Panel* create();
    static Panel* create(const Size& size);

    const char* getTypeName() const override { return "Panel"; }

    // Straight alpha; alpha 0 (the default) draws no background. Drawn multiplied by
    // the panel's displayed colour and opacity.
    Color4B getBackgroundColor() const { return _background; }
    void setBackgroundColor(Color4B color) { _background = color; }

    // Drawing of the panel and its subtree stays inside the panel's rectangle (for a
    // rotated panel, the upright box around it).
    bool isClippingEnabled() const { return _clipping; }
    void setClippingEnabled(bool enabled) { _clipping = enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

private:
    Color4B _background{0, 0, 0, 0};
    bool _clipping = false;
};

} // namespace lark
