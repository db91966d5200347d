// What the host gives the view (a name, a frame size, the GL context attributes) is kept as
// given; the window takes the design size once that is set.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

using ViewSetupTest = EngineFixture;

TEST_F(ViewSetupTest, NameFrameAndDesignSizeAsTheHostSetsThem) {
    GLView* v = GLView::create("Party Game");
    EXPECT_EQ(v->getViewName(), "Party Game");
    EXPECT_EQ(v->getFrameSize(), Size(768, 1024));
    director()->setOpenGLView(v);

    // Before the design resolution is set the window follows the frame.
    v->setFrameSize(1080, 1920);
    EXPECT_EQ(director()->getWinSize(), Size(1080, 1920));
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(v->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
    EXPECT_EQ(director()->getVisibleSize(), Size(768, 1024));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));

    // A later frame size changes the conversion, not the window.
    v->setFrameSize(720, 1280);
    EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
    EXPECT_EQ(v->getFrameSize(), Size(720, 1280));
    Vec2 centre = director()->convertToGL(Vec2(360, 640));
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
}

TEST_F(ViewSetupTest, ContextAttributesAreRecordedUntilReset) {
    GLContextAttrs asked;
    asked.red = 5;
    asked.green = 6;
    asked.blue = 5;
    asked.alpha = 0;
    asked.depth = 16;
    asked.stencil = 0;
    asked.multisamplingCount = 4;
    GLView::setGLContextAttrs(asked);
    GLContextAttrs got = GLView::getGLContextAttrs();
    EXPECT_EQ(got.red, 5);
    EXPECT_EQ(got.green, 6);
    EXPECT_EQ(got.blue, 5);
    EXPECT_EQ(got.alpha, 0);
    EXPECT_EQ(got.depth, 16);
    EXPECT_EQ(got.stencil, 0);
    EXPECT_EQ(got.multisamplingCount, 4);

    GLView::resetGLContextAttrs();
    GLContextAttrs fresh = GLView::getGLContextAttrs();
    EXPECT_EQ(fresh.red, 8);
    EXPECT_EQ(fresh.alpha, 8);
    EXPECT_EQ(fresh.depth, 24);
    EXPECT_EQ(fresh.stencil, 8);
    EXPECT_EQ(fresh.multisamplingCount, 0);
}

// A frame of zero size (the host has not measured the screen yet) must not divide by zero.
TEST_F(ViewSetupTest, AZeroFrameMapsEverythingToTheOrigin) {
    setUpView(0, 0);
    Vec2 gl = director()->convertToGL(Vec2(10, 10));
    EXPECT_EQ(gl, Vec2(0, 1024));
    tap(10, 10);  // delivered without a fault
    EXPECT_EQ(director()->getWinSize(), Size(768, 1024));
}

}  // namespace
