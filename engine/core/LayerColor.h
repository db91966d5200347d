#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/BlendFunc.h"
#include "engine/core/Layer.h"

namespace eng {

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
public:
    // Autoreleased; window-sized.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    // Autoreleased; w x h points.
    static LayerColor* create(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;

protected:
    LayerColor();
    bool initWithColor(const Color4B& color, float width, float height);

private:
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
