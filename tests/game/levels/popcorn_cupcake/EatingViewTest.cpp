#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EatingTestKit.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "shell/Level_screen.h"
#include "shell/welldone.h"

using eng::AudioEvent;
using eng::Color4B;
using eng::Vec2;

namespace {

using eating_test::EatingFixture;

const Color4B kTreat(200, 100, 50, 255);
const Color4B kClear(0, 0, 0, 0);

void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

class EatingViewTest : public EatingFixture {
protected:
    // Every photo the two levels write.
    void writeEveryPhoto() {
        for (int n = 0; n <= 2; ++n) writeTreat(n, kTreat);
    }
    // Taps every target in table order; each tap may also mark its overlapping neighbours.
    void biteEverything(EatingView* v) {
        for (size_t i = 0; i < v->getTargetCount() && !v->isFinished(); ++i)
            if (v->getTarget(i)->getTag() != EatingView::kBittenTag) tapTarget(v, i);
    }
};

// The build of either treat: the photos drawn into the picture at their places and hidden,
// the targets transparent at the table's points, the framed layout, the hand and the lock.
TEST_F(EatingViewTest, EachTreatIsDrawnFromItsPhotosWithItsTargets) {
    struct Case {
        EatingView::itemName item;
        std::vector<Vec2> photos;
        size_t targets;
        Vec2 firstTarget, lastTarget;
    };
    const Case cases[] = {
        {EatingView::kCupcakes,
         {{431.13f, 449.06f}, {662.75f, 449.06f}},
         28,
         {428.14f, 544.9f},
         {602.85f, 310.29f}},
        {EatingView::kPopcorn, {{552.75f, 404.5f}}, 8, {595.25f, 447}, {491.5f, 343.25f}},
    };
    writeEveryPhoto();
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        clearCalls();
        EatingView* v = open(c.item);
        EXPECT_EQ(v->getItemType(), c.item);

        ASSERT_EQ(v->getPhotoCount(), c.photos.size());
        for (size_t i = 0; i < c.photos.size(); ++i) {
            eng::Sprite* photo = v->getPhoto(i);
            expectNear(photo->getPosition(), c.photos[i]);
            EXPECT_EQ(photo->getOpacity(), 0);
            EXPECT_EQ(photo->getLocalZOrder(), 0);
            EXPECT_EQ(pixelAt(v, c.photos[i]), kTreat) << "photo " << i << " drawn";
            // Drawn at its place: the picture is clear just beside the photo's top edge.
            EXPECT_EQ(pixelAt(v, c.photos[i] + Vec2(0, eating_test::kPhotoHeight / 2 + 3)), kClear);
        }
        ASSERT_EQ(v->getTargetCount(), c.targets);
        expectNear(targetPoint(v, 0), c.firstTarget);
        expectNear(targetPoint(v, c.targets - 1), c.lastTarget);
        for (size_t i = 0; i < c.targets; ++i) {
            EXPECT_EQ(v->getTarget(i)->getOpacity(), 0);
            EXPECT_EQ(v->getTarget(i)->getLocalZOrder(), 50);
            EXPECT_NE(v->getTarget(i)->getTag(), EatingView::kBittenTag);
        }

        EXPECT_EQ(v->getPosition(), Vec2(-128, 100));
        EXPECT_FLOAT_EQ(v->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(v->getScaleY(), 0.64f);
        EXPECT_FLOAT_EQ(v->getEatBackground1()->getScaleX(), 1.26f);
        EXPECT_FLOAT_EQ(v->getEatBackground1()->getScaleY(), 1.7f);
        EXPECT_FLOAT_EQ(v->getEatBackground2()->getScaleX(), 1.7f);
        EXPECT_FLOAT_EQ(v->getEatBackground2()->getScaleY(), 1.7f);
        EXPECT_EQ(v->getEatBackground2()->getLocalZOrder(), 5);
        EXPECT_EQ(v->getLevelButton()->getPosition(), Vec2(125, 950 + 2.6f * 44));
        EXPECT_FLOAT_EQ(v->getLevelButton()->getScale(), 1.26f);
        EXPECT_EQ(v->getEatTexture()->getPixelsWide(), 768);
        EXPECT_EQ(v->getEatTexture()->getPixelsHigh(), 1024);
        EXPECT_EQ(v->getEatTexture()->getPosition(), Vec2(384, 512));
        EXPECT_EQ(v->getEatTexture()->getLocalZOrder(), 10);
        ASSERT_EQ(callsOf("sendScreen").size(), 1u);
        EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"HearthCandleCookery : EatingView\"]");

        // The hand shows after 1 s; touch comes on after 2 s.
        eng::Sprite* hand = v->getHintHand();
        expectNear(hand->getPosition(), Vec2(556.93f, 348.22f));
        EXPECT_EQ(hand->getAnchorPoint(), Vec2(0.1f, 0.9f));
        EXPECT_EQ(hand->getOpacity(), 0);
        EXPECT_FALSE(dispatcherOn());
        advance(1.0);
        EXPECT_EQ(hand->getOpacity(), 255);
        EXPECT_LT(hand->getScale(), 1.0f) << "pulsing";
        EXPECT_FALSE(dispatcherOn());
        advance(1.0 + frame());
        EXPECT_TRUE(dispatcherOn());
        EXPECT_TRUE(plays().empty()) << "no voice";
    }
}

// The photo is read from the file as the level has just written it, not from a picture of
// the same name loaded earlier in the run.
TEST_F(EatingViewTest, ThePhotoIsReadAnewNotFromAnEarlierLoad) {
    const Color4B earlier(20, 200, 20, 255);
    writeTreat(0, earlier);
    eng::Texture2D* old = eng::TextureCache::getInstance()->addImage(written("itemImage_0.png"));
    ASSERT_EQ(old->getPixel(5, 5), earlier);
    writeTreat(0, kTreat);

    EatingView* v = open(EatingView::kPopcorn);
    EXPECT_EQ(v->getPhoto(0)->getTexture()->getPixel(5, 5), kTreat);
    EXPECT_EQ(pixelAt(v, v->getPhoto(0)->getPosition()), kTreat);
}

// The brush takes one minus its own colour from the treat (and one minus its alpha from the
// alpha): white erases everything, grey halves the colour, black leaves the colour but not
// the alpha. Its clear surroundings leave the treat as it was.
TEST_F(EatingViewTest, EachBiteErasesWithOneMinusTheBrushColour) {
    writeTreat(0, kTreat);
    EatingView* v = openForBites(EatingView::kPopcorn);
    struct Case {
        uint32_t draw;  // the brush is draw % 3 + 1
        size_t target;
        Color4B expected;
    };
    const Case cases[] = {
        {0, 0, Color4B(0, 0, 0, 0)},
        {4, 3, Color4B(100, 50, 25, 0)},
        {2, 7, Color4B(200, 100, 50, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("brush " + std::to_string(c.draw % 3 + 1));
        eng::Random::script({c.draw});
        const Vec2 at = targetPoint(v, c.target);
        tapTarget(v, c.target);
        EXPECT_EQ(eng::Random::scriptedLeft(), 0u) << "one draw a bite";
        const Color4B got = pixelAt(v, at);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_EQ(got.a, c.expected.a);
        // The bite is the brush's size, at scale 1.
        const float edge = eating_test::kBrushSide / 2.0f;
        EXPECT_NE(pixelAt(v, at + Vec2(edge - 1, 0)), kTreat);
        EXPECT_EQ(pixelAt(v, at + Vec2(edge + 1, 0)), kTreat);
        EXPECT_EQ(pixelAt(v, at + Vec2(0, edge + 1)), kTreat);
    }
}

// A bite: every target under the finger is marked, the sound plays, the hand goes for good
// and crumbs fall for 0.3 s; a tap beside every target does nothing at all.
TEST_F(EatingViewTest, ABiteMarksEveryTargetUnderTheFingerAndATapBesideDoesNothing) {
    writeTreat(0, kTreat);
    EatingView* v = openForBites(EatingView::kPopcorn);
    const size_t children = v->getChildrenCount();

    // Beside the box: nothing plays, nothing is erased or drawn, no random draw.
    eng::Random::script({7});
    tapAt(v, Vec2(300, 300));
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(eng::Random::scriptedLeft(), 1u);
    EXPECT_EQ(v->getHintHand()->getOpacity(), 255);
    EXPECT_EQ(v->getChildrenCount(), children);
    EXPECT_EQ(pixelAt(v, Vec2(552, 404)), kTreat);
    eng::Random::script({});

    // Between targets 1 and 5, whose boxes overlap there: both are marked by one bite.
    const Vec2 between = (targetPoint(v, 0) + targetPoint(v, 4)) / 2;
    tapAt(v, between);
    for (size_t i = 0; i < v->getTargetCount(); ++i)
        EXPECT_EQ(v->getTarget(i)->getTag() == EatingView::kBittenTag, i == 0 || i == 4) << i;
    ASSERT_EQ(playedFiles(), std::vector<std::string>{"Tap to Eat.mp3"});
    EXPECT_EQ(v->getHintHand()->getOpacity(), 0);
    EXPECT_NE(pixelAt(v, between), kTreat);
    ASSERT_EQ(v->getChildrenCount(), children + 1);
    eng::Node* crumbs = nullptr;
    for (eng::Node* child : v->getChildren())
        if (child->getLocalZOrder() == EatingView::kCrumbsZ) crumbs = child;
    ASSERT_NE(crumbs, nullptr);
    expectNear(crumbs->getPosition(), between);
    advance(0.3 + 2 * frame());
    EXPECT_EQ(v->getChildrenCount(), children) << "the crumbs removed themselves";

    // The same place again: it still bites, without bringing the end nearer.
    tapAt(v, between);
    EXPECT_EQ(effectsOf("Tap to Eat.mp3").size(), 2u);
    EXPECT_EQ(v->getChildrenCount(), children + 1);
    EXPECT_FALSE(v->isFinished());
    // The hand never comes back.
    advance(2.0);
    EXPECT_EQ(v->getHintHand()->getOpacity(), 0);
}

// The tap that marks the last target bites and ends: the picture clears at once, touch is
// off for 4 s and the well-done overlay of the level that made the treat covers the scene.
TEST_F(EatingViewTest, TheLastTargetClearsThePictureAndOpensTheLevelsWellDone) {
    struct Case {
        const char* caller;
        EatingView::itemName item;
        int cupcakeFlag, popcornFlag;
        int level;
        const char* praise;  // the overlay's text for that level
    };
    const Case cases[] = {
        {"cupcakes", EatingView::kCupcakes, 2, 0, 6,
         "Great!! You have made some tasty cup cakes. Keep it up."},
        {"popcorn", EatingView::kPopcorn, 0, 2, 5,
         "Superb!! Flavored Pop corns are ready. You did a nice work."},
        {"neither flag: the level stays", EatingView::kPopcorn, 0, 0, 3,
         "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast."},
    };
    writeEveryPhoto();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        RunningLevel = 3;
        cupcake_flag = c.cupcakeFlag;
        popcorn_flag = c.popcornFlag;
        audio()->clearEvents();
        EatingView* v = openForBites(c.item);
        const Vec2 photo = v->getPhoto(0)->getPosition();
        biteEverything(v);
        ASSERT_TRUE(v->isFinished());
        EXPECT_EQ(RunningLevel, c.level);
        const auto bites = effectsOf("Tap to Eat.mp3");
        ASSERT_FALSE(bites.empty());
        EXPECT_EQ(pixelAt(v, photo), kClear) << "the unbitten middle is gone too";
        EXPECT_EQ(pixelAt(v, targetPoint(v, 0)), kClear);

        welldone* overlay = v->getWellDone();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), v);
        EXPECT_EQ(overlay->getLocalZOrder(), 10000);
        EXPECT_EQ(overlay->getPosition(), Vec2(128, -100));
        EXPECT_FLOAT_EQ(overlay->getScale(), 1.25f);
        EXPECT_EQ(overlay->getPraiseText(), c.praise);
        EXPECT_EQ(effectsOf("Well-done.mp3").size(), 1u);

        EXPECT_FALSE(dispatcherOn());
        advance(4.0 - frame());
        EXPECT_FALSE(dispatcherOn());
        advance(2 * frame());
        EXPECT_TRUE(dispatcherOn());
        // The overlay takes every tap now; nothing bites any more.
        tapTarget(v, 0);
        EXPECT_EQ(effectsOf("Tap to Eat.mp3").size(), bites.size());
    }
}

// Taps in the first 2 s are lost: the whole dispatcher is off.
TEST_F(EatingViewTest, TapsBeforeTheOpeningLockEndsAreLost) {
    writeTreat(0, kTreat);
    EatingView* v = open(EatingView::kPopcorn);
    advance(1.5);
    tapTarget(v, 0);
    tapNode(v->getLevelButton());
    EXPECT_TRUE(plays().empty());
    EXPECT_NE(v->getTarget(0)->getTag(), EatingView::kBittenTag);
    EXPECT_FALSE(v->isLeaving());
}

// Without its photo the treat is the engine's empty picture; the targets still work and the
// end still comes.
TEST_F(EatingViewTest, AMissingPhotoLeavesTheTargetsWorking) {
    EatingView* v = openForBites(EatingView::kPopcorn);
    ASSERT_EQ(v->getPhotoCount(), 1u);
    EXPECT_TRUE(v->getPhoto(0)->getTexture()->isEmpty());
    EXPECT_EQ(pixelAt(v, Vec2(552, 404)), kClear);
    popcorn_flag = 2;
    biteEverything(v);
    EXPECT_TRUE(v->isFinished());
    EXPECT_EQ(RunningLevel, 5);
}

// An unknown treat shows nothing to bite, never ends by itself, and its level button still
// leads to the level select.
TEST_F(EatingViewTest, AnUnknownItemLogsAndLeavesOnlyTheLevelButton) {
    writeEveryPhoto();
    for (EatingView::itemName item : {0, 3}) {
        SCOPED_TRACE("item " + std::to_string(item));
        clearLog();
        audio()->clearEvents();
        EatingView* v = openForBites(item);
        EXPECT_EQ(logCount("no treat for item " + std::to_string(item)), 1u);
        EXPECT_EQ(v->getPhotoCount(), 0u);
        EXPECT_EQ(v->getTargetCount(), 0u);
        for (const Vec2& p : {Vec2(552, 404), Vec2(431, 449), Vec2(300, 300)}) tapAt(v, p);
        EXPECT_FALSE(v->isFinished());
        EXPECT_EQ(v->getWellDone(), nullptr);
        EXPECT_TRUE(plays().empty());

        const double t0 = now();
        tapNode(v->getLevelButton());
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
        expectFadeInto<Level_screen>(t0, 0.3, 0.1);
    }
}

// The level button: the click (nothing else is stopped), the dispatcher off, 0.3 s later the
// interstitial and a 0.1 s fade into the level select; nothing of the scene stays alive.
TEST_F(EatingViewTest, TheLevelButtonLeadsToTheLevelSelect) {
    writeTreat(0, kTreat);
    EatingView* v = openForBites(EatingView::kPopcorn);
    tapTarget(v, 0);
    const unsigned bite = plays().back().id;
    clearCalls();
    const double t0 = now();
    tapNode(v->getLevelButton());
    EXPECT_EQ(playedFiles().back(), "other button.mp3");
    EXPECT_TRUE(events(AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_EQ(stopTimeOf(bite), -1);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_TRUE(v->isLeaving());
    expectFadeInto<Level_screen>(t0, 0.3, 0.1);
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - t0, 0.3, 1.5 * frame());
}

}  // namespace
