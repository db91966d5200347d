#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// A member function timer callback (see Node.h).
using SEL_SCHEDULE = void (Ref::*)(float);

// Repeat count meaning "for ever".
constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

// Timers and per-frame updates, advanced once per frame by the director.
//
// A timer is identified by its target and its key (a string or a member function);
// scheduling a key that is pending replaces it. Its elapsed time counts on the virtual
// clock from the moment it is armed (or its paused target resumes): a timer armed at time
// T fires in the frame at T + delay (or, without a delay, T + interval; a delay of 0 fires
// in the next frame), then after every interval: repeat + 1 times in all, at most once
// per frame. Timers due
// in the same frame fire in the order they were armed. Callbacks may schedule and
// unschedule anything, themselves included; an unscheduled timer gets nothing afterwards.
//
// Targets given as Ref (nodes) are retained while they have timers or an update, and for
// the length of each call. Targets given as void* are not. A null target makes a
// program-wide timer that is never paused.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `paused` applies only when the target has no timers and no update yet.
    void schedule(const std::function<void(float)>& fn, void* target, double interval,
                  unsigned repeat, double delay, bool paused, const std::string& key);
    void schedule(const std::function<void(float)>& fn, Ref* target, double interval,
                  unsigned repeat, double delay, bool paused, const std::string& key);
    // Endless, every `interval` (0: every frame).
    void schedule(const std::function<void(float)>& fn, void* target, double interval,
                  bool paused, const std::string& key);
    void schedule(const std::function<void(float)>& fn, Ref* target, double interval,
                  bool paused, const std::string& key);
    // Program-wide timers (a null target).
    void schedule(const std::function<void(float)>& fn, std::nullptr_t, double interval,
                  unsigned repeat, double delay, bool paused, const std::string& key) {
        schedule(fn, static_cast<void*>(nullptr), interval, repeat, delay, paused, key);
    }
    void schedule(const std::function<void(float)>& fn, std::nullptr_t, double interval,
                  bool paused, const std::string& key) {
        schedule(fn, static_cast<void*>(nullptr), interval, paused, key);
    }
    void schedule(SEL_SCHEDULE sel, Ref* target, double interval, unsigned repeat,
                  double delay, bool paused);
    void schedule(SEL_SCHEDULE sel, Ref* target, double interval, bool paused);

    // One update per target, replaced by a second call; lower priority runs first,
    // equal priorities in the order they were scheduled.
    void scheduleUpdate(void* target, int priority, bool paused, const std::function<void(float)>& fn);
    void scheduleUpdate(Ref* target, int priority, bool paused, const std::function<void(float)>& fn);

    void unschedule(const std::string& key, const void* target);
    void unschedule(SEL_SCHEDULE sel, const Ref* target);
    void unscheduleUpdate(const void* target);
    // Timers and the update of the target.
    void unscheduleAllForTarget(const void* target);
    // Everything, program-wide timers included.
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE sel, const Ref* target) const;

    // Pausing a null target does nothing.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the step given to timers and updates (1 by default).
    void setTimeScale(double scale) { timeScale_ = scale; }
    double getTimeScale() const { return timeScale_; }

    // Thread-safe: queues fn to run on the engine thread at the start of the next
    // scheduler phase, in the order queued.
    void performFunctionInEngineThread(std::function<void()> fn);
    // Runs what is queued so far. The director calls it at the start of every frame, paused
    // or not, so that a queued resume reaches a paused game.
    void runQueuedFunctions();

    // One scheduler phase: the queued functions, then the updates, then the timers.
    void update(double dt);

private:
    struct Timer;
    struct Update;
    struct TargetState;

    void addTimer(std::unique_ptr<Timer> timer, Ref* ref, bool paused);
    // A timer with its timing fields set, shared by every way of arming one.
    static std::unique_ptr<Timer> makeTimer(void* target, double interval, unsigned repeat,
                                            double delay);
    void scheduleKeyed(const std::function<void(float)>& fn, void* target, Ref* ref,
                       double interval, unsigned repeat, double delay, bool paused,
                       const std::string& key);
    void addUpdate(const void* target, Ref* ref, int priority, bool paused,
                   const std::function<void(float)>& fn);
    TargetState* find(const void* target) const;
    TargetState* stateFor(const void* target, Ref* ref, bool paused);
    void releaseIfIdle(const void* target);
    Timer* findTimer(const void* target, const std::string& key, SEL_SCHEDULE sel) const;
    void kill(Timer* timer);
    void insertUpdate(std::unique_ptr<Update> update);
    void collect();

    std::vector<std::unique_ptr<Timer>> timers_;  // in arming order
    std::vector<std::unique_ptr<Update>> updates_;  // by priority, then arrival
    std::vector<std::unique_ptr<Update>> pendingUpdates_;  // added during a phase
    std::unordered_map<const void*, std::unique_ptr<TargetState>> targets_;
    std::vector<std::function<void()>> queue_;
    std::mutex queueMutex_;
    uint64_t phase_ = 0;
    double timeScale_ = 1;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
