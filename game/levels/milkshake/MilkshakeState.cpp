/*
 * Holds the choices that the milkshake scenes pass along through globals, and turns fruit ids and
 * flavours into table values and picture names. A scene writes the arrays and a later reader
 * checks each value before use, so a value out of range is logged and skipped instead of being
 * used as an index. The first three elements start as valid ids and flavours, so a reader gets
 * usable values even when no scene has written them before.
 */
#include "levels/milkshake/MilkshakeState.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "Milkshake";

constexpr int32_t kStartFruit[10] = {14, 14, 4, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kStartIceCream[10] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kStartJuice = 1;

}  // namespace

int32_t SelectedFruit[10] = {14, 14, 4, 0, 0, 0, 0, 0, 0, 0};
int32_t SelectedIceCream[10] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
int32_t usedJuice = kStartJuice;
//                            id: 1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18
const int32_t FruitParts[20] = {2, 3, 2, 3, 2, 4, 3, 3, 3, 3, 3, 3, 3, 5, 2, 3, 3, 3, 0, 0};
// Both tables are read at id - 1: id 1 gives 2 pieces and 3 whole items, id 14 gives 5 pieces and
// 1 whole item. The last two zeros belong to no id.
const int32_t noOfFruitOnWood[20] = {3, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 0, 0};

namespace milkshake {

// Zero fails too, which matters because Phase3_Part2 clears the three picks to 0 before the player
// chooses.
bool checkFruitId(int id, const char* reader) {
    if (id >= 1 && id <= kFruitIds) return true;
    eng::logPrint(eng::LogPriority::Warn, kTag, "%s: fruit id %d outside 1-18, skipped", reader,
                  id);
    return false;
}

bool checkFlavour(int flavour, const char* reader) {
    if (flavour >= 1 && flavour <= kFlavours) return true;
    eng::logPrint(eng::LogPriority::Warn, kTag, "%s: flavour %d outside 1-7, skipped", reader,
                  flavour);
    return false;
}

int piecesOf(int id) {
    return id >= 1 && id <= kFruitIds ? FruitParts[id - 1] : 0;
}

int wholeItemsOf(int id) {
    return id >= 1 && id <= kFruitIds ? noOfFruitOnWood[id - 1] : 0;
}

bool isVegetable(int id) {
    return id >= 6 && id <= 11;
}

std::string formatName(const char* format, int a) {
    char name[64];
    std::snprintf(name, sizeof name, format, a);
    return name;
}

std::string formatName(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

std::string shelfPicture(int id) {
    return formatName("p2_s2_fridge_fruit_%d.png", id);
}

std::string basketPicture(int id) {
    return id == 3 || id == 5 ? formatName("p2_s2_Thumb_Fruit_%d.png", id) : shelfPicture(id);
}

std::string dragPicture(int id) {
    const int number = id == 3 ? 19 : id == 5 ? 20 : id;
    return formatName("p2_s2_fridge_fruit_used_%d.png", number);
}

std::string piecePicture(int id, int piece) {
    return formatName("p2_s2_fruit_%d_part_%d.png", id, piece);
}

std::string scoopPicture(int flavour) {
    return formatName("p2_s4_use_%d.png", flavour);
}

void resetMilkshakeState() {
    // All ten elements are copied, so the entries after the three picks return to 0 as well.
    std::copy(std::begin(kStartFruit), std::end(kStartFruit), SelectedFruit);
    std::copy(std::begin(kStartIceCream), std::end(kStartIceCream), SelectedIceCream);
    usedJuice = kStartJuice;
}

}  // namespace milkshake
