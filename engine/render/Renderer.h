// The software renderer: draws node trees into an RGBA target with pixman
// (premultiplied alpha, bilinear filtering where a picture is scaled or rotated).
// World coordinates are y-up points; the target is y-down pixels, `pixelScale`
// pixels per point. It owns the target and its clip stack, not the nodes it draws.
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

// How drawing meets what is already in the target. Normal lays premultiplied colour
// over it; additive adds it (light, glow), saturating at white.
enum class BlendMode { Normal, Additive };

// The blend mode of a graphics-library factor pair as particle files give it: source
// GL_SRC_ALPHA (770) or GL_ONE (1) with destination GL_ONE (1) is additive; every
// other pair, the normal GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA (770 / 771) among
// them, is drawn normally.
BlendMode blendModeForFactors(int source, int destination);

class Renderer {
public:
    Renderer(int widthPx, int heightPx, float pixelScale = 1.0f);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    float getPixelScale() const { return _pixelScale; }
    // World points to target pixels: (x − origin.x) · scale, height − (y − origin.y) · scale.
    AffineTransform getWorldToTarget() const;
    // The world point at the target's lower-left corner: the target shows the world
    // rectangle from there, width and height over the pixel scale. (0, 0) by default.
    const Vec2& getWorldOrigin() const { return _worldOrigin; }
    void setWorldOrigin(const Vec2& origin) { _worldOrigin = origin; }

    // How later pictures and fills meet the target; Normal by default.
    BlendMode getBlendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }

    // Fills the whole target (the clip does not apply) with a straight-alpha colour.
    void clear(Color4B color);
    // Clears to `background` and draws `root` with its subtree at the root's own transform.
    // The clear is left out when the first thing drawn is an opaque picture or colour
    // that covers the whole target.
    void renderScene(Node* root, Color4B background = Color4B(0, 0, 0, 255));
    // Draws `node` and its subtree in world coordinates, as if it were at its place in
    // the running tree: under its parent's node-to-world transform and with the colour
    // and opacity its ancestors pass down (render textures). The ancestors' visibility
    // does not matter: the caller asked for this node. Does not clear.
    void renderNode(Node* node);

    // The rectangle (0, 0, size) of a node's space, mapped by `nodeToWorld`, filled with
    // `texture` stretched to it, multiplied by `displayed` (colour as tint, alpha as opacity).
    // Unscaled, unrotated pictures are snapped to whole pixels and copied without
    // filtering; anything else is filtered bilinearly.
    void drawTexture(const Texture2D& texture, const AffineTransform& nodeToWorld, Size size, Color4B displayed,
                     bool flipX = false, bool flipY = false);
    // The same with part of the texture (in texture pixels, rows from the top; rounded
    // to whole pixels and cut to the texture).
    void drawTextureRect(const Texture2D& texture, const Rect& sourcePx, const AffineTransform& nodeToWorld,
                         Size size, Color4B displayed, bool flipX = false, bool flipY = false);
    // A solid rectangle of a node's space, straight-alpha colour. Axis-aligned rectangles
    // snap to whole pixels; rotated ones get antialiased edges.
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color);

    // Later drawing is limited to the intersection with this world rectangle (and with
    // every clip pushed before it), snapped to whole pixels. Pops must match pushes.
    void pushClip(const Rect& worldRect);
    void popClip();
    std::size_t getClipDepth() const { return _clips.size(); }

    // Off: every picture is blended and every scene cleared first, as if no picture
    // were opaque (the reference the opaque shortcuts are held to). On by default.
    void setOpaqueShortcuts(bool on) { _opaqueShortcuts = on; }

    // The target as straight-alpha RGBA, rows top to bottom; the caller releases it.
    Image* newImage() const;
    // The pixels [x, x + w) × [y, y + h) (rows from the top) cut to the target, the same
    // way; null when nothing of the rectangle lies on the target.
    Image* newImage(int x, int y, int w, int h) const;
    // Premultiplied 0xAARRGGBB, rows top to bottom.
    const std::uint32_t* getPixels() const { return _pixels.data(); }
    std::uint32_t* getMutablePixels() { return _pixels.data(); }
    // One pixel as straight alpha (column x, row y from the top); transparent outside.
    Color4B getPixelColor(int x, int y) const;

private:
    // Half-open pixel box [x0, x1) × [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    };

    PixelBox clipBox() const;
    void applyClip();
    // Before anything is drawn into `box`: a pending clear is done, or dropped when
    // `covers` (the drawing writes every pixel of `box` without reading the target)
    // and `box` is the whole target.
    void prepareTarget(const PixelBox& box, bool covers);
    void fillTarget(std::uint32_t premultiplied);
    // `texture` (null for none) tells which source rows are opaque; `rowOffset` is the
    // source's first row in it.
    void drawImage(pixman_image_t* source, int sourceW, int sourceH, const AffineTransform& nodeToWorld, Size size,
                   Color4B displayed, bool flipX, bool flipY, const Texture2D* texture, int rowOffset);

    int _width;
    int _height;
    float _pixelScale;
    std::vector<std::uint32_t> _pixels; // premultiplied a8r8g8b8
    pixman_image_t* _target = nullptr;
    std::vector<PixelBox> _clips; // in target pixels, each already cut by the ones below
    std::vector<std::uint32_t> _scratch; // tinted copy of one picture's footprint
    Vec2 _worldOrigin;
    BlendMode _blendMode = BlendMode::Normal;
    bool _opaqueShortcuts = true;
    bool _clearPending = false; // renderScene's clear, waiting for the first drawing
    std::uint32_t _pendingClear = 0;
};

} // namespace lark
