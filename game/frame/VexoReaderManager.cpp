// Layout loading with scaling and alignment to the window.
#include "game/frame/VexoReaderManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "game/frame/VexoScreenManager.h"

using namespace lark;

namespace game {

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;
constexpr float kPanelWidth = 680.0f;
constexpr float kPanelHeight = 1024.0f;

// The four scales a SCALETYPE picks from, for one design size.
struct Scales {
    float cover;
    float fit;
    float fullX;
    float fullY;
};

// Cover is the larger of the two window-to-design ratios and fit the smaller. A 768 × 1024 design
// in a 1536 × 1536 window gives fullX 2 and fullY 1.5, hence cover 2 and fit 1.5.
Scales scalesFor(float w, float h)
{
    return {VexoScreenManager::getScreenBigScale(w, h), VexoScreenManager::getScreenSmallScale(w, h),
            VexoScreenManager::getScreenFullScaleX(w), VexoScreenManager::getScreenFullScaleY(h)};
}

// The same four scales for the 680 × 1024 panel, taken from the fixed-size functions. They belong
// with kPanelWidth and kPanelHeight when the node is aligned.
Scales scales680_1024()
{
    return {VexoScreenManager::getScreenBigScale680_1024(), VexoScreenManager::getScreenSmallScale680_1024(),
            VexoScreenManager::getScreenFullScaleX680_1024(), VexoScreenManager::getScreenFullScaleY680_1024()};
}

void applyScale(Node* node, SCALETYPE scale, const Scales& s)
{
    switch (scale) {
    case SCALE_COVER:
        node->setScale(s.cover);
        break;
    case SCALE_FIT:
        node->setScale(s.fit);
        break;
    case SCALE_STRETCH:
        node->setScale(s.fullX, s.fullY);
        break;
    case SCALE_WIDTH:
        node->setScale(s.fullX);
        break;
    case SCALE_HEIGHT:
        node->setScale(s.fullY);
        break;
    default: // SCALE_NONE and anything else: the file's own scale stays
        break;
    }
}

// The shared path of both getNodeFromStudio variants. `w` and `h` must be the design size that
// `scales` was computed for, or the alignment works with the wrong box.
Node* loadScaledAligned(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h,
                        const Scales& scales)
{
    Node* node = LayoutLoader::createNode(file);
    if (node == nullptr) {
        return nullptr;
    }
    // Scaling comes first because alignNode reads the node's scale to work out how large the box
    // is on screen.
    applyScale(node, scale, scales);
    VexoReaderManager::alignNode(node, align, w, h);
    return node;
}

// Runs the file's timeline on `node` from frame 0; null when the file has none to give.
Timeline* playTimeline(Node* node, const std::string& file, bool loop)
{
    Timeline* timeline = LayoutLoader::createTimeline(file);
    if (timeline == nullptr) {
        return nullptr;
    }
    // The timeline is handed to the node before it is told to play, and the node then drives it as
    // one of its actions.
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return timeline;
}

} // namespace

void VexoReaderManager::scaleNode(Node* node, SCALETYPE scale, float w, float h)
{
    if (node != nullptr) {
        applyScale(node, scale, scalesFor(w, h));
    }
}

// Works from the design size times the node's current scale, not from the node's content size, so
// it has to be called again after a change of scale. The result is the position of the box's lower
// left corner. In a 1536 × 1536 window a 768 × 1024 design at scale 1.5 measures 1152 × 1536, so
// ALIGN_CENTER puts it at (192, 0).
void VexoReaderManager::alignNode(Node* node, ALIGNTYPE align, float w, float h)
{
    if (node == nullptr) {
        return;
    }
    const float dx = node->getScaleX() * w;
    const float dy = node->getScaleY() * h;
    // Any earlier position is dropped here, which is what the default case of the switch relies
    // on.
    node->setPosition(0.0f, 0.0f);
    const Size win = Director::getInstance()->getWinSize();
    const float centreX = (win.width - dx) * 0.5f;
    // Negative when the box is larger than the window: a height of 2048 in a window of 1536 gives
    // -256, so the overhang is split evenly between top and bottom.
    const float centreY = (win.height - dy) * 0.5f;
    const float right = win.width - dx;
    const float top = win.height - dy;
    switch (align) {
    case ALIGN_CENTER:
        node->setPosition(centreX, centreY);
        break;
    case ALIGN_TOP_LEFT:
        node->setPosition(0.0f, top);
        break;
    case ALIGN_LEFT_CENTER:
        node->setPosition(0.0f, centreY);
        break;
    case ALIGN_TOP_CENTER:
        node->setPosition(centreX, top);
        break;
    case ALIGN_BOTTOM_RIGHT:
        node->setPosition(right, 0.0f);
        break;
    case ALIGN_TOP_RIGHT:
        node->setPosition(right, top);
        break;
    case ALIGN_RIGHT_CENTER:
        node->setPosition(right, centreY);
        break;
    case ALIGN_BOTTOM_CENTER:
        node->setPosition(centreX, 0.0f);
        break;
    default: // ALIGN_NONE, ALIGN_BOTTOM_LEFT and anything else: the origin
        break;
    }
}

Node* VexoReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w,
                                           float h)
{
    return loadScaledAligned(file, align, scale, w, h, scalesFor(w, h));
}

Node* VexoReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align, SCALETYPE scale)
{
    return loadScaledAligned(file, align, scale, kPanelWidth, kPanelHeight, scales680_1024());
}

Node* VexoReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                 bool loop)
{
    Node* node = getNodeFromStudio(file, align, scale, kDesignWidth, kDesignHeight);
    if (node == nullptr) {
        return nullptr;
    }
    Timeline* timeline = playTimeline(node, file, loop);
    // The removal is a second action running beside the timeline, timed from its length rather
    // than triggered by its end. Without a timeline the length is 0 and the node is removed as
    // soon as the sequence runs. A looping node stays until its owner removes it.
    if (!loop) {
        // A one-shot animation cleans up after itself once its last frame has shown.
        int frames = timeline != nullptr ? timeline->getDuration() : 0;
        // Both operands are cast so that the fraction of a second is kept; an integer division
        // would cut the animation's tail off.
        float seconds = static_cast<float>(frames) / static_cast<float>(Timeline::kFramesPerSecond);
        node->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create()));
    }
    return node;
}

Node* VexoReaderManager::getActionNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                         SCALETYPE scale, bool loop)
{
    Node* node = getNodeFromStudio680_1024(file, align, scale);
    if (node == nullptr) {
        return nullptr;
    }
    Timeline* timeline = LayoutLoader::createTimeline(file);
    if (timeline != nullptr) {
        // Tagged before it runs, so that callers can find this timeline on the node by
        // kTimelineTag. Without a timeline in the file the node is still returned, just without
        // animation.
        timeline->setTag(kTimelineTag);
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, loop);
    }
    return node;
}

Timeline* VexoReaderManager::getActionFromStudio(const std::string& file, bool loop)
{
    Timeline* timeline = LayoutLoader::createTimeline(file);
    if (timeline != nullptr) {
        // Set playing before any node runs it; it advances only once the caller has run it on a
        // node. Null is passed on when the file gives no timeline.
        timeline->gotoFrameAndPlay(0, loop);
    }
    return timeline;
}

} // namespace game
