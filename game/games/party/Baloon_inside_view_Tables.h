#pragma once

// The balloon stall's data: one row per animal, pennant, floor balloon, bowl, expression
// and colour. Design numbers on the 768 x 1024 portrait; the scene multiplies x by RX and
// y by RY where it uses them.

namespace stall {

struct Point {
    float x, y;
};

constexpr int kAnimals = 5;
constexpr int kColours = 4;
constexpr int kPennants = 27;
constexpr int kFloorBalloons = 4;
constexpr int kExpressions = 12;

// One animal, by animalIndex (row 0 is animal 1). The walker and the leaver are built from
// the side skeleton, the greeter from the front one; each takes the skin "default".
struct Animal {
    const char* name;  // for the log
    const char* side;  // skeleton name: files side + ".json", side + ".atlas"
    const char* front;
    const char* greeting;  // voice when the stall opens
    float walkerScale;     // (−s·RX, s·RY): the walker faces right
    Point greeterAt;
    float greeterScale;  // × R
    Point leaverAt;
    const char* greeterBone;  // the shadows' bones and their offsets below them
    float greeterShadowDy;
    const char* walkerBone;
    float walkerShadowDy;
    float walkY1, walkY2;  // the walk in ends at (290, y1), hides, and waits at (290, y2)
    float grow;            // the greeter's and the leaver's scale k (× RX, RY)
    Point greeterTarget;   // where the greeter steps forward to
    int dressEntry;        // its entry in IsCap, CapNo, IsGoggles and GogglesNo
};

// clang-format off
constexpr Animal kAnimalRows[kAnimals] = {
    {"mouse", "Mouse_Side_Stand_new", "Mouse_Front_Stand_new", "Mouse_Hi.mp3",
     1.0f, {290, 300}, 0.95f, {240, 100}, "face", -480, "bone5", -460, 270, 80,
     1.6f, {240, 100}, 1},
    {"monkey", "Monkey_Side_new", "Monkey_Front_new", "Monkey_Hi.mp3",
     1.0f, {290, 300}, 1.0f, {240, 100}, "face", -480, "Face", -450, 280, 150,
     1.8f, {240, 100}, 4},
    {"panda", "Panda_Side_Stand_new", "Panda_Front_Stand_new", "Panda_Hi.mp3",
     1.2f, {290, 350}, 1.2f, {240, 130}, "bone5", -460, "Face", -450, 350, 150,
     1.8f, {240, 130}, 2},
    {"squirrel", "squirell_Side_Stand_new", "squirell_Front_Stand_new", "Squirrel_Hi.mp3",
     1.2f, {290, 300}, 1.2f, {240, 30}, "Face_Uper_Part", -480, "Face_Uper_PArt", -480, 300, 150,
     1.9f, {240, 30}, 5},
    {"jaguar", "Jaguar_Side_stand_new", "Jaguar_Front_stand_new", "Jaguar_Hi.mp3",
     1.2f, {100, 280}, 1.2f, {100, 120}, "face", -480, "face", -480, 320, 150,
     1.8f, {-100, 20}, 3},
};
// clang-format on

constexpr Point kWalkerStart = {-100, 270};
constexpr float kWalkX = 290;

// The bunting: pennant n hangs from (x·RX, y·RY + I5_Height), turned by `angle` degrees,
// showing "CommonTriangle_<((n − 1) mod 5) + 1>.png"; it pulses after 0.4 n + 0.3 s.
struct Pennant {
    float x, y, angle;
};

constexpr Pennant kPennantRows[kPennants] = {
    {18, 1015, 35},  {44, 1000, 35},   {70, 988, 25},   {96, 978, 20},    {123, 971, 15},
    {149, 968, 10},  {177, 965, 5},    {206, 965, 0},   {234, 966, -5},   {260, 970, -5},
    {286, 977, -12}, {313, 986, -15},  {340, 997, -20}, {364, 1010, -30}, {416, 1003, 30},
    {440, 994, 25},  {468, 983, 25},   {496, 976, 15},  {523, 970, 10},   {550, 967, 5},
    {577, 968, 0},   {605, 969, 0},    {633, 973, -10}, {661, 978, -10},  {689, 986, -15},
    {714, 998, -20}, {737, 1012, -30},
};

// A floor balloon k: where it rests (and its burst picture with it), and the picture family
// of its burst ("Baloon_inside_view_baloon_<family>_<9..12>.png").
struct FloorBalloon {
    Point at;
    int burstFamily;
};

constexpr FloorBalloon kFloorRows[kFloorBalloons] = {
    {{483, 534}, 1}, {{65, 514}, 4}, {{745, 538}, 3}, {{74, 852}, 1}};

// Bowl k slides in 0.5 s from `from` to `to` when the stall opens; its balloon rests at
// `home`, just above it.
struct Bowl {
    Point from, to, home;
};

constexpr Bowl kBowlRows[kColours] = {
    {{-200, 82}, {111, 82}, {111, 102}},
    {{-200, 159}, {290, 159}, {290, 179}},
    {{1100, 80}, {474, 80}, {474, 100}},
    {{1100, 158}, {654, 158}, {654, 179}},
};

// The balloon slots of the skeletons; at the hand-over the one of colour c is switched on.
constexpr const char* kBalloonSlots[kColours] = {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon"};
constexpr const char* kHandOverSlot[kColours] = {"Red_Ballon", "Pink_Ballon", "Blue_Ballon", "1"};

// The greeter's expressions (arc4random() % 12), played once on track 1; the mouse also
// speaks on two of them.
struct Expression {
    const char* animation;
    const char* mouseVoice;  // null: silent
};

constexpr Expression kExpressionRows[kExpressions] = {
    {"Down", nullptr},
    {"Happy_EB", nullptr},
    {"Happy", nullptr},
    {"Hi", nullptr},
    {"Hi_EB", nullptr},
    {"Left", nullptr},
    {"Look_Around_EB", "Mouse_Look Around.mp3"},
    {"Look_Around", nullptr},
    {"Right", nullptr},
    {"Smile_EB", "Mouse_Smile.mp3"},
    {"Smile", nullptr},
    {"Up", nullptr},
};

// The fit at the nozzle: one of these (arc4random() % 3) after the put sound.
constexpr const char* kFitVoices[] = {"BEAUTIFUL COLOR .mp3", "VERY CUTE .mp3",
                                      "THAT'S MY FAVORITE COLOR BALLOON .mp3"};

// The walk animations set one after another on track 0; the last, looping, is what plays.
constexpr const char* kWalkSteps[] = {"Walk_step_1", "Walk_step_2", "Walk_step_3"};
constexpr const char* kWalkLoop = "Walk_step_2_EB";

// Air levels: a new picture of the balloon on the nozzle every 5, the full balloon at 40,
// the burst at 45; one level every 3 rubbing moves.
constexpr int kStageEvery = 5;
constexpr int kFullLevel = 40;
constexpr int kBurstLevel = 45;
constexpr int kRubsPerLevel = 3;
constexpr int kQuietLevel = 15;  // letting go at or below it stops every effect

}  // namespace stall
