/*
 * Applies the stored vertical scale to the scene being shown: the director calls onSceneChange on
 * a switch, and the outgoing scene is put back to 1 before the incoming one is scaled.
 */
#include "engine_ext/SceneChangeHook.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/UserDefault.h"

namespace {
constexpr const char* kScaleRatioKey = "Scale_Ratio";
}

void SceneChangeHook::install() {
    eng::Director::getInstance()->setSceneChangeHook(&SceneChangeHook::onSceneChange);
}

void SceneChangeHook::uninstall() {
    if (eng::Director* d = eng::Director::peekInstance()) d->setSceneChangeHook(nullptr);
}

void SceneChangeHook::onSceneChange(eng::Scene* outgoing, eng::Scene* incoming) {
    if (outgoing) {
        outgoing->stopAllActions();
        outgoing->setScaleY(1.0f);
    }
    if (!incoming) return;
    // Read afresh on each switch, so a newly stored ratio takes effect with the next scene.
    const float ratio = eng::UserDefault::getInstance()->getFloatForKey(kScaleRatioKey, 1.0f);
    if (incoming->getScaleY() != ratio) incoming->setScaleY(ratio);
}
