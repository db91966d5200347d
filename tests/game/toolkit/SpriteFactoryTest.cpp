/*
 * Checks the sprite factory: which parents make it apply the screen ratio, whether its four call
 * forms agree, and what comes back when the picture or the parent is absent. The fixture sets the
 * design resolution and writes one 40 x 20 picture before each test, and the tests then build bare
 * parents without running a scene. Results are read from the returned sprite, from the parent's
 * child list and from the engine's log.
 */
#include <functional>

#include "engine/core/GLView.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Sprite.h"
#include "engine/render/ClippingNode.h"
#include "SoundTestKit.h"
#include "toolkit/SpriteFactory.h"

namespace {

using tk1::ToolkitFixture;

// A screen class: layers derived from the engine's layer count as layers.
class TestScreen : public eng::Layer {
public:
    static TestScreen* create() {
        auto* s = new TestScreen();
        s->init();
        s->autorelease();
        return s;
    }
};

class SpriteFactoryTest : public ToolkitFixture {
protected:
    void SetUp() override {
        // The base set-up goes first: it brings up the engine that view() and the picture writer
        // below work on.
        ToolkitFixture::SetUp();
        // RX = 2, RY = 2.5: the two axes differ, so a wrong axis shows.
        view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
        picture("tool.png", 40, 20);
    }
};

TEST_F(SpriteFactoryTest, ScalesToTheRatioOnlyUnderALayer) {
    // The lambdas return different pointer types, and std::function converts each to a plain node
    // pointer so that they fit one table. The parent is made inside the loop, so each case starts
    // with a childless one.
    struct ParentCase {
        const char* name;
        std::function<eng::Node*()> make;
        bool scaled;
    };
    const ParentCase cases[] = {
        {"layer", [] { return eng::Layer::create(); }, true},
        {"colour layer", [] { return eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)); }, true},
        {"screen class", [] { return TestScreen::create(); }, true},
        {"sprite", [] { return eng::Sprite::create(); }, false},
        {"plain node", [] { return eng::Node::create(); }, false},
        {"scene", [] { return eng::Scene::create(); }, false},
        {"clipping node", [] { return eng::ClippingNode::create(); }, false},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* parent = c.make();
        eng::Sprite* s = createSprite(parent, "tool.png", eng::Vec2(100, 200));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), parent);
        EXPECT_FLOAT_EQ(s->getScaleX(), c.scaled ? 2.0f : 1.0f);
        EXPECT_FLOAT_EQ(s->getScaleY(), c.scaled ? 2.5f : 1.0f);
        // The position is the caller's, never scaled.
        EXPECT_EQ(s->getPosition(), eng::Vec2(100, 200));
    }
}

TEST_F(SpriteFactoryTest, FourFormsDifferOnlyInHowPositionAndZAreGiven) {
    eng::Layer* layer = eng::Layer::create();
    eng::Sprite* point = createSprite(layer, "tool.png", eng::Vec2(30, 40));
    eng::Sprite* pointZ = createSprite(layer, "tool.png", eng::Vec2(30, 40), 7);
    eng::Sprite* floats = createSprite(layer, "tool.png", 30.0f, 40.0f);
    eng::Sprite* floatsZ = createSprite(layer, "tool.png", 30.0f, 40.0f, 7);

    for (eng::Sprite* s : {point, pointZ, floats, floatsZ}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getParent(), layer);
        EXPECT_EQ(s->getPosition(), eng::Vec2(30, 40));
        // The content size is the picture's own, before scaling, so it stays 40 x 20 although the
        // sprite is drawn at 2 by 2.5.
        EXPECT_EQ(s->getContentSize(), eng::Size(40, 20));
        EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 2.5f);
    }
    EXPECT_EQ(point->getLocalZOrder(), 0);
    EXPECT_EQ(floats->getLocalZOrder(), 0);
    EXPECT_EQ(pointZ->getLocalZOrder(), 7);
    EXPECT_EQ(floatsZ->getLocalZOrder(), 7);
    // Children sort by z: the two z-0 sprites come before the z-7 ones.
    const auto& kids = layer->getChildren();
    // Asserted rather than expected, because the indexing below would run past a shorter list.
    // Equal z keeps the order of adding, so point comes before floats although pointZ was added
    // between them.
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0], point);
    EXPECT_EQ(kids[1], floats);
}

TEST_F(SpriteFactoryTest, MissingPictureGivesAnEmptySpriteAndNoParentGivesNull) {
    eng::Layer* layer = eng::Layer::create();
    eng::Sprite* s = createSprite(layer, "absent.png", eng::Vec2(1, 2), 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), layer);
    EXPECT_EQ(s->getContentSize(), eng::Size(0, 0));

    // Drops what the calls above logged, so the count of one belongs to the call without a parent
    // alone.
    clearLog();
    EXPECT_EQ(createSprite(nullptr, "tool.png", 1.0f, 2.0f), nullptr);
    EXPECT_EQ(logCount("tool.png"), 1u);
}

}  // namespace
