// The groom scene's build, the grooms' entrance, the tap that chooses one and the
// exit after "next".
#include "game/scenes/SelectBoyView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/state/StepEndView.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

// The groom's number (1 or 2) when `node` is one of the two grooms, else 0. Only
// the grooms are chosen and scaled: other children of the layout stay as they are.
int boyTypeOf(Node* node)
{
    if (node == nullptr) {
        return 0;
    }
    for (int type = 1; type <= 2; ++type) {
        if (node->getName() == SelectBoyView::kBoyNames[type - 1] && node->getTag() == type) {
            return type;
        }
    }
    return 0;
}

// Replaces only the running scale action, so a slide with the other tag goes on. The target is
// absolute: shrinking a groom to 0.9 twice leaves him at 0.9, not 0.81.
void scaleBoy(Node* boy, float scale)
{
    boy->stopActionByTag(SelectBoyView::kScaleActionTag);
    Action* action = boy->runAction(ScaleTo::create(SelectBoyView::kScaleSeconds, scale));
    action->setTag(SelectBoyView::kScaleActionTag);
}

} // namespace

SelectBoyView* SelectBoyView::SelectBoyViewInstance = nullptr;

SelectBoyView* SelectBoyView::create()
{
    return createAndInit<SelectBoyView>();
}

SelectBoyView::~SelectBoyView()
{
    if (SelectBoyViewInstance == this) {
        SelectBoyViewInstance = nullptr;
    }
}

void SelectBoyView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    SelectBoyViewInstance = this;
    // Comes after the layout is added, because the grooms are found among the UI node's children.
    addBoy();
}

Node* SelectBoyView::getBoy(int type) const
{
    Node* ui = getUINode();
    if (ui == nullptr) {
        return nullptr;
    }
    for (Node* child : ui->getChildren()) {
        if (boyTypeOf(child) == type) {
            return child;
        }
    }
    return nullptr;
}

// [SECTION] entrance

void SelectBoyView::addBoy()
{
    if (Node* boy = getBoy(1)) {
        const Vec2 home = boy->getPosition();
        boy->setPositionX(-home.x);
        Action* slide = boy->runAction(MoveTo::create(kSlideSeconds, home));
        slide->setTag(kMoveActionTag);
    }
    if (Node* boy = getBoy(2)) {
        const Vec2 home = boy->getPosition();
        boy->setPositionX(kBoy2StartX);
        Action* slide = boy->runAction(MoveTo::create(kSlideSeconds, home));
        slide->setTag(kMoveActionTag);
    }
    // The delay equals the slide time, 0.5 s, so taps begin to count about when the grooms arrive.
    // Changing kSlideSeconds alone would break that match.
    if (Node* ui = getUINode()) {
        // An action of the UI node: it goes with the view.
        ui->runAction(Sequence::create(DelayTime::create(kOpenDelay),
                                       CallFunc::create(whileAlive(this, [this] { _isSelect = true; }))));
    }
}

// [SECTION] the choice

bool SelectBoyView::onTouchBegan(Touch* touch, Event*)
{
    Node* ui = getUINode();
    // A click node still set means an earlier touch has not ended, so a second finger is refused.
    // Touches are also refused before the entrance is over and once the exit has begun.
    if (getClickNode() != nullptr || !_isSelect || _isLeaving || ui == nullptr) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    VexoData* data = VexoData::getInstance();
    // The loop does not stop at the first hit. Where the grooms overlap, both are handled and the
    // later child wins: his number is stored last and his pass shrinks the earlier one.
    for (Node* child : ui->getChildren()) {
        const int type = boyTypeOf(child);
        if (type == 0 || !getIsClickNode(child, point)) {
            continue;
        }
        setClickNode(child);
        // Brings back a groom whom an earlier choice had shrunk to 0.9.
        scaleBoy(child, 1.0f);
        data->setBoyType(type);
        if (ParticleSystem* sparkles = ParticleSystem::create(kChosenParticle)) {
            const Size size = child->getContentSize();
            // Half the content size is the groom's middle in his own coordinates; as his child,
            // the effect moves and scales with him.
            sparkles->setPosition(size.width * 0.5f, size.height * 0.5f);
            sparkles->setAutoRemoveOnFinish(true);
            child->addChild(sparkles);
        }
        onPlayEffect(kChosenSound);
        VexoButtonLayer* buttons = VexoButtonLayer::getInstance();
        if (buttons != nullptr && buttons->getNextButton() != nullptr && !buttons->getNextButton()->isVisible()) {
            buttons->onNextVisible(true);
        }
        // Relies on the new number being stored above; with the old one still there, the wrong
        // groom would shrink.
        for (Node* other : ui->getChildren()) {
            const int otherType = boyTypeOf(other);
            if (otherType != 0 && otherType != data->getBoyType()) {
                scaleBoy(other, kOtherScale);
            }
        }
    }
    return true;
}

void SelectBoyView::onTouchMoved(Touch*, Event*) {}

void SelectBoyView::onTouchEnded(Touch*, Event*)
{
    // Frees the guard in onTouchBegan, so that the next tap can choose again.
    setClickNode(nullptr);
}

// [SECTION] exit

void SelectBoyView::SclectBoylAction()
{
    const int chosen = VexoData::getInstance()->getBoyType();
    Node* boy = getBoy(chosen);
    if (_isLeaving || boy == nullptr) {
        return;
    }
    // Set before any action starts, so a second call returns early and taps can no longer change
    // the choice during the walk.
    _isLeaving = true;
    // Must come before the exit sequence is started, or it would stop that too, and onStepEnd
    // would not be reached. It ends a slide or scale still running, which would otherwise compete
    // with the walk.
    boy->stopAllActions();
    boy->runAction(Sequence::create(MoveTo::create(kExitSeconds, Vec2(kCentreX, kCentreY)),
                                    CallFunc::create(whileAlive(this, [this] { onStepEnd(); }))));
    // The other one leaves to his own side: groom 2 to the right, groom 1 to the left.
    const int otherType = chosen == 1 ? 2 : 1;
    if (Node* other = getBoy(otherType)) {
        // Relative to where he stands: from x 560 groom 2 goes to 1560, from x 200 groom 1 goes to
        // -800, both outside the 768 wide design.
        const float away = otherType == 2 ? kAwayDistance : -kAwayDistance;
        // Only the move is replaced; a shrink to 0.9 still running may finish on the way out.
        other->stopActionByTag(kMoveActionTag);
        Action* leave = other->runAction(MoveTo::create(kExitSeconds, other->getPosition() + Vec2(away, 0)));
        leave->setTag(kMoveActionTag);
    }
}

void SelectBoyView::onStepEnd()
{
    VexoMainLayer* main = VexoMainLayer::getInstance();
    // Without a main layer no panel is created, yet the cheer and the change to the map still
    // follow.
    if (StepEndView* panel = main != nullptr ? StepEndView::create() : nullptr) {
        main->addChild(panel);
    }
    VexoSoundManager::getInstance()->onPlayEffect(kCheerSound);
    // The wait is an action of this view, so the view has to stay on stage for it to finish. With
    // the 0.2 s walk, the map comes about 2.7 s after the exit began.
    runAction(Sequence::create(DelayTime::create(kMapDelay), CallFunc::create([] {
                                   VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
                               })));
}

} // namespace game
