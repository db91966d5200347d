// A build without some art or sounds: the toolkit's layers and sounds work on with the
// engine's empty results, one log line for each thing that is missing, and their timing.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "StickerTestKit.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/RenderTexture.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"

namespace {

using tk1::ToolkitFixture;
using tk2::StickerFixture;

using MissingAssetsTest = ToolkitFixture;

TEST_F(MissingAssetsTest, AHintOverlayWithoutItsPicturesKeepsItsTimeline) {
    eng::Layer* screen = runLayerScene();
    HintAnimation* hint = HintAnimation::create();
    ASSERT_NE(hint, nullptr);
    screen->addChild(hint);
    // The hand picture serves both hand and tapHand, yet its absence is logged once.
    for (const char* file :
         {"Common_Indication_Hand.png", "Common_Indication_Round.png", "Common_ArrowIndication.png"})
        EXPECT_EQ(logCount(file), 1u) << file;
    for (eng::Sprite* s : {hint->hand, hint->roundMarker, hint->tapHand, hint->arrow})
        EXPECT_EQ(s->getContentSize(), eng::Size(0, 0));

    // The three hints can run side by side because they use different sprites: the round marker,
    // the tap hand and the hand.
    const double t0 = now();
    hint->RoundHint(eng::Vec2(100, 100), 0.5f);
    hint->ShowTapHintHand(eng::Vec2(200, 200), 0, 0.5f);
    hint->BlinkHint(eng::Vec2(300, 300), 0.5f, 1);
    advance(0.5);
    // The frame on the delay's end has not run yet after advance(0.5), so the marker and the tap
    // hand are still hidden.
    EXPECT_EQ(hint->roundMarker->getOpacity(), 0);
    EXPECT_FALSE(hint->tapHand->isVisible());
    while (now() < t0 + 0.55) frames(1);
    EXPECT_EQ(hint->roundMarker->getOpacity(), 255);
    EXPECT_TRUE(hint->tapHand->isVisible());
    // Leads to about 2.05 s, past the blink's end at 0.5 + 1.2 = 1.7 s.
    advance(1.5);  // the one blink is over
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 0u);

    // The calls from here on have no checks of their own. They have to run through on sprites
    // without a size, and the log count at the end shows that they add no further line.
    hint->OneWayHintAnimation(0, 10, 20, 30, 40, 1, 1);
    hint->TwoWayHintAnimation(0, 10, 20, 30, 40, 1, 1);
    advance(3.0);
    hint->HideHint();
    hint->BlinkHint(eng::Vec2(1, 1));
    hint->HideRoundHint();
    // Asking again for the same pictures adds nothing to the log.
    EXPECT_EQ(logCount("Common_Indication_Hand.png"), 1u);
}

// A separate suite, since gtest wants one fixture class per suite and these tests need the sticker
// and touch helpers of StickerFixture.
class MissingStickerArtTest : public StickerFixture {};

TEST_F(MissingStickerArtTest, AStickerWithoutPicturesIgnoresTouchesAndDrawsNothing) {
    const struct {
        const char* name;
        std::vector<const char*> missing;
    } cases[] = {
        {"sticker picture", {"gone.png"}},
        {"sticker and controls", {"gone too.png", "stiker_frame.png", "setting_close.png",
                                  "setting_update.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The files must go before the sticker is made, because it looks for its pictures while
        // being built. The first name in a list is the sticker's own picture; the rest belong to
        // its controls.
        for (const char* file : c.missing) std::remove((assetDir() + file).c_str());
        audio()->clearEvents();
        clearLog();
        ScaleRotSprite* w = sticker(eng::Vec2(384, 600), 1, 1001, c.missing[0]);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->sticker, nullptr);
        for (const char* file : c.missing) EXPECT_EQ(logCount(file), 1u) << file;
        EXPECT_EQ(w->sticker->getContentSize(), eng::Size(0, 0));

        // Once the controls have faded, only the body takes a touch, and it has no size.
        advance(2.0);
        // One touch lands exactly on the sticker's position and one a few units beside it; with a
        // body of size 0 neither may start a drag.
        for (eng::Vec2 at : {eng::Vec2(384, 600), eng::Vec2(380, 604)}) {
            begin(at);
            move(at + eng::Vec2(0, 40));
            end(at + eng::Vec2(0, 40));
        }
        EXPECT_EQ(w->sticker->getPositionX(), 384.0f);
        // A touch that was taken could leave its mark in these two global flags or in a sound, so
        // all three are checked.
        EXPECT_FALSE(isStikerInUse);
        EXPECT_FALSE(isStikerTap);
        EXPECT_TRUE(plays().empty());

        eng::RenderTexture* rt = eng::RenderTexture::create(768, 1024);
        rt->begin();
        w->visitStiker();
        rt->end();
        // A fully transparent pixel at the sticker's position means that nothing was drawn there,
        // not even a placeholder.
        EXPECT_EQ(rt->getPixel(384, 600), eng::Color4B(0, 0, 0, 0));
        // Removed so that this sticker does not share the next case's touches.
        w->removeFromParent();
    }
}

TEST_F(MissingAssetsTest, AMissingSoundIsLoggedAndKeepsItsTiming) {
    eng::Layer* screen = runLayerScene();
    // The content is not valid audio. The last check is about the file being there, not about
    // whether it can be decoded.
    writeFile("present.mp3", std::string("not really an mp3"));
    struct Case {
        const char* file;
        std::function<void()> play;
        double stopsAfter;  // -1: left to play until stopped
    };
    // TapSound() and setParticle() are given no file name; their rows hold the name of the sound
    // they play themselves.
    const Case cases[] = {
        {"other button.mp3", [] { TapSound(); }, -1},
        {"crunch.mp3", [] { playSFX("crunch.mp3"); }, -1},
        {"voice.mp3", [screen] { playVocal(screen, "voice.mp3"); }, -1},
        {"rub.mp3", [screen] { playRubSFX(screen, "rub.mp3"); }, -1},
        {"pour.mp3",
         [screen] { screen->runAction(SoundAction::create("pour.mp3", 0.5f, 1)); }, 0.5},
        {"PARTICLE 1.mp3", [screen] { setParticle(screen, eng::Vec2(1, 1), 0, false); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        audio()->clearEvents();
        clearLog();
        const double t0 = now();
        c.play();
        advance(1.0);
        ASSERT_EQ(plays().size(), 1u);
        EXPECT_EQ(plays()[0].file, c.file);
        // The play request is still recorded with its file name and an id, and that id is what the
        // stop time and the playing state are looked up by.
        EXPECT_FALSE(plays()[0].fileExists);
        EXPECT_EQ(logCount(std::string("sound file not found: ") + c.file), 1u);
        if (c.stopsAfter >= 0) {
            // SoundAction has to stop the sound after its 0.5 s even though there is no file, and
            // the tiny tolerance leaves no room for a frame's delay.
            EXPECT_NEAR(stopTimeOf(plays()[0].id) - t0, c.stopsAfter, 1e-9);
        } else {
            // One second on, the sound still counts as playing, so code that asks about it or
            // stops it sees the same state as with a real file.
            EXPECT_TRUE(audio()->isEffectPlaying(plays()[0].id));
        }
        advance(2.0);  // both locks open again
    }

    clearLog();
    playSFX("present.mp3");
    EXPECT_EQ(logCount("present.mp3"), 0u);
}

}  // namespace
