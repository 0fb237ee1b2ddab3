// The brush: caches, footprints of a segment, and bringing the result on screen.
#include "game/interaction/VexoDrawManager.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Sprite.h"
#include "game/frame/VexoSingletons.h"

using namespace lark;

namespace game {

namespace {

VexoDrawManager* gDrawManager = nullptr;

// Half the thickness of a band along the walk: bands of the copy brush overlap so
// that a walk of whole pixels leaves no gap; the blending brushes use a line.
constexpr int kCopyBandHalf = 5;

// Far beyond any picture (8192 per side), and small enough that squared distances of
// truncated coordinates stay exact; truncating a float past int's range would be
// undefined.
constexpr int kFar = 1 << 24;

int truncated(float v)
{
    if (!(v > -static_cast<float>(kFar))) {
        return -kFar;
    }
    if (v > static_cast<float>(kFar)) {
        return kFar;
    }
    return static_cast<int>(v);
}

// The walk steps i in [0, steps] whose point start + s·i can bring a band of half
// extent `half` onto the pixels [low, high] of its axis; a margin of two steps covers
// rounding. Steps outside leave every pixel alone.
void stepsNear(float start, int s, int steps, int half, int low, int high, int* first, int* last)
{
    const double from = (static_cast<double>(low) - half - 2.0 - start) * s;
    const double to = (static_cast<double>(high) + half + 2.0 - start) * s;
    const double lo = std::max(0.0, std::ceil(std::min(from, to)));
    const double hi = std::min(static_cast<double>(steps), std::floor(std::max(from, to)));
    *first = static_cast<int>(lo);
    *last = lo <= hi ? static_cast<int>(hi) : *first - 1;
}

} // namespace

VexoDrawManager* VexoDrawManager::getInstance()
{
    if (gDrawManager == nullptr) {
        gDrawManager = new VexoDrawManager();
        VexoSingletons::add("VexoDrawManager", &VexoDrawManager::destroyInstance);
    }
    return gDrawManager;
}

void VexoDrawManager::destroyInstance()
{
    delete gDrawManager;
    gDrawManager = nullptr;
}

// [SECTION] strokes -----------------------------------------------------------------

void VexoDrawManager::onDrawBegan(const Vec2& point)
{
    _lastPoint = point;
    forgetRefusal();
}

void VexoDrawManager::onDrawImage(Sprite* sprite, const Vec2& point, const std::string& initFile,
                                  const std::string& drawFile, DRAWTYPE drawType, int radius, bool isAuto)
{
    if (sprite == nullptr) {
        return;
    }
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(drawType);
    setInitImage(getInitImageIcon(initFile));
    setDrawImage(getDrawImageIcon(drawFile));
    _drawRects.clear();
    const Vec2 a = sprite->convertToNodeSpace(_lastPoint);
    const Vec2 b = sprite->convertToNodeSpace(point);
    _lastPoint = point;
    if (!checkPictures(initFile, drawFile)) {
        return;
    }
    addDrawRects(a, b);
    applyDrawType();
    _drawRects.clear();
    if (_changed) {
        showPicture(sprite);
    }
}

void VexoDrawManager::onDrawEnd() {}

void VexoDrawManager::onClearDrawImage(const std::string& initFile) { reloadInitIcons(initFile, initFile); }

void VexoDrawManager::onDrawImageAll(const std::string& initFile, const std::string& sourceFile)
{
    reloadInitIcons(initFile, sourceFile);
}

// [SECTION] caches ------------------------------------------------------------------

Image* VexoDrawManager::getInitImageIcon(const std::string& file) { return findOrDecode(_initIcons, file); }

Image* VexoDrawManager::getDrawImageIcon(const std::string& file) { return findOrDecode(_drawIcons, file); }

Image* VexoDrawManager::findOrDecode(std::vector<DrawImageIcon>& icons, const std::string& file)
{
    for (const DrawImageIcon& icon : icons) {
        if (icon.name == file) {
            return icon.image.get();
        }
    }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithImageFile(file); // logs when it cannot; the picture stays empty
    icons.push_back(DrawImageIcon{file, image});
    return image.get();
}

void VexoDrawManager::reloadInitIcons(const std::string& initFile, const std::string& fromFile)
{
    for (DrawImageIcon& icon : _initIcons) {
        if (icon.name != initFile) {
            continue;
        }
        // In place: the picture object stays the one every holder points at.
        icon.image->initWithImageFile(fromFile);
        // Its last texture no longer shows it: the next pass makes a whole new one.
        std::erase_if(_shown, [&](const ShownPicture& shown) { return shown.image == icon.image.get(); });
    }
}

// [SECTION] footprints --------------------------------------------------------------

void VexoDrawManager::addDrawRects(Vec2 a, Vec2 b)
{
    const int radius = _radius;
    DrawRect dab;
    dab.minX = truncated(b.x - static_cast<float>(radius));
    dab.maxX = truncated(b.x + static_cast<float>(radius));
    dab.minY = truncated(b.y - static_cast<float>(radius));
    dab.maxY = truncated(b.y + static_cast<float>(radius));
    dab.centerX = truncated(b.x);
    dab.centerY = truncated(b.y);
    dab.isCircle = true;
    _drawRects.push_back(dab);
    if (!_isAuto || a == b) {
        return;
    }
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const int n = truncated(std::fabs(dx));
    const int m = truncated(std::fabs(dy));
    // Read only where it is finite: the walk along x has n ≥ 1, so dx ≠ 0.
    const float slope = dx != 0.0f ? dy / dx : 0.0f;
    const int half = _drawType == DRAW_COPY ? kCopyBandHalf : 0;
    int first = 0;
    int last = -1;
    if (m < n) {
        // Along x: bands `half` wide and `radius` tall on each side.
        const int s = dx > 0 ? 1 : -1;
        stepsNear(a.x, s, n, half, 0, _initImage->getWidth() - 1, &first, &last);
        for (int i = first; i <= last; ++i) {
            const float step = static_cast<float>(s * i);
            addBand(Vec2(a.x + step, a.y + slope * step), half, radius);
        }
    } else {
        // Along y: bands `radius` wide and `half` tall on each side.
        const int s = dy > 0 ? 1 : -1;
        stepsNear(a.y, s, m, half, 1, _initImage->getHeight(), &first, &last);
        for (int i = first; i <= last; ++i) {
            const float step = static_cast<float>(s * i);
            addBand(Vec2(dx == 0.0f ? a.x : a.x + step / slope, a.y + step), radius, half);
        }
    }
}

void VexoDrawManager::addBand(Vec2 at, int halfWidth, int halfHeight)
{
    DrawRect band;
    band.minX = truncated(at.x - static_cast<float>(halfWidth));
    band.maxX = truncated(at.x + static_cast<float>(halfWidth));
    band.minY = truncated(at.y - static_cast<float>(halfHeight));
    band.maxY = truncated(at.y + static_cast<float>(halfHeight));
    // A band that misses the picture would change nothing.
    if (band.minX > band.maxX || band.minY > band.maxY || band.maxX < 0 || band.minX >= _initImage->getWidth() ||
        band.maxY < 1 || band.minY > _initImage->getHeight()) {
        return;
    }
    band.centerX = truncated(at.x);
    band.centerY = truncated(at.y);
    band.isCircle = false;
    _drawRects.push_back(band);
}

void VexoDrawManager::applyDrawType()
{
    switch (_drawType) {
    case DRAW_COPY:
        applyCopy();
        break;
    case DRAW_COVER:
        applyCover();
        break;
    case DRAW_CLEAR:
        applyClear();
        break;
    default:
        beginPass(); // an unknown mode paints nothing
        break;
    }
}

// [SECTION] on screen ---------------------------------------------------------------

void VexoDrawManager::showPicture(Sprite* sprite)
{
    // A texture only we still hold shows nothing any more.
    std::erase_if(_shown, [](const ShownPicture& shown) { return shown.texture->getReferenceCount() == 1; });
    auto entry = std::find_if(_shown.begin(), _shown.end(),
                              [this](const ShownPicture& shown) { return shown.image == _initImage; });
    Texture2D* current = sprite->getTexture();
    // Held by the sprite and us alone, so changing it in place changes no other view.
    if (entry != _shown.end() && entry->texture.get() == current && current->getReferenceCount() == 2 &&
        current->getPixelsWide() == _initImage->getWidth() && current->getPixelsHigh() == _initImage->getHeight()) {
        current->updateRect(_initImage, _dirtyMinX, _dirtyMinRow, _dirtyMaxX - _dirtyMinX + 1,
                            _dirtyMaxRow - _dirtyMinRow + 1);
        return;
    }
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    if (!texture->initWithImage(_initImage)) {
        return;
    }
    sprite->setTexture(texture.get());
    if (entry != _shown.end()) {
        entry->texture = texture;
    } else {
        _shown.push_back(ShownPicture{_initImage, texture});
    }
}

} // namespace game
