#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Trace;

namespace eng {
class Node;
class Scene;
}  // namespace eng

// Follows the director's scene switches through its scene-change hook (chained after the
// game's own): a transition is traced when it starts; a scene once the switch and any
// transition have finished, after the frame in which it entered. Optionally saves a
// screenshot then.
class SceneWatcher {
public:
    // Called with the shot's absolute path while the host writes it.
    using ShotWriter = std::function<bool(const std::string& path)>;

    explicit SceneWatcher(Trace& trace) : trace_(trace) {}
    ~SceneWatcher() { uninstall(); }
    SceneWatcher(const SceneWatcher&) = delete;
    SceneWatcher& operator=(const SceneWatcher&) = delete;

    // Chains onto the director's current hook; call after the game installed its own.
    void install();
    // Puts the game's hook back; harmless twice.
    void uninstall();
    // Shots go into `folder` (absolute, existing) as NNN-<layer>.png; "" for none.
    void setShots(const std::string& folder, ShotWriter writer);

    // After each frame, with the frame's virtual time: traces a finished switch.
    void afterFrame(double frameTime);
    // At the end of the run: the last shot ("NNN-end.png").
    void atEnd();

    // The layers traced so far, in order (tests).
    const std::vector<std::string>& layersSeen() const { return layers_; }
    // Shots that could not be written.
    int failedShots() const { return failedShots_; }

    // The class name of the scene's first child that is a layer; "" when it has none.
    static std::string layerName(const eng::Scene* scene);
    // "fade", "round_fade", or the transition's class name.
    static std::string transitionKind(const eng::Scene* transition);
    // A class name from its type information, readable ("MainScreen").
    static std::string className(const std::type_info& type);
    // The scene and every node under it (a transition's two scenes and a progress timer's
    // sprite included).
    static int64_t countNodes(const eng::Node* node);

private:
    void onSwitch(eng::Scene* outgoing, eng::Scene* incoming);
    void shoot(const std::string& label);

    Trace& trace_;
    std::function<void(eng::Scene*, eng::Scene*)> gameHook_;
    bool installed_ = false;
    bool pending_ = false;
    std::string shotFolder_;
    ShotWriter shotWriter_;
    int shotCount_ = 0;
    int failedShots_ = 0;
    std::vector<std::string> layers_;
};
