// After a photo cannot be saved the game goes on: the same render texture keeps drawing,
// and the next save into a folder that can be written succeeds and reloads whole.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/LayerColor.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

using PhotoSaveRecoveryTest = EngineFixture;

TEST_F(PhotoSaveRecoveryTest, FailuresLeaveTheTextureUsableAndTheNextSaveWorks) {
    RenderTexture* rt = RenderTexture::create(6, 4);
    LayerColor* paint = LayerColor::create(Color4B(0, 255, 0, 255), 3, 4);
    rt->begin();
    paint->visit();
    EXPECT_FALSE(rt->saveToFile("missing/photo.png"));  // a save in the middle of a pass
    rt->end();

    FileUtils::getInstance()->setWritablePath("/proc/");
    EXPECT_FALSE(rt->saveToFile("photo.png"));
    FileUtils::getInstance()->setWritablePath(writableDir());

    // The pass that was open during the failure was kept, and more can be drawn.
    paint->setPosition(3, 0);
    paint->setColor(Color3B(0, 0, 255));
    rt->begin();
    paint->visit();
    rt->end();
    ASSERT_TRUE(rt->saveToFile("photo.png"));
    PngPixels file = readPng(writableDir() + "photo.png");
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.at(0, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(file.at(5, 3), Color4B(0, 0, 255, 255));
    Texture2D* back = TextureCache::getInstance()->addImage(writableDir() + "photo.png");
    EXPECT_EQ(back->getPixelsWide(), 6);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writableDir()), {}), 1);
}

}  // namespace
}  // namespace eng
