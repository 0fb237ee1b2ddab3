// Straight RGBA in, premultiplied a8r8g8b8 (native-endian words, as pixman reads
// them) held for drawing, straight RGBA out again. The pixman image borrows the
// pixel vector, which therefore never changes size while the image exists.
#include "engine/render/Texture2D.h"

#include <algorithm>

#include <pixman.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace lark {

namespace {

// Adding 127 before dividing by 255 rounds to nearest, so no channel can come out above alpha. A
// channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves colours exact, and
// alpha 0 gives the word 0, losing the colour.
inline std::uint32_t premultiply(const std::uint8_t* rgba)
{
    const std::uint32_t a = rgba[3];
    const std::uint32_t r = (rgba[0] * a + 127) / 255;
    const std::uint32_t g = (rgba[1] * a + 127) / 255;
    const std::uint32_t b = (rgba[2] * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The count is in pixels, not bytes: four bytes are read and one word written for each. Nothing is
// checked here, so callers must have settled the size first.
void convertToPremultiplied(const std::uint8_t* rgba, std::size_t count, std::uint32_t* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = premultiply(rgba + i * 4);
    }
}

} // namespace

// The body runs before the members are destroyed, so the pixman image goes while the vector it
// points into still exists.
Texture2D::~Texture2D()
{
    if (_image) {
        pixman_image_unref(_image);
    }
}

bool Texture2D::initWithImage(const Image* image)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: no picture to make a texture from");
        return false;
    }
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

// Works in locals until nothing more can be refused, so a false return leaves an existing texture
// as it was. It may be called again with another size.
bool Texture2D::initWithData(const std::uint8_t* rgba, int width, int height)
{
    // The product is taken in 64 bits so that it cannot wrap before it is compared with the limit.
    if (!rgba || width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        static_cast<std::int64_t>(width) * height > Image::kMaxPixels) {
        logf("Texture2D: refused pixels of %d x %d", width, height);
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    convertToPremultiplied(rgba, pixels.size(), pixels.data());
    // The last argument is the row stride in bytes: rows are packed without padding, so 100 pixels
    // take 400 bytes.
    pixman_image_t* image =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
    if (!image) {
        log("Texture2D: pixman could not wrap the pixels");
        return false;
    }
    // The old image borrowed the old vector: drop it before that vector goes.
    if (_image) {
        pixman_image_unref(_image);
    }
    _pixels = std::move(pixels); // moving keeps the buffer the new image points at
    _image = image;
    _width = width;
    _height = height;
    // Has to follow the assignments above, since it reads the new pixels, width and height.
    measureOpacity();
    return true;
}

bool Texture2D::updateWithImage(const Image* image)
{
    if (!image) {
        log("Texture2D: no picture to update from");
        return false;
    }
    return updateWithData(image->getData(), image->getWidth(), image->getHeight());
}

// Creates the texture if there is none yet. Otherwise the size must match exactly, because the
// words are overwritten in place under the living pixman image.
bool Texture2D::updateWithData(const std::uint8_t* rgba, int width, int height)
{
    if (!_image) {
        return initWithData(rgba, width, height);
    }
    if (!rgba || width != _width || height != _height) {
        logf("Texture2D: update of %d x %d does not fit a texture of %d x %d", width, height, _width, _height);
        return false;
    }
    convertToPremultiplied(rgba, _pixels.size(), _pixels.data());
    measureOpacity();
    return true;
}

// Unlike updateWithData, this does not create a missing texture. The words are copied as they
// come, without checking that channels stay within alpha.
bool Texture2D::updateWithPremultiplied(const std::uint32_t* words, int width, int height)
{
    if (!_image || !words || width != _width || height != _height) {
        logf("Texture2D: update of %d x %d does not fit a texture of %d x %d", width, height, _width, _height);
        return false;
    }
    std::copy(words, words + _pixels.size(), _pixels.begin());
    measureOpacity();
    return true;
}

// The caller may write any alpha through the pointer, so every row is marked as not opaque
// beforehand. Blending an opaque row still draws correctly, while copying a translucent one would
// not. Later updates set flags again, so ask for the pointer anew before writing after one.
std::uint32_t* Texture2D::getMutablePixels()
{
    std::fill(_rowOpaque.begin(), _rowOpaque.end(), std::uint8_t(0));
    _opaqueRowCount = 0;
    return _pixels.data();
}

// ANDing the words keeps the top byte at 0xff only if every alpha is 255; a single 254 leaves
// 0xfe. The row must lie inside the texture.
bool Texture2D::rowIsOpaque(int y) const
{
    const std::uint32_t* row = _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    std::uint32_t all = 0xff000000u;
    for (int x = 0; x < _width; ++x) {
        all &= row[x];
    }
    return (all & 0xff000000u) == 0xff000000u;
}

void Texture2D::measureOpacity()
{
    _rowOpaque.assign(static_cast<std::size_t>(_height), 0);
    _opaqueRowCount = 0;
    for (int y = 0; y < _height; ++y) {
        if (rowIsOpaque(y)) {
            _rowOpaque[static_cast<std::size_t>(y)] = 1;
            ++_opaqueRowCount;
        }
    }
}

// The picture has the size of the whole texture, and the rectangle picks the same place in both. A
// rectangle wholly outside counts as success with nothing to do.
bool Texture2D::updateRect(const Image* image, int x, int y, int width, int height)
{
    if (!_image || !image || image->getWidth() != _width || image->getHeight() != _height) {
        logf("Texture2D: rectangle update from a picture of %d x %d does not fit a texture of %d x %d",
             image ? image->getWidth() : 0, image ? image->getHeight() : 0, _width, _height);
        return false;
    }
    const PixelRect clip = clipPixelRect(x, y, width, height, _width, _height);
    if (clip.isEmpty()) {
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(clip.width());
    for (int row = clip.y0; row < clip.y1; ++row) {
        // Index in pixels: at width 100, row 2 and column 5 give 205, which is byte 820 of the
        // source.
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(clip.x0);
        convertToPremultiplied(image->getData() + first * 4, count, _pixels.data() + first);
        // The renderer copies opaque rows without blending: a stroke may have made a
        // row translucent or opaque, so the row is measured again.
        const bool wasOpaque = _rowOpaque[static_cast<std::size_t>(row)] != 0;
        // The whole row is scanned, not just the updated span, because the flag speaks for pixels
        // outside the rectangle too.
        const bool isOpaque = rowIsOpaque(row);
        _rowOpaque[static_cast<std::size_t>(row)] = isOpaque ? 1 : 0;
        // Adds 1, 0 or -1, keeping the count equal to the number of set flags without a pass over
        // the other rows.
        _opaqueRowCount += (isOpaque ? 1 : 0) - (wasOpaque ? 1 : 0);
    }
    return true;
}

Image* Texture2D::newImage() const
{
    return newImage(0, 0, _width, _height);
}

// Returns null without a texture or when the rectangle misses it. Otherwise the picture has the
// size of the cut rectangle, which may be smaller than asked, and passes to the caller.
Image* Texture2D::newImage(int x, int y, int w, int h) const
{
    if (!_image) {
        return nullptr;
    }
    const PixelRect clip = clipPixelRect(x, y, w, h, _width, _height);
    if (clip.isEmpty()) {
        return nullptr;
    }
    const int x0 = clip.x0, y0 = clip.y0, x1 = clip.x1, y1 = clip.y1;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 4);
    std::uint8_t* out = rgba.data();
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* in = _pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(_width);
        for (int col = x0; col < x1; ++col, out += 4) {
            const std::uint32_t p = in[col];
            const std::uint32_t a = p >> 24;
            // Must be caught before the divisions by alpha below.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Dividing by alpha undoes the premultiplication, with a / 2 added to round. Precision
            // lost earlier stays lost: 200 at alpha 128 was stored as 100 and returns as (25500 +
            // 64) / 128 = 199.
            const std::uint32_t r = (p >> 16) & 0xff;
            const std::uint32_t g = (p >> 8) & 0xff;
            const std::uint32_t b = p & 0xff;
            // Premultiplied channels above alpha (foreign writers) clamp rather than wrap.
            out[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (r * 255 + a / 2) / a));
            out[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (g * 255 + a / 2) / a));
            out[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (b * 255 + a / 2) / a));
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    auto* image = new Image();
    image->initWithRawData(rgba.data(), x1 - x0, y1 - y0);
    return image;
}

} // namespace lark
