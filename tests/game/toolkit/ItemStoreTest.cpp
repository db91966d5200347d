/*
 * Checks the store of finished items: setItemDone() fills the slot the global counter points at,
 * notes whether that slot's picture is on disk, then moves the counter on, back to 0 after the
 * last slot. The first test needs the counter to start at 0.
 */
#include "SoundTestKit.h"
#include "toolkit/FinishedItemStore.h"

namespace {

using ItemStoreTest = tk1::ToolkitFixture;

TEST_F(ItemStoreTest, CounterTakesTheThreeSlotsInTurnAndRecordsEach) {
    // Only slot 1's picture exists when it is recorded.
    ASSERT_TRUE(writePng(writableDir() + "itemImage_1.png", 4, 4, eng::Color4B(1, 2, 3, 255)));
    EXPECT_EQ(itemDoneCTR, 0);
    // The fourth call comes round to slot 0 and records it a second time.
    const int expected[] = {1, 2, 0, 1};
    for (int after : expected) {
        setItemDone();
        EXPECT_EQ(itemDoneCTR, after);
    }
    for (int n = 0; n < kItemDoneSlots; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(itemDone[n].itemNo, n);
        EXPECT_EQ(itemDone[n].itemPath, writableDir() + "itemImage_" + std::to_string(n) + ".png");
        EXPECT_TRUE(itemDone[n].isItemDone);
        EXPECT_EQ(itemDone[n].hasPicture, n == 1);
    }
}

TEST_F(ItemStoreTest, ACounterLeftOutOfRangeComesBackToSlotZero) {
    itemDoneCTR = 7;
    setItemDone();
    // Stepping with a plain modulo would give (7 + 1) % 3 = 2, so a bad counter is reset rather
    // than wrapped.
    EXPECT_EQ(itemDoneCTR, 0);
}

}  // namespace
