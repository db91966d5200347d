#pragma once

namespace eng {
class Node;
}

// After `delay` s the node rocks three times between -5 and 5 degrees, 0.2 s a turn, and
// comes back to 0 in 0.2 s: the nudge of a popup choice that waits to be picked.
void wobble(eng::Node* node, double delay);
