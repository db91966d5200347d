#pragma once

#include <string>

// How many picture slots the finished items take in turn.
constexpr int kItemDoneSlots = 3;

// One finished item, as recorded by setItemDone.
struct ItemDoneRecord {
    int itemNo = 0;            // its slot number
    std::string itemPath;      // writable path + "itemImage_<n>.png"
    bool isItemDone = false;   // marked done
    bool hasPicture = false;   // the picture file was there when it was recorded
};

// The slot (0, 1 or 2) of the next finished item's picture "itemImage_%d.png".
extern int itemDoneCTR;
// The records, by slot.
extern ItemDoneRecord itemDone[kItemDoneSlots];

// Records the item in slot itemDoneCTR, marks it done and moves on: n + 1, 0 after 2.
void setItemDone();
// Back to slot 0 with empty records (a fresh launch; tests call it).
void resetItemDone();
