#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

using namespace eng;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear;

class RenderTextureTest : public EngineFixture {
protected:
    // A sprite of a solid picture written into the asset folder.
    Sprite* solidSprite(const std::string& name, int w, int h, Color4B straight) {
        EXPECT_TRUE(writePng(assetDir() + name, w, h, straight));
        return Sprite::create(name);
    }

    // Covered pixels of a render texture, top row first.
    static std::string coverage(const RenderTexture* rt) {
        std::string out;
        for (int y = rt->getPixelsHigh() - 1; y >= 0; --y) {
            for (int x = 0; x < rt->getPixelsWide(); ++x) out += rt->getPixel(x, y).a ? 'x' : '.';
            out += '\n';
        }
        return out;
    }
};

TEST_F(RenderTextureTest, StartsTransparentAndShowsItsPictureCentredOnItsPosition) {
    RenderTexture* rt = RenderTexture::create(4, 2);
    EXPECT_EQ(rt->getPixel(0, 0), kClear);
    rt->setPosition(10, 20);
    EXPECT_EQ(rt->getBoundingBox(), Rect(8, 19, 4, 2));
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
}

// The parent's position, scale and rotation do not reach a node visited into the picture.
TEST_F(RenderTextureTest, VisitUsesTheNodesOwnTransformOnly) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(3);
    parent->setRotation(30);
    Sprite* red = solidSprite("red.png", 2, 2, kRed);
    red->setPosition(3, 2);  // anchor in the middle: covers (2, 1)-(4, 3)
    parent->addChild(red);

    RenderTexture* rt = RenderTexture::create(6, 4);
    rt->begin();
    red->visit();
    rt->end();
    EXPECT_EQ(coverage(rt),
              "......\n"
              "..xx..\n"
              "..xx..\n"
              "......\n");
    EXPECT_EQ(rt->getPixel(2, 1), kRed);
}

// Layers and scenes pivot about the window centre: y maps to 512 + (y - 512) × 0.8.
TEST_F(RenderTextureTest, LayerOrSceneAtVerticalScaleDrawsWithItsOwnTransform) {
    for (bool scene : {false, true}) {
        SCOPED_TRACE(scene ? "scene" : "layer");
        Node* root = scene ? static_cast<Node*>(Scene::create()) : static_cast<Node*>(Layer::create());
        root->setScaleY(0.8f);
        Sprite* red = solidSprite("red.png", 10, 10, kRed);
        red->setPosition(384, 912);
        root->addChild(red);

        RenderTexture* rt = RenderTexture::create(768, 1024);
        rt->begin();
        root->visit();
        rt->end();
        EXPECT_EQ(rt->getPixel(384, 832), kRed);   // 912 → 832
        EXPECT_EQ(rt->getPixel(384, 912), kClear);
        EXPECT_EQ(rt->getPixel(384, 835), kRed);   // 8 high now: 828 .. 836
        EXPECT_EQ(rt->getPixel(384, 836), kClear);
        EXPECT_EQ(rt->getPixel(379, 832), kRed);   // x unchanged: 379 .. 388
        EXPECT_EQ(rt->getPixel(389, 832), kClear);
    }
}

TEST_F(RenderTextureTest, PassesAccumulateUntilCleared) {
    Sprite* red = solidSprite("red.png", 1, 1, kRed);
    Sprite* blue = solidSprite("blue.png", 1, 1, kBlue);
    red->setPosition(0.5f, 0.5f);
    blue->setPosition(2.5f, 0.5f);
    RenderTexture* rt = RenderTexture::create(3, 1);

    rt->begin();
    red->visit();
    rt->end();
    rt->begin();
    blue->visit();
    rt->end();
    EXPECT_EQ(rt->getPixel(0, 0), kRed);
    EXPECT_EQ(rt->getPixel(2, 0), kBlue);

    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    EXPECT_EQ(rt->getPixel(0, 0), kGreen);
    EXPECT_EQ(rt->getPixel(2, 0), kGreen);

    rt->clear(0, 0, 0, 0);  // outside begin/end: reaches the texture at once
    EXPECT_EQ(rt->getTexture()->getPixel(0, 0), kClear);
}

// Drawing a subtree that holds the render texture itself leaves its own picture out.
TEST_F(RenderTextureTest, ItsOwnTextureIsSkippedInsideTheVisitedSubtree) {
    Layer* layer = Layer::create();
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    layer->addChild(rt);
    Sprite* red = solidSprite("red.png", 4, 4, kRed);
    red->setPosition(10, 10);
    layer->addChild(red);

    rt->clear(0, 0.5f, 0, 0.5f);  // half-transparent green, premultiplied
    rt->begin();
    layer->visit();
    rt->end();
    // Drawn over itself it would have become (0, 192, 0, 192).
    EXPECT_EQ(rt->getPixel(400, 400), Color4B(0, 128, 0, 128));
    EXPECT_EQ(rt->getPixel(10, 10), kRed);
}

// The texture keeps the bottom row first: the render texture's own sprite shows it
// upright, a plain sprite of the same texture upside down unless flipped back.
TEST_F(RenderTextureTest, SpritesOfItsTextureShowItFlippedUnlessFlippedBack) {
    RenderTexture* source = RenderTexture::create(2, 2);
    Sprite* red = solidSprite("red.png", 2, 1, kRed);
    red->setPosition(1, 1.5f);  // the top row
    source->begin();
    red->visit();
    source->end();
    ASSERT_EQ(source->getPixel(0, 1), kRed);
    ASSERT_EQ(source->getPixel(0, 0), kClear);

    struct Case {
        const char* name;
        Node* node;
        bool redOnTop;
    };
    Sprite* plain = Sprite::createWithTexture(source->getTexture());
    Sprite* flippedBack = Sprite::createWithTexture(source->getTexture());
    flippedBack->setFlippedY(true);
    const Case cases[] = {{"the render texture as a node", source, true},
                          {"plain sprite of its texture", plain, false},
                          {"sprite flipped back", flippedBack, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.node->setPosition(1, 1);
        RenderTexture* target = RenderTexture::create(2, 2);
        target->begin();
        c.node->visit();
        target->end();
        EXPECT_EQ(target->getPixel(0, 1), c.redOnTop ? kRed : kClear);
        EXPECT_EQ(target->getPixel(0, 0), c.redOnTop ? kClear : kRed);
    }
}

// The photo routine's crop: a window snapshot shown through a flipped sprite, copied into a
// mask-sized texture, then multiplied by the mask on all four channels.
TEST_F(RenderTextureTest, MaskedCropOfASnapshot) {
    Layer* layer = Layer::create();
    Sprite* photo = solidSprite("photo.png", 100, 100, Color4B(200, 100, 50, 255));
    photo->setPosition(300, 400);
    layer->addChild(photo);
    RenderTexture* full = RenderTexture::create(768, 1024);
    full->begin();
    layer->visit();
    full->end();

    // The mask: left half opaque white, right half half-transparent white.
    std::vector<uint8_t> maskPixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) maskPixels.insert(maskPixels.end(), {255, 255, 255, uint8_t(x < 10 ? 255 : 128)});
    ASSERT_TRUE(writePng(assetDir() + "mask.png", 20, 10, maskPixels));
    Sprite* mask = Sprite::create("mask.png");
    const Vec2 m(300, 400);  // the point the crop is centred on
    const Size ms = mask->getContentSize();

    Sprite* f = Sprite::createWithTexture(full->getTexture());
    f->setFlippedY(true);
    const Size fs = f->getContentSize();
    f->setPosition(fs.width / 2 - m.x + ms.width / 2, fs.height / 2 - m.y + ms.height / 2);
    mask->setPosition(ms.width / 2, ms.height / 2);
    f->setBlendFunc(BlendFunc::DISABLE);
    mask->setBlendFunc({BlendFactor::DST_COLOR, BlendFactor::ZERO});

    RenderTexture* crop = RenderTexture::create(int(ms.width), int(ms.height));
    crop->begin();
    f->visit();
    mask->visit();
    crop->end();
    EXPECT_EQ(crop->getPixel(2, 5), Color4B(200, 100, 50, 255));
    EXPECT_EQ(crop->getPixel(15, 5), Color4B(100, 50, 25, 128));  // × 128/255 on all four
}

TEST_F(RenderTextureTest, BrushesEraseWherePaintedOpaque) {
    struct Case {
        const char* file;
        BlendFunc blend;
        Color4B brush;
    };
    const Case cases[] = {
        {"brush-alpha.png", {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}, Color4B(90, 60, 30, 255)},
        {"brush-colour.png", {BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_COLOR}, Color4B(255, 255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RenderTexture* eat = RenderTexture::create(20, 20);
        eat->clear(1, 0, 0, 1);
        Sprite* brush = solidSprite(c.file, 4, 4, c.brush);
        brush->setBlendFunc(c.blend);
        brush->setPosition(10, 10);  // covers 8..11
        eat->begin();
        brush->visit();
        eat->end();
        EXPECT_EQ(eat->getPixel(8, 8), kClear);
        EXPECT_EQ(eat->getPixel(11, 11), kClear);
        EXPECT_EQ(eat->getPixel(7, 10), kRed);
        EXPECT_EQ(eat->getPixel(12, 10), kRed);
    }
}

TEST_F(RenderTextureTest, SavedPhotoIsCompleteOnReturnAndReloadsPixelEqualAndFresh) {
    std::vector<uint8_t> straight;
    for (int i = 0; i < 64; ++i) straight.insert(straight.end(), {uint8_t(i * 4), uint8_t(255 - i), 77, uint8_t(i * 4 + 3)});
    ASSERT_TRUE(writePng(assetDir() + "art.png", 8, 8, straight));
    Sprite* art = Sprite::create("art.png");
    art->setPosition(4, 4);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->begin();
    art->visit();
    rt->end();

    // An earlier photo of the same name, still loaded and on screen.
    const std::string path = writableDir() + "savedIMG1.png";
    ASSERT_TRUE(writePng(path, 2, 2, kBlue));
    Sprite* earlier = Sprite::create(path);
    ASSERT_EQ(earlier->getContentSize(), Size(2, 2));

    ASSERT_TRUE(rt->saveToFile("savedIMG1.png"));
    // Whole on return: decodable, and nothing temporary beside it.
    PngPixels file = readPng(path);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.width, 8);
    EXPECT_EQ(file.height, 8);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writableDir()), {}), 1);
    // Upright: the top row of the picture is the file's first row.
    EXPECT_EQ(file.at(0, 0).a, straight[3]);
    EXPECT_EQ(file.at(7, 7).a, straight[63 * 4 + 3]);

    // Premultiplied pixels come back exactly, from the new file, not the cached old one;
    // the sprite that shows the old one keeps it.
    Texture2D* reloaded = TextureCache::getInstance()->addImage(path);
    EXPECT_NE(reloaded, earlier->getTexture());
    EXPECT_EQ(earlier->getTexture()->getPixel(0, 0), kBlue);
    Image* image = rt->newImage();
    ASSERT_EQ(reloaded->getPixelsWide(), 8);
    EXPECT_TRUE(std::equal(image->getData(), image->getData() + image->getDataLen(), reloaded->getData()));
    image->release();
}

TEST_F(RenderTextureTest, FailedSaveReturnsFalseAndLeavesNothing) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    EXPECT_FALSE(rt->saveToFile("missing/photo.png"));
    EXPECT_FALSE(rt->saveToFile("photo.jpg", RenderTexture::Format::JPEG));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writableDir()), {}), 0);

    FileUtils::getInstance()->setWritablePath("/proc/");  // no one may create files there
    EXPECT_FALSE(rt->saveToFile("photo.png"));
    EXPECT_FALSE(std::filesystem::exists("/proc/photo.png"));

    EXPECT_FALSE(RenderTexture::create(0, 0)->saveToFile(writableDir() + "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "empty.png"));
}

// Sprites keep their own textures: emptying the cache under them is safe, and the next
// load of a rewritten file shows the new picture.
TEST_F(RenderTextureTest, CacheEmptiedWhileSpritesStillDraw) {
    Sprite* old = solidSprite("photo.png", 2, 2, kRed);
    old->retain();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->removeUnusedTextures();
    AutoreleasePool::current().drain();

    ASSERT_TRUE(writePng(assetDir() + "photo.png", 2, 2, kBlue));
    Sprite* fresh = Sprite::create("photo.png");
    old->setPosition(1, 1);
    fresh->setPosition(3, 1);
    RenderTexture* rt = RenderTexture::create(4, 2);
    rt->begin();
    old->visit();
    fresh->visit();
    rt->end();
    EXPECT_EQ(rt->getPixel(0, 0), kRed);
    EXPECT_EQ(rt->getPixel(3, 0), kBlue);
    old->release();
}

TEST_F(RenderTextureTest, ScreenshotOfTheRunningSceneAtWindowSize) {
    setUpView(384, 512);  // the window stays 768 × 1024 in design points
    Scene* scene = Scene::create();
    Sprite* red = solidSprite("red.png", 10, 10, kRed);
    red->setPosition(100, 900);
    scene->addChild(red);
    runScene(scene);

    RenderTexture* shot = utils::captureRunningScene();
    ASSERT_EQ(shot->getPixelsWide(), 768);
    ASSERT_EQ(shot->getPixelsHigh(), 1024);
    EXPECT_EQ(shot->getPixel(100, 900), kRed);
    EXPECT_EQ(shot->getPixel(300, 300), Color4B(0, 0, 0, 255));

    const std::string path = writableDir() + "shot.png";
    ASSERT_TRUE(utils::saveScreenshot(path));
    PngPixels file = readPng(path);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.width, 768);
    EXPECT_EQ(file.height, 1024);
    EXPECT_EQ(file.at(100, 1023 - 900), kRed);
}

}  // namespace
