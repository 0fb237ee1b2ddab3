// The map's build from its two layouts, the figure's stored place, the cloud drift and
// the tap that picks a step, a number or the cabinet.
#include "game/state/MapView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

constexpr const char* kClickSound = "click_btn.mp3";
constexpr const char* kSparkles = "xiaoxing.plist";

FiniteTimeAction* popTo(float sx, float sy)
{
    return EaseBackOut::create(ScaleTo::create(MapView::kPopTime, sx, sy));
}

} // namespace

MapView* MapView::create()
{
    return createAndInit<MapView>();
}

CURRENTSCENE MapView::getStepScene(int tag)
{
    switch (tag) {
    case 1:
        return SCENE_MASK;
    case 2:
        return SCENE_MAKE_UP;
    case 3:
        return SCENE_DRESS;
    case 4:
        return SCENE_DANGAO;
    case 5:
        return SCENE_SELECT_BOY;
    case 6:
        return SCENE_SHOW;
    default:
        return SCENE_NONE;
    }
}

Node* MapView::findMapChild(const char* name) const
{
    return getUINode() != nullptr ? getUINode()->getChildByName(name) : nullptr;
}

// [SECTION] build

void MapView::onRun()
{
    if (Node* background = VexoReaderManager::getActionNodeFromStudio(kBackgroundFile, ALIGN_BOTTOM_CENTER,
                                                                       SCALE_COVER, true)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* map = VexoReaderManager::getActionNodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, true)) {
        setUINode(map);
        addChild(map);
    }

    // Both coordinates must be set: a figure stored on an edge line is not placed.
    VexoData* data = VexoData::getInstance();
    if (data->getMapRoleX() > 0.0f && data->getMapRoleY() > 0.0f) {
        if (Node* figure = findMapChild(kFigureName)) {
            figure->setPosition(data->getMapRoleX(), data->getMapRoleY());
        }
    }
    addYunCaiAction();
}

void MapView::addYunCaiAction()
{
    Node* clouds[3] = {findMapChild("yun1"), findMapChild("yun2"), findMapChild("yun3")};
    // The start points are read before any cloud moves: the second and third clouds
    // head for their neighbours' start points, not for where those are later.
    Vec2* starts[3] = {&_cloudStart1, &_cloudStart2, &_cloudStart3};
    for (int i = 0; i < 3; ++i) {
        if (clouds[i] != nullptr) {
            *starts[i] = clouds[i]->getPosition();
        }
    }
    const Vec2 targets[3] = {Vec2(_cloudStart1.x - kFirstCloudDrift, _cloudStart1.y), _cloudStart1, _cloudStart2};
    for (int i = 0; i < 3; ++i) {
        if (clouds[i] == nullptr) {
            continue;
        }
        clouds[i]->runAction(RepeatForever::create(Sequence::create(MoveTo::create(kCloudDriftTime, targets[i]),
                                                                    Place::create(*starts[i]),
                                                                    DelayTime::create(kCloudPause))));
    }
}

// [SECTION] touches

Node* MapView::findHitChild(Node* group, const char* name, Vec2 point) const
{
    if (group == nullptr) {
        return nullptr;
    }
    for (Node* child : group->getChildren()) {
        if (child->getName() == name && getIsClickNode(child, point)) {
            return child;
        }
    }
    return nullptr;
}

bool MapView::onTouchBegan(Touch* touch, Event*)
{
    // A step is already chosen and its switch is on the way.
    if (getClickNode() != nullptr) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    // Steps before numbers before the cabinet: a tap on a step the cabinet overlaps
    // is the step's.
    Node* hit = findHitChild(findMapChild(kStepName), kStepName, point);
    if (hit == nullptr) {
        hit = findHitChild(findMapChild(kNumberName), kNumberName, point);
    }
    if (hit == nullptr) {
        Node* cabinet = findMapChild(kCabinetName);
        hit = getIsClickNode(cabinet, point) ? cabinet : nullptr;
    }
    if (hit == nullptr) {
        return false;
    }
    setClickNode(hit);
    return true;
}

void MapView::onTouchEnded(Touch*, Event*)
{
    onSeleteScene();
}

void MapView::onSeleteScene()
{
    Node* node = getClickNode();
    if (node == nullptr) {
        return;
    }
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    node->runAction(Sequence::create(popTo(sx * kPopFactor, sy * kPopFactor), popTo(sx, sy),
                                     DelayTime::create(kSwitchDelay),
                                     CallFunc::create(whileAlive(this, [this] { switchToClickNode(); }))));
    VexoEffectLayer::getInstance()->addParticle(kSparkles, node);
    VexoSoundManager::getInstance()->onPlayEffect(kClickSound);
}

void MapView::switchToClickNode()
{
    // The click node stays set: if a trophy notice refuses the switch, the map takes
    // no more taps until it is built again.
    Node* node = getClickNode();
    if (node == nullptr) {
        return;
    }
    CURRENTSCENE scene = SCENE_NONE;
    if (node->getName() == kStepName || node->getName() == kNumberName) {
        scene = getStepScene(node->getTag());
    } else if (node->getName() == kCabinetName) {
        scene = SCENE_TROPHY;
    }
    if (scene != SCENE_NONE) {
        VexoScreenManager::getInstance()->changeScene(scene, true);
    }
}

} // namespace game
