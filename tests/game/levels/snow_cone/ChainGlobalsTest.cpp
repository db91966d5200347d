#include <gtest/gtest.h>

#include <string>

#include "JuiceKit.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "levels/snow_cone/Phase4_Part5.h"

namespace {

using ChainGlobalsTest = cone::JuiceFixture;

// A cone or shape number outside its range (a damaged or stale global) gives the (0, 0)
// points, one log line naming the global, and never a read outside a table; the scenes still
// play: three pours and a photo, then the decorating scene with its crop.
TEST_F(ChainGlobalsTest, ChoicesOutOfRangeGiveZeroPointsAndTheScenesPlayOn) {
    struct Case {
        int cone, shape;
        const char* logged;
    };
    const Case cases[] = {{0, 1, "Choise_Corn is 0"},
                          {13, 2, "Choise_Corn is 13"},
                          {9, 0, "Choise_Corn_Patten is 0"},
                          {9, 6, "Choise_Corn_Patten is 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        resetSnowConeState();
        clearLog();
        Phase4_Part4* juice = openScene(c.cone, c.shape);
        ASSERT_NE(juice, nullptr);
        EXPECT_GE(logCount(c.logged), 1u);
        const bool coneOk = c.cone >= 1 && c.cone <= 12;
        if (!coneOk) {
            for (const eng::Vec2& p : juice->getShapePoints()) EXPECT_EQ(p, eng::Vec2());
        }
        if (!coneOk || c.shape < 1 || c.shape > 5) {
            EXPECT_EQ(juice->getIce()->getPosition(), eng::Vec2());
        }
        advance(3.1);
        for (int k = 1; k <= 3; ++k) pour(k);
        EXPECT_EQ(juice->getBandCounter(), 4);

        s = nullptr;
        Phase4_Part5* decor = open<Phase4_Part5>();
        ASSERT_NE(decor, nullptr);
        advance(0.6);
        EXPECT_NE(decor->getCrop(), nullptr);
        if (!coneOk) {
            for (const eng::Vec2& p : decor->getShapePoints()) EXPECT_EQ(p, eng::Vec2());
        }
    }
}

}  // namespace
