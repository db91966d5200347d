/*
 * Checks custom actions that play a sound, change a picture, set the z-order or set a tag, mostly
 * as steps of a sequence. A mark step placed after the action records when the sequence went on,
 * and the audio event log gives the start and stop of each sound. Together they show that a step
 * ends on time, that its effect falls in the right frame, and what remains when it is removed or
 * cannot do its work.
 */
#include <functional>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/Texture2D.h"
#include "SoundTestKit.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/SoundAction.h"
#include "toolkit/TagChangeAction.h"

namespace {

using tk1::ToolkitFixture;

class SequenceActionsTest : public ToolkitFixture {
protected:
    // The two pictures differ in size, so the content size tells which one a sprite shows.
    void SetUp() override {
        ToolkitFixture::SetUp();
        layer_ = runLayerScene();
        picture("small.png", 10, 10);
        picture("wide.png", 30, 20);
    }

    eng::Sprite* sprite(const std::string& file = "small.png") {
        eng::Sprite* s = eng::Sprite::create(file);
        layer_->addChild(s);
        return s;
    }

    // Stores the time through the pointer, so the double must outlive the action. Callers start it
    // at -1, which then means the step was not reached.
    eng::CallFunc* mark(double* at) {
        return eng::CallFunc::create([this, at] { *at = now(); });
    }

    eng::Layer* layer_ = nullptr;
};

TEST_F(SequenceActionsTest, SoundActionIsCutWhenItsDurationEnds) {
    struct Case {
        const char* name;
        double playsAt;  // after the run
        std::function<eng::Action*(SoundAction*, double*)> wrap;
    };
    // The spawn lasts 0.45 s because of its move, but the sound must still stop at its own 0.2 s.
    // In the sequence it starts at 0.3 s and stops at 0.5 s.
    const Case cases[] = {
        {"alone", 0, [](SoundAction* a, double*) { return a; }},
        {"in a sequence", 0.3,
         [this](SoundAction* a, double* at) {
             return eng::Sequence::create(eng::DelayTime::create(0.3), a, mark(at), nullptr);
         }},
        {"shorter branch of a spawn", 0,
         [](SoundAction* a, double*) {
             return eng::Spawn::create(eng::MoveBy::create(0.45, eng::Vec2(100, 0)), a, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio()->clearEvents();
        eng::Sprite* s = sprite();
        SoundAction* sound = SoundAction::create("Tool back.mp3", 0.2f, 0);
        eng::RefPtr<SoundAction> keep(sound);  // read after it has finished
        double next = -1;
        const double t0 = now();
        s->runAction(c.wrap(sound, &next));
        advance(1.0);

        const auto p = plays();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].file, "Tool back.mp3");
        EXPECT_FALSE(p[0].loop);
        EXPECT_EQ(sound->getID(), p[0].id);
        EXPECT_NEAR(p[0].time - t0, c.playsAt, 1e-9);
        EXPECT_NEAR(stopTimeOf(p[0].id) - t0, c.playsAt + 0.2, 1e-9);
        // Only the sequence row contains a mark, so next stays -1 in the others.
        if (next >= 0) {
            EXPECT_NEAR(next - t0, c.playsAt + 0.2, 1e-9);  // the next step, in the same frame
        }
        s->removeFromParent();
    }
}

TEST_F(SequenceActionsTest, LoopedSoundActionSoundsForExactlyItsDuration) {
    eng::Sprite* s = sprite();
    SoundAction* loop = SoundAction::create("fry sound.mp3", 2.0f, 1);
    EXPECT_EQ(loop->getIDD(), 1);
    EXPECT_EQ(loop->getFileName(), "fry sound.mp3");
    double next = -1;
    const double t0 = now();
    s->runAction(eng::Sequence::create(loop, mark(&next), nullptr));

    advance(2.0);  // the frames up to 2.0 s less one
    // The id is copied now because nothing here holds a reference to the action: once the sequence
    // ends in the next frame, loop may be gone.
    const unsigned id = loop->getID();
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_TRUE(plays()[0].loop);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    frames(1);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    EXPECT_NEAR(stopTimeOf(id) - t0, 2.0, 1e-9);
    EXPECT_NEAR(next - t0, 2.0, 1e-9);
}

// The stop comes when the duration runs out, not when the action is taken away. After removal at
// 1.0 s the stop due at 2.0 s does not come, and the loop goes on.
TEST_F(SequenceActionsTest, RemovedSoundActionLeavesItsLoopPlayingUntilStopAll) {
    const struct {
        const char* name;
        std::function<void(eng::Node*)> remove;
    } ways[] = {
        {"stop all actions", [](eng::Node* n) { n->stopAllActions(); }},
        {"clean-up on removal", [](eng::Node* n) { n->removeFromParent(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        audio()->clearEvents();
        // The reference keeps the sprite alive after removeFromParent, since s is used again at
        // the end of the loop.
        eng::RefPtr<eng::Sprite> s(sprite());
        s->runAction(eng::Sequence::create(SoundAction::create("loop.mp3", 2.0f, 1),
                                           eng::DelayTime::create(1), nullptr));
        advance(1.0);
        const unsigned id = plays().at(0).id;
        way.remove(s.get());
        advance(10.0);
        EXPECT_EQ(stopTimeOf(id), -1);
        EXPECT_TRUE(audio()->isEffectPlaying(id));
        audio()->stopAllEffects();
        EXPECT_FALSE(audio()->isEffectPlaying(id));
        if (s->getParent()) s->removeFromParent();
    }
}

TEST_F(SequenceActionsTest, SoundActionCopiesKeepFileDurationAndLoop) {
    SoundAction* a = SoundAction::create("a.mp3", 1.5f, 1);
    // reverse is expected to behave as clone does: a separate action with the same file, duration
    // and loop value.
    for (SoundAction* copy : {a->clone(), a->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, a);
        EXPECT_EQ(copy->getFileName(), "a.mp3");
        EXPECT_DOUBLE_EQ(copy->getDuration(), 1.5);
        EXPECT_EQ(copy->getIDD(), 1);
    }
}

TEST_F(SequenceActionsTest, ImageChangeShowsThePictureAsTheStepEnds) {
    eng::Sprite* s = sprite();
    double next = -1;
    const double t0 = now();
    s->runAction(eng::Sequence::create(ImageChangeAction::create("wide.png", 0.5f), mark(&next),
                                       nullptr));
    double changed = -1;
    while (now() < t0 + 1.0) {
        frames(1);
        // now() has already moved on when frames returns, so the frame that changed the picture is
        // one frame back.
        if (changed < 0 && s->getContentSize() == eng::Size(30, 20)) changed = now() - frame();
    }
    EXPECT_NEAR(next - t0, 0.5, 1e-9);
    ASSERT_GE(changed, 0);
    EXPECT_GE(changed - t0, 0.5 - 1e-9);
    // The upper bound allows one frame more, since the picture is put up by an animation and may
    // appear in the frame after the step.
    EXPECT_LE(changed - t0, 0.5 + frame() + 1e-9);
    // The picture stays after the one-frame animation.
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
    EXPECT_NE(s->getTexture()->getPath().find("wide.png"), std::string::npos);
}

TEST_F(SequenceActionsTest, ImageChangeWithoutDelayChangesAtOnceAndKeepsTheSpriteBusy) {
    eng::Sprite* s = sprite();
    s->runAction(ImageChangeAction::create("wide.png"));
    frames(2);
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
    // The one-frame animation runs on for 0.1 s beside the finished step.
    EXPECT_GT(s->getNumberOfRunningActions(), 0u);
    // Past the 0.1 s of the animation: the sprite must then be idle and still show the new
    // picture.
    advance(0.2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getContentSize(), eng::Size(30, 20));
}

// Neither failure may stop the sequence: the mark still comes at 0.2 s, the file name is logged,
// and a sprite keeps its old 10 x 10 picture.
TEST_F(SequenceActionsTest, ImageChangeLogsAndKeepsThePictureWhenItCannotChange) {
    const struct {
        const char* name;
        bool spriteTarget;
        const char* file;
    } cases[] = {
        {"target is not a sprite", false, "wide.png"},
        {"picture cannot be loaded", true, "absent.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        eng::Node* target = c.spriteTarget ? static_cast<eng::Node*>(sprite()) : eng::Node::create();
        if (!c.spriteTarget) layer_->addChild(target);
        double next = -1;
        const double t0 = now();
        target->runAction(eng::Sequence::create(ImageChangeAction::create(c.file, 0.2f), mark(&next),
                                                nullptr));
        advance(0.5);
        EXPECT_NEAR(next - t0, 0.2, 1e-9);  // the sequence goes on
        EXPECT_GE(logCount(c.file), 1u);
        if (auto* s = dynamic_cast<eng::Sprite*>(target)) {
            EXPECT_EQ(s->getContentSize(), eng::Size(10, 10));
            EXPECT_NE(s->getTexture()->getPath().find("small.png"), std::string::npos);
        }
        target->removeFromParent();
    }
}

TEST_F(SequenceActionsTest, ZOrderAndTagStepsActBetweenTheirNeighbours) {
    eng::Sprite* a = sprite();
    eng::Sprite* b = sprite();
    b->setLocalZOrder(5);
    unsigned z = 9;
    LocalZOrderAction* raise = LocalZOrderAction::create(z);
    z = 3;  // copied at creation
    const double t0 = now();
    // The timeline is z 9 and tag 10 at 0.5 s, then z 2 at 1.0 s. With b at z 5, a moves from the
    // front of the child list to its back and then to the front again.
    a->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), raise, TagChangeAction::create(10),
                                       eng::DelayTime::create(0.5), LocalZOrderAction::create(2u),
                                       nullptr));
    advance(0.5);
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(a->getTag(), eng::Node::INVALID_TAG);
    EXPECT_EQ(layer_->getChildren().front(), a);
    frames(1);  // the frame at 0.5 s
    EXPECT_NEAR(now() - frame() - t0, 0.5, 1e-9);
    EXPECT_EQ(a->getLocalZOrder(), 9);
    EXPECT_EQ(a->getTag(), 10);
    EXPECT_EQ(layer_->getChildren().back(), a);  // now drawn above b
    advance(0.5);
    EXPECT_EQ(a->getLocalZOrder(), 2);
    EXPECT_EQ(layer_->getChildren().front(), a);
}

}  // namespace
