// Stepping of timers and per-frame updates.
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace lark {

namespace {
// 30 frames of 1/60 s summed in floats may fall a hair short of 0.5 s.
constexpr double kTimeEpsilon = 1e-4;
} // namespace

// Runs timed callbacks from two lists of shared records, keyed timers and per-frame updates, each
// tied to a target that serves just as an address to compare. update() walks copies of both lists,
// updates first, skips what is paused or dead, and leaves a timer's timing to tickTimer().
// Unscheduling marks a record dead, and purgeDead() erases it once no walk is under way. Paused
// targets are also listed on their own, so that what they schedule later starts paused.
void Scheduler::schedule(ScheduleCallback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key)
{
    // A live timer under the same key keeps its callback, delay, count and elapsed time; the new
    // callback is dropped. A dead one awaiting the purge does not match, so a callback can
    // unschedule a key and schedule it afresh in one go.
    for (auto& timer : _timers) {
        if (!timer->dead && timer->target == target && timer->key == key) {
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = interval;
    timer->delay = delay;
    // With a delay the first call comes when it ends, not one interval later; without one it comes
    // after the first interval.
    timer->useDelay = delay > 0.0f;
    timer->repeat = repeat;
    timer->paused = paused || isTargetPaused(target);
    _timers.push_back(std::move(timer));
}

// A walk in progress shares these records with its copy of the list, so the flag alone stops a
// later one from firing in the same frame.
void Scheduler::unschedule(const std::string& key, const void* target)
{
    for (auto& timer : _timers) {
        if (timer->target == target && timer->key == key) {
            timer->dead = true;
        }
    }
    purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return std::any_of(_timers.begin(), _timers.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(ScheduleCallback callback, const void* target, int priority, bool paused)
{
    for (auto& update : _updates) {
        if (!update->dead && update->target == target) {
            return;
        }
    }
    auto update = std::make_shared<Update>();
    update->callback = std::move(callback);
    update->target = target;
    update->priority = priority;
    update->paused = paused || isTargetPaused(target);
    // Stable: equal priorities run in the order they were scheduled.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    // The upper bound needs a sorted list, and inserting there keeps it sorted: into priorities
    // -1000, 0, 5 a new 0 goes at index 2.
    _updates.insert(pos, std::move(update));
}

void Scheduler::unscheduleUpdate(const void* target)
{
    for (auto& update : _updates) {
        if (update->target == target) {
            update->dead = true;
        }
    }
    purgeDead();
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->dead = true;
        }
    }
    for (auto& update : _updates) {
        if (update->target == target) {
            update->dead = true;
        }
    }
    // A pause left behind would hold back whatever is later scheduled for the same address.
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target), _pausedTargets.end());
    purgeDead();
}

void Scheduler::unscheduleAll()
{
    for (auto& timer : _timers) {
        timer->dead = true;
    }
    for (auto& update : _updates) {
        update->dead = true;
    }
    _pausedTargets.clear();
    purgeDead();
}

void Scheduler::pauseTarget(const void* target)
{
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->paused = true;
        }
    }
    for (auto& update : _updates) {
        if (update->target == target) {
            update->paused = true;
        }
    }
    if (std::find(_pausedTargets.begin(), _pausedTargets.end(), target) == _pausedTargets.end()) {
        _pausedTargets.push_back(target);
    }
}

void Scheduler::resumeTarget(const void* target)
{
    for (auto& timer : _timers) {
        if (timer->target == target) {
            timer->paused = false;
        }
    }
    for (auto& update : _updates) {
        if (update->target == target) {
            update->paused = false;
        }
    }
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target), _pausedTargets.end());
}

bool Scheduler::isTargetPaused(const void* target) const
{
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

// Delay 0.2, interval 0.5 and repeat 2 give calls at about 0.2, 0.7 and 1.2 s; the third brings
// timesFired to 3, above repeat, and the timer dies.
void Scheduler::tickTimer(Timer& timer, float dt)
{
    timer.elapsed += dt;
    const bool forever = timer.repeat == kRepeatForever;
    if (timer.useDelay) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) {
            return;
        }
        const double total = timer.elapsed;
        // The part of the frame past the delay counts towards the first interval.
        timer.elapsed = std::max(0.0, timer.elapsed - timer.delay);
        timer.useDelay = false;
        timer.callback(static_cast<float>(total));
    } else if (timer.interval <= 0.0f) {
        const double total = timer.elapsed;
        timer.elapsed = 0.0;
        timer.callback(static_cast<float>(total));
    } else {
        // A long frame fires at most once: callbacks expect one call per tick.
        if (timer.elapsed + kTimeEpsilon < timer.interval) {
            return;
        }
        const double total = timer.elapsed;
        // The overshoot carries over: with interval 0.5 and frames of 0.3 s it fires at 0.6 and
        // keeps 0.1. The epsilon can let it fire slightly early, hence the floor at 0.
        timer.elapsed = std::max(0.0, timer.elapsed - timer.interval);
        // More than a whole interval left over is dropped: interval 0.1 and a frame of 0.35 s
        // leave 0.25, which would otherwise bring extra calls in the next frames.
        if (timer.elapsed > timer.interval) {
            timer.elapsed = 0.0;
        }
        timer.callback(static_cast<float>(total));
    }
    ++timer.timesFired;
    if (!forever && timer.timesFired > timer.repeat) {
        timer.dead = true;
    }
}

void Scheduler::update(float dt)
{
    dt *= _timeScale;
    // A count, not a flag: a callback that calls update() itself must not purge before the outer
    // walk ends.
    ++_walking;
    // Fix both lists before anything runs: callbacks (actions first) schedule and
    // unschedule freely, and what they add starts counting in the next frame, so a
    // 0.5 s timer set from an action's callback fires 0.5 s later, not a frame early.
    std::vector<std::shared_ptr<Update>> updates = _updates;
    std::vector<std::shared_ptr<Timer>> timers = _timers;
    for (auto& update : updates) {
        // Read at each record's turn, so a pause or unschedule made by an earlier callback holds
        // in this same frame.
        if (!update->dead && !update->paused) {
            update->callback(dt);
        }
    }
    for (auto& timer : timers) {
        if (!timer->dead && !timer->paused) {
            tickTimer(*timer, dt);
        }
    }
    --_walking;
    purgeDead();
}

void Scheduler::purgeDead()
{
    if (_walking > 0) {
        return;
    }
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const std::shared_ptr<Timer>& t) { return t->dead; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const std::shared_ptr<Update>& u) { return u->dead; }),
                   _updates.end());
}

} // namespace lark
