#pragma once

#include <string>

#include "skeleton/SlotColor.h"

namespace skel {

enum class BlendMode { Normal, Additive, Multiply, Screen };

// A slot's setup pose: the bone it hangs on, its colour and the attachment it shows.
struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;  // index of the bone
    SlotColor color;
    bool hasDarkColor = false;
    SlotColor darkColor{0, 0, 0, 1};
    std::string attachmentName;  // empty: nothing shown in the setup pose
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace skel
