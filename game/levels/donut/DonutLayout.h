#pragma once

#include "engine/base/Geometry.h"
#include "toolkit/ScreenRatio.h"

// A place of the donut scenes written as (x × RX + dx, y × RY + dy): design units scaled by
// the screen ratio, then window units added (the "+ 150" of "73 × RY + 150").
struct Spot {
    float x = 0, y = 0;
    float dx = 0, dy = 0;

    eng::Vec2 at() const { return {x * ScreenRatio::RX() + dx, y * ScreenRatio::RY() + dy}; }
};

// A rectangle whose origin is a Spot and whose size is in window units.
struct SpotRect {
    Spot origin;
    float width = 0, height = 0;

    eng::Rect at() const { return {origin.at(), eng::Size(width, height)}; }
};
