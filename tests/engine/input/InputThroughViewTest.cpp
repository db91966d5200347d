// Input as the platform delivers it: through the view, between frames of a running scene.
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace eng;

// Each box records its own taps in hits, so a test can read back which nodes took a touch and in
// what order.
class InputThroughView : public EngineFixture {
protected:
    // A scene with one layer holding a 100 x 100 box at `pos` that claims touches inside it.
    Scene* sceneWithBox(const std::string& name, Vec2 pos, int z = 0, Node* parent = nullptr) {
        // With a parent passed, no scene is made: the box goes straight under that parent and the
        // function returns null.
        Scene* scene = parent ? nullptr : Scene::create();
        Node* holder = parent;
        if (!holder) {
            holder = Layer::create();
            scene->addChild(holder);
        }
        box(holder, name, pos, z);
        return scene;
    }

    Node* box(Node* parent, const std::string& name, Vec2 pos, int z) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 100));
        // The anchor is the middle, so pos is the centre: a box at (300, 300) covers 250..350 on
        // both axes.
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(pos);
        n->setName(name);
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, n](Touch* t, Event*) {
            // The bounding box is expressed in the parent's coordinates, so the touch is converted
            // into the parent's space and not into the node's own.
            Vec2 local = n->getParent()->convertToNodeSpace(t->getLocation());
            if (!n->getBoundingBox().containsPoint(local)) return false;
            hits.push_back(n->getName());
            return true;
        };
        // Runs for a touch this box claimed. The position is not tested again, so a release
        // outside the box would be recorded as well.
        l->onTouchEnded = [this, n](Touch*, Event*) { hits.push_back(n->getName() + " up"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }

    std::vector<std::string> hits;
};

TEST_F(InputThroughView, TouchCarriesDesignAndViewPoints) {
    setUpView(384, 512);  // half the design size: view pixels count double
    Scene* scene = Scene::create();
    runScene(scene);
    Vec2 gl, inView;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        gl = t->getLocation();
        // This is the raw view point, with y counted from the top and no scaling, while
        // getLocation gives design units with y counted from the bottom.
        inView = t->getLocationInView();
        // Nothing needs to be claimed, as both points are copied out while the handler runs.
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // The view is half the design size, so (96, 128) doubles to (192, 256) from the top left;
    // turning y over in a height of 1024 gives 768.
    touchBegin(0, 96, 128);
    EXPECT_EQ(gl, Vec2(192, 1024 - 256));
    EXPECT_EQ(inView, Vec2(96, 128));
}

TEST_F(InputThroughView, OverlappingBoxesTheTopOneTakesTheTap) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* under = box(layer, "under", Vec2(300, 300), 0);
    box(layer, "over", Vec2(360, 360), 1);  // covers 310..410: not under's centre
    // This box has the highest z but covers 550..650, so both taps miss it and pass on to the
    // boxes below.
    box(layer, "beside", Vec2(600, 600), 2);
    runScene(scene);
    // Taps count y from the top, hence 1024 - 330. The upper box swallows the touch, so the lower
    // one records nothing although the point is inside it as well.
    tap(330, 1024 - 330);  // GL (330, 330): inside both boxes
    // The centre of the lower box is (300, 300), and the upper one starts at 310, so this tap
    // falls through to it.
    tapNode(under);
    EXPECT_EQ(hits, (std::vector<std::string>{"over", "over up", "under", "under up"}));
}

TEST_F(InputThroughView, TapsDuringATransitionAreLost) {
    runScene(sceneWithBox("old", Vec2(384, 512)));
    // Both boxes sit at the same point, so the scene alone decides which name a tap there records.
    Scene* next = sceneWithBox("new", Vec2(384, 512));
    director()->replaceScene(TransitionFade::create(1.0, next));
    frames(2);
    // A precondition for the tap below: the fade must already have switched the dispatcher off, or
    // the empty list would prove nothing.
    ASSERT_FALSE(director()->getEventDispatcher()->isEnabled());
    tap(384, 512);
    EXPECT_TRUE(hits.empty());
    // Moves past the end of the one-second fade, after which input is on again.
    advance(1.5);
    tap(384, 512);
    // A single pair from the new scene shows that the tap made during the fade was dropped and not
    // delivered late.
    EXPECT_EQ(hits, (std::vector<std::string>{"new", "new up"}));
}

TEST_F(InputThroughView, TiltFollowsTheAccelerometerAcrossScenes) {
    std::vector<double> samples;
    // The sign marks the scene a sample went through: the first scene stores x as it is, the
    // second stores it negated.
    auto tiltScene = [&](double sign) {
        Scene* s = Scene::create();
        auto* l = EventListenerAcceleration::create(
            [&samples, sign](Acceleration* a, Event*) { samples.push_back(sign * a->x); });
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        return s;
    };
    runScene(tiltScene(1));
    tilt(0.1, 0, -1);  // accelerometer still off
    Device::setAccelerometerEnabled(true);
    tilt(0.2, 0, -1);
    // Had the first scene's listener stayed active, the next sample would also appear as a
    // positive 0.3.
    runScene(tiltScene(-1));  // replaces; the switch stays on
    tilt(0.3, 0, -1);
    Device::setAccelerometerEnabled(false);
    tilt(0.4, 0, -1);
    EXPECT_EQ(samples, (std::vector<double>{0.2, -0.3}));
}

TEST_F(InputThroughView, BackKeyReachesTheRunningScreenOnly) {
    std::vector<std::string> keys;
    auto keyScene = [&](const std::string& name) {
        Scene* s = Scene::create();
        auto* l = EventListenerKeyboard::create();
        // The name is captured by value because the handler outlives this call, while keys belongs
        // to the test and may be captured by reference.
        l->onKeyReleased = [&keys, name](KeyCode k, Event*) {
            if (k == KeyCode::KEY_BACK) keys.push_back(name);
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        return s;
    };
    runScene(keyScene("first"));
    backKey();
    runScene(keyScene("second"));
    // The first scene has been replaced, so this key adds one entry for the second scene and none
    // for the first.
    backKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
