/*
 * Checks how a sprite takes its size from its picture, what it holds when there is none, and which
 * pixels sprites and colour layers fill. Small one-colour PNG files are written to the asset
 * directory and mostly loaded by name. The drawing test visits a small node tree with a renderer
 * of its own and reads single pixels back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LayerColor.h"
#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/image/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

using namespace eng;

namespace {

class SpriteTest : public EngineFixture {
protected:
    // Returns the bare name, not the path, so that loading it goes through the asset directory.
    std::string picture(const std::string& name, int w, int h, Color4B c = Color4B(255, 0, 0, 255)) {
        EXPECT_TRUE(writePng(assetDir() + name, w, h, c));
        return name;
    }
};

TEST_F(SpriteTest, SizeFollowsThePicture) {
    Sprite* s = Sprite::create(picture("a.png", 30, 20));
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setTexture(picture("b.png", 7, 9));
    EXPECT_EQ(s->getContentSize(), Size(7, 9));
    // An absolute path is used as it is.
    Sprite* abs = Sprite::create(assetDir() + "a.png");
    EXPECT_EQ(abs->getContentSize(), Size(30, 20));
}

TEST_F(SpriteTest, EmptyAndMissingPicturesGiveSizeZeroAndAValidTexture) {
    for (Sprite* s : {Sprite::create(), Sprite::create("missing.png"), Sprite::createWithTexture(nullptr)}) {
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_TRUE(s->getTexture()->isEmpty());
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getBoundingBox().size, Size(0, 0));
    }
    Sprite* s = Sprite::create(picture("a.png", 5, 5));
    // The cast names the texture overload, since setTexture also accepts a file name.
    s->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, DefaultsAndSettersForFlipsAndBlend) {
    Sprite* s = Sprite::create();
    EXPECT_FALSE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    s->setFlippedX(true);
    s->setBlendFunc({BlendFactor::DST_COLOR, BlendFactor::ZERO});
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_EQ(s->getBlendFunc(), (BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ZERO}));
    // The sprite has no picture, so the 3 by 4 size can come only from the rectangle.
    s->setTextureRect(Rect(0, 0, 3, 4));
    EXPECT_EQ(s->getContentSize(), Size(3, 4));
}

TEST_F(SpriteTest, SpritesAndColourLayersDrawThroughTheRenderer) {
    Renderer target(8, 8);
    Sprite* s = Sprite::create(picture("red.png", 2, 2));
    s->setPosition(2, 2);  // covers pixels 1..2
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 2, 2);
    // The layer is placed by its corner and fills pixels 5 and 6 each way. Were it centred like
    // the sprite, it would cover pixel (4, 4), which must stay clear.
    layer->setPosition(5, 5);
    Node* root = Node::create();
    root->addChild(s);
    root->addChild(layer);
    root->visit(target, AffineTransform::IDENTITY);
    EXPECT_EQ(target.getPixelAt(1, 1), Color4B(255, 0, 0, 255));
    EXPECT_EQ(target.getPixelAt(2, 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(target.getPixelAt(5, 5), Color4B(0, 0, 255, 255));
    EXPECT_EQ(target.getPixelAt(0, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(target.getPixelAt(4, 4), Color4B(0, 0, 0, 0));

    // Hidden: nothing drawn.
    Renderer second(8, 8);
    s->setVisible(false);
    // The target is new, so no pixel of the first drawing can be mistaken for this one's.
    root->visit(second, AffineTransform::IDENTITY);
    EXPECT_EQ(second.getPixelAt(1, 1), Color4B(0, 0, 0, 0));
}

TEST_F(SpriteTest, ColourLayerTakesItsOpacityFromTheColour) {
    LayerColor* l = LayerColor::create(Color4B(10, 20, 30, 40));
    EXPECT_EQ(l->getOpacity(), 40);
    EXPECT_EQ(l->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(l->getContentSize(), Size(768, 1024));
}

}  // namespace
