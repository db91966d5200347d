#include "AppFixture.h"
#include "app/GoogleAnalytics.h"

namespace {

using AnalyticsLayer = AppFixture;

// The analytics facade is a layer too: one made with the plain constructor and added to a
// scene has nothing in it and reports nothing.
TEST_F(AnalyticsLayer, AnInstanceInAScenePlaysSilently) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new GoogleAnalytics();
    ASSERT_TRUE(layer->init());
    layer->autorelease();
    scene->addChild(layer);
    runScene(scene);
    clearLog();
    frames(30);
    tap(384, 512);

    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_TRUE(jvm().drainCalls().empty());
    EXPECT_EQ(logCount("called"), 0u);
}

}  // namespace
