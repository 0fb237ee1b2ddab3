// The base of the brush painter: the two pictures of the current stroke segment,
// the brush settings, the segment's footprints and the record of what the last pass
// changed. The blend modes above it read and write through these; it paints nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace game {

// How a brushed pixel changes.
enum DRAWTYPE {
    DRAW_COPY = 0,  // the source pixel replaces it
    DRAW_COVER = 1, // soft circular brush: moves towards the source by (radius − d) / radius
    DRAW_CLEAR = 2, // moves 40 % of the way towards the source on every pass
};

// One brush footprint in the sprite's pixel space (y up; extents inclusive).
struct DrawRect {
    int minX = 0;
    int maxX = -1;
    int minY = 0;
    int maxY = -1;
    int centerX = 0;
    int centerY = 0;
    // True: only pixels strictly inside the brush radius around the centre count.
    bool isCircle = false;
};

// One cached picture and the file it was decoded from.
struct DrawImageIcon {
    std::string name;
    lark::RefPtr<lark::Image> image;
};

class VexoDrawImageManager {
public:
    virtual ~VexoDrawImageManager() = default;

    virtual lark::Image* getInitImage() const;
    virtual void setInitImage(lark::Image* image);
    virtual lark::Image* getDrawImage() const;
    virtual void setDrawImage(lark::Image* image);
    virtual bool getIsAuto() const;
    virtual void setIsAuto(bool isAuto);
    virtual int getRadius() const;
    virtual void setRadius(int radius);
    virtual DRAWTYPE getDrawType() const;
    virtual void setDrawType(DRAWTYPE drawType);

protected:
    VexoDrawImageManager() = default;

    // False (with one log line per stroke and picture pair) unless both pictures are
    // decoded and of one size; nothing may be read from them otherwise.
    bool checkPictures(const std::string& initFile, const std::string& drawFile);
    // Lets the next refusal be logged again (a new stroke).
    void forgetRefusal() { _refusal.clear(); }

    // The picture rows a footprint covers, each as the run of columns x0 … x1 of one
    // row (0 on top), clipped to the picture: `visit(row, x0, x1)`. A circle keeps the
    // pixels with (x − centerX)² + (y − centerY)² < radius².
    template <typename Visit>
    void forEachSpan(const DrawRect& rect, Visit&& visit) const;

    // The pixel offset (in bytes) of column x of picture row `row`.
    std::size_t pixelOffset(int row, int x) const
    {
        return (static_cast<std::size_t>(row) * static_cast<std::size_t>(_initImage->getWidth()) +
                static_cast<std::size_t>(x)) * 4;
    }

    // Starts a pass: nothing changed, nothing dirty.
    void beginPass();
    // Records that columns x0 … x1 of picture row `row` were processed.
    void markChanged(int row, int x0, int x1)
    {
        _changed = true;
        _dirtyMinX = std::min(_dirtyMinX, x0);
        _dirtyMaxX = std::max(_dirtyMaxX, x1);
        _dirtyMinRow = std::min(_dirtyMinRow, row);
        _dirtyMaxRow = std::max(_dirtyMaxRow, row);
    }

    // Largest h ≥ 0 with h² < value (value ≥ 1).
    static std::int64_t floorSqrtBelow(std::int64_t value);

    std::vector<DrawRect> _drawRects;
    bool _changed = false;
    // The picture rectangle the last pass processed (columns and rows, inclusive);
    // empty unless `_changed`.
    int _dirtyMinX = 0;
    int _dirtyMaxX = -1;
    int _dirtyMinRow = 0;
    int _dirtyMaxRow = -1;

    lark::Image* _initImage = nullptr;
    lark::Image* _drawImage = nullptr;
    bool _isAuto = false;
    int _radius = 0;
    DRAWTYPE _drawType = DRAW_COPY;

private:
    std::string _refusal;
};

template <typename Visit>
void VexoDrawImageManager::forEachSpan(const DrawRect& rect, Visit&& visit) const
{
    const int width = _initImage->getWidth();
    const int height = _initImage->getHeight();
    // Points with 0 ≤ x < width and 0 < y ≤ height; y addresses row height − y.
    const int x0 = std::max(rect.minX, 0);
    const int x1 = std::min(rect.maxX, width - 1);
    const int y0 = std::max(rect.minY, 1);
    const int y1 = std::min(rect.maxY, height);
    if (x0 > x1) {
        return;
    }
    const std::int64_t radiusSquared = static_cast<std::int64_t>(_radius) * _radius;
    for (int y = y0; y <= y1; ++y) {
        std::int64_t first = x0;
        std::int64_t last = x1;
        if (rect.isCircle) {
            const std::int64_t dy = static_cast<std::int64_t>(y) - rect.centerY;
            const std::int64_t room = radiusSquared - dy * dy;
            if (room <= 0) {
                continue;
            }
            const std::int64_t half = floorSqrtBelow(room);
            first = std::max<std::int64_t>(first, rect.centerX - half);
            last = std::min<std::int64_t>(last, rect.centerX + half);
            if (first > last) {
                continue;
            }
        }
        visit(height - y, static_cast<int>(first), static_cast<int>(last));
    }
}

} // namespace game
