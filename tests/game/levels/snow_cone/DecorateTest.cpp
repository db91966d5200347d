#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DecorKit.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "toolkit/ScaleRotSprite.h"

namespace {

using cone::kDecorIce;
using cone::kFrame;

constexpr double kNear = 1.5 / 60;
constexpr float kPanelUp = -2.6f * 44;
constexpr const char* kOpening = "Lets decorate it with your favourite sprinklers.mp3";
constexpr const char* kCandy = "Choose your favourite candy to make it look intresting.mp3";
constexpr const char* kSecond = "select your favourite one.mp3";
constexpr const char* kSpoonVoice = "Select your favourite design of spoon.mp3";
constexpr const char* kSelection = "tap selection from panel.mp3";

// The crop copy's premultiplied pixel at a layer point (it is drawn in layer space).
eng::Color4B cropAt(const Phase4_Part5* s, float x, float y) {
    return s->getCrop()->getPixel(int(x), int(y));
}

class DecorateTest : public cone::DecorFixture {
protected:
    // The running scene as the screen shows it, at a layer point (the layer's 0.8 fit).
    eng::Color4B onScreen(const eng::Vec2& layerPoint) {
        eng::RenderTexture* shot = eng::utils::captureRunningScene();
        const eng::Vec2 world = s->convertToWorldSpace(layerPoint);
        return shot->getPixel(int(world.x), int(world.y));
    }
};

// The ice is the juice scene's photo at the chosen shape's point; without it, or with a file
// that cannot be read, the plain ice of shape 2 at shape 2's point.
TEST_F(DecorateTest, TheIceIsThePhotoOrThePlainShapeTwo) {
    struct Case {
        const char* name;
        int file;  // 0 none, 1 a photo, 2 damaged bytes
        std::string picture;
        eng::Vec2 at;
    };
    const Case cases[] = {
        {"photo", 1, "Final_photo.png", {189, 400}},
        {"missing", 0, "Choise_ice_2_1.png", {188, 408}},
        {"damaged", 2, "Choise_ice_2_1.png", {188, 408}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSnowConeState();
        std::remove((writableDir() + "Final_photo.png").c_str());
        if (c.file == 1) writePhoto();
        if (c.file == 2)
            writeBytes(writableDir() + "Final_photo.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
        // Every scene before this one empties the texture cache.
        eng::TextureCache::getInstance()->removeAllTextures();
        clearLog();
        openScene(9, 1);
        EXPECT_EQ(callsOf("sendScreen").back().args, "[\"NibbleMidwayFeast : Phase4_Part5\"]");
        EXPECT_EQ(s->getCone()->getPosition(), eng::Vec2(383, 581));
        eng::Sprite* ice = s->getIce();
        ASSERT_NE(ice, nullptr);
        EXPECT_EQ(ice->getParent(), s->getCone());
        const std::string dir = c.file == 1 ? writableDir() : assetDir();
        EXPECT_EQ(ice->getTexture()->getPath(), dir + c.picture);
        EXPECT_EQ(ice->getPosition(), c.at);
        EXPECT_EQ(logCount("cannot be read; the plain ice stands in"), c.file == 2 ? 1u : 0u);
    }
}

// Half a second in, the crop copy covers the background and cone with the ice's shape cut
// out; its half-transparent strip is half cut.
TEST_F(DecorateTest, TheCropCopyHasAnIceShapedHole) {
    ready();
    ASSERT_NE(s->getCrop(), nullptr);
    EXPECT_EQ(s->getCrop()->getLocalZOrder(), 2);
    EXPECT_EQ(s->getCrop()->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(s->getCrop()->getPixelsWide(), 768);
    EXPECT_EQ(s->getCrop()->getPixelsHigh(), 1024);
    EXPECT_EQ(cropAt(s, 100, 950), cone::kBackground);
    EXPECT_EQ(cropAt(s, 300, 500), cone::kConeGrey);
    EXPECT_EQ(cropAt(s, kDecorIce.x, 858).a, 0);         // inside the mask
    EXPECT_NEAR(cropAt(s, kDecorIce.x, 829).a, 127, 1);  // the half strip
    EXPECT_EQ(cropAt(s, 416, 858).a, 255);               // the mask's clear border
}

// Tapped at once, next moves to the candy stage: its voice cuts the opening voice, panel 1
// parks and panel 2 rises; the spoon stage makes the next button transparent.
TEST_F(DecorateTest, TheNextButtonWalksThroughTheStages) {
    ready();
    const unsigned opening = lastIdOf(kOpening);
    ASSERT_NE(opening, 0u);
    struct Step {
        const char* voice;
        int stage;
    };
    const Step steps[] = {{kCandy, 2}, {kSecond, 3}, {kSpoonVoice, 4}};
    unsigned previous = opening;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.stage);
        const double t = now();
        const float panelY = s->panel(st.stage)->layer->getPositionY();
        tapNextButton();
        EXPECT_EQ(s->stage(), st.stage);
        EXPECT_EQ(s->getPanelIndex(), st.stage);
        EXPECT_NEAR(stopTimeOf(previous), t, kNear);
        EXPECT_NEAR(playedAt(st.voice, t), t, kNear);
        EXPECT_NEAR(playedAt("other button.mp3", t), t, kNear);
        EXPECT_FALSE(touchOn());
        EXPECT_EQ(s->panel(st.stage - 1)->layer->getPosition(), eng::Vec2(100000, 100000));
        EXPECT_FLOAT_EQ(panelY, kPanelUp - 800);
        advance(0.55);
        EXPECT_NEAR(playedAt("object entry.mp3", t), t + 0.25, kNear);
        EXPECT_FLOAT_EQ(s->panel(st.stage)->layer->getPositionY(), kPanelUp);
        EXPECT_TRUE(touchOn());
        previous = lastIdOf(st.voice);
    }
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    tapNextButton();
    EXPECT_EQ(s->stage(), 4) << "no design chosen yet";
}

// A stamp needs a chosen sprinkle, a point in the stamp rectangle and none on the panel.
TEST_F(DecorateTest, SprinklesStampOnlyWhereTheRulesAllow) {
    ready();
    tapAt(kDecorIce);
    EXPECT_EQ(s->getPieceCounter(), FinalPart::kPieceTagBase) << "no sprinkle chosen";
    tapItem(2);
    EXPECT_EQ(s->getSelectedItem(), 2);
    EXPECT_EQ(item(2)->getTag(), 1);
    EXPECT_EQ(s->currentPanel()->marker->getPosition(), item(2)->getPosition());
    EXPECT_EQ(playsOf(kSelection), 1u);
    EXPECT_EQ(s->getStickerCounter(), FinalPart::kStickerTagBase) << "sprinkles add no sticker";

    struct Tap {
        eng::Vec2 at;
        bool stamps;
    };
    const Tap taps[] = {
        {kDecorIce, true},   {{205, 642}, true},  {{544, 955}, true}, {{203, 700}, false},
        {{300, 957}, false}, {{384, 200}, false}, {kDecorIce, true},
    };
    int stamps = 0;
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::to_string(t.at.x) + ", " + std::to_string(t.at.y));
        const size_t puts = playsOf("Decoration put.mp3");
        tapAt(t.at);
        if (!t.stamps) {
            EXPECT_EQ(s->getPieceCounter(), FinalPart::kPieceTagBase + stamps);
            continue;
        }
        ++stamps;
        EXPECT_EQ(playsOf("Decoration put.mp3"), puts + 1);
        const int tag = FinalPart::kPieceTagBase + stamps;
        EXPECT_EQ(s->getPieceCounter(), tag);
        auto* stamp = dynamic_cast<eng::Sprite*>(s->getChildByTag(tag));
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(stamp->getTexture()->getPath(), assetDir() + "ph2_part6_DecorationPanel3_2.png");
        EXPECT_EQ(stamp->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(stamp->getScale(), 0.65f);
        EXPECT_GE(stamp->getRotation(), 1.0f);
        EXPECT_LT(stamp->getRotation(), 360.0f);
        EXPECT_LT(stamp->getPosition().distance(t.at), 1e-3);
    }
}

// Under the crop copy a stamp half over the ice shows only over the ice.
TEST_F(DecorateTest, AStampShowsOnlyOverTheIce) {
    ready();
    tapItem(1);
    const eng::Vec2 edge(422, 858);  // the hole's left edge
    tapAt(edge);
    const eng::Color4B inside = onScreen(edge + eng::Vec2(10, 0));
    const eng::Color4B outside = onScreen(edge + eng::Vec2(-10, 0));
    EXPECT_EQ(inside, cone::kStampTeal);
    EXPECT_EQ(outside, cone::kPhotoOrange) << "the copy's ice border covers the stamp";
}

// Each tap on a sticker item adds one more sticker, re-selecting the item.
TEST_F(DecorateTest, StickerItemsAddAStickerEveryTap) {
    ready();
    nextStage();
    struct Tap {
        int stage, item;
        const char* picture;
    };
    const Tap taps[] = {
        {2, 3, "ph2_part6_DecorationPanel4_3.png"},
        {2, 3, "ph2_part6_DecorationPanel4_3.png"},
        {3, 1, "ph2_part6_DecorationPanel5_1.png"},
    };
    int stickers = 0;
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.picture);
        if (s->stage() != t.stage) nextStage();
        const size_t hides = callsOf("adhide").size();
        tapItem(t.item);
        ++stickers;
        EXPECT_EQ(s->getSelectedItem(), t.item);
        EXPECT_EQ(s->getStickerCounter(), FinalPart::kStickerTagBase + stickers);
        auto* sticker =
            dynamic_cast<ScaleRotSprite*>(s->getChildByTag(FinalPart::kStickerTagBase + stickers));
        ASSERT_NE(sticker, nullptr);
        EXPECT_EQ(sticker->getLocalZOrder(), 3);
        EXPECT_EQ(sticker->sticker->getTexture()->getPath(), assetDir() + t.picture);
        EXPECT_EQ(sticker->sticker->getPosition(), eng::Vec2(380, 589));
        EXPECT_EQ(callsOf("adhide").size(), hides + 1);
        EXPECT_EQ(playsOf(kSelection), size_t(stickers));
    }
}

// While a sticker is dragged the level button hides; the lift shows it.
TEST_F(DecorateTest, DraggingAStickerHidesTheLevelButton) {
    ready();
    nextStage();
    tapItem(1);
    beginAt({380, 589});
    moveTo({400, 600});
    frames(1);
    EXPECT_TRUE(isStikerInUse);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    endAt({400, 600});
    frames(1);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

// The spoon stage's four pages: the arrows dim at the ends, the mark shows only on the chosen
// design's page; the chosen design again does nothing, another swaps the spoon in place.
TEST_F(DecorateTest, TheSpoonStagePagesAndSetsTheSpoon) {
    ready();
    toSpoonStage();
    FinalPart::Panel* p = s->currentPanel();
    ASSERT_EQ(p->items.size(), 16u);
    tapItem(2);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::SpoonLying);
    eng::Sprite* spoon = s->getSpoon();
    EXPECT_TRUE(spoon->isVisible());
    EXPECT_EQ(spoon->getTexture()->getPath(),
              assetDir() + "ph2_part6_DecorationPanelUseItem6_2.png");
    EXPECT_EQ(spoon->getPosition(), eng::Vec2(493, 626));
    const size_t selections = playsOf(kSelection);
    tapItem(2);
    EXPECT_EQ(playsOf(kSelection), selections) << "the chosen design again";

    struct Turn {
        bool forward;
        int page, nextOpacity, prevOpacity;
        bool marked;
    };
    const Turn turns[] = {
        {true, 1, 255, 255, false}, {true, 2, 255, 255, false},  {true, 3, 150, 255, false},
        {true, 3, 150, 255, false}, {false, 2, 255, 255, false}, {false, 1, 255, 255, false},
        {false, 0, 255, 150, true},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.page);
        const size_t clicks = playsOf("Tap button.mp3");
        const bool usable = (t.forward ? p->nextArrow : p->prevArrow)->getOpacity() == 255;
        tapAt(layerPointOf(t.forward ? p->nextArrow : p->prevArrow));
        advance(0.55);
        EXPECT_EQ(p->page, t.page);
        EXPECT_EQ(playsOf("Tap button.mp3"), clicks + (usable ? 1 : 0));
        EXPECT_EQ(p->nextArrow->getOpacity(), t.nextOpacity);
        EXPECT_EQ(p->prevArrow->getOpacity(), t.prevOpacity);
        for (int n = 1; n <= 16; ++n)
            EXPECT_FLOAT_EQ(p->items[n - 1]->getScale(), (n - 1) / 4 == t.page ? 1.0f : 0.0f);
        EXPECT_EQ(p->marker->getPosition() == p->items[1]->getPosition(), t.marked);
    }

    tapAt(layerPointOf(p->nextArrow));
    advance(0.55);
    spoon->setPosition(300, 700);
    tapItem(7);
    EXPECT_EQ(spoon->getTexture()->getPath(),
              assetDir() + "ph2_part6_DecorationPanelUseItem6_7.png");
    EXPECT_EQ(spoon->getPosition(), eng::Vec2(300, 700)) << "swapped where it lies";
}

// The spoon, once chosen, is picked up, follows the finger and stays where it is let go.
TEST_F(DecorateTest, TheChosenSpoonIsDraggedAndLetGo) {
    ready();
    toSpoonStage();
    tapAt(s->getSpoon()->getPosition());
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::NoSpoon) << "hidden before a design";
    tapItem(1);
    beginAt(s->getSpoon()->getPosition());
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::SpoonHeld);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    moveTo({250, 750});
    EXPECT_LT(s->getSpoon()->getPosition().distance({250, 750}), 1e-3);
    endAt({250, 750});
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::SpoonLying);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_LT(s->getSpoon()->getPosition().distance({250, 750}), 1e-3);
}

// The popup rises at the spoon stage's next tap; from then on only its buttons count.
TEST_F(DecorateTest, TheOpenPopupTakesOnlyItsButtons) {
    ready();
    toSpoonStage();
    tapItem(1);
    tapNextButton();
    EXPECT_EQ(s->stage(), 5);
    EXPECT_TRUE(s->isEndPopupShown());
    EXPECT_EQ(s->getPanelIndex(), 4);
    EXPECT_EQ(s->panel(4)->layer->getPosition(), eng::Vec2(100000, 100000));
    frames(2);
    EXPECT_FLOAT_EQ(s->getPopupBackground()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(s->getEatButton()->getScale(), 1.0f);
    advance(2.0);
    EXPECT_EQ(s->getEatButton()->getPosition(), eng::Vec2(198, 512));
    EXPECT_EQ(s->getGiftButton()->getPosition(), eng::Vec2(551, 512));

    audio()->clearEvents();
    const eng::Vec2 spoonAt = s->getSpoon()->getPosition();
    for (const eng::Vec2& p :
         {s->getNextButton()->getPosition(), s->getLevelButton()->getPosition(),
          layerPointOf(s->panel(4)->items[0]), spoonAt}) {
        tapAt(p);
        advance(0.6);
    }
    EXPECT_TRUE(audio()->getEvents().empty());
    EXPECT_EQ(s->stage(), 5);
    EXPECT_EQ(s->getSceneMode(), Phase4_Part5::SpoonLying);
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
}

// Before the popup the level button shows the banner, then the interstitial, and fades to the
// level select; sounds that play go on.
TEST_F(DecorateTest, TheLevelButtonShowsTheBannerAndLeaves) {
    ready();
    const unsigned voice = lastIdOf(kOpening);
    clearCalls();
    const double t = now();
    tapAt(s->getLevelButton()->getPosition());
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
    EXPECT_FALSE(dispatcherOn());
    s = nullptr;
    expectLevelSelectAfter(t, true);
    const std::vector<sh2::JavaCall>& calls = javaCalls();
    const auto at = [&calls](const char* method) {
        return std::find_if(calls.begin(), calls.end(),
                            [method](const sh2::JavaCall& c) { return c.method == method; });
    };
    EXPECT_LT(at("adshow"), at("showInterstitialAd")) << "the banner first";
}

}  // namespace
