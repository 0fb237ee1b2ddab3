// The director owns the running scene and the per-frame services (scheduler,
// actions, touch dispatch), the window and safe-area geometry, the frame interval,
// and the queue through which other threads hand work to the main thread.
// One frame: queued deliveries, then the scheduler (actions first, then node
// updates and timers), then the release of objects made during the frame.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace lark {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // ---- geometry -----------------------------------------------------------------
    Size getWinSize() const { return _winSize; }
    void setWinSize(Size size);
    // The part of the window not under a cut-out; the whole window by default.
    Rect getSafeAreaRect() const { return _safeArea; }
    void setSafeAreaRect(const Rect& rect) { _safeArea = rect; }
    Vec2 getVisibleOrigin() const { return Vec2::zero(); }
    Size getVisibleSize() const { return _winSize; }

    // ---- scenes -------------------------------------------------------------------
    // Makes `scene` the running scene (entering the stage); the previous one leaves.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return _runningScene; }

    // ---- frame loop ---------------------------------------------------------------
    double getAnimationInterval() const { return _animationInterval; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    void setDisplayStats(bool shown) { _displayStats = shown; }
    bool isDisplayStats() const { return _displayStats; }

    // One main-loop step of dt seconds. Does nothing while the loop is stopped. The
    // timers and actions step in float; the total time adds dt as given, so a caller
    // that passes 1.0 / 60 keeps whole frames at their exact time for hours, where a
    // float interval would drift a microsecond every twenty seconds.
    void mainLoop(double dt);
    // Background / foreground: a stopped loop runs no frames.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // Virtual time since launch and frames run.
    double getTotalTime() const { return _totalTime.load(); }
    static double peekTotalTime();
    unsigned long long getTotalFrames() const { return _totalFrames; }

    // Thread-safe: `task` runs on the main thread at the start of the next frame.
    void runOnMainThread(std::function<void()> task);
    // Runs queued tasks now (the frame does this itself).
    void drainMainThreadQueue();

    // Drops cached data nobody uses (textures and the like).
    void purgeCachedData();
    // Caches register what purging does for them.
    void addPurgeHandler(std::function<void()> handler) { _purgeHandlers.push_back(std::move(handler)); }

    // Runs after every frame's scheduler step, before objects are released
    // (render textures written at the next frame, window presentation).
    int addFrameEndHandler(std::function<void()> handler);
    void removeFrameEndHandler(int id);

    // Back to a fresh director: no scene, nothing scheduled, empty queues. For tests
    // and for a player that starts a new run.
    void reset();

private:
    Director();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    Scene* _runningScene = nullptr;
    Size _winSize{768.0f, 1024.0f};
    Rect _safeArea{0.0f, 0.0f, 768.0f, 1024.0f};
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animating = true;
    std::atomic<double> _totalTime{0.0};
    unsigned long long _totalFrames = 0;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _purgeHandlers;
    std::vector<std::pair<int, std::function<void()>>> _frameEndHandlers;
    int _nextFrameEndId = 1;
};

} // namespace lark
