// new = 0.6 · old + 0.4 · source per byte, truncated. Worked in integers, (6 · old +
// 4 · source) / 10 is the exact value truncated; in floating point a pixel already
// equal to its source could drop by one on every pass.
#include "game/interaction/VexoDrawClearManager.h"

#include <cstdint>

namespace game {

void VexoDrawClearManager::applyClear()
{
    beginPass();
    std::uint8_t* target = _initImage->getData();
    const std::uint8_t* source = _drawImage->getData();
    for (const DrawRect& rect : _drawRects) {
        forEachSpan(rect, [&](int row, int x0, int x1) {
            const std::size_t begin = pixelOffset(row, x0);
            const std::size_t end = pixelOffset(row, x1) + 4;
            for (std::size_t i = begin; i < end; ++i) {
                target[i] = static_cast<std::uint8_t>((6u * target[i] + 4u * source[i]) / 10u);
            }
            markChanged(row, x0, x1);
        });
    }
}

} // namespace game
