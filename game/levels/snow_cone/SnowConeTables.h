#pragma once

// What the snow-cone scenes share as data: design points, the ice inside the cone for each
// shape and for each of the four fill levels (both by cone group), and picture names
// numbered by the chain's choices.

#include <array>
#include <cstdio>
#include <string>

#include "engine/base/Geometry.h"
#include "toolkit/ScreenRatio.h"

namespace snowcone {

// A design point: x scaled by RX and y by RY, then the plain offsets added; a plain point
// is used as it stands.
struct DesignPoint {
    float x = 0, y = 0;
    float dx = 0, dy = 0;
    bool ratio = true;
    eng::Vec2 scaled() const {
        if (!ratio) return {x + dx, y + dy};
        return {x * ScreenRatio::RX() + dx, y * ScreenRatio::RY() + dy};
    }
};
constexpr DesignPoint plain(float x, float y) {
    return {x, y, 0, 0, false};
}

// A picture name from a format with up to three numbers (the toolkit's assetName takes two).
inline std::string numbered(const char* format, int a, int b = 0, int c = 0) {
    char name[96];
    std::snprintf(name, sizeof name, format, a, b, c);
    return name;
}

constexpr int kCones = 12;
constexpr int kShapes = 5;
constexpr int kIceLevels = 4;
constexpr int kConeGroups = 3;  // cones 1-4, 5-8, 9-12

// Where the shaped ice sits inside the cone, in the cone's own space: [group][shape - 1].
constexpr DesignPoint kShapePoints[kConeGroups][kShapes] = {
    {{172, 426}, {173, 432}, {169, 438}, {169, 438}, {174, 460}},
    {{170, 392}, {175, 396}, {171, 401}, {167, 410}, {172, 433}},
    {{189, 400}, {188, 408}, {185, 414}, {186, 422}, {192, 444}},
};
// Where the four spoonfuls of crushed ice sit inside the cone: [group][level - 1].
constexpr DesignPoint kIceLevelPoints[kConeGroups][kIceLevels] = {
    {{177, 256}, {168, 360}, {170, 411}, {170, 453}},
    {{175, 235}, {168, 330}, {168, 359}, {173, 411}},
    {{191, 242}, {184, 334}, {187, 380}, {182, 432}},
};

// The group (0 to 2) of a cone number; -1 for a number outside 1 to 12.
constexpr int coneGroup(int cone) {
    return cone >= 1 && cone <= kCones ? (cone - 1) / 4 : -1;
}

// The scaled points of a cone's group; every point (0, 0) for a cone outside 1 to 12.
template <size_t N>
std::array<eng::Vec2, N> groupPoints(const DesignPoint (&table)[kConeGroups][N], int cone) {
    std::array<eng::Vec2, N> points{};
    const int group = coneGroup(cone);
    if (group < 0) return points;
    for (size_t i = 0; i < N; ++i) points[i] = table[group][i].scaled();
    return points;
}
inline std::array<eng::Vec2, kShapes> shapePointsOf(int cone) {
    return groupPoints(kShapePoints, cone);
}
inline std::array<eng::Vec2, kIceLevels> iceLevelPointsOf(int cone) {
    return groupPoints(kIceLevelPoints, cone);
}

}  // namespace snowcone
