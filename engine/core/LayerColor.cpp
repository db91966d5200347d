/*
 * Fills a rectangle of the layer's content size with one colour. Colour and opacity live in the
 * node's own properties, so later changes to them or to the size show at the next draw.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/core/draw/Renderer.h"

namespace eng {

LayerColor::LayerColor() = default;

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come before setContentSize() below: the base init sets the window size, which would
    // otherwise overwrite the requested one.
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    l->initWithColor(color, width, height);
    l->autorelease();
    return l;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }

void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }

void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    // Uses the displayed values, so a parent that cascades colour or opacity also tints or fades
    // the fill.
    renderer.drawSolid(getContentSize(), nodeToTarget, Color4B(getDisplayedColor(), getDisplayedOpacity()),
                       blend_);
}

}  // namespace eng
