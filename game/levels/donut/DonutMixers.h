#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// The two mixing tools of the donut scenes' blending: the electric blender with its batter
// stream and three blade pictures at its head, and the spoon mixer with its own stream. All
// are owned by the scene graph: the tools are children of the scene layer at z 20, the rest
// children of the tools.
struct Mixers {
    eng::Sprite* blender = nullptr;        // "L1_1_Grainder.png"
    eng::Sprite* spoon = nullptr;          // "L1_1_Soppn_Mixer.png"
    eng::Sprite* blenderBatter = nullptr;  // hidden, its four pictures cycling
    eng::Sprite* spoonBatter = nullptr;    // hidden, likewise
    eng::Sprite* bladeInAir = nullptr;     // hidden, spinning
    eng::Sprite* bladeInBowl = nullptr;    // hidden, spinning in the batter
    eng::Sprite* bladeStill = nullptr;     // shown

    // Builds both tools at their places on `layer` and sends them off to the right at once.
    // The children's places inside the tools are multiplied by `childScale` per axis (the
    // scenes write them in design units or in the tools' own units).
    static Mixers build(eng::Node* layer, const eng::Vec2& blenderAt, const eng::Vec2& spoonAt,
                        const eng::Vec2& childScale);

    // The tip square of `tool`, in `space`: the blender head's local point (blender width / 2
    // - 117, 80), taken in the tool's own space (the spoon uses the same point), through world
    // space; origin 5 left of and below the tip, sides `side`.
    eng::Rect tipSquare(const eng::Sprite* tool, const eng::Node* space, float side) const;
    // The blender at rest: the still blade shown, the spinning ones and its batter hidden.
    void rest() const;
};
