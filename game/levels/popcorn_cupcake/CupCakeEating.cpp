#include "levels/popcorn_cupcake/CupCakeEating.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

// The eating scene is not in the project yet: until it is, the choice leads to an empty
// scene, logged, so that the rest of the finish can be played.
eng::Scene* createCupcakeEatingScene() {
    eng::logWrite(eng::LogPriority::Warn, "CupCakeView", "no eating scene yet: an empty scene");
    return eng::Scene::create();
}
