// Timed callbacks per target: per-frame updates and keyed callbacks with an
// interval, a repeat count and a first delay. Targets are not retained: a node
// unschedules itself when it dies. Changes made by a callback wait for the walk
// to finish, except that an unscheduled callback never fires again; what a
// callback schedules starts counting in the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lark {

using ScheduleCallback = std::function<void(float)>;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;
    // Priority of the action manager's update: before every node's update.
    static constexpr int kSystemPriority = -1000;

    Scheduler() = default;
    ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires every `interval` seconds (0: every frame) once `delay` has passed, repeat + 1
    // times in all, or until unscheduled with kRepeatForever. Scheduling an existing key
    // again only changes its interval.
    void schedule(ScheduleCallback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update, lower priority first.
    void scheduleUpdate(ScheduleCallback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Speeds the clock up or down for every callback (1: real time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

private:
    struct Timer {
        ScheduleCallback callback;
        const void* target = nullptr;
        std::string key;
        float interval = 0.0f;
        float delay = 0.0f;
        unsigned repeat = 0;
        unsigned timesFired = 0;
        double elapsed = 0.0; // since the last firing (or the start); double so it does not drift
        bool useDelay = false;
        bool paused = false;
        bool dead = false;
    };
    struct Update {
        ScheduleCallback callback;
        const void* target = nullptr;
        int priority = 0;
        bool paused = false;
        bool dead = false;
    };

    void tickTimer(Timer& timer, float dt);
    void purgeDead();

    std::vector<std::shared_ptr<Update>> _updates;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<const void*> _pausedTargets; // targets paused before they had anything scheduled
    float _timeScale = 1.0f;
    int _walking = 0;
};

} // namespace lark
