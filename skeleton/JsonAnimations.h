#pragma once

#include "skeleton/JsonFields.h"
#include "skeleton/SkeletonData.h"

namespace skel::jsonfields {

// Reads "animations" into the contents; bones, slots and events must be read already.
void readAnimations(const Json& root, SkeletonData::Contents& c, float scale);

}  // namespace skel::jsonfields
