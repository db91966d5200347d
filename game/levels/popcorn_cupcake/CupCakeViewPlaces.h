#pragma once

// The points of the cupcake tables as the scene uses them.

#include "app/GameState.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "toolkit/ScreenRatio.h"

namespace cupcake {

// A point used as it stands.
inline eng::Vec2 plain(const Point& p) {
    return eng::Vec2(p.x, p.y);
}
// A point multiplied by the ScreenRatio factors per axis.
inline eng::Vec2 ratio(const Point& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}
// The centre of a node's picture, in its own space.
inline eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}
// The height of the bottom panels, moulds' and toppings' alike.
inline float panelY() {
    return kPanelY - 3.0f * I5_Height;
}

}  // namespace cupcake
