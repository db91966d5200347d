#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TransitionScene;

// The one director: the view, the running scene and its stack, and the frame loop.
//
// Scene switches are deferred to the start of the next frame. A frame (mainLoop) is:
// (1) perform a pending scene switch; (2) unless paused: the scheduler (the engine-thread
// queue, updates, timers), then the actions; (3) drain the autorelease pool; then the
// virtual clock advances by the frame interval.
class Director {
public:
    enum class Projection { _2D, _3D, DEFAULT };

    // Called at the moment a switch is performed (never when it is requested), after the
    // scene stack is updated and before the incoming scene enters: for replaceScene,
    // pushScene, popScene, runWithScene and the end of a transition (outgoing = the
    // transition). `outgoing` is null for the first scene, `incoming` null when the
    // last scene is popped.
    using SceneChangeHook = std::function<void(Scene* outgoing, Scene* incoming)>;

    static Director* getInstance();
    // The director if one exists, without creating it (for destructors).
    static Director* peekInstance();
    // Ends every scene (exit, clean-up) and frees the director, its scheduler, action
    // manager and dispatcher. Resets the virtual clock and the accelerometer switch.
    static void destroyInstance();

    // Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // The step of the current frame (the animation interval).
    double getDeltaTime() const { return interval_; }
    // Recorded only: nothing is drawn on screen.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }

    // Design size once the view's design resolution is set (768 x 1024 in the game).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Window height / 1.1547005.
    float getZEye() const;
    // View point (frame pixels, top-left origin) to GL point (design points,
    // bottom-left origin), and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // The first scene; like pushScene when nothing runs. Retained.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame. With no scene running it runs the
    // scene as the first one; with the scene already pending it does nothing; while a
    // transition runs (or is pending) the request waits until the transition ends.
    void replaceScene(Scene* scene);
    // Suspends the running scene (exit, no clean-up) and runs this one.
    void pushScene(Scene* scene);
    // Ends the running scene and resumes the one below; with none below, ends the run.
    void popScene();
    // Null before the first switch.
    Scene* getRunningScene() const { return running_; }
    // Whether a first scene switch has been performed since the director was made: set by
    // that switch, readable from any thread (a platform callback deciding "no scene yet").
    static bool hasRunAScene();
    // The scene waiting for the next frame, or null.
    Scene* getNextScene() const { return next_; }
    size_t getSceneStackSize() const { return stack_.size(); }
    void setSceneChangeHook(SceneChangeHook hook) { hook_ = std::move(hook); }
    // The installed hook (empty when none), so that a second installer can chain to it.
    const SceneChangeHook& getSceneChangeHook() const { return hook_; }

    // Timers, updates and actions stop advancing; frames and the clock go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Owned by the director; valid until destroyInstance().
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // True while mainLoop runs (platform events are delivered only between frames).
    bool isInFrame() const { return inFrame_; }

    // One frame.
    void mainLoop();

    // Called by a transition's finish step: at the next frame `incoming`, which the
    // transition has already entered, becomes the running scene without entering again.
    void finishTransition(TransitionScene* transition, Scene* incoming);

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    enum class SwitchKind { None, Replace, Push, Pop, TransitionEnd };
    void performSwitch();
    bool transitionActive() const;
    void endAll();
    // Releases a requested scene that will not be switched to. One that never ran loses
    // the timers and actions its build started first: they hold its nodes.
    void giveUp(Scene* scene);

    GLView* view_ = nullptr;
    Scene* running_ = nullptr;           // retained (also held by the stack)
    Scene* next_ = nullptr;              // retained
    Scene* queued_ = nullptr;            // retained; waits for a transition to end
    std::vector<Scene*> stack_;          // retained
    SwitchKind pending_ = SwitchKind::None;
    SceneChangeHook hook_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    double interval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
    Projection projection_ = Projection::DEFAULT;
    bool displayStats_ = false;
    bool paused_ = false;
    bool inFrame_ = false;
    bool ending_ = false;
};

}  // namespace eng
