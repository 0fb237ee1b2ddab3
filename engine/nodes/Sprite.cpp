// Sprites: a texture drawn over the content rectangle, anchored at its centre.
#include "engine/nodes/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace lark {

// Builds the sprite in two steps, because a constructor cannot report failure. A sprite that fails
// to initialise is deleted directly: it has not been handed to autorelease yet, and no one else
// holds it.
Sprite* Sprite::create(const std::string& file)
{
    auto* sprite = new Sprite();
    if (sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    auto* sprite = new Sprite();
    if (sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create()
{
    return createAndInit<Sprite>();
}

// The other init functions call this first, so the node is set up before a texture changes its
// size.
bool Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    if (!init()) {
        return false;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        return false; // the cache has logged the name
    }
    setTexture(texture);
    _fileName = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!init()) {
        return false;
    }
    if (!texture) {
        log("Sprite: no texture to show");
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    // Setting the same texture again returns early and so leaves a content size that was changed
    // by hand as it is.
    if (texture == _texture.get()) {
        return;
    }
    _texture = RefPtr<Texture2D>(texture);
    setContentSize(texture ? texture->getContentSize() : Size());
}

bool Sprite::setTexture(const std::string& file)
{
    // The lookup comes before any member changes; that is what keeps the old picture and name when
    // it fails.
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        return false;
    }
    setTexture(texture);
    _fileName = file;
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    // The content size is passed, not the texture's own, so resizing the node resizes the picture.
    if (_texture) {
        renderer.drawTexture(*_texture, nodeToWorld, _contentSize, displayed, _flippedX, _flippedY);
    }
}

} // namespace lark
