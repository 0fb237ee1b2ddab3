// The union of a segment's footprints row by row, in time proportional to rows plus
// footprints rather than to the pixels of every footprint.
//
// A segment's band footprints come from a walk along a line: in walk order their
// extents move monotonically and each overlaps or touches the next. Then, for a row
// y, the bands that cover it are a contiguous range of the walk, found with two
// pointers as y grows, and their union is one run from the range's ends. Circles are
// merged per row. Each of these facts is checked on the footprints at hand; when one
// fails the footprints are copied one by one instead, which is always right.
#include "game/interaction/VexoDrawCopyManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace game {

namespace {

// Overlapping or side by side.
bool touches(std::int64_t first1, std::int64_t last1, std::int64_t first2, std::int64_t last2)
{
    return std::max(first1, first2) <= std::min(last1, last2) + 1;
}

} // namespace

void VexoDrawCopyManager::applyCopy()
{
    beginPass();
    std::uint8_t* target = _initImage->getData();
    const std::uint8_t* source = _drawImage->getData();
    auto copy = [&](int row, int x0, int x1) {
        const std::size_t at = pixelOffset(row, x0);
        std::memcpy(target + at, source + at, static_cast<std::size_t>(x1 - x0 + 1) * 4);
        markChanged(row, x0, x1);
    };
    if (!buildUnion()) {
        for (const DrawRect& rect : _drawRects) {
            forEachSpan(rect, copy);
        }
        return;
    }
    const int height = _initImage->getHeight();
    for (std::size_t i = 0; i < _spanFirst.size(); ++i) {
        if (_spanFirst[i] <= _spanLast[i]) {
            copy(height - (_spanLowY + static_cast<int>(i)), _spanFirst[i], _spanLast[i]);
        }
    }
}

bool VexoDrawCopyManager::buildUnion()
{
    const int width = _initImage->getWidth();
    const int height = _initImage->getHeight();
    _bands.clear();
    _circles.clear();
    _spanFirst.clear();
    _spanLast.clear();
    int lowY = std::numeric_limits<int>::max();
    int highY = std::numeric_limits<int>::min();
    for (const DrawRect& rect : _drawRects) {
        // Footprints that cannot reach a pixel take no part (0 ≤ x < width, 0 < y ≤ height).
        if (rect.minX > rect.maxX || rect.minY > rect.maxY || rect.maxX < 0 || rect.minX >= width ||
            rect.maxY < 1 || rect.minY > height) {
            continue;
        }
        (rect.isCircle ? _circles : _bands).push_back(&rect);
        lowY = std::min(lowY, std::max(rect.minY, 1));
        highY = std::max(highY, std::min(rect.maxY, height));
    }
    if (lowY > highY) {
        return true;
    }

    bool minYUp = true, minYDown = true, maxYUp = true, maxYDown = true;
    bool minXUp = true, minXDown = true, maxXUp = true, maxXDown = true;
    for (std::size_t i = 1; i < _bands.size(); ++i) {
        const DrawRect& p = *_bands[i - 1];
        const DrawRect& q = *_bands[i];
        minYUp = minYUp && q.minY >= p.minY;
        minYDown = minYDown && q.minY <= p.minY;
        maxYUp = maxYUp && q.maxY >= p.maxY;
        maxYDown = maxYDown && q.maxY <= p.maxY;
        minXUp = minXUp && q.minX >= p.minX;
        minXDown = minXDown && q.minX <= p.minX;
        maxXUp = maxXUp && q.maxX >= p.maxX;
        maxXDown = maxXDown && q.maxX <= p.maxX;
        if (!touches(p.minX, p.maxX, q.minX, q.maxX)) {
            return false;
        }
    }
    // The two pointers need both vertical extents rising along the walk; a walk
    // downwards is read backwards.
    if (!((minYUp && maxYUp) || (minYDown && maxYDown)) || !(minXUp || minXDown) || !(maxXUp || maxXDown)) {
        return false;
    }
    if (!(minYUp && maxYUp)) {
        std::reverse(_bands.begin(), _bands.end());
    }

    const std::int64_t radiusSquared = static_cast<std::int64_t>(_radius) * _radius;
    const std::size_t rows = static_cast<std::size_t>(highY - lowY + 1);
    _spanFirst.resize(rows);
    _spanLast.resize(rows);
    _spanLowY = lowY;
    std::size_t started = 0; // bands with minY ≤ y
    std::size_t ended = 0;   // bands with maxY < y
    for (int y = lowY; y <= highY; ++y) {
        while (started < _bands.size() && _bands[started]->minY <= y) {
            ++started;
        }
        while (ended < _bands.size() && _bands[ended]->maxY < y) {
            ++ended;
        }
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        std::int64_t last = std::numeric_limits<std::int64_t>::min();
        if (ended < started) {
            const DrawRect& a = *_bands[ended];
            const DrawRect& b = *_bands[started - 1];
            first = std::min(a.minX, b.minX);
            last = std::max(a.maxX, b.maxX);
        }
        for (const DrawRect* circle : _circles) {
            if (y < circle->minY || y > circle->maxY) {
                continue;
            }
            const std::int64_t dy = static_cast<std::int64_t>(y) - circle->centerY;
            const std::int64_t room = radiusSquared - dy * dy;
            if (room <= 0) {
                continue;
            }
            const std::int64_t half = floorSqrtBelow(room);
            const std::int64_t a = std::max<std::int64_t>(circle->minX, circle->centerX - half);
            const std::int64_t b = std::min<std::int64_t>(circle->maxX, circle->centerX + half);
            if (a > b) {
                continue;
            }
            if (first > last) {
                first = a;
                last = b;
            } else if (touches(first, last, a, b)) {
                first = std::min(first, a);
                last = std::max(last, b);
            } else {
                return false;
            }
        }
        const std::size_t i = static_cast<std::size_t>(y - lowY);
        if (first > last) {
            _spanFirst[i] = 1;
            _spanLast[i] = 0;
        } else {
            _spanFirst[i] = static_cast<int>(std::max<std::int64_t>(first, 0));
            _spanLast[i] = static_cast<int>(std::min<std::int64_t>(last, width - 1));
        }
    }
    return true;
}

} // namespace game
