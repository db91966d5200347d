#pragma once

#include <cstdint>
#include <string>

// The milkshake chain's choices, handed from one scene to the next through program-wide
// globals that live from start to exit (never stored, never reset by leaving the level).
// Fruit ids run 1 to 18 and index the two item tables at id - 1; flavours run 1 to 7.

// Elements 0 to 2: the fruit ids picked in the fridge, in the order of their drops.
extern int32_t SelectedFruit[10];
// Elements 0 to 2: the flavours of the three scoops; the first scoop lands in element 2.
extern int32_t SelectedIceCream[10];
// The juice colour, 1 to 9, of the finished milkshake.
extern int32_t usedJuice;
// By fruit id - 1: the pieces into which one whole item falls when it is cut.
extern const int32_t FruitParts[20];
// By fruit id - 1: the whole items of that id that lie on the cutting board.
extern const int32_t noOfFruitOnWood[20];

namespace milkshake {

constexpr int kFruitIds = 18;
constexpr int kFlavours = 7;
// Items picked in the fridge, scoops carried to the blender.
constexpr int kPicks = 3;

// A reader's check of a value taken from the globals: false, with one log line naming the
// reader, outside 1 to 18 (fruit) or 1 to 7 (flavour).
bool checkFruitId(int id, const char* reader);
bool checkFlavour(int flavour, const char* reader);
// The two tables by fruit id; 0 outside 1 to 18.
int piecesOf(int id);
int wholeItemsOf(int id);
// The vegetables of the art, ids 6 to 11: they get the vegetable voices.
bool isVegetable(int id);

// A name from a picture format with one or two numbers; numbers too long are cut.
std::string formatName(const char* format, int a);
std::string formatName(const char* format, int a, int b);
// The item on its fridge shelf.
std::string shelfPicture(int id);
// The item in the basket and in the cutting scene's bowl (ids 3 and 5 have thumbs).
std::string basketPicture(int id);
// The copy that follows the finger out of the fridge (ids 3 and 5 use 19 and 20).
std::string dragPicture(int id);
// Piece `piece` (1 to FruitParts) of a whole item.
std::string piecePicture(int id, int piece);
// A scoop of the flavour.
std::string scoopPicture(int flavour);

// Every global above back to its value at program start (tests).
void resetMilkshakeState();

}  // namespace milkshake
