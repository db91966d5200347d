#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// Sprite factories. Each makes a sprite from a picture under the asset root, places it at
// the position as given (not scaled), scales it to (RX, RY) only when the parent is a
// layer, adds it to the parent and returns it (owned by the parent). The parent must not be
// null; with a null parent nothing is made and null is returned (logged).
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position,
                          int zOrder);
// As above, at the default local z-order 0.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position);
// As above, the position given as two floats.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int zOrder);
// As above, the position given as two floats, at z-order 0.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y);
