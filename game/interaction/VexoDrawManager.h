// Brush painting on a sprite: wherever the finger passes, the pixels of the sprite's
// picture are replaced by (or blended towards) those of a second picture of the same
// size. Owns the picture caches (a painted picture keeps its paint across scenes
// until cleared), the stroke's last point and the brush geometry; the blend modes
// are the classes below it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"
#include "game/interaction/VexoDrawCopyManager.h"

namespace lark {
class Sprite;
}

namespace game {

class VexoDrawManager : public VexoDrawCopyManager {
public:
    static VexoDrawManager* getInstance();
    // Drops the instance with its caches (a new run of the game, tests).
    static void destroyInstance();

    // Starts a stroke at `point` (world space).
    void onDrawBegan(const lark::Vec2& point);
    // Paints one stroke segment from the last point to `point` (world space) on
    // `sprite`, whose node space is taken as the pixel space of the cached picture of
    // `initFile`; the cached picture of `drawFile` is the source.
    void onDrawImage(lark::Sprite* sprite, const lark::Vec2& point, const std::string& initFile,
                     const std::string& drawFile, DRAWTYPE drawType, int radius, bool isAuto);
    void onDrawEnd();
    // Re-decodes the cached picture of `initFile` from that file, undoing its paint.
    void onClearDrawImage(const std::string& initFile);
    // Re-decodes the cached picture of `initFile` from `sourceFile`: all painted at once.
    void onDrawImageAll(const std::string& initFile, const std::string& sourceFile);

    // The cached picture of `file`, decoded on first use. A file that cannot be
    // decoded is cached as an empty picture, so that a stroke does not retry (and
    // log) on every move.
    lark::Image* getInitImageIcon(const std::string& file);
    lark::Image* getDrawImageIcon(const std::string& file);

protected:
    VexoDrawManager() = default;

    // The footprints of a segment from a to b (node space) into `_drawRects`, in
    // order: the circle at b, then the band joining a to b when `isAuto`.
    void addDrawRects(lark::Vec2 a, lark::Vec2 b);
    // The pass of the current blend mode.
    void applyDrawType();

private:
    // The texture last made from an init picture. While the sprite it was given to
    // is its only other holder it still shows that picture, so a pass needs to bring
    // only its changed rectangle over.
    struct ShownPicture {
        lark::Image* image = nullptr;
        lark::RefPtr<lark::Texture2D> texture;
    };

    static lark::Image* findOrDecode(std::vector<DrawImageIcon>& icons, const std::string& file);
    void reloadInitIcons(const std::string& initFile, const std::string& fromFile);
    void addBand(lark::Vec2 at, int halfWidth, int halfHeight);
    void showPicture(lark::Sprite* sprite);

    std::vector<DrawImageIcon> _initIcons;
    std::vector<DrawImageIcon> _drawIcons;
    std::vector<ShownPicture> _shown;
    lark::Vec2 _lastPoint;
};

} // namespace game
