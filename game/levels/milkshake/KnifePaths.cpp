/*
 * Answers where the knife starts and ends a cut, and where whole items lie, from tables in design
 * units that are scaled to the screen on each call. Fruit ids, cuts and items count from 1, and
 * cutOf checks the first two before the table is read. The knife in use is kept in one file-wide
 * variable, so it has to be set before points that depend on it are asked for.
 */
#include "levels/milkshake/KnifePaths.h"

#include "levels/milkshake/MilkshakeState.h"
#include "toolkit/ScreenRatio.h"

namespace {

struct Cut {
    eng::Vec2 start, end;
};
struct ItemCuts {
    // Tells how many of the four slots hold a cut; the rest are zero and must not be read as
    // points.
    int count;
    Cut cuts[4];
};

// By fruit id - 1; design units before the screen ratio.
constexpr ItemCuts kCuts[milkshake::kFruitIds] = {
    {3,
     {{{231, 403}, {246, 190}}, {{552.72f, 500.02f}, {563.7f, 288.35f}}, {{862, 384}, {867, 190}}}},
    {2, {{{506, 518.5f}, {512, 204}}, {{649.5f, 496}, {658, 210}}}},
    {3, {{{262, 421}, {236, 199}}, {{563, 520}, {563.7f, 288.35f}}, {{869, 419}, {867, 190}}}},
    {2, {{{503, 554}, {512, 204}}, {{653, 539}, {658, 210}}}},
    {3, {{{238, 459}, {243, 198}}, {{539, 562}, {536, 291}}, {{846, 455}, {851, 201}}}},
    {3, {{{459, 340}, {435, 224}}, {{592, 314}, {593, 176}}, {{718, 334}, {722, 196}}}},
    {2, {{{500, 384}, {494, 191}}, {{605, 361}, {639, 170}}}},
    {2, {{{459, 510}, {460, 208}}, {{615, 500}, {628, 211}}}},
    {2, {{{448, 333}, {448, 198}}, {{615, 359}, {634, 202}}}},
    {2, {{{490, 338}, {493, 195}}, {{694, 330}, {705, 195}}}},
    {2, {{{467, 440}, {486, 218}}, {{658, 412}, {660, 226}}}},
    {2, {{{503, 436}, {502, 198}}, {{672, 345}, {683, 216}}}},
    {2, {{{459, 505}, {454, 207}}, {{586, 507}, {625, 207}}}},
    {4,
     {{{436, 484}, {492, 234}},
      {{511, 487}, {579, 234}},
      {{575, 490}, {649, 234}},
      {{643, 492}, {716, 234}}}},
    {3, {{{235, 420}, {231, 197}}, {{537, 522}, {536, 295}}, {{844, 420}, {819, 199}}}},
    {2, {{{487, 499}, {495, 196}}, {{617, 492}, {644, 228}}}},
    {2, {{{451, 506}, {468, 217}}, {{594, 510}, {639, 231}}}},
    {2, {{{469, 504}, {491, 203}}, {{594, 499}, {609, 210}}}},
};

// With knife 2 the cuts of id 14 move right, after the screen ratio.
constexpr int kShiftedId = 14;
constexpr int kShiftingKnife = 2;
// Start and end shift by different amounts, so the cut also changes its slant.
constexpr float kStartShift = 25;
constexpr float kEndShift = 50;

// Board places: three whole items apart, or one place for every item number.
constexpr eng::Vec2 kThreeApart[3] = {{240, 200}, {540, 300}, {844, 200}};
constexpr eng::Vec2 kMiddle{540, 200};
constexpr eng::Vec2 kRight{580, 200};

int gKnife = 0;

const Cut* cutOf(int id, int cut) {
    if (id < 1 || id > milkshake::kFruitIds) return nullptr;
    const ItemCuts& item = kCuts[id - 1];
    if (cut < 1 || cut > item.count) return nullptr;
    return &item.cuts[cut - 1];
}

eng::Vec2 scaled(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

// The shift is added after scaling and doesn't grow with the screen. Cut 1 of id 14 with knife 2
// starts at x 436 + 25 = 461 and ends at 492 + 50 = 542 when the ratio is 1; with a ratio of 2 the
// start is 872 + 25 = 897.
eng::Vec2 knifePoint(int id, int cut, bool start) {
    const Cut* c = cutOf(id, cut);
    if (!c) return eng::Vec2();
    eng::Vec2 p = scaled(start ? c->start : c->end);
    if (id == kShiftedId && gKnife == kShiftingKnife) p.x += start ? kStartShift : kEndShift;
    return p;
}

}  // namespace

eng::Vec2 getKniefStartPosition(int id, int cut) {
    return knifePoint(id, cut, true);
}

eng::Vec2 getKniefEndPosition(int id, int cut) {
    return knifePoint(id, cut, false);
}

eng::Vec2 getPositionOnWood(int id, int item) {
    switch (id) {
        case 1:
        case 3:
        case 5:
        case 15:
            // Item 2 of id 1 lies at (540, 300) before scaling; an item number outside 1 to 3
            // gives (0, 0).
            return item >= 1 && item <= 3 ? scaled(kThreeApart[item - 1]) : eng::Vec2();
        case 8:
        case 9:
        case 13:
        case 14:
        case 16:
        case 17:
        case 18:
            return scaled(kMiddle);
        // Also takes ids outside 1-18: unlike the cut functions, this one gives them a real place
        // and not (0, 0).
        default:
            return scaled(kRight);
    }
}

int cutsOf(int id) {
    return id >= 1 && id <= milkshake::kFruitIds ? kCuts[id - 1].count : 0;
}

// Takes effect at the next query; points fetched earlier keep the old knife. Values other than 2
// give the unshifted cuts.
void setCuttingKnife(int knife) {
    gKnife = knife;
}

int getCuttingKnife() {
    return gKnife;
}
