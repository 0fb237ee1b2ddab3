// new = (1 − t) · old + t · source = (d · old + (radius − d) · source) / radius per
// byte, worked in integers so that the truncation is of the exact value. d is the
// distance to the footprint's centre truncated to whole pixels. A distance beyond the
// radius (possible only for band footprints wider than one pixel) counts as the
// radius, and a radius of 0 or less leaves pixels as they are: t would divide by
// zero or leave [0, 1] and wrap the bytes.
#include "game/interaction/VexoDrawCoverManager.h"

#include <cstdint>

namespace game {

void VexoDrawCoverManager::applyCover()
{
    beginPass();
    std::uint8_t* target = _initImage->getData();
    const std::uint8_t* source = _drawImage->getData();
    const int height = _initImage->getHeight();
    const std::int64_t radius = _radius;
    for (const DrawRect& rect : _drawRects) {
        forEachSpan(rect, [&](int row, int x0, int x1) {
            markChanged(row, x0, x1);
            if (radius <= 0) {
                return;
            }
            const std::int64_t dy = static_cast<std::int64_t>(height - row) - rect.centerY;
            for (int x = x0; x <= x1; ++x) {
                const std::int64_t dx = static_cast<std::int64_t>(x) - rect.centerX;
                const std::int64_t d = std::min(radius, floorSqrtBelow(dx * dx + dy * dy + 1));
                const std::uint64_t keep = static_cast<std::uint64_t>(d);
                const std::uint64_t take = static_cast<std::uint64_t>(radius - d);
                const std::size_t at = pixelOffset(row, x);
                for (std::size_t c = at; c < at + 4; ++c) {
                    target[c] = static_cast<std::uint8_t>((keep * target[c] + take * source[c]) / static_cast<std::uint64_t>(radius));
                }
            }
        });
    }
}

} // namespace game
