// The camera's entrance, the photo mode, the tape's zoom and the shutter.
#include "game/show/ShowToolView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/show/ShowView.h"

using namespace lark;

namespace game {

namespace {

// Runs the camera interplay on top of the show scene. onRun loads the controls and leaves only the
// camera visible. A tap on the camera swaps it for the photo tools and reveals the parent's photo
// frame. Dragging the knob turns its height into a scale for the couple, and the shutter goes
// through takePhoto, which hides, captures, restores and schedules the couple's reset. The frame,
// the switches and the couple belong to ShowView, reached through the parent on each use.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

void setShown(Node* node, bool shown)
{
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

} // namespace

ShowToolView* ShowToolView::create()
{
    return createAndInit<ShowToolView>();
}

void ShowToolView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    if (Node* camera = getPart(kCameraName)) {
        // The layout's position is the slide's target, so it has to be read before the start x
        // overwrites it.
        const Vec2 home = camera->getPosition();
        camera->setPositionX(kCameraStartX);
        camera->runAction(EaseBackOut::create(MoveTo::create(kCameraSeconds, home)));
    }
    for (const char* name : {kTapeName, kFocusName, kShutterName, kArrowName}) {
        setShown(getPart(name), false);
    }
}

Node* ShowToolView::getPart(const char* name) const
{
    Node* ui = getUINode();
    return ui != nullptr ? ui->findDescendantByName(name) : nullptr;
}

ShowView* ShowToolView::getShowView() const
{
    // Null when the parent is of another type or there is none; callers check before using it.
    return dynamic_cast<ShowView*>(getParent());
}

void ShowToolView::setPhotoMode(bool on)
{
    for (const char* name : {kTapeName, kArrowName, kFocusName, kShutterName}) {
        setShown(getPart(name), on);
    }
    // The camera is the opposite of the tools, so the two sets are never switched on together.
    setShown(getPart(kCameraName), !on);
}

// [SECTION] touches

bool ShowToolView::onTouchBegan(Touch* touch, Event*)
{
    const Vec2 point = touch->getLocation();
    _touchStart = point;
    if (Node* knob = getPart(kKnobName); getIsClickNode(knob, point)) {
        if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
            effects->removeMoveHead();
        }
        setClickNode(knob);
        // The knob is the one part that answers true: onTouchMoved has work to do for it alone.
        return true;
    }
    if (getIsClickNode(getPart(kCameraName), point)) {
        if (ShowView* show = getShowView()) {
            setShown(show->getPhotoFrame(), true);
        }
        setPhotoMode(true);
        return false;
    }
    // A shutter at an opacity below 255 takes no photo, even when the point hits it.
    if (Node* shutter = getPart(kShutterName); getIsClickNode(shutter, point) && shutter->getOpacity() == 255) {
        setClickNode(shutter);
        takePhoto();
    }
    return false;
}

void ShowToolView::takePhoto()
{
    ShowView* show = getShowView();
    Node* switches = show != nullptr ? show->getSwitches() : nullptr;
    // What the photo must not show: the frame, the camera's own controls, the switches.
    if (show != nullptr) {
        setShown(show->getPhotoFrame(), false);
    }
    setShown(getPart(kShutterName), false);
    // Hides every control under this view at once, the tape included. It must precede onSave,
    // because the steps after that call make things visible again.
    setVisible(false);
    setShown(switches, false);

    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->onSave(nullptr);
    }

    setPhotoMode(false);
    if (Node* knob = getPart(kKnobName)) {
        // 76.13 is the middle of the range: (3.45 + 148.81) / 2. Moving the knob here rescales
        // nobody; the couple's size changes with the next drag or the delayed reset.
        knob->setPositionY(kKnobRest);
    }
    setShown(switches, true);

    // On the UI node: it goes with the scene. The couple keeps its zoom till then.
    if (Node* ui = getUINode(); ui != nullptr && show != nullptr) {
        ui->runAction(Sequence::create(DelayTime::create(kResetDelay),
                                       CallFunc::create(whileAlive(show, [show] {
                                           // The figures are looked up when the delay ends, not
                                           // when the photo is taken. A position or scale given to
                                           // them in that half second is overwritten.
                                           if (Node* girl = show->getGirl()) {
                                               girl->setScale(kResetScale);
                                               girl->setPosition(kGirlHome);
                                           }
                                           if (Node* boy = show->getBoy()) {
                                               boy->setScale(kResetScale);
                                               boy->setPosition(kBoyHome);
                                           }
                                       }))));
    }
    setVisible(true);
}

void ShowToolView::onTouchMoved(Touch* touch, Event*)
{
    Node* knob = getClickNode();
    if (knob == nullptr || knob->getName() != kKnobName || knob->getParent() == nullptr) {
        return;
    }
    const Vec2 point = touch->getLocation();
    Node* tape = knob->getParent();
    // Both points are converted before subtracting, so the step is in the tape's own units however
    // the layout is scaled.
    const float dy = tape->convertToNodeSpace(point).y - tape->convertToNodeSpace(_touchStart).y;
    // During a drag this holds the previous point, so the next event adds just its own step.
    _touchStart = point;
    // Travel past either end is dropped rather than stored: the knob follows as soon as the finger
    // turns back.
    knob->setPositionY(std::clamp(knob->getPositionY() + dy, kKnobBottom, kKnobTop));

    ShowView* show = getShowView();
    if (show == nullptr) {
        return;
    }
    // Lower means larger. At the bottom k = (152.26 − 3.45) / 148.81 = 1, so the scales are 1.15
    // and 1.25; at the top k is about 0.023, giving about 0.66 and 0.76.
    const float k = (kZoomOrigin - knob->getPositionY()) / kKnobTop;
    if (Node* girl = show->getGirl()) {
        girl->setScale(kGirlBaseScale + kZoomRange * k);
    }
    if (Node* boy = show->getBoy()) {
        boy->setScale(kBoyBaseScale + kZoomRange * k);
    }
}

void ShowToolView::onTouchEnded(Touch*, Event*) {}

} // namespace game
