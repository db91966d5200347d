#include "toolkit/FinishedItemStore.h"

#include <string>

#include "engine/platform/FileUtils.h"

int itemDoneCTR = 0;
ItemDoneRecord itemDone[kItemDoneSlots];

void setItemDone() {
    const int n = itemDoneCTR;
    // Only slots 0-2 have records; a counter set out of range by hand still moves on.
    if (n >= 0 && n < kItemDoneSlots) {
        ItemDoneRecord& record = itemDone[n];
        record.itemNo = n;
        record.itemPath =
            eng::FileUtils::getInstance()->getWritablePath() + "itemImage_" + std::to_string(n) + ".png";
        record.hasPicture = eng::FileUtils::getInstance()->isFileExist(record.itemPath);
        record.isItemDone = true;
    }
    itemDoneCTR = n >= 2 ? 0 : n + 1;
}

void resetItemDone() {
    itemDoneCTR = 0;
    for (ItemDoneRecord& record : itemDone) record = ItemDoneRecord();
}
