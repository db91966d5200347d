#pragma once

#include "engine/core/Node.h"

namespace eng {

// The root of a screen: window-sized, anchor (0.5, 0.5) ignored for placement, so that
// its scale and rotation pivot about the window centre.
class Scene : public Node {
public:
    // Autoreleased, window-sized.
    static Scene* create();

    // Window-sized content.
    bool init() override;

protected:
    Scene();
};

}  // namespace eng
