/*
 * Checks the lookup tables and the knife geometry behind the milkshake scenes without building a
 * scene. The fixture puts the global choices and the cutting knife back before and after a test,
 * so a test may change them freely. Some tests compare the global arrays with the reader
 * functions, for ids inside and outside the tables; others hold picture names, cut paths and board
 * places against literal values. The cutting knife is global state that the path getters read when
 * they are called, so it has to be set before a point is asked for.
 */
#include <gtest/gtest.h>

#include <climits>

#include "MilkshakeKit.h"
#include "levels/milkshake/KnifePaths.h"
#include "levels/milkshake/MilkshakeState.h"

namespace {

using milkshake_test::MilkshakeFixture;
using MilkshakeStateTest = MilkshakeFixture;

// In the rows below an item either lies three times on the board with two pieces each, or once
// with three to five pieces. The expected number of cuts rests on that split.
struct Item {
    int id, pieces, whole;
};
// The eighteen fridge items: pieces of one whole item, whole items on the board.
constexpr Item kItems[] = {
    {1, 2, 3},  {2, 3, 1},  {3, 2, 3},  {4, 3, 1},  {5, 2, 3},  {6, 4, 1},
    {7, 3, 1},  {8, 3, 1},  {9, 3, 1},  {10, 3, 1}, {11, 3, 1}, {12, 3, 1},
    {13, 3, 1}, {14, 5, 1}, {15, 2, 3}, {16, 3, 1}, {17, 3, 1}, {18, 3, 1},
};

TEST_F(MilkshakeStateTest, TheChainStartsWithItsInitialChoicesAndItemTables) {
    const int32_t fruit[10] = {14, 14, 4, 0, 0, 0, 0, 0, 0, 0};
    const int32_t flavours[10] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    // The loop runs over the whole arrays, so the seven entries behind the three picks are held to
    // 0 as well.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(SelectedFruit[i], fruit[i]) << i;
        EXPECT_EQ(SelectedIceCream[i], flavours[i]) << i;
    }
    EXPECT_EQ(usedJuice, 1);
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(FruitParts[item.id - 1], item.pieces);
        EXPECT_EQ(noOfFruitOnWood[item.id - 1], item.whole);
        EXPECT_EQ(milkshake::piecesOf(item.id), item.pieces);
        EXPECT_EQ(milkshake::wholeItemsOf(item.id), item.whole);
        // Three whole items take one cut each; a single item takes one cut fewer than it has
        // pieces. Id 1 gives 3, id 6 with four pieces gives 3, id 14 with five pieces gives 4.
        EXPECT_EQ(cutsOf(item.id), item.whole != 1 ? item.whole : item.pieces - 1);
    }
    // The tables are read at id - 1, so indexes 18 and 19 lie behind the last item and belong to
    // no id.
    EXPECT_EQ(FruitParts[18], 0);
    EXPECT_EQ(noOfFruitOnWood[19], 0);
}

TEST_F(MilkshakeStateTest, ReadersSkipIdsOutsideTheTablesWithALogLine) {
    // The two extremes matter because the tables are indexed by id - 1: for INT_MIN that
    // subtraction would overflow, so the range has to be checked first.
    for (int id : {0, -1, 19, 20, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        clearLog();
        EXPECT_FALSE(milkshake::checkFruitId(id, "reader"));
        // Counted before the other readers get the same bad id, so that nothing they log can enter
        // the number.
        EXPECT_EQ(logCount("reader: fruit id"), 1u);
        EXPECT_EQ(milkshake::piecesOf(id), 0);
        EXPECT_EQ(milkshake::wholeItemsOf(id), 0);
        EXPECT_EQ(cutsOf(id), 0);
    }
    for (int flavour : {0, 8, -3}) {
        clearLog();
        EXPECT_FALSE(milkshake::checkFlavour(flavour, "reader"));
        EXPECT_EQ(logCount("reader: flavour"), 1u) << flavour;
    }
    clearLog();
    // The upper ends, 18 and 7, are still accepted and log nothing, while 19 and 8 were refused
    // above.
    EXPECT_TRUE(milkshake::checkFruitId(18, "reader"));
    EXPECT_TRUE(milkshake::checkFlavour(7, "reader"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(MilkshakeStateTest, PictureNamesFollowTheIdWithThumbsAndDragCopiesForThreeAndFive) {
    struct Case {
        int id;
        const char* basket;
        const char* drag;
    };
    // Ids 3 and 5 leave the pattern twice: the basket shows their thumb picture, and their drag
    // copies carry the numbers 19 and 20, which follow the eighteen item ids. Their shelf pictures
    // keep the plain id.
    const Case cases[] = {
        {1, "p2_s2_fridge_fruit_1.png", "p2_s2_fridge_fruit_used_1.png"},
        {3, "p2_s2_Thumb_Fruit_3.png", "p2_s2_fridge_fruit_used_19.png"},
        {5, "p2_s2_Thumb_Fruit_5.png", "p2_s2_fridge_fruit_used_20.png"},
        {18, "p2_s2_fridge_fruit_18.png", "p2_s2_fridge_fruit_used_18.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(milkshake::basketPicture(c.id), c.basket);
        EXPECT_EQ(milkshake::dragPicture(c.id), c.drag);
        EXPECT_EQ(milkshake::shelfPicture(c.id),
                  milkshake::formatName("p2_s2_fridge_fruit_%d.png", c.id));
    }
    EXPECT_EQ(milkshake::piecePicture(14, 5), "p2_s2_fruit_14_part_5.png");
    // INT_MIN is the longest text an int can give, eleven characters with its sign, so two of them
    // put the most strain on the formatting.
    EXPECT_EQ(milkshake::piecePicture(INT_MIN, INT_MIN),
              "p2_s2_fruit_-2147483648_part_-2147483648.png");
    for (int id = 1; id <= 18; ++id)
        EXPECT_EQ(milkshake::isVegetable(id), id >= 6 && id <= 11) << id;
}

// `start` is the upper end of the knife's path and `end` the lower one, with y growing upwards.
// For id 1, cut 1 the knife falls from 403 to 190 and drifts 15 to the right.
struct CutCase {
    int id, cut;
    eng::Vec2 start, end;
};
// The first and the last cut of each id, and a few between.
const CutCase kCutCases[] = {
    {1, 1, {231, 403}, {246, 190}},  {1, 2, {552.72f, 500.02f}, {563.7f, 288.35f}},
    {1, 3, {862, 384}, {867, 190}},  {2, 2, {649.5f, 496}, {658, 210}},
    {3, 1, {262, 421}, {236, 199}},  {3, 3, {869, 419}, {867, 190}},
    {4, 1, {503, 554}, {512, 204}},  {5, 2, {539, 562}, {536, 291}},
    {5, 3, {846, 455}, {851, 201}},  {6, 3, {718, 334}, {722, 196}},
    {7, 2, {605, 361}, {639, 170}},  {8, 1, {459, 510}, {460, 208}},
    {9, 2, {615, 359}, {634, 202}},  {10, 1, {490, 338}, {493, 195}},
    {11, 2, {658, 412}, {660, 226}}, {12, 1, {503, 436}, {502, 198}},
    {13, 2, {586, 507}, {625, 207}}, {14, 1, {436, 484}, {492, 234}},
    {14, 4, {643, 492}, {716, 234}}, {15, 3, {844, 420}, {819, 199}},
    {16, 2, {617, 492}, {644, 228}}, {17, 1, {451, 506}, {468, 217}},
    {18, 2, {594, 499}, {609, 210}},
};

TEST_F(MilkshakeStateTest, KnifePathsComeFromTheTableAndGoDownwards) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.cut));
        EXPECT_FLOAT_EQ(getKniefStartPosition(c.id, c.cut).x, c.start.x);
        EXPECT_FLOAT_EQ(getKniefStartPosition(c.id, c.cut).y, c.start.y);
        EXPECT_FLOAT_EQ(getKniefEndPosition(c.id, c.cut).x, c.end.x);
        EXPECT_FLOAT_EQ(getKniefEndPosition(c.id, c.cut).y, c.end.y);
    }
    // This covers the paths that the samples leave out. A missing path would fail too: both of its
    // points would be zero, and 0 is not less than 0.
    for (int id = 1; id <= 18; ++id)
        for (int cut = 1; cut <= cutsOf(id); ++cut)
            EXPECT_LT(getKniefEndPosition(id, cut).y, getKniefStartPosition(id, cut).y)
                << id << "/" << cut;
}

// The pairs step over the bounds one at a time: cut 4 of id 1, which has three, cut 3 of id 2,
// which has two, ids 0 and 19 next to the range, and negative numbers on either side.
TEST_F(MilkshakeStateTest, PairsWithoutACutGiveTheZeroPoint) {
    const int pairs[][2] = {{1, 0}, {1, 4},  {2, 3},  {6, 4}, {14, 5},
                            {0, 1}, {19, 1}, {-5, 2}, {7, -1}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p[0]) + "/" + std::to_string(p[1]));
        EXPECT_EQ(getKniefStartPosition(p[0], p[1]), eng::Vec2());
        EXPECT_EQ(getKniefEndPosition(p[0], p[1]), eng::Vec2());
    }
}

TEST_F(MilkshakeStateTest, TheSecondKnifeMovesOnlyTheCutsOfId14) {
    setCuttingKnife(2);
    for (int cut = 1; cut <= 4; ++cut) {
        // The same cut is asked for with both knives in turn. The start shifts by 25 and the end
        // by 50, so the second knife's path also leans 25 further to the right.
        setCuttingKnife(1);
        const eng::Vec2 s1 = getKniefStartPosition(14, cut), e1 = getKniefEndPosition(14, cut);
        setCuttingKnife(2);
        const eng::Vec2 s2 = getKniefStartPosition(14, cut), e2 = getKniefEndPosition(14, cut);
        EXPECT_FLOAT_EQ(s2.x - s1.x, 25) << cut;
        EXPECT_FLOAT_EQ(e2.x - e1.x, 50) << cut;
        EXPECT_FLOAT_EQ(s2.y, s1.y);
        EXPECT_FLOAT_EQ(e2.y, e1.y);
    }
    // Knife 2 is still chosen here, which is what makes these unshifted points meaningful.
    EXPECT_EQ(getKniefStartPosition(13, 1), eng::Vec2(459, 505)) << "other ids ignore the knife";
    EXPECT_EQ(getKniefEndPosition(15, 2), eng::Vec2(536, 295));
}

TEST_F(MilkshakeStateTest, BoardPositionsByGroupAndItemNumber) {
    struct Case {
        int id, item;
        eng::Vec2 at;
    };
    // Ids 1, 3, 5 and 15 spread their three items over x 240, 540 and 844 and give the zero point
    // for any other item number tried here. The remaining ids ignore the number, as 18 with 99
    // shows, and ids outside 1 to 18 get the place at 580 instead of zero.
    const Case cases[] = {
        {1, 1, {240, 200}},   {3, 2, {540, 300}}, {5, 3, {844, 200}},  {15, 1, {240, 200}},
        {15, 4, {0, 0}},      {1, 0, {0, 0}},     {8, 1, {540, 200}},  {14, 3, {540, 200}},
        {18, 99, {540, 200}}, {2, 1, {580, 200}}, {12, 7, {580, 200}}, {0, 1, {580, 200}},
        {19, 2, {580, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.item));
        EXPECT_EQ(getPositionOnWood(c.id, c.item), c.at);
    }
}

}  // namespace
