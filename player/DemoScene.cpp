// Building the demo scene from its layout and making it touchable.
#include "player/DemoScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "player/DemoWidgets.h"
#include "player/Selector.h"

namespace lark::player {

namespace {

// Listeners hear touches whatever their node's visibility; a hidden node must not
// take them.
bool touchIsOn(const Node* node, const Touch* touch)
{
    if (!isShown(*node)) {
        return false;
    }
    return node->hitTestContent(touch->getLocation());
}

void addSubtreeBelow(Node* node, std::vector<Node*>& out)
{
    for (Node* child : node->getChildren()) {
        out.push_back(child);
        addSubtreeBelow(child, out);
    }
}

} // namespace

DemoScene* DemoScene::create()
{
    return createAndInit<DemoScene>();
}

bool DemoScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    setName("demo_scene");
    addBackKeyListener();
    scheduleOnce([](float) { log("demo ready"); }, 0.5f, "demo_ready");

    Node* layout = LayoutLoader::createNode(kLayoutFile);
    if (layout == nullptr) {
        logf("demo: no layout %s in the asset pack; the scene stays empty", kLayoutFile);
        return true;
    }
    addChild(layout);
    if (Timeline* timeline = LayoutLoader::createTimeline(kLayoutFile)) {
        timeline->gotoFrameAndPlay(0, true);
        layout->runAction(timeline);
    }
    // Only the layout's own nodes count taps; the widgets take their touches themselves.
    std::vector<Node*> nodes;
    addSubtreeBelow(layout, nodes);
    for (Node* node : nodes) {
        addTouchListener(node);
    }
    _status = RefPtr<Node>(layout->findDescendantByName("status"));
    _particles = RefPtr<ParticleSystem>(dynamic_cast<ParticleSystem*>(layout->findDescendantByName("Particle")));
    // The layout's system starts emitting when it enters the stage.
    _burstRunning = _particles.get() != nullptr;
    addDemoWidgets(layout, [this](const std::string& event) { report(event); });
    // Last, so that the picture holds everything else as it starts.
    addDemoSnapshot(this, layout);
    scheduleUpdate();
    return true;
}

void DemoScene::update(float dt)
{
    Scene::update(dt);
    if (!_burstRunning) {
        return;
    }
    _burstPeak = std::max(_burstPeak, _particles->getParticleCount());
    if (_particles->isFinished()) {
        _burstRunning = false;
        logf("demo burst over: %zu particles at most", _burstPeak);
    }
}

void DemoScene::report(const std::string& event)
{
    logf("demo %s", event.c_str());
    if (auto* status = dynamic_cast<Label*>(_status.get())) {
        status->setString("last event:\n" + event);
    }
}

void DemoScene::burstAt(Node* star)
{
    if (!_particles || _particles->getParent() == nullptr) {
        return;
    }
    Node* parent = _particles->getParent();
    _particles->setPosition(parent->convertToNodeSpace(star->getWorldBoundingBox().center()));
    _particles->resetSystem();
    _burstRunning = true;
    _burstPeak = 0;
    logf("demo burst at %s#%d", star->getName().c_str(), star->getTag());
}

void DemoScene::addTouchListener(Node* node)
{
    // Whether the claimed touch has moved the node: its end is then a drop, not a tap.
    auto dragged = std::make_shared<bool>(false);
    const bool draggable = dynamic_cast<Sprite*>(node) != nullptr;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node, dragged](Touch* touch, Event*) {
        *dragged = false;
        return touchIsOn(node, touch);
    };
    listener->onTouchMoved = [node, dragged, draggable](Touch* touch, Event*) {
        if (draggable) {
            // The delta is in world points; the node moves in its parent's space.
            Node* parent = node->getParent();
            Vec2 now = parent->convertToNodeSpace(touch->getLocation());
            Vec2 before = parent->convertToNodeSpace(touch->getPreviousLocation());
            node->setPosition(node->getPosition() + (now - before));
            *dragged = true;
        }
    };
    listener->onTouchEnded = [this, node, dragged](Touch* touch, Event*) {
        if (*dragged) {
            Vec2 at = node->getWorldBoundingBox().center();
            char where[64];
            std::snprintf(where, sizeof where, " at %.1f %.1f", double(at.x), double(at.y));
            report("drop " + node->getName() + "#" + std::to_string(node->getTag()) + where);
        } else if (touchIsOn(node, touch)) {
            ++_taps;
            report("tap " + std::to_string(_taps) + " on " + node->getName() + "#" + std::to_string(node->getTag()));
            if (node->getName() == "star") {
                burstAt(node);
            }
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void DemoScene::addBackKeyListener()
{
    auto* listener = EventListenerKeyboard::create();
    // Presses are ignored: the back key acts when it is released.
    listener->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::Back) {
            log("demo back");
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

} // namespace lark::player
