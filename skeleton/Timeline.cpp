#include "skeleton/Timeline.h"

namespace skel {

Timeline::~Timeline() = default;

}  // namespace skel
