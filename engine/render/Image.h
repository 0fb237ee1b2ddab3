// A decoded picture: 8-bit RGBA, straight alpha, rows top to bottom. Decodes PNG
// (libpng) and JPEG (libjpeg-turbo) from a file or from memory, refusing pictures
// larger than the limits below (a defence against decompression bombs), and writes
// PNG with alpha (or JPEG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace lark {

// Tighter bounds for one decode (a downloaded icon, say) than the engine's own; never
// looser: each is taken as the smaller of it and the engine's.
struct ImageLimits {
    int maxDimension;
    std::int64_t maxPixels;
};

class Image : public Ref {
public:
    static constexpr int kMaxDimension = 8192;
    static constexpr std::int64_t kMaxPixels = 24LL * 1024 * 1024;

    Image() = default;

    // Each logs one line and answers false on a missing, broken or oversized picture.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const std::uint8_t* data, std::size_t size);
    // The same within `limits`, checked on the picture's header before any pixel is
    // allocated.
    bool initWithImageData(const std::uint8_t* data, std::size_t size, const ImageLimits& limits);
    // Copies width × height × 4 bytes of RGBA.
    bool initWithRawData(const std::uint8_t* rgba, int width, int height);
    // A transparent picture of that size.
    bool initWithSize(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::uint8_t* getData() const { return _pixels.data(); }
    std::uint8_t* getData() { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }
    const std::string& getFilePath() const { return _path; }

    // The pixel in column x, row y (row 0 on top) as 0xRRGGBBAA; no bounds check
    // beyond an assert.
    std::uint32_t getPixel(int x, int y) const;

    // Writes PNG with alpha, or JPEG when the name ends in ".jpg" / ".jpeg" (alpha
    // flattened onto white). False (and a log line) when the file cannot be written.
    bool saveToFile(const std::string& path, int jpegQuality = 90) const;

private:
    std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    std::string _path;
};

} // namespace lark
