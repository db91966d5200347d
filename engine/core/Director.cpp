/*
 * Drives the frame loop and owns the scene stack. Scene requests only record a pending switch in
 * next_ and pending_; mainLoop performs it at the start of a later frame, before any updates, so
 * scenes are not exchanged under a running update. next_, queued_ and each stack entry hold one
 * reference, while running_ is a plain pointer to the scene on top of the stack. A replacement
 * asked for during a transition waits in queued_ until the transition has ended.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transition.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"

namespace eng {

namespace {
Director* g_director = nullptr;
// Read by other threads, so kept outside the director, whose pointer they must not follow.
std::atomic<bool> g_hasRunAScene{false};

TransitionScene* asTransition(Scene* s) { return dynamic_cast<TransitionScene*>(s); }
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

// Null before the first getInstance and after destroyInstance; unlike getInstance it creates
// nothing.
Director* Director::peekInstance() { return g_director; }

bool Director::hasRunAScene() { return g_hasRunAScene.load(std::memory_order_acquire); }

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    // Scenes end while g_director is still set, so their exit and clean-up handlers can reach the
    // director.
    d->endAll();
    // Unlinked before the members go, so that nodes freed meanwhile find no director.
    g_director = nullptr;
    g_hasRunAScene.store(false, std::memory_order_release);
    delete d;
    Device::reset();
    Clock::reset();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // The members go in this order however they are declared, and the view is released after them.
    dispatcher_.reset();
    actionManager_.reset();
    scheduler_.reset();
    if (view_) view_->release();
}

void Director::endAll() {
    // While this is set, replaceScene, pushScene and popScene ignore requests, so an exit handler
    // cannot start a new scene during the teardown.
    ending_ = true;
    if (next_) next_->release();
    next_ = nullptr;
    if (queued_) queued_->release();
    queued_ = nullptr;
    pending_ = SwitchKind::None;
    Scene* running = running_;
    running_ = nullptr;
    if (running) {
        RefPtr<Scene> keep(running);
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // Scenes below were exited when they were covered; they only need their clean-up.
    std::vector<Scene*> stack;
    stack.swap(stack_);
    for (Scene* s : stack) {
        // The running scene is also on the stack and was cleaned up above; only its stack
        // reference is still due.
        if (s != running) s->cleanup();
        s->release();
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    ending_ = false;
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

float Director::getZEye() const { return getWinSize().height / 1.1547005f; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return view_ ? view_->viewToDesign(viewPoint) : viewPoint;
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return view_ ? view_->designToView(glPoint) : glPoint;
}

// A transition counts while it waits in next_, while it runs and while its end is pending;
// replaceScene queues its request in each case.
bool Director::transitionActive() const {
    if (pending_ == SwitchKind::TransitionEnd) return true;
    if (next_ && asTransition(next_)) return true;
    return running_ && asTransition(running_);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWrite(LogPriority::Error, "engine", "runWithScene: null scene");
        return;
    }
    if (running_ || next_) {
        logWrite(LogPriority::Error, "engine", "runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWrite(LogPriority::Error, "engine", "replaceScene: null scene");
        return;
    }
    // Without the first two checks, a repeated request could give up the very scene it asks for
    // and clean it up before it runs.
    if (scene == next_ || scene == queued_ || ending_) return;
    if (transitionActive()) {
        // Waits for the transition to end; the latest request wins.
        scene->retain();
        if (queued_) giveUp(queued_);
        queued_ = scene;
        return;
    }
    if (scene == running_) {
        // Ending and re-entering the same scene would leave it cleaned up: stay instead.
        logWrite(LogPriority::Warn, "engine", "replaceScene: the scene is already running");
        // Asking for the running scene cancels the pending switch, even a pop.
        if (next_) giveUp(next_);
        next_ = nullptr;
        pending_ = SwitchKind::None;
        return;
    }
    scene->retain();
    if (next_) giveUp(next_);
    next_ = scene;
    pending_ = running_ ? SwitchKind::Replace : SwitchKind::Push;
}

// Drops the director's reference to a scene that will not be run after all, cleaning it up first
// unless it is in use. The caller must then overwrite its own pointer, which may dangle.
void Director::giveUp(Scene* scene) {
    const auto inUse = [this](Scene* s) {
        return s == running_ || s->isRunning() || std::find(stack_.begin(), stack_.end(), s) != stack_.end();
    };
    // A transition's clean-up also ends its incoming scene: never one that is in use.
    TransitionScene* t = asTransition(scene);
    if (!inUse(scene) && !(t && t->getInScene() && inUse(t->getInScene()))) scene->cleanup();
    scene->release();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logWrite(LogPriority::Error, "engine", "pushScene: null scene");
        return;
    }
    if (scene == next_ || ending_) return;
    // Retained first, because giving up next_ may release other references to this scene.
    scene->retain();
    if (next_) giveUp(next_);
    next_ = scene;
    pending_ = SwitchKind::Push;
}

void Director::popScene() {
    if (stack_.empty() || ending_) return;
    // The pop cancels a pending push and still removes the current scene: with A running and B
    // pushed in the same frame, both go.
    if (next_) giveUp(next_);
    next_ = nullptr;
    pending_ = SwitchKind::Pop;
}

void Director::finishTransition(TransitionScene* transition, Scene* incoming) {
    // Only the running transition may end itself; a late call from one already replaced is
    // ignored.
    if (!transition || transition != running_ || !incoming) return;
    if (next_) {
        logWrite(LogPriority::Warn, "engine", "a scene switch requested during a transition is dropped");
        giveUp(next_);
    }
    incoming->retain();
    next_ = incoming;
    pending_ = SwitchKind::TransitionEnd;
}

void Director::performSwitch() {
    const SwitchKind kind = pending_;
    // The request is cleared before any handler runs, so a switch asked for by a handler is kept
    // for the next frame and not overwritten here.
    pending_ = SwitchKind::None;
    Scene* incoming = next_;  // its reference passes to the stack
    next_ = nullptr;
    Scene* outgoing = running_;
    // Most cases below release the stack's reference, yet the outgoing scene must still receive
    // its exit calls.
    RefPtr<Scene> keepOut(outgoing);
    bool outgoingLeaves = true;  // off the stack, to be released

    switch (kind) {
        case SwitchKind::Push:
            stack_.push_back(incoming);
            outgoingLeaves = false;
            break;
        case SwitchKind::Replace:
        case SwitchKind::TransitionEnd:
            // The top entry is swapped in place: a transition T pushed over A gives the stack A,
            // T, and its end makes that A, B.
            if (stack_.empty()) stack_.push_back(incoming);
            else { stack_.back()->release(); stack_.back() = incoming; }
            break;
        case SwitchKind::Pop:
            stack_.back()->release();
            stack_.pop_back();
            // The uncovered scene stays owned by the stack; popping the last one leaves nothing
            // running.
            incoming = stack_.empty() ? nullptr : stack_.back();
            break;
        case SwitchKind::None:
            return;
    }
    RefPtr<Scene> keepIn(incoming);
    // Set before the hook and the exit calls, so they already see the new scene as running.
    running_ = incoming;
    if (incoming) g_hasRunAScene.store(true, std::memory_order_release);

    if (hook_) hook_(outgoing, incoming);

    TransitionScene* inTransition = asTransition(incoming);
    if (outgoing) {
        if (kind == SwitchKind::TransitionEnd) {
            // Here the outgoing scene is the transition itself, which always leaves the stack.
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            outgoing->cleanup();
        } else if (inTransition) {
            // The transition ends the outgoing scene itself, cleaning it up unless pushed over.
            inTransition->adoptOutScene(outgoing);
            inTransition->setCleansUpOutScene(kind != SwitchKind::Push);
        } else {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            // A scene that was pushed over stays on the stack to be entered again, so it is exited
            // but not cleaned up.
            if (outgoingLeaves) outgoing->cleanup();
        }
    }
    if (incoming && kind != SwitchKind::TransitionEnd && !incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }

    if (kind == SwitchKind::TransitionEnd && queued_) {
        Scene* queued = queued_;
        queued_ = nullptr;
        TransitionScene* queuedTransition = asTransition(queued);
        const bool alreadyThere =
            queued == running_ || (queuedTransition && queuedTransition->getInScene() == running_);
        if (next_) {
            // Asked for during the switch itself, so later than the queued request.
            giveUp(queued);
        } else if (alreadyThere) {
            // Ending and re-entering the scene the transition ended on would leave it
            // cleaned up (or, through a second transition, not running at all): stay.
            logWrite(LogPriority::Warn, "engine", "replaceScene: the scene is already running");
            giveUp(queued);
        } else {
            // The reference moves from queued_ to next_, and the switch is performed by the next
            // mainLoop.
            next_ = queued;
            pending_ = running_ ? SwitchKind::Replace : SwitchKind::Push;
        }
    }
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::mainLoop() {
    inFrame_ = true;
    if (pending_ != SwitchKind::None) performSwitch();
    scheduler_->runQueuedFunctions();
    // Pausing stops only the scheduler's update and the actions; scene switches, queued functions,
    // the pool and the clock go on.
    if (!paused_) {
        scheduler_->update(interval_);
        actionManager_->update(float(interval_));
    }
    // Drained after the updates, so an object autoreleased during them stays valid until the
    // frame's work is done.
    AutoreleasePool::current().drain();
    inFrame_ = false;
    ++totalFrames_;
    Clock::advance(interval_);
}

}  // namespace eng
