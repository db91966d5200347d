/*
 * Runs timers and per-frame updates in phases. Arming a callback creates or reuses a per-target
 * state, which holds the pause flag, links to the target's entries and, for Ref targets, one
 * reference. A phase runs the queued functions, then the updates, then the timers. Unscheduling
 * unlinks an entry from its target at once but only marks it dead in the owning list; collect()
 * frees it once no phase is running, which lets callbacks change the schedule during a walk. Only
 * the function queue is guarded by a mutex, so everything else must stay on one thread.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Action.h"

namespace eng {

namespace {
constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();
}

// Lives only while the target has a timer or an update, and the pause flag is lost with it. The
// Timer and Update pointers are links; the scheduler's lists own the objects.
struct Scheduler::TargetState {
    Ref* ref = nullptr;  // retained while the target has timers or an update
    bool paused = false;
    std::vector<Timer*> timers;
    Update* update = nullptr;
};

struct Scheduler::Timer {
    const void* target = nullptr;
    TargetState* state = nullptr;  // valid while the timer is alive
    std::string key;
    SEL_SCHEDULE sel = nullptr;
    std::function<void(float)> fn;
    double interval = 0;
    double delay = 0;
    bool useDelay = false;
    uint64_t remaining = 0;  // fires left
    double elapsed = 0;
    // Set at the first look by update(). Until then resumeTarget() may still move armTime.
    bool seen = false;
    double armTime = 0;  // virtual time it was armed (or its target resumed) at
    uint64_t phase = 0; // armed during this phase: not looked at in it
    bool dead = false;
};

struct Scheduler::Update {
    const void* target = nullptr;
    TargetState* state = nullptr;
    int priority = 0;
    std::function<void(float)> fn;
    uint64_t phase = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
    collect();
}

Scheduler::TargetState* Scheduler::find(const void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second.get();
}

// An existing state keeps its pause flag: adding a timer with paused false to a paused target
// leaves that timer waiting.
Scheduler::TargetState* Scheduler::stateFor(const void* target, Ref* ref, bool paused) {
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_unique<TargetState>();
        slot->paused = target ? paused : false;
    }
    // A state first made for a void* target gains its reference here if the same address later
    // arrives as a Ref. At most one retain is taken, matched by the single release in
    // releaseIfIdle().
    if (!slot->ref && ref) {
        slot->ref = ref;
        ref->retain();
    }
    return slot.get();
}

void Scheduler::releaseIfIdle(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (!it->second->timers.empty() || it->second->update) return;
    // Moved out before the erase, so a destructor triggered by the release finds no state and its
    // unschedule calls return early.
    std::unique_ptr<TargetState> st = std::move(it->second);
    targets_.erase(it);
    // Last: the release may destroy the target, which comes back to unschedule.
    if (st->ref) st->ref->release();
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key, SEL_SCHEDULE sel) const {
    TargetState* st = find(target);
    if (!st) return nullptr;
    for (Timer* t : st->timers) {
        // Member functions and string keys are matched separately, so a timer of one kind never
        // replaces or hides one of the other.
        if (sel ? t->sel == sel : (!t->sel && t->key == key)) return t;
    }
    return nullptr;
}

// Accepts null and dead timers, so callers can pass a findTimer() result unchecked. The object
// stays in timers_ until collect(), which is why update() can still read its callback after
// killing it.
void Scheduler::kill(Timer* timer) {
    if (!timer || timer->dead) return;
    timer->dead = true;
    dirty_ = true;
    auto& list = timer->state->timers;
    list.erase(std::remove(list.begin(), list.end(), timer), list.end());
    timer->state = nullptr;
    releaseIfIdle(timer->target);
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, Ref* ref, bool paused) {
    TargetState* st = stateFor(timer->target, ref, paused);
    // Must come before the new timer is linked: with nothing to replace, a later search would find
    // the new timer itself and kill it.
    Timer* old = findTimer(timer->target, timer->key, timer->sel);
    timer->state = st;
    timer->phase = phase_;
    timer->armTime = Clock::now();
    if (timer->useDelay && timer->delay <= 0) timer->useDelay = false;
    st->timers.push_back(timer.get());
    timers_.push_back(std::move(timer));
    // The new timer already holds the target, so replacing cannot free it.
    kill(old);
}

static uint64_t firesFor(unsigned repeat) {
    // Widened before adding, so the largest finite repeat, 4294967294, gives 4294967295 without
    // wrapping; repeat 2 gives 3 fires. kForever is never counted down.
    return repeat == kRepeatForever ? kForever : uint64_t(repeat) + 1;
}

std::unique_ptr<Scheduler::Timer> Scheduler::makeTimer(void* target, double interval,
                                                      unsigned repeat, double delay) {
    auto t = std::make_unique<Timer>();
    t->target = target;
    // A negative interval becomes 0, which is due every frame.
    t->interval = std::max(0.0, interval);
    t->delay = delay;
    t->useDelay = delay > 0;
    t->remaining = firesFor(repeat);
    return t;
}

void Scheduler::schedule(const std::function<void(float)>& fn, void* target, double interval,
                         unsigned repeat, double delay, bool paused, const std::string& key) {
    scheduleKeyed(fn, target, nullptr, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(const std::function<void(float)>& fn, Ref* target, double interval,
                         unsigned repeat, double delay, bool paused, const std::string& key) {
    scheduleKeyed(fn, target, target, interval, repeat, delay, paused, key);
}

void Scheduler::scheduleKeyed(const std::function<void(float)>& fn, void* target, Ref* ref,
                              double interval, unsigned repeat, double delay, bool paused,
                              const std::string& key) {
    if (!fn || key.empty()) {
        logWrite(LogPriority::Error, "engine", "Scheduler::schedule: a callback and a key are needed");
        return;
    }
    auto t = makeTimer(target, interval, repeat, delay);
    t->key = key;
    t->fn = fn;
    addTimer(std::move(t), ref, paused);
}

void Scheduler::schedule(const std::function<void(float)>& fn, void* target, double interval,
                         bool paused, const std::string& key) {
    schedule(fn, target, interval, kRepeatForever, 0.0, paused, key);
}

void Scheduler::schedule(const std::function<void(float)>& fn, Ref* target, double interval,
                         bool paused, const std::string& key) {
    schedule(fn, target, interval, kRepeatForever, 0.0, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE sel, Ref* target, double interval, unsigned repeat,
                         double delay, bool paused) {
    if (!sel || !target) {
        logWrite(LogPriority::Error, "engine", "Scheduler::schedule: a member function and its target are needed");
        return;
    }
    auto t = makeTimer(target, interval, repeat, delay);
    t->sel = sel;
    addTimer(std::move(t), target, paused);
}

void Scheduler::schedule(SEL_SCHEDULE sel, Ref* target, double interval, bool paused) {
    schedule(sel, target, interval, kRepeatForever, 0.0, paused);
}

void Scheduler::insertUpdate(std::unique_ptr<Update> update) {
    // Goes after equal priorities to keep arrival order: a new 0 added to 0, 0, 5 lands just
    // before the 5.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), update->priority,
                               [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(at, std::move(update));
}

void Scheduler::addUpdate(const void* target, Ref* ref, int priority, bool paused,
                          const std::function<void(float)>& fn) {
    if (!fn) return;
    TargetState* st = stateFor(target, ref, paused);
    if (st->update) {
        st->update->dead = true;
        dirty_ = true;
    }
    auto u = std::make_unique<Update>();
    u->target = target;
    u->state = st;
    u->priority = priority;
    u->fn = fn;
    u->phase = phase_;
    st->update = u.get();
    // Inserting during a phase would shift the entries under the index in update() and could run
    // one twice. The dirty flag makes collect() pick up the pending ones.
    if (updating_) {
        pendingUpdates_.push_back(std::move(u));
        dirty_ = true;
    } else {
        insertUpdate(std::move(u));
    }
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const std::function<void(float)>& fn) {
    addUpdate(target, nullptr, priority, paused, fn);
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, const std::function<void(float)>& fn) {
    addUpdate(target, target, priority, paused, fn);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    kill(findTimer(target, key, nullptr));
}

void Scheduler::unschedule(SEL_SCHEDULE sel, const Ref* target) {
    if (sel) kill(findTimer(target, std::string(), sel));
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetState* st = find(target);
    if (!st || !st->update) return;
    st->update->dead = true;
    // The state may be freed just below; update() tests dead before it follows this pointer.
    st->update->state = nullptr;
    st->update = nullptr;
    dirty_ = true;
    releaseIfIdle(target);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    TargetState* st = find(target);
    if (!st) return;
    // Keep the state (and the target) until everything is unlinked.
    Ref* ref = st->ref;
    if (ref) ref->retain();
    // A copy, because kill() erases from st->timers. The last kill() may also free st, so
    // unscheduleUpdate() looks the state up again.
    std::vector<Timer*> timers = st->timers;
    for (Timer* t : timers) kill(t);
    unscheduleUpdate(target);
    if (ref) ref->release();
}

void Scheduler::unscheduleAll() {
    // Collected first because unscheduling erases from targets_. A target that has gone by its
    // turn is skipped by the lookup.
    std::vector<const void*> targets;
    for (const auto& [target, st] : targets_) targets.push_back(target);
    for (const void* t : targets) unscheduleAllForTarget(t);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE sel, const Ref* target) const {
    return sel && findTimer(target, std::string(), sel) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    if (!target) return;
    if (TargetState* st = find(target)) st->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    TargetState* st = find(target);
    if (!st || !st->paused) return;
    st->paused = false;
    // Timers that have not started yet count from now.
    const double now = Clock::now();
    // Timers already looked at keep their elapsed time: one paused 0.3 s into a 1 s interval still
    // needs 0.7 s.
    for (Timer* t : st->timers) {
        if (!t->seen) t->armTime = now;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    TargetState* st = find(target);
    return st && st->paused;
}

void Scheduler::performFunctionInEngineThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Taken under the lock but run outside it, so a queued function can queue another without
        // deadlock; that one waits for the next call.
        queued.swap(queue_);
    }
    for (auto& fn : queued) fn();
}

void Scheduler::update(double dt) {
    dt *= timeScale_;
    // Entries armed from here on carry this number and are skipped until the next phase. Without
    // that, a timer with interval 0 that re-arms itself would keep the timer loop going for ever.
    ++phase_;
    ++updating_;

    runQueuedFunctions();

    for (size_t i = 0; i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        if (u->dead || u->phase == phase_ || u->state->paused) continue;
        // Keeps a Ref target alive through the call even if the callback unschedules it. For void*
        // targets this is null, and their lifetime is the caller's concern.
        RefPtr<Ref> keep(u->state->ref);
        std::function<void(float)> fn = u->fn;  // the update may replace itself
        fn(float(dt));
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->phase == phase_ || t->state->paused) continue;
        // The first look counts the time since arming: nothing for a timer armed before
        // this frame began, one step for one armed during the previous frame. Never more:
        // frames the director stood paused in between do not count.
        if (t->seen) t->elapsed += dt;
        else t->elapsed = std::min(dt, std::max(0.0, Clock::now() - t->armTime) * timeScale_);
        // For example, with a step of 0.02 and a time scale of 1, a timer armed 5 s ago but first
        // looked at now starts at 0.02, not 5.
        t->seen = true;
        const double due = t->useDelay ? t->delay : t->interval;
        // The tolerance spares a timer an extra frame when rounding leaves its summed steps just
        // under the due time.
        if (t->elapsed + kTimeEpsilon < due) continue;
        const double passed = t->elapsed;
        // The overshoot carries over, up to one interval. With interval 0.5, 0.6 elapsed leaves
        // 0.1; 1.7 leaves 1.2, cut to 0.5, so the timer is due again next frame and the rest is
        // dropped.
        t->elapsed = std::min(std::max(0.0, t->elapsed - due), t->interval);
        t->useDelay = false;
        RefPtr<Ref> keep(t->state->ref);
        // Read now because kill() clears t->state before the callback runs.
        Ref* selTarget = t->state->ref;
        if (t->remaining != kForever) --t->remaining;
        // The last call unschedules first, so the callback may arm the same key again.
        if (t->remaining == 0) kill(t);
        if (t->sel) {
            (selTarget->*(t->sel))(float(passed));
        } else {
            std::function<void(float)> fn = t->fn;
            fn(float(passed));
        }
    }

    --updating_;
    collect();
}

void Scheduler::collect() {
    // Freeing entries during a phase would pull them from under the loops in update(), so a nested
    // call leaves the work to the outermost one.
    if (!dirty_ || updating_) return;
    dirty_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const std::unique_ptr<Update>& u) { return u->dead; }),
                   updates_.end());
    std::vector<std::unique_ptr<Update>> pending;
    pending.swap(pendingUpdates_);
    for (auto& u : pending) {
        // An update replaced or unscheduled in the phase that added it is dropped here without
        // having run.
        if (!u->dead) insertUpdate(std::move(u));
    }
}

}  // namespace eng
