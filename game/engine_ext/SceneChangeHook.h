#pragma once

namespace eng {
class Scene;
}

// What every scene switch does on top of the director's own bookkeeping: the outgoing
// scene node loses its actions (its children keep theirs until the engine cleans them up)
// and its vertical scale goes back to 1, and the incoming scene takes the stored vertical
// scale "Scale_Ratio" (1.0 when absent). It runs on replace, push and pop (run-with-scene
// pushes), and twice for a transition: when it starts and when it ends.
class SceneChangeHook {
  public:
    // Installs the hook on the current director (creating it if needed), replacing any
    // other hook. Call again after the director is destroyed and made anew.
    static void install();
    // Takes the hook off the director, if there is one.
    static void uninstall();
    // The hook itself; either scene may be null (the first scene, the last pop).
    static void onSceneChange(eng::Scene* outgoing, eng::Scene* incoming);
};
