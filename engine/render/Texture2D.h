// A picture ready for drawing: premultiplied 32-bit pixels in a pixman image, and
// which of its rows are fully opaque (the renderer copies those instead of blending).
// Its pixels can be replaced in place (brush painting re-uploads after each stroke).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

typedef union pixman_image pixman_image_t;

namespace lark {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    bool initWithImage(const Image* image);
    // width × height RGBA bytes, straight alpha, rows top to bottom.
    bool initWithData(const std::uint8_t* rgba, int width, int height);
    // Replaces every pixel; the size must stay the same.
    bool updateWithImage(const Image* image);
    bool updateWithData(const std::uint8_t* rgba, int width, int height);
    // The same from premultiplied 0xAARRGGBB words (a renderer's target).
    bool updateWithPremultiplied(const std::uint32_t* words, int width, int height);
    // Replaces the pixels of one rectangle (columns x … x + width − 1, rows y … y +
    // height − 1, rows top to bottom) with the same rectangle of `image`, which must
    // have the texture's size; the rectangle is clipped to the texture. A brush stroke
    // re-uploads only what it touched this way.
    bool updateRect(const Image* image, int x, int y, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // In points: one texture pixel is one point.
    Size getContentSize() const { return Size(float(_width), float(_height)); }

    // Back to straight-alpha RGBA (render textures read their result this way). The
    // caller owns the new image (one reference, not autoreleased); null when empty.
    Image* newImage() const;
    // The pixels [x, x + w) × [y, y + h) (rows from the top) cut to the picture, the
    // same way; null when nothing of the rectangle lies on it.
    Image* newImage(int x, int y, int w, int h) const;

    // The key it is cached under (the resolved path), "" when not cached.
    const std::string& getKey() const { return _key; }
    void setKey(const std::string& key) { _key = key; }

    // Every pixel's alpha is 255, as known since the last upload.
    bool isOpaque() const { return _opaqueRowCount == _height && _height > 0; }
    // Row `y` (from the top) has alpha 255 in every pixel.
    bool isRowOpaque(int y) const { return y >= 0 && y < static_cast<int>(_rowOpaque.size()) && _rowOpaque[y] != 0; }

    // For the renderer only.
    pixman_image_t* getPixmanImage() const { return _image; }
    const std::uint32_t* getPixels() const { return _pixels.data(); }
    // Whoever takes the pixels to write may leave transparency anywhere: the texture
    // forgets which rows were opaque until the next upload.
    std::uint32_t* getMutablePixels();

private:
    void measureOpacity();
    bool rowIsOpaque(int y) const;

    std::vector<std::uint32_t> _pixels; // premultiplied a8r8g8b8
    std::vector<std::uint8_t> _rowOpaque; // per row: 1 when every alpha is 255
    int _opaqueRowCount = 0;
    pixman_image_t* _image = nullptr;
    int _width = 0;
    int _height = 0;
    std::string _key;
};

} // namespace lark
