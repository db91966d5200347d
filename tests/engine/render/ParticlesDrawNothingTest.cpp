// Particles are counted, not drawn: a system full of live particles, with its picture
// present, leaves a render texture as it was, while the sprites beside it still draw.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

using ParticlesDrawNothingTest = EngineFixture;

TEST_F(ParticlesDrawNothingTest, LiveParticlesLeaveTheRenderTextureUntouched) {
    ASSERT_TRUE(writePng(assetDir() + "spark.png", 8, 8, Color4B(255, 255, 255, 255)));
    ASSERT_TRUE(writePng(assetDir() + "dot.png", 1, 1, Color4B(0, 0, 255, 255)));
    // At 100 particles a second for one second about 100 are alive: below the cap of 200, and none
    // has reached its 5 s lifespan.
    writeFile("burst.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>duration</key><real>-1</real>"
              "<key>maxParticles</key><integer>200</integer>"
              "<key>particleLifespan</key><real>5</real>"
              "<key>emissionRate</key><real>100</real>"
              "<key>startParticleSize</key><real>32</real>"
              "<key>textureFileName</key><string>spark.png</string>"
              "</dict></plist>");
    Scene* scene = Scene::create();
    auto* ps = ParticleSystemQuad::create("burst.plist");
    // The middle of the 32 x 32 target, where particles of size 32 could not be missed if they
    // were drawn.
    ps->setPosition(16, 16);
    scene->addChild(ps);
    Sprite* dot = Sprite::create("dot.png");
    // Centred here, the 1 x 1 picture fills exactly the corner pixel that is read at the end.
    dot->setPosition(0.5f, 0.5f);
    scene->addChild(dot);
    runScene(scene);
    advance(1);
    // Asserted before drawing, because an untouched texture would prove nothing if no particle
    // were alive.
    ASSERT_GT(ps->getParticleCount(), 50u);

    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->begin();
    scene->visit();
    rt->end();
    // Counting pixels with any alpha catches even a faint particle, and the expected 1 shows that
    // the visit did draw.
    int covered = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) covered += rt->getPixel(x, y).a != 0;
    EXPECT_EQ(covered, 1) << "only the sprite's pixel";
    EXPECT_EQ(rt->getPixel(0, 0), Color4B(0, 0, 255, 255));
}

}  // namespace
}  // namespace eng
