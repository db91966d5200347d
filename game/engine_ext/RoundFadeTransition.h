#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Transition.h"

// The iris wipe: a frame with a round opening ("OrvTransitionRoundFade.png", centred on
// the window) shrinks from scale 17 to 1 over the outgoing scene in d / 2, the scenes
// swap, and it grows back to 17 over the incoming scene in d / 2; then the transition
// ends. Input is off for its length (the base's dispatcher switch).
class RoundFadeTransition : public eng::TransitionScene {
  public:
    // The iris sprite's tag among the transition's children.
    static constexpr int kIrisTag = static_cast<int>(0xFADEFADEu);
    static constexpr float kOpenScale = 17.0f;
    static constexpr float kClosedScale = 1.0f;

    // Autoreleased, colour black; null for a null scene or the running scene. Hand it to
    // the director's replaceScene.
    static RoundFadeTransition* create(float duration, eng::Scene* scene);
    // The same with a colour, which is kept but not drawn.
    static RoundFadeTransition* create(float duration, eng::Scene* scene,
                                       const eng::Color3B& color);

    // Called once, by create.
    virtual bool initWithDuration(float duration, eng::Scene* scene, const eng::Color3B& color);
    bool initWithDuration(double duration, eng::Scene* scene) override;

    // Leaves as a transition (input back on) and drops the iris sprite without clean-up.
    void onExit() override;

    const eng::Color3B& getFadeColor() const { return color_; }

  protected:
    RoundFadeTransition() = default;
    // Builds the iris sprite and runs close, swap, open, finish.
    void startTransition() override;

  private:
    eng::Color3B color_ = eng::Color3B::BLACK;
};
