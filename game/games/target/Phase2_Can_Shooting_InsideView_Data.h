#pragma once

#include <cstdint>

// The can toss's numbers: the world, the layout of cans and balls, their bodies and the
// collision filters. Design units (768 x 1024) unless a name says metres.
namespace canToss {

constexpr float kPtmRatio = 32;  // layer units per metre
constexpr float kGravityY = -40;
// Solver iterations per step; the small 320 x 480 window gets the cheap ones.
struct Iterations {
    int velocity;
    int position;
};
constexpr Iterations kIterations{80, 50};
constexpr Iterations kSmallWindowIterations{10, 10};

constexpr int kCans = 3;
constexpr int kBalls = 3;
constexpr int kFirstBallTag = 101;  // ball n has tag 100 + n
constexpr int kLastBallTag = 103;
constexpr int kFirstCanTag = 1;  // can n has tag n
constexpr int kLastCanTag = 10;

// A home as x * RX + dx, y * RY + dy.
struct Home {
    float x, dx, y, dy;
};
constexpr Home kCanHomes[kCans] = {
    {505, -121, 495, 0},
    {595, -121, 495, 0},
    {550, -121, 610, 0},
};
constexpr Home kBallHomes[kBalls] = {
    {120, 0, 120, 160},
    {384, 0, 120, 160},
    {640, 0, 120, 160},
};

// A dynamic body's fixture and damping.
struct BodyValues {
    float density, friction, restitution;
    float linearDamping, angularDamping;
};
constexpr BodyValues kCanBody{3, 0.5f, 0, 0.5f, 2};
constexpr BodyValues kBallBody{30, 1, 0.5f, 3, 1};
constexpr float kCanHalfWidth = 1;      // metres, times RX
constexpr float kCanHalfHeight = 1.6f;  // metres, times RY
constexpr float kBallRadius = 1.7f;     // metres, times RX
constexpr float kHitRestitution = 1.5f;

// Sprite = body * 32 + this offset (y).
constexpr float kBallSpriteLift = 160;
constexpr float kCanSpriteLift = 40;

// The collision filters the game gives every fixture of a body (Box2D's standard rule).
enum class Filter { Solid, Held, Flying, Gone };
struct FilterBits {
    uint16_t category;
    uint16_t mask;
    int16_t group;
};
constexpr FilterBits kFilters[] = {
    {1, 0xFFFF, 0},  // solid: cans and balls at creation; a ball that may hit, or is back low
    {0, 0xFFFE, 1},  // held: a grabbed ball
    {0, 0xFFFF, 1},  // flying: a thrown ball, a can that drops off the table
    {0, 0xFFFE, 0},  // gone: a thrown ball shrunk to 0.6 RX or less
};

// The scene's pictures besides the frame, the cans and the balls; the background comes first
// at the window centre.
struct Picture {
    const char* file;
    float x, y;
    int z;
};
constexpr const char* kBackground = "Can_Shooting_Inside_View_BG_I_pad.png";
constexpr Picture kPictures[] = {
    {"Can_Shooting_Inside_View_Decoration_Ipad.png", 200, 965, 0},
    {"Can_Shooting_Inside_View_Decoration_Ipad.png", 580, 965, 0},
    {"Can_Shooting_Inside_View_Back_Table.png", 384, 390, 5},
    {"Can_Shooting_Inside_View_Table.png", 384, 69, 6},
};

}  // namespace canToss
