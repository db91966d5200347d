#pragma once

// What the snow-cone photos share: a node's vertical scale set to 1 for the length of a
// snapshot, and the second stage of the two-stage mask.

namespace eng {
class Node;
class RenderTexture;
class Sprite;
}  // namespace eng

namespace snowcone {

// Sets the node's vertical scale for its own lifetime and puts the old one back at the end.
// A null node is left alone.
class ScaleYFor {
public:
    ScaleYFor(eng::Node* node, float scaleY);
    ~ScaleYFor();
    ScaleYFor(const ScaleYFor&) = delete;
    ScaleYFor& operator=(const ScaleYFor&) = delete;

private:
    eng::Node* node_;
    float saved_ = 1;
};

// The second stage of a mask: a new render texture (autoreleased) of the mask's size, whole
// units, holding the first stage's pixels in the mask-sized rectangle centred on the mask's
// position M (the first stage's drawing space), multiplied channel by channel, alpha
// included, by the mask picture. The first stage is drawn upright with {ONE, ZERO}, then the
// mask with {DST_COLOR, ZERO}, with `scene`'s vertical scale at 1. The mask is moved to the
// centre of the new picture; neither sprite made here is added to a scene.
eng::RenderTexture* maskedStage(eng::RenderTexture* first, eng::Sprite* mask, eng::Node* scene);

}  // namespace snowcone
