#pragma once

#include "engine/base/Geometry.h"

// Where the cutting scene's knife cuts and where the whole items lie on the board, by fruit
// id. Points are in the cutting scene's layer space (the framed 1024 x 768 picture),
// design units multiplied by the screen ratio (x by RX, y by RY).

// Where cut `cut` (1-based) of an item of fruit id `id` begins; (0, 0) for a pair that has
// no cut (an id outside 1-18, cut 0, a cut beyond the id's last one).
eng::Vec2 getKniefStartPosition(int id, int cut);
// Where that cut ends, below its start; (0, 0) where there is no cut.
eng::Vec2 getKniefEndPosition(int id, int cut);
// The board position of whole item `item` (1-based) of fruit id `id`: its pieces stand
// there on their middle bottom. Ids with one whole item ignore the item number.
eng::Vec2 getPositionOnWood(int id, int item);
// How many cuts an item of that id takes; 0 outside 1-18.
int cutsOf(int id);

// The knife of the running cutting scene (0 none yet, 1 or 2): with knife 2 the cuts of id
// 14 move right. The cutting scene sets it at its choice and back to 0 at its build.
void setCuttingKnife(int knife);
int getCuttingKnife();
