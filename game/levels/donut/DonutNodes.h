#pragma once

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"

// Small node helpers of the donut scenes.
namespace donut {

// Whether the node runs no action: the scenes' test that an item is free to be used.
inline bool idle(const eng::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

// The sprite, hidden; for building.
inline eng::Sprite* hidden(eng::Sprite* sprite) {
    sprite->setVisible(false);
    return sprite;
}

// `action` after `delay` s.
inline eng::Action* after(double delay, eng::FiniteTimeAction* action) {
    return eng::Sequence::create(eng::DelayTime::create(delay), action, nullptr);
}

}  // namespace donut
