// The frame loop and the director's services.
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace lark {

namespace {
// Runs the game one frame at a time and swaps the running scene. A frame runs work queued by other
// threads, steps the scheduler (which also drives the action manager), advances the total time,
// calls the frame-end handlers and drains the autorelease pool. The task queue has its own mutex
// and the total time is atomic; the other state has no lock and belongs to the main thread.
std::atomic<Director*> g_director{nullptr};
}

Director* Director::getInstance()
{
    static Director* director = [] {
        auto* d = new Director();
        g_director.store(d);
        return d;
    }();
    return director;
}

double Director::peekTotalTime()
{
    // Reads the published pointer instead of calling getInstance(), so asking for the time does
    // not create the director; before it exists the answer is 0.
    Director* d = g_director.load();
    return d != nullptr ? d->_totalTime.load() : 0.0;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>())
{
    _scheduler->scheduleUpdate([this](float dt) { _actionManager->update(dt); }, _actionManager.get(),
                               Scheduler::kSystemPriority, false);
}

void Director::setWinSize(Size size)
{
    _winSize = size;
    // Replaces any safe area set earlier, so setSafeAreaRect() has to come after this call.
    _safeArea = Rect(0.0f, 0.0f, size.width, size.height);
}

void Director::runWithScene(Scene* scene)
{
    if (scene == _runningScene) {
        return;
    }
    Scene* previous = _runningScene;
    _runningScene = scene;
    if (scene != nullptr) {
        // Retained before the old scene goes, whose exit handlers may drop other references to the
        // new one.
        scene->retain();
    }
    if (previous != nullptr) {
        previous->onExit();
        previous->cleanup();
        previous->release();
    }
    if (scene != nullptr) {
        scene->setContentSize(_winSize);
        scene->onEnter();
    }
}

void Director::mainLoop(double dt)
{
    if (!_animating) {
        return;
    }
    drainMainThreadQueue();
    _scheduler->update(static_cast<float>(dt));
    // Advanced after the scheduler step: with dt 0.5, the first frame's updates read 0.0 and its
    // frame-end handlers 0.5.
    _totalTime.store(_totalTime.load() + dt);
    ++_totalFrames;
    // Handlers may remove themselves: walk a copy.
    auto handlers = _frameEndHandlers;
    for (auto& [id, handler] : handlers) {
        handler();
    }
    AutoreleasePool::getInstance().drain();
}

void Director::runOnMainThread(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(task));
}

void Director::drainMainThreadQueue()
{
    // Tasks run outside the lock, since one that calls runOnMainThread() would otherwise lock the
    // mutex twice; what it queues waits for the next drain.
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        tasks.swap(_queue);
    }
    for (auto& task : tasks) {
        task();
    }
}

void Director::purgeCachedData()
{
    for (auto& handler : _purgeHandlers) {
        handler();
    }
}

int Director::addFrameEndHandler(std::function<void()> handler)
{
    int id = _nextFrameEndId++;
    _frameEndHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Director::removeFrameEndHandler(int id)
{
    std::erase_if(_frameEndHandlers, [id](const auto& entry) { return entry.first == id; });
}

void Director::reset()
{
    runWithScene(nullptr);
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.clear();
    }
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->unscheduleAll();
    // unscheduleAll() also dropped the step set up in the constructor; without this one no action
    // would advance after a reset.
    _scheduler->scheduleUpdate([this](float dt) { _actionManager->update(dt); }, _actionManager.get(),
                               Scheduler::kSystemPriority, false);
    _frameEndHandlers.clear();
    AutoreleasePool::getInstance().drain();
    _animating = true;
    _totalTime.store(0.0);
    _totalFrames = 0;
    _winSize = Size(768.0f, 1024.0f);
    _safeArea = Rect(0.0f, 0.0f, 768.0f, 1024.0f);
    _animationInterval = 1.0 / 60.0;
}

} // namespace lark
