#pragma once

#include <string>

namespace skel {
class SkeletonAnimation;
}

// Small operations on a skeleton node. Each does nothing (or gives 0) for a null node, a
// node without a skeleton, or a name the skeleton lacks.

// Sets the alpha of the named slot's colour to 0, so its attachment is not drawn.
void HideSlot(skel::SkeletonAnimation* skeleton, const std::string& slotName);
// Sets that alpha to 1, whatever it was.
void ShowSlot(skel::SkeletonAnimation* skeleton, const std::string& slotName);
// Seconds of the first animation with exactly this name; 0 when there is none.
float GetAnimationDuration(skel::SkeletonAnimation* skeleton, const std::string& animationName);
// Logs "name,duration" for every animation, in the data's order.
void PrintAllAnimation(skel::SkeletonAnimation* skeleton);
