/*
 * Starts a slot in its data's setup colours, with no attachment yet.
 */
#include "skeleton/Slot.h"

namespace skel {

Slot::Slot(const SlotData& data, Bone& bone) : data_(data), bone_(bone) {
    setColorToSetup();
}

void Slot::setColorToSetup() {
    color = data_.color;
    darkColor = data_.darkColor;
}

}  // namespace skel
