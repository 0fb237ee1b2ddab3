// lark_thumbnail IN.png OUT.png WIDTH: a smaller copy of a screenshot for the gallery,
// each output pixel the average of the input area it covers (straight alpha weighted,
// so soft edges over nothing do not darken).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

// Status 2 means a bad command line; files that cannot be read or written give 1.
int usage()
{
    std::fprintf(stderr, "usage: lark_thumbnail IN.png OUT.png WIDTH\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        return usage();
    }
    char* end = nullptr;
    const long width = std::strtol(argv[3], &end, 10);
    // The first test catches text without digits, the second a tail as in "200px".
    if (end == argv[3] || *end != '\0' || width < 1 || width > lark::Image::kMaxDimension) {
        return usage();
    }
    lark::Image in;
    if (!in.initWithImageFile(argv[1])) {
        std::fprintf(stderr, "lark_thumbnail: cannot read %s\n", argv[1]);
        return 1;
    }
    // A picture narrower than WIDTH keeps its width and is not enlarged.
    const int outW = static_cast<int>(std::min<long>(width, in.getWidth()));
    const double step = double(in.getWidth()) / double(outW);
    // 1920x1080 at width 320 has step 6 and height 180. A very flat picture could round to 0,
    // hence the minimum of one row.
    const int outH = std::max(1, static_cast<int>(std::lround(in.getHeight() / step)));
    // The height was rounded, so rows need their own step to span the input exactly.
    const double stepY = double(in.getHeight()) / double(outH);
    std::vector<std::uint8_t> out(std::size_t(outW) * std::size_t(outH) * 4);
    const std::uint8_t* src = in.getData();
    for (int oy = 0; oy < outH; ++oy) {
        // One area ends where the next begins: 5 input pixels onto 2 have step 2.5 and split into
        // 0-1 and 2-4.
        const int y0 = int(oy * stepY), y1 = std::max(y0 + 1, int((oy + 1) * stepY));
        for (int ox = 0; ox < outW; ++ox) {
            const int x0 = int(ox * step), x1 = std::max(x0 + 1, int((ox + 1) * step));
            double sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < std::min(y1, in.getHeight()); ++y) {
                for (int x = x0; x < std::min(x1, in.getWidth()); ++x) {
                    const std::uint8_t* p = src + (std::size_t(y) * std::size_t(in.getWidth()) + std::size_t(x)) * 4;
                    const double a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                }
            }
            const int count = (std::min(y1, in.getHeight()) - y0) * (std::min(x1, in.getWidth()) - x0);
            std::uint8_t* q = &out[(std::size_t(oy) * std::size_t(outW) + std::size_t(ox)) * 4];
            for (int c = 0; c < 3; ++c) {
                // Dividing by the summed alpha undoes the weighting: an opaque 200 beside a
                // transparent 0 stays 200, with alpha 128. An area with no alpha has no colour to
                // recover and becomes 0.
                q[c] = sum[3] > 0 ? std::uint8_t(std::lround(sum[c] / sum[3])) : 0;
            }
            q[3] = std::uint8_t(std::lround(sum[3] / std::max(1, count)));
        }
    }
    lark::Image small;
    if (!small.initWithRawData(out.data(), outW, outH) || !small.saveToFile(argv[2])) {
        std::fprintf(stderr, "lark_thumbnail: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
