// One texture per resolved path. The cache's own reference is what "unused" is
// measured against: a texture whose count is 1 is held by nobody else.
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace lark {

TextureCache& TextureCache::getInstance()
{
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache()
{
    Director::getInstance()->addPurgeHandler([this] { removeUnusedTextures(); });
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    const std::string key = FileUtils::getInstance().fullPathForFilename(name);
    if (key.empty()) {
        if (FileUtils::getInstance().isFolderNotFile(name)) {
            logf("TextureCache: picture %s is a folder, not a file", name.c_str());
        } else {
            logf("TextureCache: missing picture %s", name.c_str());
        }
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    RefPtr<Image> image(new Image());
    image->release(); // the handle keeps the only reference
    if (!image->initWithImageFile(key)) {
        return nullptr; // the image has said why
    }
    return addImage(image.get(), key);
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key)
{
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    if (!texture->initWithImage(image)) {
        logf("TextureCache: cannot make a texture for %s", key.c_str());
        return nullptr;
    }
    texture->setKey(key);
    _textures.emplace(key, texture);
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) {
        return;
    }
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            const std::string key = it->first; // the map entry dies on the way
            removeTextureForKey(key);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        return;
    }
    // Released outside the map operation, after the key is cleared: holders keep a
    // texture that no longer claims to be cached.
    RefPtr<Texture2D> texture = std::move(it->second);
    _textures.erase(it);
    texture->setKey(std::string());
}

void TextureCache::removeUnusedTextures()
{
    std::vector<std::string> unused;
    for (const auto& [key, texture] : _textures) {
        if (texture->getReferenceCount() == 1) {
            unused.push_back(key);
        }
    }
    for (const std::string& key : unused) {
        removeTextureForKey(key);
    }
}

void TextureCache::removeAllTextures()
{
    std::map<std::string, RefPtr<Texture2D>> textures;
    textures.swap(_textures);
    for (auto& [key, texture] : textures) {
        texture->setKey(std::string());
    }
}

} // namespace lark
