#pragma once

#include <initializer_list>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

// The layout of the scenes drawn as a 1024 x 768 picture inside a frame: the scene layer
// sits at (-128, 100) with scale 0.8, so that positions inside it are picture positions;
// the frame's backgrounds and the top buttons are scaled 1.26; with isIphone5 (set at every
// launch) the layer's vertical scale becomes 0.64 and the backgrounds' 1.7. A scene whose
// own values differ sets them after apply().
class FramedLayout {
  public:
    static constexpr float kLayerX = -128.0f;
    static constexpr float kLayerY = 100.0f;
    static constexpr float kLayerScale = 0.8f;
    static constexpr float kTallLayerScaleY = 0.64f;
    // Backgrounds and top buttons.
    static constexpr float kFrameScale = 1.26f;
    static constexpr float kTallBackgroundScaleY = 1.7f;
    // The level button's x in the picture space.
    static constexpr float kLevelButtonX = 125.0f;

    // Where the level button stands: (125, 950 + 2.6 * I5_Height), in the layer's space.
    static eng::Vec2 levelButtonPosition();
    // Places and scales `layer` (null: nothing) and scales its `backgrounds` and
    // `topButtons`; null entries are skipped. Call it at the end of the build, as the
    // tall-screen fit.
    static void apply(eng::Node* layer, std::initializer_list<eng::Node*> backgrounds,
                      std::initializer_list<eng::Node*> topButtons = {});

    FramedLayout() = delete;
};
