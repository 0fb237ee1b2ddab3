// A filled rectangle node: the colour lives in the node's own colour and opacity, so
// fades and tints act on it like on any sprite.
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace lark {

LayerColor* LayerColor::create(Color4B color, float width, float height)
{
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(Color4B color)
{
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create()
{
    return createAndInit<LayerColor>();
}

bool LayerColor::init()
{
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height)
{
    if (!Node::init()) {
        return false;
    }
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    renderer.fillRect(nodeToWorld, Rect(Vec2::zero(), _contentSize), displayed);
}

} // namespace lark
