/*
 * Turns the director's scene changes into trace lines and optional screenshots. The hook set by
 * install() runs the game's hook first, then onSwitch(), which traces a transition at once but
 * only marks any other scene as pending. The next afterFrame() reads the running scene, records
 * its layer and takes the shot. So afterFrame() has to be called after each frame, and setShots()
 * before the first shot that is wanted.
 */
#include "host/SceneWatcher.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/Sprite.h"
#include "engine/render/ProgressTimer.h"
#include "host/Trace.h"

std::string SceneWatcher::className(const std::type_info& type) {
    int status = 0;
    // With no buffer passed in, the readable name is allocated with malloc, so it is copied and
    // then freed; on failure the pointer is null, which free() accepts, and the raw name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

std::string SceneWatcher::layerName(const eng::Scene* scene) {
    if (!scene) return "";
    for (const eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<const eng::Layer*>(child)) return className(typeid(*child));
    }
    return "";
}

std::string SceneWatcher::transitionKind(const eng::Scene* transition) {
    if (dynamic_cast<const eng::TransitionFade*>(transition)) return "fade";
    const std::string name = className(typeid(*transition));
    // The game's iris wipe lives in the game library, whose types are not exported.
    if (name.find("RoundFadeTransition") != std::string::npos) return "round_fade";
    return name;
}

// Null counts as 0, so a missing sprite or transition scene needs no check by the caller. A plain
// node with two childless children gives 1 + 1 + 1 = 3.
int64_t SceneWatcher::countNodes(const eng::Node* node) {
    if (!node) return 0;
    int64_t n = 1;
    for (const eng::Node* child : node->getChildren()) n += countNodes(child);
    // A progress timer holds its sprite outside the tree.
    if (auto* p = dynamic_cast<const eng::ProgressTimer*>(node)) n += countNodes(p->getSprite());
    if (auto* t = dynamic_cast<const eng::TransitionScene*>(node))
        n += countNodes(t->getInScene()) + countNodes(t->getOutScene());
    return n;
}

void SceneWatcher::install() {
    eng::Director* director = eng::Director::getInstance();
    // Must not run twice without uninstall() in between: the second call would save this object's
    // own hook as the game's, and that hook would then call itself without end.
    gameHook_ = director->getSceneChangeHook();
    director->setSceneChangeHook([this](eng::Scene* out, eng::Scene* in) {
        if (gameHook_) gameHook_(out, in);
        onSwitch(out, in);
    });
    installed_ = true;
}

void SceneWatcher::uninstall() {
    if (!installed_) return;
    // The director may already be gone when the destructor gets here; then there is no hook to put
    // back.
    if (eng::Director* director = eng::Director::peekInstance())
        director->setSceneChangeHook(gameHook_);
    gameHook_ = nullptr;
    installed_ = false;
}

void SceneWatcher::setShots(const std::string& folder, ShotWriter writer) {
    shotFolder_ = folder;
    shotWriter_ = std::move(writer);
}

void SceneWatcher::onSwitch(eng::Scene*, eng::Scene* incoming) {
    // A transition comes in as a scene of its own, so it must be told apart here; otherwise
    // afterFrame() would report it as a finished scene.
    if (auto* t = dynamic_cast<eng::TransitionScene*>(incoming)) {
        trace_.add(Trace::Line(eng::Clock::now(), "transition")
                       .str("kind", transitionKind(t))
                       .num("duration", t->getDuration()));
        return;
    }
    // Reported after the frame, once the scene has entered.
    pending_ = true;
}

void SceneWatcher::afterFrame(double frameTime) {
    if (!pending_) return;
    // Several switches before one frame's end give a single line, for the scene that is running by
    // then.
    pending_ = false;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    Trace::Line line(frameTime, "scene");
    const std::string layer = layerName(running);
    if (layer.empty())
        line.null("layer");
    else
        line.str("layer", layer);
    trace_.add(line);
    // A scene without a layer is kept too, as an empty name, so the entries match the "scene"
    // lines one to one.
    layers_.push_back(layer);
    shoot(layer.empty() ? "empty" : layer);
}

void SceneWatcher::atEnd() {
    shoot("end");
}

void SceneWatcher::shoot(const std::string& label) {
    if (shotFolder_.empty() || !shotWriter_) return;
    std::string safe;
    for (char c : label) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        // Keeps the label usable as a file name: "ui::Menu" becomes "ui__Menu".
        safe += plain ? c : '_';
    }
    char name[32];
    // The number goes up even when the write fails, so later shots keep their places in the
    // sequence. The folder is joined as it is and must bring its own trailing slash; the first
    // shot of "Menu" adds "001-Menu.png" to it.
    std::snprintf(name, sizeof name, "%03d-", ++shotCount_);
    if (!shotWriter_(shotFolder_ + name + safe + ".png")) ++failedShots_;
}
