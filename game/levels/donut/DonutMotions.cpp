/*
 * Runs the nudge as one action sequence that ends 1.4 s after the delay: three swings of 0.4 s,
 * then the return. A null node is ignored.
 */
#include "levels/donut/DonutMotions.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Actions.h"

void wobble(eng::Node* node, double delay) {
    if (!node) return;
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Repeat::create(eng::Sequence::create(eng::RotateTo::create(0.2, -5),
                                                  eng::RotateTo::create(0.2, 5), nullptr),
                            3),
        eng::RotateTo::create(0.2, 0), nullptr));
}
