// Fuzz target: the picture decoder (PNG and JPEG told apart by their signatures), as
// it meets pictures from the asset pack and particle files. A picture it accepts must
// keep the size limits and hold exactly width × height RGBA pixels.
#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lark;
    {
        RefPtr<Image> image(new Image());
        image->release(); // the handle holds the only reference
        if (image->initWithImageData(data, size)) {
            const int w = image->getWidth();
            const int h = image->getHeight();
            LARK_FUZZ_CHECK(w > 0 && h > 0, "an accepted picture without pixels");
            LARK_FUZZ_CHECK(w <= Image::kMaxDimension && h <= Image::kMaxDimension &&
                                static_cast<std::int64_t>(w) * h <= Image::kMaxPixels,
                            "a picture past the size limits was accepted");
            LARK_FUZZ_CHECK(image->getDataLen() == static_cast<std::size_t>(w) * h * 4,
                            "the pixel buffer does not hold width x height RGBA pixels");
            // Every byte is read, so that the address checker sees a buffer shorter
            // than it claims, and the corners through the accessor.
            unsigned sum = 0;
            const std::uint8_t* pixels = image->getData();
            for (std::size_t i = 0; i < image->getDataLen(); ++i) {
                sum += pixels[i];
            }
            sum += image->getPixel(0, 0) + image->getPixel(w - 1, h - 1);
            volatile unsigned sink = sum;
            (void)sink;
        } else {
            LARK_FUZZ_CHECK(image->getWidth() == 0 && image->getHeight() == 0 && image->getDataLen() == 0,
                            "a refused picture left pixels behind");
        }
    }
    fuzz::endInput();
    return 0;
}
