// Render textures: a renderer of the picture's size draws the nodes; end() copies its
// premultiplied pixels into the texture the sprite shows (both share one pixel format)
// and lets the renderer go, so between drawings the picture is held once.
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"

namespace lark {

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* texture = new RenderTexture();
    if (texture->initWithSize(width, height)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height)
{
    if (!Node::init()) {
        return false;
    }
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        std::int64_t(width) * height > Image::kMaxPixels) {
        logf("RenderTexture: refused a picture of %d x %d", width, height);
        return false;
    }
    const std::vector<std::uint8_t> transparent(std::size_t(width) * std::size_t(height) * 4, 0);
    auto* texture = new Texture2D();
    if (!texture->initWithData(transparent.data(), width, height)) {
        texture->release();
        return false;
    }
    _texture = RefPtr<Texture2D>(texture);
    texture->release(); // the RefPtr holds it now
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (sprite == nullptr) {
        return false;
    }
    _sprite = RefPtr<Sprite>(sprite);
    _width = width;
    _height = height;
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin()
{
    open(true);
}

void RenderTexture::beginWithClear(Color4B color)
{
    open(false);
    _renderer->clear(color);
}

void RenderTexture::open(bool keepPicture)
{
    LARK_ASSERT(!_drawing, "RenderTexture::begin while already drawing");
    _drawing = true;
    if (!_renderer) {
        _renderer = std::make_unique<Renderer>(_width, _height, 1.0f);
        if (keepPicture) {
            // The renderer's target and the texture hold the same premultiplied words.
            const std::uint32_t* picture = _texture->getPixels();
            std::copy(picture, picture + std::size_t(_width) * std::size_t(_height), _renderer->getMutablePixels());
        }
    }
    _renderer->setWorldOrigin(_captureOrigin);
}

void RenderTexture::visit(Node* node)
{
    LARK_ASSERT(_drawing, "RenderTexture::visit outside begin/end");
    if (!_drawing || node == nullptr) {
        return;
    }
    _renderer->renderNode(node);
}

void RenderTexture::end()
{
    LARK_ASSERT(_drawing, "RenderTexture::end without begin");
    if (!_drawing) {
        return;
    }
    _drawing = false;
    commit();
}

void RenderTexture::clear(Color4B color)
{
    if (_drawing) {
        _renderer->clear(color);
        return;
    }
    // The whole picture is replaced: nothing of it needs copying first.
    _renderer = std::make_unique<Renderer>(_width, _height, 1.0f);
    _renderer->clear(color);
    commit();
}

void RenderTexture::commit()
{
    _texture->updateWithPremultiplied(_renderer->getPixels(), _width, _height);
    _renderer.reset();
}

std::size_t RenderTexture::getPixelBytesHeld() const
{
    const std::size_t picture = std::size_t(_width) * std::size_t(_height) * sizeof(std::uint32_t);
    return _renderer ? 2 * picture : picture;
}

Image* RenderTexture::newImage() const
{
    return _texture->newImage();
}

Image* RenderTexture::newImage(int x, int y, int w, int h) const
{
    return _texture->newImage(x, y, w, h);
}

bool RenderTexture::saveToFile(const std::string& path, std::function<void(bool)> done)
{
    if (path.empty()) {
        log("RenderTexture: no path to write the picture to");
        return false;
    }
    Director* director = Director::getInstance();
    // The handler removes itself; it learns its own id only after registering.
    auto id = std::make_shared<int>(0);
    *id = director->addFrameEndHandler([self = RefPtr<RenderTexture>(this), path, done = std::move(done), id] {
        Director::getInstance()->removeFrameEndHandler(*id);
        Image* image = self->newImage();
        const bool ok = image != nullptr && image->saveToFile(path); // Image logs a failed write
        if (image != nullptr) {
            image->release();
        }
        if (done) {
            done(ok);
        }
    });
    return true;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    if (_sprite && _sprite->getParent() == nullptr) {
        _sprite->visit(renderer, nodeToWorld, displayed);
    }
}

} // namespace lark
