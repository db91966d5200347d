#pragma once

#include "engine/core/Layer.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

// The first scene: "Splash.png" over the window for 1.0 s, then the main menu replaces it
// without a transition. No touch or key listener.
class SplashScreen : public eng::Layer {
  public:
    // A new scene holding one new splash layer (autoreleased); the scene stays empty, with
    // an error logged, if the layer's init fails.
    static eng::Scene* createScene();

    // Builds the splash and schedules RunMyScene after 1.0 s. False only when the layer
    // fails to initialise.
    bool init() override;
    // Starts the banner and the promotion, then replaces the running scene with the main menu.
    void RunMyScene(float dt);

  protected:
    SplashScreen() = default;

  private:
    eng::Sprite* splash_ = nullptr;  // owned by this layer
};
