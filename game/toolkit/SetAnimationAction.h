#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "skeleton/SkeletonAnimation.h"

// A zero-length sequence step that resets a skeleton to its setup pose and sets an
// animation on track 0, whatever node runs the step. The skeleton is retained for the
// action's lifetime, so one removed from the scene before the step is reached is safe.
class SetAnimationAction : public eng::ActionInterval {
public:
    // Autoreleased; a null skeleton makes a step that does nothing.
    static SetAnimationAction* create(skel::SkeletonAnimation* skeleton, const std::string& name,
                                      bool loop);

    // Sets the fields; the skeleton is retained (replacing any earlier one).
    virtual bool initWithAniamtion(skel::SkeletonAnimation* skeleton, const std::string& name,
                                   bool loop);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    // A fresh copy on the same skeleton (autoreleased).
    SetAnimationAction* clone() const override;

    // Held by the action; null for a step that does nothing.
    skel::SkeletonAnimation* getSkeleton() const { return skeleton_.get(); }

protected:
    SetAnimationAction() = default;

private:
    eng::RefPtr<skel::SkeletonAnimation> skeleton_;
    std::string name_;
    bool loop_ = false;
    bool applied_ = false;
};
