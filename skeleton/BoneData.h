#pragma once

#include <string>

namespace skel {

// How much of its parent's world transform a bone takes on.
enum class TransformMode {
    Normal,                  // rotation, scale and shear of the parent
    OnlyTranslation,         // the parent's position only
    NoRotationOrReflection,  // the parent's scale, not its rotation
    NoScale,                 // the parent's rotation (and reflection), not its scale
    NoScaleOrReflection,     // the parent's rotation only
};

// A bone's setup pose, as read from the file (lengths already scaled).
struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of the parent bone, which always comes earlier; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees
    TransformMode transformMode = TransformMode::Normal;
};

}  // namespace skel
