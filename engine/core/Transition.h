#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Scene.h"

namespace eng {

// A scene that holds the outgoing and the incoming scene for its duration.
//
// On enter it switches the event dispatcher off, tells the outgoing scene its exit
// transition starts and enters the incoming scene (whose timers and actions start then).
// The outgoing scene keeps running until finish(): then it exits and is cleaned up, the
// incoming scene gets onEnterTransitionDidFinish, and at the next frame the director makes
// it the running scene without entering it again; the dispatcher is switched on when the
// transition exits. Subclasses run their own actions and call hideOutShowIn() and
// finish() from them.
class TransitionScene : public Scene {
public:
    // Autoreleased; does nothing visible for `duration` s, then finishes.
    static TransitionScene* create(double duration, Scene* incoming);

    ~TransitionScene() override;

    // Makes the outgoing scene invisible and the incoming one visible.
    void hideOutShowIn();
    // Ends the transition (once; later calls do nothing).
    void finish();

    // Retained until the transition is destroyed.
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    double getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }
    // Which scene is drawn above the other (the incoming one by default).
    void setInSceneOnTop(bool onTop) { inOnTop_ = onTop; }
    bool isInSceneOnTop() const { return inOnTop_; }

    // For the director: whether finishing cleans up the outgoing scene (not when the
    // transition was pushed over it), and the scene actually left when it started.
    void setCleansUpOutScene(bool cleanup) { cleanupOut_ = cleanup; }
    void adoptOutScene(Scene* outgoing);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;

    // Takes the director's running scene as the outgoing one, or, with none running, an
    // empty scene that is entered at once. Refused for a null incoming scene.
    virtual bool initWithDuration(double duration, Scene* incoming);

protected:
    TransitionScene();
    // Runs the transition's own actions; the base waits `duration` and finishes.
    virtual void startTransition();

    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    double duration_ = 0;
    bool finished_ = false;
    bool inOnTop_ = true;
    bool cleanupOut_ = true;
};

}  // namespace eng
