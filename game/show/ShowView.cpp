// The show scene's build from the stored choices, the drags and mirrorings of the
// couple, and the cake switches.
#include "game/show/ShowView.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/CaiNiXiHuanView.h"
#include "game/show/ShowToolView.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

// Assembles the final scene from the stored choices and lets the player arrange it. onRun builds
// the layout, dresses it through the inherited add calls, shows the chosen groom, then adds the
// hidden photo frame and the tool view. In a touch, onTouchBegan either flips the cake at once or
// stores a figure as the click node; onTouchMoved drags that node and onTouchEnded decides whether
// it was a tap. Two points are tracked for this: one stays at the start for the tap test, the
// other follows the finger.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

Node* childOf(Node* parent, const char* name)
{
    return parent != nullptr ? parent->getChildByName(name) : nullptr;
}

} // namespace

ShowView* ShowView::ShowViewInstance = nullptr;

ShowView* ShowView::create()
{
    return createAndInit<ShowView>();
}

ShowView::~ShowView()
{
    // A newer view may have registered itself before this one dies; its pointer must survive.
    if (ShowViewInstance == this) {
        ShowViewInstance = nullptr;
    }
}

void ShowView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_BOTTOM_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    ShowViewInstance = this;

    // The look as the earlier steps left it, without sparkles.
    addSaveFace();
    addDaGao(false, nullptr, Vec2());
    addNaiYou(false, nullptr, Vec2());
    addHua(false, nullptr, Vec2());
    addZhuangShi(false, nullptr, Vec2());
    addDressedBride();

    if (Node* boys = childOf(getUINode(), kBoysName)) {
        const int type = VexoData::getInstance()->getBoyType();
        for (Node* boy : boys->getChildren()) {
            // The tag decides, not the name. getBoy searches by the same tag, so the groom shown
            // here is the one that the tool view zooms and resets.
            boy->setVisible(boy->getTag() == type);
        }
    }

    _photoFrame = VexoReaderManager::getNodeFromStudio(kFrameFile, ALIGN_BOTTOM_CENTER, SCALE_COVER, kDesignWidth,
                                                       kDesignHeight);
    if (_photoFrame != nullptr) {
        addChild(_photoFrame);
        // ShowToolView reveals it through getPhotoFrame when the camera is tapped and hides it
        // again before the capture.
        _photoFrame->setVisible(false);
    }
    if (Node* showCake = childOf(getSwitches(), kShowCakeName)) {
        // The cake starts visible, so just the hiding switch is offered, the same state that
        // setCakeShown(true) produces.
        showCake->setVisible(false);
    }

    if (ShowToolView* tools = ShowToolView::create()) {
        addChild(tools);
    }

    // An action of this view: a switch away within the second brings no panel.
    runAction(Sequence::create(DelayTime::create(kPanelDelay), CallFunc::create([] {
                                   // Looked up when the delay ends. Without a layer to hold it, no
                                   // panel is created at all.
                                   VexoUiLayer* ui = VexoUiLayer::getInstance();
                                   CaiNiXiHuanView* panel = ui != nullptr ? CaiNiXiHuanView::create() : nullptr;
                                   if (panel != nullptr) {
                                       ui->addChild(panel);
                                   }
                               })));
}

Node* ShowView::getGirl() const
{
    return childOf(getUINode(), kGirlName);
}

Node* ShowView::getSwitches() const
{
    return childOf(getUINode(), kSwitchesName);
}

Node* ShowView::getBoy() const
{
    Node* boys = childOf(getUINode(), kBoysName);
    return boys != nullptr ? boys->getChildByTag(VexoData::getInstance()->getBoyType()) : nullptr;
}

bool ShowView::isMovable(const Node* node)
{
    if (node == nullptr) {
        return false;
    }
    const std::string& name = node->getName();
    // Guards moving and mirroring alike: a click node with another name is left where it is.
    return name == kGirlName || name == kBoyNames[0] || name == kBoyNames[1];
}

// Cake, stand and hiding switch share one state and the showing switch has the opposite, so one
// switch is on offer at a time. Missing nodes are skipped.
void ShowView::setCakeShown(bool shown)
{
    Node* switches = getSwitches();
    if (Node* hide = childOf(switches, kHideCakeName)) {
        hide->setVisible(shown);
    }
    if (Node* show = childOf(switches, kShowCakeName)) {
        show->setVisible(!shown);
    }
    for (const char* name : {kStandName, kCakeName}) {
        if (Node* node = childOf(getUINode(), name)) {
            node->setVisible(shown);
        }
    }
}

// [SECTION] touches

bool ShowView::onTouchBegan(Touch* touch, Event*)
{
    const Vec2 point = touch->getLocation();
    _touchStart = point;
    _lastTouch = point;
    // Forget the last figure first. A switch tap also answers true, and without this its move and
    // end events would drag or mirror the figure touched before.
    setClickNode(nullptr);
    Node* switches = getSwitches();
    // Switches are tested ahead of the figures, so a bride or groom dragged over one cannot block
    // it.
    if (getIsClickNode(childOf(switches, kShowCakeName), point)) {
        setCakeShown(true);
        return true;
    }
    if (getIsClickNode(childOf(switches, kHideCakeName), point)) {
        setCakeShown(false);
        return true;
    }
    if (Node* girl = getGirl(); getIsClickNode(girl, point)) {
        setClickNode(girl);
        return true;
    }
    Node* boys = childOf(getUINode(), kBoysName);
    for (const char* name : kBoyNames) {
        if (Node* boy = childOf(boys, name); getIsClickNode(boy, point)) {
            setClickNode(boy);
            return true;
        }
    }
    return false;
}

void ShowView::onTouchMoved(Touch* touch, Event*)
{
    Node* node = getClickNode();
    if (!isMovable(node) || node->getParent() == nullptr) {
        return;
    }
    const Vec2 point = touch->getLocation();
    Node* parent = node->getParent();
    // Converting both points gives the step in the parent's units: under a parent scaled to 0.5, a
    // finger step of 20 points moves the node by 40.
    const Vec2 delta = parent->convertToNodeSpace(point) - parent->convertToNodeSpace(_lastTouch);
    node->setPosition(node->getPosition() + delta);
    // Only this point advances; _touchStart has to stay put for the tap test in onTouchEnded.
    _lastTouch = point;
}

void ShowView::onTouchEnded(Touch* touch, Event*)
{
    Node* node = getClickNode();
    if (!isMovable(node)) {
        return;
    }
    const Vec2 point = touch->getLocation();
    // The cast drops the fraction, so 10.9 points still count as 10 and pass as a tap, while 11 do
    // not. Only start and end are compared: a long drag that returns to its start mirrors the
    // figure too.
    const int dx = static_cast<int>(std::abs(point.x - _touchStart.x));
    const int dy = static_cast<int>(std::abs(point.y - _touchStart.y));
    if (dx <= kTapSlop && dy <= kTapSlop) {
        // Flipping the sign keeps the size: 0.9 becomes −0.9 and the next tap brings it back. Any
        // small shift made during the tap remains.
        node->setScaleX(-node->getScaleX());
    }
}

} // namespace game
