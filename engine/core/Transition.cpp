/*
 * Carries two scenes through a handover. initWithDuration() retains both, onEnter() disables event
 * dispatch and enters the incoming scene, and startTransition() runs an action that leads to
 * finish(), which ends the outgoing scene and tells the director. The finished_ flag decides who
 * is responsible for the scenes afterwards: until it is set, onExit() and cleanup() end them here.
 */
#include "engine/core/Transition.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TimedCallback.h"
#include "engine/core/input/EventDispatcher.h"

namespace eng {

namespace {
void setDispatcherEnabled(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

// An empty stand-in for the outgoing scene, entered as if it had been running.
Scene* enteredEmptyScene() {
    Scene* s = Scene::create();
    s->onEnter();
    s->onEnterTransitionDidFinish();
    return s;
}

void endScene(Scene* s, bool cleanup) {
    // Skips onExit() for a scene that has already exited, so it is not exited twice.
    if (s->isRunning()) s->onExit();
    if (cleanup) s->cleanup();
}
}  // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

TransitionScene* TransitionScene::create(double duration, Scene* incoming) {
    auto* t = new TransitionScene();
    if (!t->initWithDuration(duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithDuration(double duration, Scene* incoming) {
    if (!incoming) {
        logWrite(LogPriority::Error, "engine", "transition: null incoming scene");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (incoming == running) {
        logWrite(LogPriority::Error, "engine", "transition: incoming scene is the running one");
        return false;
    }
    Scene::init();
    // Zero, negative and NaN durations all become 0.
    duration_ = duration > 0 ? duration : 0;
    in_ = incoming;
    in_->retain();
    out_ = running ? running : enteredEmptyScene();
    out_->retain();
    return true;
}

void TransitionScene::adoptOutScene(Scene* outgoing) {
    if (!outgoing || outgoing == out_ || outgoing == this) return;
    // The stand-in (or a stale scene) is ended; the scene actually left takes its place.
    Scene* old = out_;
    outgoing->retain();
    out_ = outgoing;
    // A replaced scene that is still running is cleaned up whatever cleanupOut_ says; one that has
    // stopped is only released.
    if (old->isRunning()) endScene(old, true);
    old->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    setDispatcherEnabled(false);
    if (out_->isRunning()) out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
    startTransition();
}

void TransitionScene::startTransition() {
    runAction(TimedCallback::create(duration_, nullptr, [this] { finish(); }));
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    out_->setVisible(false);
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    // Keeps this object alive to the end of the function, since the scene callbacks and the
    // director may drop the other references to it.
    RefPtr<TransitionScene> keep(this);
    in_->setVisible(true);
    endScene(out_, cleanupOut_);
    // Visible again for whoever shows it next (a scene that was pushed over).
    out_->setVisible(true);
    in_->onEnterTransitionDidFinish();
    Director::getInstance()->finishTransition(this, in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    setDispatcherEnabled(true);
    if (!finished_) {
        // Ended before finishing: neither scene goes on.
        endScene(out_, false);
        endScene(in_, false);
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // After finish() the incoming scene goes on as the running one, so it must not be cleaned up
    // here, and the outgoing one has already been dealt with.
    if (!finished_) {
        if (cleanupOut_) out_->cleanup();
        in_->cleanup();
    }
}

void TransitionScene::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    Scene* first = inOnTop_ ? out_ : in_;
    Scene* second = inOnTop_ ? in_ : out_;
    // The running check also keeps the outgoing scene off the screen after finish(), which exits
    // it but makes it visible again.
    if (first->isRunning()) first->visit(renderer, nodeToTarget);
    if (second->isRunning()) second->visit(renderer, nodeToTarget);
}

}  // namespace eng
