/*
 * Builds nodes sized to the window as it is when init() runs; a later design resolution change
 * leaves them unchanged.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace eng {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    Layer* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

}  // namespace eng
