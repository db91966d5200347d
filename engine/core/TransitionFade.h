#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Transition.h"

namespace eng {

class LayerColor;

// Fade through a colour: the colour covers the outgoing scene over d / 2, the incoming
// scene is shown, and the colour fades away over d / 2.
class TransitionFade : public TransitionScene {
public:
    // Autoreleased; null for a null scene.
    static TransitionFade* create(double duration, Scene* incoming,
                                  const Color3B& color = Color3B::BLACK);

    bool initWithDuration(double duration, Scene* incoming, const Color3B& color);
    bool initWithDuration(double duration, Scene* incoming) override;
    const Color3B& getFadeColor() const { return color_; }

    void onExit() override;

protected:
    TransitionFade();
    void startTransition() override;

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* cover_ = nullptr;  // a child while the transition runs
};

}  // namespace eng
