// Image buttons: three pictures loaded once through the texture cache, one drawn.
#include "engine/widgets/MenuItemImage.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace lark {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                     const std::string& disabledFile, Callback callback)
{
    auto* item = new MenuItemImage();
    if (item->initWithFiles(normalFile, pressedFile, disabledFile, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                     Callback callback)
{
    return create(normalFile, pressedFile, std::string(), std::move(callback));
}

bool MenuItemImage::init()
{
    return initWithFiles(std::string(), std::string(), std::string(), nullptr);
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& pressedFile,
                                  const std::string& disabledFile, Callback callback)
{
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    _normalFile = normalFile;
    _pressedFile = pressedFile;
    _disabledFile = disabledFile;

    // A name shared with the normal picture is not looked up again: a missing file
    // used for all three looks logs once, not three times.
    auto load = [this](const std::string& file) -> Texture2D* {
        if (file.empty() || file == _normalFile) {
            return _normal.get();
        }
        Texture2D* texture = TextureCache::getInstance().addImage(file);
        return texture != nullptr ? texture : _normal.get();
    };
    if (!normalFile.empty()) {
        _normal = RefPtr<Texture2D>(TextureCache::getInstance().addImage(normalFile));
    }
    _pressed = RefPtr<Texture2D>(load(pressedFile));
    _disabled = RefPtr<Texture2D>(load(disabledFile));
    setContentSize(_normal ? _normal->getContentSize() : Size());
    return true;
}

Texture2D* MenuItemImage::getCurrentTexture() const
{
    if (!_enabled) {
        return _disabled.get();
    }
    return _selected ? _pressed.get() : _normal.get();
}

void MenuItemImage::draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed)
{
    // Each picture at its own size from the content's corner; the game's pressed
    // and disabled pictures are the normal one's size, or the normal one itself.
    if (Texture2D* texture = getCurrentTexture()) {
        renderer.drawTexture(*texture, nodeToWorld, texture->getContentSize(), displayed, false, false);
    }
}

} // namespace lark
