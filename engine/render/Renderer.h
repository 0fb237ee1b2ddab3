// The software renderer: draws node trees into an RGBA target with pixman
// (premultiplied alpha, bilinear filtering where a picture is scaled or rotated).
// World coordinates are y-up points; the target is y-down pixels, `pixelScale`
// pixels per point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

typedef union pixman_image pixman_image_t;

namespace lark {

class Image;
class Node;
class Texture2D;

class Renderer {
public:
    Renderer(int widthPx, int heightPx, float pixelScale = 1.0f);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    void clear(Color4B color);
    // Clears to `background` and draws `root` with its subtree at the root's own transform.
    void renderScene(Node* root, Color4B background = Color4B(0, 0, 0, 255));
    // Draws `node` and its subtree in world coordinates, as if it were at its place in
    // the running tree (render textures).
    void renderNode(Node* node);

    // The rectangle (0, 0, size) of a node's space, mapped by `nodeToWorld`, filled with
    // `texture` stretched to it, multiplied by `displayed` (colour as tint, alpha as opacity).
    void drawTexture(const Texture2D& texture, const AffineTransform& nodeToWorld, Size size, Color4B displayed,
                     bool flipX = false, bool flipY = false);
    // The same with part of the texture (in texture pixels, rows from the top).
    void drawTextureRect(const Texture2D& texture, const Rect& sourcePx, const AffineTransform& nodeToWorld,
                         Size size, Color4B displayed, bool flipX = false, bool flipY = false);
    // A solid rectangle of a node's space.
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);

    // Later drawing is limited to the intersection with this world rectangle.
    void pushClip(const Rect& worldRect);
    void popClip();

    // The target as straight-alpha RGBA, rows top to bottom.
    Image* newImage() const;
    const std::uint32_t* getPixels() const { return _pixels.data(); }

private:
    int _width;
    int _height;
    float _pixelScale;
    std::vector<std::uint32_t> _pixels; // premultiplied a8r8g8b8
    pixman_image_t* _target = nullptr;
    std::vector<Rect> _clips; // in target pixels
};

} // namespace lark
