#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace eng {

// Draws its children only where its stencil node leaves a mark: where the stencil, drawn
// with this node's transform, has alpha above the threshold (threshold 1, the default:
// any alpha above 0), or everywhere else when inverted. Without a stencil the children
// draw normally. The stencil is retained, is not a child, and enters and exits with this
// node so that its own actions run.
class ClippingNode : public Node {
public:
    // Autoreleased, no stencil.
    static ClippingNode* create();
    // Autoreleased; `stencil` must have no parent.
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;

    // Not owned by the caller; null when unset.
    Node* getStencil() const { return stencil_.get(); }
    // Retained; a stencil that has a parent is refused.
    void setStencil(Node* stencil);
    // 0..1; values outside are clamped.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // These pass the lifecycle on to the stencil.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    // Draws the stencil into a scratch target, then the children, then restores the pixels
    // the stencil does not pass.
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace eng
