// Loads layout files scaled to the window and anchored to an edge or corner, and
// starts the timeline stored in the same file. No state: every operation is static.
// Reading the file formats is the engine's LayoutLoader's job.
#pragma once

#include <cstdint>
#include <string>

namespace lark {
class Node;
class Timeline;
} // namespace lark

namespace game {

// Where the scaled layout's origin goes.
enum ALIGNTYPE : std::int32_t {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_BOTTOM_LEFT = 3,
    ALIGN_TOP_LEFT = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_TOP_CENTER = 6,
    ALIGN_BOTTOM_RIGHT = 7,
    ALIGN_TOP_RIGHT = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

// How the layout is scaled.
enum SCALETYPE : std::int32_t {
    SCALE_NONE = 1,
    SCALE_COVER = 2,
    SCALE_FIT = 3,
    SCALE_STRETCH = 4,
    SCALE_WIDTH = 5,
    SCALE_HEIGHT = 6,
};

class VexoReaderManager {
public:
    // Tag of the timeline run by getActionNodeFromStudio680_1024.
    static constexpr int kTimelineTag = 1101;

    // The layout's root node scaled for a w × h design and aligned; not added anywhere.
    // Null (logged by the loader) when the file cannot be loaded.
    static lark::Node* getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w,
                                         float h);
    static lark::Node* getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align, SCALETYPE scale);
    // 768 × 1024, with its timeline playing from frame 0; a one-shot timeline's node
    // removes itself from its parent when the timeline has run its course.
    static lark::Node* getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                               bool loop);
    // 680 × 1024, timeline tagged kTimelineTag; no self-removal.
    static lark::Node* getActionNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                       SCALETYPE scale, bool loop);
    // Only the timeline, started from frame 0, for the caller to run on a node of its own.
    static lark::Timeline* getActionFromStudio(const std::string& file, bool loop);

    // The origin `align` gives a box of dx × dy in the window; (0, 0) for other values.
    static void alignNode(lark::Node* node, ALIGNTYPE align, float w, float h);
    static void scaleNode(lark::Node* node, SCALETYPE scale, float w, float h);
};

} // namespace game
