/*
 * Turns a bone's keys into changes of its local pose. apply() finds the key for the time, blends
 * it with the next one along the key's curve, and moves the bone's present values towards the
 * setup-relative result by alpha. World transforms are left alone, so they have to be updated
 * after the timelines have run.
 */
#include "skeleton/BoneTimeline.h"

#include <cmath>

#include "skeleton/Skeleton.h"

namespace skel {

namespace {
// The same angle brought into (-180, 180].
float wrap180(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, and -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}
}  // namespace

BoneTimeline::BoneTimeline(Kind kind, int boneIndex, std::vector<Key> keys)
    : kind_(kind), bone_(boneIndex), keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& l, const Key& r) { return l.time < r.time; });
}

float BoneTimeline::getDuration() const {
    return keys_.empty() ? 0 : keys_.back().time;
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    const int i = keyAt(keys_, time);
    Bone* bone = skeleton.getBone(bone_);
    if (i < 0 || !bone) return;

    float vx = keys_[i].x, vy = keys_[i].y;
    if (i + 1 < static_cast<int>(keys_.size())) {
        const Key& k0 = keys_[i];
        const Key& k1 = keys_[i + 1];
        const float span = k1.time - k0.time;
        // Keys at the same time would divide by zero; the fraction 1 takes the later key's value
        // instead.
        const float p = k0.curve.apply(span > 0 ? (time - k0.time) / span : 1.0f);
        if (kind_ == Kind::Rotate) {
            // From 170 to -170 the difference -340 wraps to 20, so halfway gives 180, not 0.
            vx = k0.x + wrap180(k1.x - k0.x) * p;  // the short way between keys
        } else {
            vx = k0.x + (k1.x - k0.x) * p;
            vy = k0.y + (k1.y - k0.y) * p;
        }
    }

    const BoneData& setup = bone->getData();
    switch (kind_) {
        case Kind::Rotate: {
            const float target = setup.rotation + vx;
            bone->rotation += wrap180(target - bone->rotation) * alpha;
            break;
        }
        case Kind::Translate:
            bone->x += (setup.x + vx - bone->x) * alpha;
            bone->y += (setup.y + vy - bone->y) * alpha;
            break;
        case Kind::Scale:
            bone->scaleX += (setup.scaleX * vx - bone->scaleX) * alpha;
            bone->scaleY += (setup.scaleY * vy - bone->scaleY) * alpha;
            break;
        case Kind::Shear:
            bone->shearX += (setup.shearX + vx - bone->shearX) * alpha;
            bone->shearY += (setup.shearY + vy - bone->shearY) * alpha;
            break;
    }
}

}  // namespace skel
