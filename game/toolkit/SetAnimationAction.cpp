/*
 * Switches a skeleton's animation from within an action sequence: create stores the arguments,
 * startWithTarget re-arms the step, and the first update after that applies the change.
 */
#include "toolkit/SetAnimationAction.h"

SetAnimationAction* SetAnimationAction::create(skel::SkeletonAnimation* skeleton,
                                               const std::string& name, bool loop) {
    auto* action = new SetAnimationAction();
    action->initWithAniamtion(skeleton, name, loop);
    action->autorelease();
    return action;
}

bool SetAnimationAction::initWithAniamtion(skel::SkeletonAnimation* skeleton,
                                           const std::string& name, bool loop) {
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    return initWithDuration(0);
}

void SetAnimationAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // Cleared on every start, so a repeated sequence sets the animation again each round.
    applied_ = false;
}

void SetAnimationAction::update(float) {
    // An ease around the sequence may update a zero-length step more than once.
    if (applied_ || !skeleton_) return;
    applied_ = true;
    // The pose is reset first so that bones the new animation does not move keep nothing from the
    // previous one.
    skeleton_->setToSetupPose();
    skeleton_->setAnimation(0, name_, loop_);
}

SetAnimationAction* SetAnimationAction::clone() const {
    return create(skeleton_.get(), name_, loop_);
}
