// A node that shows a texture at its content size (one texture pixel per point
// unless scaled), anchored at its centre. It remembers the file name it was given,
// as the game named it.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace lark {

class Sprite : public Node {
public:
    // From a file through the search paths; null (and a log line) when it cannot load.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    // An empty sprite: no texture, zero size, draws nothing.
    static Sprite* create();

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    const char* getTypeName() const override { return "Sprite"; }

    // Changes the picture; the content size becomes the texture's. A missing file
    // leaves the sprite as it was (and logs). A texture handed in directly keeps the
    // file name: a repainted picture is still the file the game named.
    void setTexture(Texture2D* texture);
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    // The file name as given to create/setTexture; "" for textures handed in directly.
    const std::string& getFileName() const { return _fileName; }
    void setFileName(const std::string& name) { _fileName = name; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

protected:
    RefPtr<Texture2D> _texture;
    std::string _fileName;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace lark
