/*
 * Clips a subtree by the alpha of a separate stencil node, working on pixels after they are drawn.
 * A visit draws the stencil into its own mask, snapshots the target, lets the children draw
 * freely, then puts old pixels back where the mask rejects them. The stencil is not in the child
 * list, so setStencil and the lifecycle overrides forward enter, exit and cleanup calls to it.
 */
#include "engine/render/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/draw/Renderer.h"
#include "engine/render/ClipComposite.h"

namespace eng {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil && stencil->getParent()) {
        logWrite(LogPriority::Error, "ClippingNode", "stencil refused: it already has a parent");
        return;
    }
    // The outgoing stencil exits while stencil_ still holds it, because the assignment below drops
    // that reference.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // NaN is caught first: std::clamp would pass it through, and visit converts the threshold to
    // an int.
    alphaThreshold_ = std::isnan(threshold) ? 1.0f : std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentToTarget);
        return;
    }
    Renderer mask(renderer.width(), renderer.height());
    mask.setSkippedTexture(renderer.getSkippedTexture());
    // Having no parent, the stencil gets this node's transform composed in here.
    stencil_->visit(mask, parentToTarget.concat(getNodeToParentTransform()));

    // Must come before the children draw: rejected pixels return to this state.
    ClipComposite clip(renderer);
    Node::visit(renderer, parentToTarget);
    // Premultiplied alpha is the stencil's coverage; threshold 1 keeps any mark at all.
    const int limit = alphaThreshold_ >= 1.0f ? 0 : static_cast<int>(std::floor(alphaThreshold_ * 255.0f));
    const uint8_t* m = mask.getData();
    const int w = mask.width();
    const bool inverted = inverted_;
    // Threshold 0.5 gives limit 127, so alpha 128 and up counts as marked; inverting swaps the
    // kept side.
    clip.restoreOutside(renderer, [&](int x, int row) {
        bool marked = m && m[(static_cast<size_t>(row) * w + x) * 4 + 3] > limit;
        return marked != inverted;
    });
}

}  // namespace eng
