/*
 * Gives nodes ready-made motions and offers small helpers for angles, hit tests and colours. The
 * motion functions only queue actions and return at once; the node moves over the following
 * frames. enterTool and exitTool mirror each other, built from the same slide and nudge, and read
 * the node's position when called to decide whether to run at all.
 */
#include "toolkit/MotionEffects.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/actions/Actions.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"

namespace {

float windowWidth() { return eng::Director::getInstance()->getWinSize().width; }

// The three moves of a tool slide along x: 1000 units in 0.8 d and a 70-unit recoil in
// 0.1 d each way; `toward` is +1 or -1.
eng::FiniteTimeAction* slide(float toward, float d) {
    return eng::MoveBy::create(0.8 * d, eng::Vec2(1000.0f * toward, 0));
}

eng::FiniteTimeAction* nudge(float toward, float d) {
    return eng::MoveBy::create(0.1 * d, eng::Vec2(70.0f * toward, 0));
}

void toolBack(eng::Node* node, const eng::Vec2& home, float delay, bool dropZOrder) {
    if (!node) return;
    eng::FiniteTimeAction* back = eng::Spawn::create(
        eng::EaseBackOut::create(eng::MoveTo::create(0.45, home)),
        SoundAction::create("Tool back.mp3", 0.2f, 0), nullptr);
    // Null also ends an argument list of Sequence::create, so without the z-order step the
    // sequence simply stops after the move. This step must therefore stay last. It runs once the
    // move is over, so the tool keeps its old order on the way home.
    eng::FiniteTimeAction* zOrder = dropZOrder ? LocalZOrderAction::create(1u) : nullptr;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), back, zOrder, nullptr));
}

}  // namespace

void TapEffect(eng::Node* node) {
    if (!node) return;
    const float r = ScreenRatio::R();
    // The scales are absolute: the node ends at r whatever its scale was before.
    eng::Sequence* bounce = eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f * r),
                                                  eng::ScaleTo::create(0.2, r), nullptr);
    bounce->setTag(kTapEffectTag);
    node->runAction(eng::EaseBackOut::create(bounce));
}

void ScaleInOutEffect(eng::Node* node) {
    if (!node) return;
    const float r = ScreenRatio::R();
    eng::RepeatForever* pulse = eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.5, 1.1f * r), eng::ScaleTo::create(0.5, r), nullptr));
    // The tag is on the action that the node itself runs, so the endless pulse can be found and
    // stopped by it.
    pulse->setTag(kScaleInOutEffectTag);
    node->runAction(pulse);
}

void enterTool(eng::Node* node, bool fromRight, float delay, float d) {
    if (!node) return;
    const float x = node->getPositionX();
    // Only a node waiting beyond the edge it enters from is moved; a tool already in the window,
    // or exactly on the edge, is left alone.
    if (fromRight ? !(x > windowWidth()) : !(x < 0)) return;
    const float in = fromRight ? -1.0f : 1.0f;
    // The two nudges cancel out, so the tool travels 1000 units in d seconds after the delay. From
    // x = 1200 on the right it goes to 200, back to 270 and to 200 again.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                          slide(in, d), nudge(-in, d), nudge(in, d), nullptr));
}

void exitTool(eng::Node* node, bool toRight, float delay, float d) {
    if (!node) return;
    const float x = node->getPositionX();
    if (toRight ? !(x < windowWidth()) : !(x > 0)) return;
    const float out = toRight ? 1.0f : -1.0f;
    // The reverse of the entry: from x = 200 to the right it goes to 270, back to 200 and out to
    // 1200, then hides. A later enterTool from that side brings it back to 200.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), nudge(out, d),
                                          nudge(-out, d), slide(out, d), eng::Hide::create(),
                                          nullptr));
}

void ToolBackAction(eng::Node* node, const eng::Vec2& home, float delay) {
    toolBack(node, home, delay, true);
}

void ToolBackAction1(eng::Node* node, const eng::Vec2& home, float delay) {
    toolBack(node, home, delay, false);
}

float rotateNodeToPoint(const eng::Vec2& a, const eng::Vec2& b) {
    // The factor turns radians into degrees and flips the sign, since node rotation counts
    // clockwise. With a straight below b the result is 0; with a to the right of b it is -90.
    // Results lie between -270 and 90.
    return std::atan2(a.y - b.y, a.x - b.x) * -57.29578f - 90.0f;
}

bool isObjectIntersect(const eng::Vec2& point, eng::Node* object, eng::Node* space) {
    if (!object || !space) return false;
    eng::Node* parent = object->getParent();
    // A direct child of space has its bounding box in the same coordinates as the point, with
    // scale and rotation included.
    if (parent == space) return object->getBoundingBox().containsPoint(point);
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
    const eng::Vec2 centre = space->convertToNodeSpace(world);
    const eng::Size& size = object->getContentSize();
    // Here the box is the unscaled content size around the object's position, which is taken as
    // its centre. A 100 by 60 object at (300, 200) covers x 250 to 350 and y 170 to 230.
    const eng::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width,
                        size.height);
    return box.containsPoint(point);
}

eng::Color3B getSelectedIceCreamColor(int index) {
    switch (index) {
        case 1: return eng::Color3B(189, 77, 29);
        case 2: return eng::Color3B(214, 52, 121);
        case 3: return eng::Color3B(115, 67, 214);
        case 4: return eng::Color3B(206, 147, 49);
        case 5: return eng::Color3B(74, 180, 47);
        case 6: return eng::Color3B(247, 212, 70);
        case 7: return eng::Color3B(255, 51, 41);
        // White, which leaves a sprite's own colours unchanged when used as a tint.
        default: return eng::Color3B(255, 255, 255);
    }
}
