// An off-screen picture that node trees are drawn into, shown again through a sprite.
// It owns the picture (texture and sprite, and while drawing the renderer that draws
// into it); the nodes drawn stay theirs. Writing to a file waits for the director's frame end.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace lark {

class Image;

// Between begin() and end() nodes are drawn in world coordinates, one point to a
// pixel, from the capture origin: world point (x, y) lands in column x − origin.x,
// row height − (y − origin.y). With the origin at (0, 0) the window maps onto the
// picture; with the origin at a node's lower-left corner the picture holds that node
// at its place and nothing beyond it. The texture's rows run top to bottom like every
// texture's, so the sprite shows the result upright, without flipping.
class RenderTexture : public Node {
public:
    // An 8-bit RGBA picture of width × height pixels, transparent; null (and a log
    // line) for a size no texture can have.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    const char* getTypeName() const override { return "RenderTexture"; }

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // The world point at the picture's lower-left corner; (0, 0) by default. Taken
    // by the next begin().
    const Vec2& getCaptureOrigin() const { return _captureOrigin; }
    void setCaptureOrigin(const Vec2& worldPoint) { _captureOrigin = worldPoint; }

    // Starts drawing. What is already in the picture stays (it is not cleared).
    void begin();
    // Starts drawing on a picture filled with `color`.
    void beginWithClear(Color4B color);
    // Draws `node` with its children as it stands in its tree (its ancestors'
    // transform, colour and opacity apply). Only between begin() and end().
    void visit(Node* node);
    void draw(Node* node) { visit(node); }
    // Finishes: the texture, and so the sprite, show what was drawn.
    void end();
    bool isDrawing() const { return _drawing; }
    // Bytes of pixels it holds: the texture's, and while a drawing is open the
    // renderer's as well.
    std::size_t getPixelBytesHeld() const;
    // Fills the picture at once (outside begin/end the texture follows immediately).
    void clear(Color4B color);

    // Shows the picture, anchored at its centre by default. The render texture draws
    // it at its own origin while the sprite has no parent of its own; added elsewhere,
    // it is drawn there instead. Either way it keeps the texture alive.
    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const { return _texture.get(); }

    // The picture as straight-alpha RGBA, rows top to bottom; the caller releases it.
    Image* newImage() const;
    // Pixels [x, x + w) × [y, y + h) of it (rows from the top) cut to the picture; null
    // when nothing of the rectangle lies on it.
    Image* newImage(int x, int y, int w, int h) const;

    // Writes the picture to `path`, used as given, at the end of the current frame
    // (the director's frame end): PNG with alpha (JPEG for a ".jpg" / ".jpeg" name).
    // The render texture stays alive until then. A failed write logs a line; `done`,
    // if given, learns the outcome. False (and a log line) for an empty path.
    bool saveToFile(const std::string& path, std::function<void(bool)> done = {});

    using Node::draw;
    using Node::visit;
    // As a node: its sprite, when the sprite has no parent of its own.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

private:
    // Makes the renderer when there is none, starting from the picture when
    // `keepPicture`.
    void open(bool keepPicture);
    // The texture takes the renderer's pixels; the renderer goes.
    void commit();

    int _width = 0;
    int _height = 0;
    std::unique_ptr<Renderer> _renderer; // only while drawing
    Vec2 _captureOrigin;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    bool _drawing = false;
};

} // namespace lark
