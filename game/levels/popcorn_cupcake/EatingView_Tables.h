#pragma once

// The fixed values of the eating scene, one row per item. Points are design units before the
// ScreenRatio factors; the cupcake rows also take +100 on y after scaling, as their photos do.

#include "engine/base/Geometry.h"

namespace eating_tables {

struct Point {
    float x, y;
};

// Bite targets of the two cupcakes: 1 to 14 on the left one, 15 to 28 on the right one.
constexpr int kCupcakeTargets = 28;
constexpr Point kCupcakePoints[kCupcakeTargets] = {
    {428.14f, 444.9f},  {370.23f, 390.99f}, {467.08f, 399.97f}, {422.15f, 381.01f},
    {358.25f, 333.08f}, {420.15f, 327.09f}, {494.03f, 339.07f}, {506.01f, 290.15f},
    {485.05f, 215.28f}, {425.14f, 202.3f},  {362.25f, 212.28f}, {340.28f, 274.18f},
    {391.2f, 273.18f},  {449.1f, 269.19f},  {661.75f, 451.89f}, {709.68f, 392.99f},
    {619.82f, 398.98f}, {665.75f, 372.02f}, {735.63f, 344.07f}, {675.73f, 328.09f},
    {593.87f, 340.07f}, {583.88f, 285.16f}, {645.78f, 278.17f}, {696.7f, 271.19f},
    {754.6f, 289.16f},  {738.63f, 207.29f}, {670.74f, 205.29f}, {602.85f, 210.29f},
};
constexpr float kCupcakeLift = 100.0f;

// Bite targets of the popcorn box.
constexpr int kPopcornTargets = 8;
constexpr Point kPopcornPoints[kPopcornTargets] = {
    {595.25f, 447.0f},  {596.5f, 369.5f},  {595.25f, 314.5f},  {601.5f, 277.0f},
    {542.75f, 433.25f}, {542.75f, 367.0f}, {542.75f, 310.75f}, {491.5f, 343.25f},
};

// The treat photos in the writable folder and where they stand (lift added after scaling).
struct Photo {
    const char* file;
    Point at;
    float lift;
};
constexpr Photo kCupcakePhotos[] = {
    {"itemImage_1.png", {431.13f, 349.06f}, kCupcakeLift},
    {"itemImage_2.png", {662.75f, 349.06f}, kCupcakeLift},
};
constexpr Photo kPopcornPhotos[] = {
    {"itemImage_0.png", {552.75f, 404.5f}, 0.0f},
};

// Both backgrounds stand here, scaled by the screen ratio.
constexpr Point kBackground = {542.75f, 382.0f};
// The hint hand, before the ratio; +100 on y after it.
constexpr Point kHintHand = {556.93f, 248.22f};
constexpr float kHintHandLift = 100.0f;

}  // namespace eating_tables
