// Render textures of sizes that cannot be drawn into: empty, never a crash or a huge
// allocation; the largest side allowed is that of a picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"

namespace eng {
namespace {

using RenderTextureSizeTest = EngineFixture;

TEST_F(RenderTextureSizeTest, SizesOutsideTheLimitsGiveAnEmptyTexture) {
    const struct {
        const char* what;
        int w, h;
        int wantW, wantH;
        size_t logLines;
    } cases[] = {
        {"zero", 0, 0, 0, 0, 0},
        {"zero height", 16, 0, 0, 0, 0},
        {"negative", -3, 4, 0, 0, 0},
        {"largest side", Image::kMaxSide, 1, Image::kMaxSide, 1, 0},
        {"one too wide", Image::kMaxSide + 1, 1, 0, 0, 1},
        {"one too high", 1, Image::kMaxSide + 1, 0, 0, 1},
        {"far too large", 100000, 100000, 0, 0, 1},
    };
    Sprite* brush = Sprite::create();
    brush->setContentSize(Size(4, 4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        RenderTexture* rt = RenderTexture::create(c.w, c.h);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->getPixelsWide(), c.wantW);
        EXPECT_EQ(rt->getPixelsHigh(), c.wantH);
        EXPECT_EQ(rt->getContentSize(), Size(float(c.wantW), float(c.wantH)));
        EXPECT_EQ(logLines().size(), c.logLines);
        // Drawing into it and saving it are harmless.
        rt->beginWithClear(1, 0, 0, 1);
        brush->visit();
        rt->end();
        if (c.wantW == 0) {
            EXPECT_FALSE(rt->saveToFile("big.png"));
            EXPECT_FALSE(std::filesystem::exists(writableDir() + "big.png"));
        }
    }
}

}  // namespace
}  // namespace eng
