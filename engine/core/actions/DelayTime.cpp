/*
 * An interval action whose update does nothing, so only its duration matters; a copy and a reverse
 * are the same new delay.
 */
#include "engine/core/actions/DelayTime.h"

#include "engine/core/actions/Autoreleased.h"

namespace eng {

DelayTime* DelayTime::create(double duration) {
    DelayTime* a = autoreleased(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace eng
