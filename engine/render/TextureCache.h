// Textures by resolved path, shared by every sprite that shows the same file.
// Purging drops the textures nobody else holds.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace lark {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();

    // Resolves `name` through the search paths and loads it once; null (and a log
    // line) when missing or undecodable.
    Texture2D* addImage(const std::string& name);
    // Caches a texture made from `image` under `key` (replacing nothing already there).
    Texture2D* addImage(const Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture held only by the cache.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache();

    std::map<std::string, RefPtr<Texture2D>> _textures;
};

} // namespace lark
