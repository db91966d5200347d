#pragma once

#include "engine/core/Node.h"

namespace eng {

// A window-sized node whose position places its bottom-left corner: the anchor (0.5, 0.5)
// is ignored for placement, so scale and rotation pivot about the window centre.
class Layer : public Node {
public:
    // Autoreleased, window-sized.
    static Layer* create();

    // Window-sized content.
    bool init() override;

protected:
    Layer();
};

}  // namespace eng
