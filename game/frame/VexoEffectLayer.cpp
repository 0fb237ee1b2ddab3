// The effect layer's singleton, its touch guard and star schedule, and the effects it
// hosts: stars, particle bursts and the two guide hands. The drag copy is put here by
// the drag-and-drop base; the loading view by the scene switcher.
#include "game/frame/VexoEffectLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSingletons.h"

using namespace lark;

namespace game {

namespace {

VexoEffectLayer* gEffectLayer = nullptr;

constexpr const char* kStarKey = "screenStar";
constexpr const char* kStarPicture = "xingxing.png";
constexpr const char* kClickHeadPicture = "tishi1_gongju.png";
constexpr const char* kClickHeadPressed = "tishi2_gongju.png";
constexpr const char* kMoveHeadPicture = "head.png";
constexpr int kStarsPerTick = 5;
constexpr float kStarGrowTime = 0.3f;
constexpr float kStarTurnTime = 0.5f;
constexpr float kStarTurnDegrees = 20.0f;
constexpr float kStarFadeTime = 0.3f;
constexpr float kClickFrameTime = 0.3f;
constexpr float kMoveTime = 1.0f;
constexpr float kMoveBackTime = 0.01f;

float smallScale()
{
    return VexoScreenManager::getScreenSmallScale(768, 1024);
}

// rand() mod ⌊extent⌋, and 0 for an extent below one point (no division by zero).
float randomBelow(float extent)
{
    const int whole = static_cast<int>(std::floor(extent));
    return whole > 0 ? static_cast<float>(std::rand() % whole) : 0.0f;
}

// The node's position in world space, through its parent.
Vec2 worldPositionOf(const Node* node)
{
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

VexoEffectLayer* VexoEffectLayer::getInstance()
{
    if (gEffectLayer == nullptr) {
        gEffectLayer = lark::createAndInit<VexoEffectLayer>();
        // Kept for the whole run, also before the root scene holds it.
        if (gEffectLayer != nullptr) {
            gEffectLayer->retain();
            VexoSingletons::add("VexoEffectLayer", &VexoEffectLayer::destroyInstance);
        }
    }
    return gEffectLayer;
}

void VexoEffectLayer::destroyInstance()
{
    if (gEffectLayer != nullptr) {
        gEffectLayer->removeFromParent();
        gEffectLayer->release();
        gEffectLayer = nullptr;
    }
}

bool VexoEffectLayer::init()
{
    return lark::Layer::init();
}

// [SECTION] stage: touch guard and star schedule

void VexoEffectLayer::onEnter()
{
    lark::Layer::onEnter();
    // The layer's own listener: heard while the layer is on the stage, so `this` never
    // outlives the layer in it.
    if (!_touchListener) {
        EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Only the down is claimed, and only while a copy is being dragged: the
        // dragging finger was claimed below before the copy existed and keeps its
        // moves; any other finger is swallowed until the copy goes.
        listener->onTouchBegan = [this](Touch*, Event*) { return getChildByName(kDropViewName) != nullptr; };
        listener->onTouchMoved = [](Touch*, Event*) {};
        listener->onTouchEnded = [](Touch*, Event*) {};
        listener->onTouchCancelled = [](Touch*, Event*) {};
        _touchListener = RefPtr<EventListenerTouchOneByOne>(listener);
        addEventListenerWithFixedPriority(listener, kTouchPriority);
    }
    schedule([this](float) {
        if (getIsScreenStar()) {
            addScreenStar();
        }
    }, kStarInterval, kRepeatForever, 0.0f, kStarKey);
}

void VexoEffectLayer::onExit()
{
    unschedule(kStarKey);
    lark::Layer::onExit();
}

// [SECTION] stars and particles

void VexoEffectLayer::addScreenStar()
{
    const Size win = Director::getInstance()->getWinSize();
    const float bigScale = VexoScreenManager::getScreenBigScale(768, 1024);
    for (int i = 0; i < kStarsPerTick; ++i) {
        Sprite* star = Sprite::create(kStarPicture);
        if (star == nullptr) {
            return; // the picture is missing: one log line from the sprite is enough
        }
        star->setScale(0.0f);
        const float x = randomBelow(win.width);
        const float y = randomBelow(win.height);
        star->setPosition(x, y);
        addChild(star);
        const float size = bigScale * static_cast<float>(std::rand() % 10) / 10.0f;
        star->runAction(Sequence::create(ScaleTo::create(kStarGrowTime, size),
                                         RotateTo::create(kStarTurnTime, kStarTurnDegrees),
                                         FadeTo::create(kStarFadeTime, 0), RemoveSelf::create()));
    }
}

void VexoEffectLayer::addParticle(const std::string& file, Vec2 point)
{
    ParticleSystem* particles = ParticleSystem::create(file);
    if (particles == nullptr) {
        return; // logged by the particle system
    }
    particles->setPosition(point);
    particles->setScale(smallScale());
    // Not removed here: the burst stays (spent) until a scene change clears the layer.
    addChild(particles, 0);
}

void VexoEffectLayer::addParticle(const std::string& file, Node* node)
{
    if (node == nullptr) {
        logf("effects: no node for the particles %s", file.c_str());
        return;
    }
    addParticle(file, convertToNodeSpace(worldPositionOf(node)));
}

// [SECTION] guide hands

void VexoEffectLayer::addClickHead(Node* node, HEADPOSITION position)
{
    if (node == nullptr) {
        log("effects: no node for the click hand");
        return;
    }
    removeClickHead();
    Sprite* hand = Sprite::create(kClickHeadPicture);
    if (hand == nullptr) {
        return;
    }
    hand->setName(kClickHeadName);
    hand->setScale(smallScale());
    hand->setAnchorPoint(Vec2(0.25f, 0.7f));

    Vec2 point = convertToNodeSpace(worldPositionOf(node));
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    const float sx = VexoScreenManager::getScreenNodeScaleX(node);
    const float sy = VexoScreenManager::getScreenNodeScaleY(node);
    // Every other value points at the anchor itself.
    if (position == HEAD_RIGHT) {
        point.x += (size.width - size.width * anchor.x) * sx;
    } else if (position == HEAD_CENTER) {
        point.x += (0.5f * size.width - size.width * anchor.x) * sx;
        point.y += (0.5f * size.height - size.height * anchor.y) * sy;
    }
    hand->setPosition(point);
    addChild(hand, kHeadDepth);

    Animation* tap = Animation::create({kClickHeadPicture, kClickHeadPressed}, kClickFrameTime);
    tap->setRestoreOriginalFrame(true);
    hand->runAction(RepeatForever::create(Animate::create(tap)));
}

void VexoEffectLayer::removeClickHead()
{
    if (Node* hand = getChildByName(kClickHeadName)) {
        hand->removeFromParentAndCleanup(true);
    }
}

void VexoEffectLayer::addMoveHead(Vec2 from, Vec2 to)
{
    removeMoveHead();
    Sprite* hand = Sprite::create(kMoveHeadPicture);
    if (hand == nullptr) {
        return;
    }
    hand->setName(kMoveHeadName);
    hand->setAnchorPoint(Vec2(0.2f, 1.0f));
    hand->setScale(smallScale());
    hand->setPosition(from);
    addChild(hand, kHeadDepth);
    hand->runAction(
        RepeatForever::create(Sequence::create(MoveTo::create(kMoveTime, to), MoveTo::create(kMoveBackTime, from))));
}

void VexoEffectLayer::addMoveHead(Node* node, Vec2 to)
{
    if (node == nullptr) {
        log("effects: no node for the move hand");
        return;
    }
    addMoveHead(convertToNodeSpace(worldPositionOf(node)), to);
}

void VexoEffectLayer::removeMoveHead()
{
    if (Node* hand = getChildByName(kMoveHeadName)) {
        hand->removeFromParentAndCleanup(true);
    }
}

} // namespace game
