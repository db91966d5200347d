#pragma once

namespace eng {
class Node;
}

// After `delay` s the node rocks three times between -5 and 5 degrees, 0.2 s a turn, and
// comes back to 0 in 0.2 s: the nudge of a popup choice that waits to be picked.
void wobble(eng::Node* node, double delay);

// The milk bottle's tilt: the bottle turns by the reading's x times 20 (15 when it turned
// further towards pouring since the previous reading), never past upright (0). Past -60 it
// is held at -60 and true is returned: the milk pours. `previousRotation` is the rotation at
// the previous reading, updated here.
bool tiltBottle(eng::Node* bottle, float& previousRotation, double accelerationX);

// The milk stream of a pouring bottle: "JuicePar.plist" on the bottle's neck, turned 60
// degrees, emitting for 2 s and shrunk away then. Owned by the bottle.
void milkStream(eng::Node* bottle);
