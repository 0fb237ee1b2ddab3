// A drag among many touch listeners: each move of the finger, as the dispatcher
// delivers it now (to the listener that claimed the touch), against the per-move
// work it used to do (every listener ranked again by its node's place in the draw
// order, found by a search inside the sort's comparison), measured side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace lark;

namespace {

// A scene of `count` listening nodes in groups of ten, a few at fixed priorities,
// and a finger down on the topmost node, which claims and swallows it.
struct DragStage {
    explicit DragStage(int count)
    {
        Director* director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        dispatcher = director->getEventDispatcher();
        Node* group = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0) {
                group = Node::create();
                scene->addChild(group, i % 3);
            }
            Node* node = Node::create();
            group->addChild(node, i % 4);
            const bool top = i == count - 1;
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [top](Touch*, Event*) { return top; };
            listener->onTouchMoved = [this](Touch*, Event*) { ++moves; };
            if (top) {
                group->setLocalZOrder(100); // this group, and so this node, on top
                node->setLocalZOrder(100);
            }
            if (i % 50 == 25) {
                dispatcher->addEventListenerWithFixedPriority(listener, i % 2 == 0 ? -2 : 2);
            } else {
                dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
            }
            registered.emplace_back(listener);
        }
        Director::getInstance()->mainLoop(1.0f / 60); // only the tree holds the nodes
        dispatcher->handleTouchDown(0, {10, 10});
    }
    ~DragStage() { Director::getInstance()->reset(); }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<RefPtr<EventListener>> registered; // in the order of registration
    long long moves = 0;
};

// [SECTION] the former per-move delivery, kept here only to compare against

void collectDrawOrder(Node* node, std::vector<Node*>& out)
{
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i) {
        collectDrawOrder(children[i], out);
    }
}

Node* rootOf(Node* node)
{
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

std::vector<RefPtr<EventListener>> formerSortedListeners(const std::vector<RefPtr<EventListener>>& listeners)
{
    std::vector<EventListener*> negative, sceneGraph, positive;
    for (const auto& listener : listeners) {
        if (listener->getSceneGraphNode() != nullptr) {
            sceneGraph.push_back(listener.get());
        } else if (listener->getFixedPriority() < 0) {
            negative.push_back(listener.get());
        } else {
            positive.push_back(listener.get());
        }
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);
    std::vector<Node*> roots;
    for (EventListener* listener : sceneGraph) {
        Node* root = rootOf(listener->getSceneGraphNode());
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    std::vector<Node*> order;
    for (Node* root : roots) {
        collectDrawOrder(root, order);
    }
    auto rank = [&](const EventListener* l) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), l->getSceneGraphNode()) -
                                        order.begin());
    };
    std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                     [&](const EventListener* a, const EventListener* b) { return rank(a) > rank(b); });
    std::vector<RefPtr<EventListener>> result;
    for (auto* l : negative) result.emplace_back(l);
    for (auto* l : sceneGraph) result.emplace_back(l);
    for (auto* l : positive) result.emplace_back(l);
    return result;
}

void formerMove(const std::vector<RefPtr<EventListener>>& registered, Touch* touch, Vec2 location)
{
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::Moved);
    for (auto& base : formerSortedListeners(registered)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!listener->isRegistered()) {
            continue;
        }
        const auto& claimed = listener->getClaimedTouches();
        if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end()) {
            continue;
        }
        listener->onTouchMoved(touch, &event);
        if (listener->isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
}

// [SECTION] benchmarks

void BM_DragMove(benchmark::State& state)
{
    DragStage stage(int(state.range(0)));
    float x = 10;
    for (auto _ : state) {
        x = x > 500 ? 10 : x + 1;
        stage.dispatcher->handleTouchMove(0, {x, 10});
    }
    if (stage.moves != static_cast<long long>(state.iterations())) {
        state.SkipWithError("the claiming listener missed moves");
    }
}
BENCHMARK(BM_DragMove)->Arg(20)->Arg(200);

void BM_DragMoveFormerPerMoveSort(benchmark::State& state)
{
    DragStage stage(int(state.range(0)));
    const auto& top = static_cast<EventListenerTouchOneByOne&>(*stage.registered.back());
    Touch* touch = top.getClaimedTouches().front();
    float x = 10;
    for (auto _ : state) {
        x = x > 500 ? 10 : x + 1;
        formerMove(stage.registered, touch, {x, 10});
    }
    if (stage.moves != static_cast<long long>(state.iterations())) {
        state.SkipWithError("the claiming listener missed moves");
    }
}
BENCHMARK(BM_DragMoveFormerPerMoveSort)->Arg(20)->Arg(200);

// A touch-down walks the whole order: kept between touches now, sorted anew before.
void BM_TouchDown(benchmark::State& state)
{
    DragStage stage(int(state.range(0)));
    for (auto _ : state) {
        stage.dispatcher->handleTouchDown(1, {5, 5});
        stage.dispatcher->handleTouchUp(1, {5, 5});
    }
}
BENCHMARK(BM_TouchDown)->Arg(20)->Arg(200);

} // namespace

BENCHMARK_MAIN();
