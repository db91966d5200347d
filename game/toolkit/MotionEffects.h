#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

// Action tag of TapEffect's inner sequence (scale up, scale back).
constexpr int kTapEffectTag = 555;
// Action tag of ScaleInOutEffect's endless pulse.
constexpr int kScaleInOutEffectTag = 5556;

// One bounce: back-out eased scale to 1.1 R and back to R in 0.4 s; ends at uniform scale
// R. Other actions of the node go on. A null node is ignored.
void TapEffect(eng::Node* node);
// An endless pulse between 1.1 R and R, 1 s a period, until the node's actions (or tag
// kScaleInOutEffectTag) are stopped. A null node is ignored.
void ScaleInOutEffect(eng::Node* node);
// Slides an off-screen tool 1000 units in after `delay`, showing it; only when it lies
// beyond that edge (x < 0 from the left, x > window width from the right), else nothing.
void enterTool(eng::Node* node, bool fromRight, float delay, float d);
// Slides an on-screen tool 1000 units out after `delay`, then hides it; only when it lies
// inside on that side (x > 0 to the left, x < window width to the right), else nothing.
void exitTool(eng::Node* node, bool toRight, float delay, float d);
// After `delay`: a 0.45 s back-out move home beside 0.2 s of "Tool back.mp3", then local
// z-order 1.
void ToolBackAction(eng::Node* node, const eng::Vec2& home, float delay);
// ToolBackAction without the z-order step.
void ToolBackAction1(eng::Node* node, const eng::Vec2& home, float delay);
// The rotation in degrees (clockwise positive) that turns an upward picture at a towards b.
float rotateNodeToPoint(const eng::Vec2& a, const eng::Vec2& b);
// Whether `point`, in `space`'s coordinates, lies on `object` (edges inside). False when
// either node is null.
bool isObjectIntersect(const eng::Vec2& point, eng::Node* object, eng::Node* space);
// The colour of ice-cream flavour 1-7; white for any other index.
eng::Color3B getSelectedIceCreamColor(int index);
