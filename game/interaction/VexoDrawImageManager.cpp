// The brush's pictures and settings, the picture check and the pass bookkeeping.
#include "game/interaction/VexoDrawImageManager.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

using namespace lark;

namespace game {

Image* VexoDrawImageManager::getInitImage() const { return _initImage; }
void VexoDrawImageManager::setInitImage(Image* image) { _initImage = image; }
Image* VexoDrawImageManager::getDrawImage() const { return _drawImage; }
void VexoDrawImageManager::setDrawImage(Image* image) { _drawImage = image; }
bool VexoDrawImageManager::getIsAuto() const { return _isAuto; }
void VexoDrawImageManager::setIsAuto(bool isAuto) { _isAuto = isAuto; }
int VexoDrawImageManager::getRadius() const { return _radius; }
void VexoDrawImageManager::setRadius(int radius) { _radius = radius; }
DRAWTYPE VexoDrawImageManager::getDrawType() const { return _drawType; }
void VexoDrawImageManager::setDrawType(DRAWTYPE drawType) { _drawType = drawType; }

bool VexoDrawImageManager::checkPictures(const std::string& initFile, const std::string& drawFile)
{
    // Decoded pictures are always 8-bit RGBA (the decoder expands grey, palette and
    // 16-bit files), so only a failed decode or a second size can reach us.
    const bool initEmpty = _initImage == nullptr || _initImage->getWidth() <= 0 || _initImage->getHeight() <= 0;
    const bool drawEmpty = _drawImage == nullptr || _drawImage->getWidth() <= 0 || _drawImage->getHeight() <= 0;
    if (!initEmpty && !drawEmpty && _initImage->getWidth() == _drawImage->getWidth() &&
        _initImage->getHeight() == _drawImage->getHeight()) {
        return true;
    }
    // Once per stroke and pair: a refused stroke would otherwise log on every move.
    const std::string key = initFile + '\n' + drawFile;
    if (_refusal != key) {
        _refusal = key;
        if (initEmpty || drawEmpty) {
            logf("VexoDrawManager: no picture to paint with (%s, %s)", initEmpty ? initFile.c_str() : "ok",
                 drawEmpty ? drawFile.c_str() : "ok");
        } else {
            logf("VexoDrawManager: %s is %d x %d but %s is %d x %d; not painted", initFile.c_str(),
                 _initImage->getWidth(), _initImage->getHeight(), drawFile.c_str(), _drawImage->getWidth(),
                 _drawImage->getHeight());
        }
    }
    return false;
}

void VexoDrawImageManager::beginPass()
{
    _changed = false;
    _dirtyMinX = _dirtyMinRow = std::numeric_limits<int>::max();
    _dirtyMaxX = _dirtyMaxRow = std::numeric_limits<int>::min();
}

std::int64_t VexoDrawImageManager::floorSqrtBelow(std::int64_t value)
{
    // The double square root is within one of the answer for any value we meet;
    // the two loops make it exact.
    std::int64_t h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value - 1)));
    while (h > 0 && h * h >= value) {
        --h;
    }
    while ((h + 1) * (h + 1) < value) {
        ++h;
    }
    return h;
}

} // namespace game
