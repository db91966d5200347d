/*
 * Checks how the splash screen places its picture, when it hands over to the main menu and that it
 * ignores input. A 96 x 128 Splash.png is written to the asset folder first; a test then runs the
 * screen alone or launches the whole game, and steps time with frames() and advance().
 */
#include "AppFixture.h"
#include "engine/core/GLView.h"
#include "engine/core/Sprite.h"
#include "engine/core/Transition.h"
#include "engine/image/Texture2D.h"
#include "shell/MainScreen.h"
#include "shell/SplashScreen.h"
#include "tests/support/PngFixture.h"

namespace {

class Splash : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(writePng(assetDir() + "Splash.png", 96, 128, eng::Color4B(250, 200, 40, 255)));
    }
};

// Gives null unless the screen has exactly one child and that child is a sprite, so a stray extra
// node fails the tests as well.
eng::Sprite* splashSprite(SplashScreen* splash) {
    if (!splash || splash->getChildren().size() != 1) return nullptr;
    return dynamic_cast<eng::Sprite*>(splash->getChildren().front());
}

// The picture has scale 1 in the 768 x 1024 window of the next test, so here 1536 / 768 = 2 across
// and 2560 / 1024 = 2.5 up.
TEST_F(Splash, ShowsThePictureAtTheCentreScaledToTheWindow) {
    // RX = 2, RY = 2.5: the two axes differ, so a swapped axis shows.
    view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
    runScene(SplashScreen::createScene());

    eng::Sprite* s = splashSprite(runningScreen<SplashScreen>());
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->getTexture()->getPath().find("Splash.png"), std::string::npos);
    EXPECT_EQ(s->getContentSize(), eng::Size(96, 128));
    EXPECT_EQ(s->getPosition(), eng::Vec2(768, 1280));
    EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 2.5f);
}

// Time first stops one frame short of 1.0 s, so the next frame must ask for the menu and the one
// after it must switch.
TEST_F(Splash, TheMainMenuFollowsAfterOneSecondWithoutATransition) {
    ASSERT_TRUE(startGame());
    frames(1);
    SplashScreen* splash = runningScreen<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    eng::Sprite* s = splashSprite(splash);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);

    // Up to 1.0 s: the splash, and nothing asked of the Java side.
    advance(1.0 - director()->getAnimationInterval());
    EXPECT_EQ(runningScreen<SplashScreen>(), splash);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_TRUE(jvm().drainCalls().empty());

    // At 1.0 s the main menu is asked for directly, and runs from the next frame.
    frames(1);
    eng::Scene* next = director()->getNextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(next), nullptr);
    EXPECT_NE(screenOf<MainScreen>(next), nullptr);
    frames(1);
    EXPECT_NE(runningScreen<MainScreen>(), nullptr);
    // A depth of 1 means the menu replaced the splash instead of being pushed on top of it.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

// Half a second is well short of the timed change, so a different screen here could only come from
// the tap or the key.
TEST_F(Splash, IgnoresTouchesAndTheBackKey) {
    ASSERT_TRUE(startGame());
    frames(1);
    SplashScreen* splash = runningScreen<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    tap(384, 512);
    backKey();
    advance(0.5);
    EXPECT_EQ(runningScreen<SplashScreen>(), splash);
    EXPECT_TRUE(jvm().drainCalls().empty());
}

}  // namespace
