/*
 * Follows pixel storage through a pool that keeps large buffers for reuse: take or reserve hands a
 * buffer out, giveBack returns it, and kept tells how many wait. Reuse is recognised by the data
 * pointer staying the same. The pool is static, so the fixture clears it before and after each
 * test; otherwise buffers left by one test would change the counts of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/PixelBuffers.h"

using eng::PixelBuffers;

namespace {

class PixelBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { PixelBuffers::clear(); }
    void TearDown() override { PixelBuffers::clear(); }
    // 3145728 bytes, the size of a 1024 x 768 picture with four bytes per pixel.
    static constexpr size_t kBig = 768 * 1024 * 4;
};

TEST_F(PixelBuffersTest, AGivenBackBufferIsTakenAgainZeroed) {
    std::vector<uint8_t> first = PixelBuffers::take(kBig);
    ASSERT_EQ(first.size(), kBig);
    // Dirties every byte, so that a reused buffer that was not zeroed would show.
    std::fill(first.begin(), first.end(), 0xAB);
    // Remembered before giving back, since the vector is left empty afterwards.
    const uint8_t* storage = first.data();
    PixelBuffers::giveBack(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(PixelBuffers::kept(), 1u);

    std::vector<uint8_t> again = PixelBuffers::take(kBig);
    EXPECT_EQ(again.data(), storage) << "the same storage, no fresh pages";
    EXPECT_EQ(again.size(), kBig);
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(PixelBuffers::kept(), 0u);
}

// For a caller that fills the buffer itself: room, no bytes, and a kept buffer when there
// is one of a fitting size.
TEST_F(PixelBuffersTest, AReservedBufferIsEmptyWithRoomAndReusesAKeptOne) {
    std::vector<uint8_t> first = PixelBuffers::take(kBig);
    const uint8_t* storage = first.data();
    PixelBuffers::giveBack(first);

    // Slightly smaller than the kept buffer, which therefore fits and is used up by this call.
    std::vector<uint8_t> room = PixelBuffers::reserve(kBig - 100);
    EXPECT_TRUE(room.empty());
    EXPECT_GE(room.capacity(), kBig - 100);
    EXPECT_EQ(room.data(), storage);
    EXPECT_EQ(PixelBuffers::kept(), 0u);

    // Nothing is kept any more, so this room has to be newly allocated.
    std::vector<uint8_t> fresh = PixelBuffers::reserve(kBig);
    EXPECT_TRUE(fresh.empty());
    EXPECT_GE(fresh.capacity(), kBig);
    std::vector<uint8_t> small = PixelBuffers::reserve(16);
    EXPECT_GE(small.capacity(), 16u);
}

TEST_F(PixelBuffersTest, OnlyLargeBuffersOfAFittingSizeAreKeptAndReused) {
    // One byte below the limit, the largest size that is not kept.
    std::vector<uint8_t> small = PixelBuffers::take(PixelBuffers::kMinKept - 1);
    PixelBuffers::giveBack(small);
    EXPECT_EQ(PixelBuffers::kept(), 0u) << "small buffers go back to the allocator";

    std::vector<uint8_t> big = PixelBuffers::take(kBig);
    PixelBuffers::giveBack(big);
    // Far smaller than the kept one: the kept buffer would waste more than half of itself.
    std::vector<uint8_t> quarter = PixelBuffers::take(kBig / 4);
    EXPECT_EQ(quarter.size(), kBig / 4);
    EXPECT_EQ(PixelBuffers::kept(), 1u);
    // Larger than any kept one: a new buffer.
    std::vector<uint8_t> larger = PixelBuffers::take(kBig + 4);
    EXPECT_EQ(larger.size(), kBig + 4);
    EXPECT_EQ(PixelBuffers::kept(), 1u);
}

TEST_F(PixelBuffersTest, AtMostAFewBuffersWait) {
    std::vector<std::vector<uint8_t>> many;
    // All buffers are held at the same time, so none is a reuse of another. Of those given back,
    // the three beyond kMaxKept must not be stored.
    for (size_t i = 0; i < PixelBuffers::kMaxKept + 3; ++i) many.push_back(PixelBuffers::take(kBig));
    for (auto& b : many) PixelBuffers::giveBack(b);
    EXPECT_EQ(PixelBuffers::kept(), PixelBuffers::kMaxKept);
    PixelBuffers::clear();
    EXPECT_EQ(PixelBuffers::kept(), 0u);
}

}  // namespace
