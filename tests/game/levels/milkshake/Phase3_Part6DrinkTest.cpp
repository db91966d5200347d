#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ServingKit.h"
#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/gift_box/BoxView.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "shell/Level_screen.h"
#include "shell/welldone.h"

namespace {

using eng::Vec2;
using milkshake_test::kFruitColour;
using milkshake_test::ServingFixture;

class Phase3_Part6DrinkTest : public ServingFixture {
protected:
    static int confettiIn(const Phase3_Part6* s) {
        int n = 0;
        for (const eng::Node* child : s->getChildren()) {
            auto* sprite = dynamic_cast<const eng::Sprite*>(child);
            if (!sprite || child->getLocalZOrder() != 100) continue;
            const std::string file = pictureOf(sprite);
            for (const char* c : serving::kConfetti)
                if (file == c) ++n;
        }
        return n;
    }
    // A point beside the glass and the cream, on neither.
    static Vec2 beside(Phase3_Part6* s) { return s->getGlass(1)->getPosition() + Vec2(-150, 0); }
    float drinkY(Phase3_Part6* s) const { return s->getGlassJuice()->getPositionY(); }
};

// Before step 7 the eat and gift buttons stand at scale 0 and cannot be hit; at step 7 they
// rise by 500 in 2 s over the popup, and nothing but them reacts, the level button neither.
TEST_F(Phase3_Part6DrinkTest, EatAndGiftRiseAtStepSevenAndAloneReact) {
    Phase3_Part6* s = toDecoration();
    EXPECT_FLOAT_EQ(s->getEatButton()->getScale(), 0);
    EXPECT_EQ(s->getEatButton()->getPosition(), Vec2(198, 12));
    EXPECT_EQ(s->getGiftButton()->getPosition(), Vec2(551, 12));
    EXPECT_EQ(s->getEatButton()->getLocalZOrder(), 1000);
    EXPECT_EQ(s->getPopupBackground()->getLocalZOrder(), 950);
    tapAt(s, Vec2(198, 12));
    tapAt(s, Vec2(551, 12));
    EXPECT_TRUE(s->getBackground()->getNumberOfRunningActions() == 0) << "neither reacted";

    s = toPopup();
    EXPECT_EQ(s->getStep(), 7);
    EXPECT_TRUE(s->isEndPopupShown());
    EXPECT_FLOAT_EQ(s->getPopupBackground()->getScale(), 1);
    EXPECT_EQ(s->getPopupBackground()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(s->getEatButton()->getPosition(), Vec2(198, 512));
    EXPECT_EQ(s->getGiftButton()->getPosition(), Vec2(551, 512));
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    audio()->clearEvents();
    tapNode(s->getLevelButton());
    tapNode(s->getSlot(0));
    advance(1.0);
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_FALSE(s->isLeaving());
}

// Eat: the buttons drop away, confetti falls (51 pieces, one every 0.1 s, each 5 s), then the
// fruit and toppings are flattened into the cream canvas, the stickers stay but no longer
// move, and after 3 more seconds the eat label says eat mode has begun.
TEST_F(Phase3_Part6DrinkTest, EatThrowsConfettiThenFlattensTheDecorationForEating) {
    Phase3_Part6* s = toDecoration();
    eng::Random::script({0, 0x80000000u, 0x80000000u});
    pickSlot(s, 1);  // a fruit over the middle of the glass
    const Vec2 fruit = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(Phase3_Part6::kFirstPiece))
                           ->sticker->getPosition();
    nextPanel(s);
    nextPanel(s);
    pickSlot(s, 5);
    nextPanel(s);
    pickSlot(s, 1);
    ScaleRotSprite* sticker =
        dynamic_cast<ScaleRotSprite*>(s->getChildByTag(Phase3_Part6::kFirstSticker));
    ASSERT_NE(sticker, nullptr);
    tapNext(s);
    advance(2.0 + frame());
    ASSERT_EQ(s->getStep(), 7);

    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getEatButton());
    EXPECT_EQ(playedFiles(),
              (std::vector<std::string>{"other button.mp3", "you want to eat it then tap on it.mp3",
                                        "Particle Sound.mp3"}));
    EXPECT_FALSE(s->isEndPopupShown());
    EXPECT_FALSE(dispatcherOn());
    EXPECT_GT(s->getBackground()->getNumberOfRunningActions(), 0u) << "the busy guard";
    // The first piece starts above the screen and falls 1500 in 5 s.
    advance(0.1 + frame());
    ASSERT_EQ(confettiIn(s), 1);
    eng::Sprite* piece = nullptr;
    for (eng::Node* child : s->getChildren())
        if (child->getLocalZOrder() == 100 && dynamic_cast<eng::Sprite*>(child))
            piece = static_cast<eng::Sprite*>(child);
    ASSERT_NE(piece, nullptr);
    const float y1 = piece->getPositionY();
    const double t1 = now();
    EXPECT_NEAR(y1, 1024 + 50 + 2.6f * 44, 6);
    advance(0.9);
    EXPECT_EQ(s->getEatButton()->getPositionY(), 512 - 1500);
    EXPECT_NEAR(confettiIn(s), 10, 1);
    advance(1.0 - frame());

    // Eat mode's set-up, 2 s after the tap.
    frames(1);
    EXPECT_EQ(s->getPopupBackground()->getPositionY(), 512 - 1500);
    EXPECT_EQ(s->getChildByTag(Phase3_Part6::kFirstPiece), nullptr) << "flattened";
    EXPECT_EQ(s->getCreamCanvas()->getPixel(int(fruit.x), int(fruit.y)), kFruitColour);
    EXPECT_EQ(s->getCreamCanvas()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(s->getCreamCanvas()->getLocalZOrder(), 10);
    EXPECT_TRUE(sticker->touchDisabled);
    EXPECT_EQ(sticker->getParent(), s);
    EXPECT_EQ(pictureOf(s->getStraw()), "Pipe_5.png");
    EXPECT_EQ(s->getGlassJuice()->getLocalZOrder(), 5);
    EXPECT_EQ(s->getGlass(1)->getLocalZOrder(), 8);
    EXPECT_EQ(s->getOverlay()->getLocalZOrder(), 7);
    EXPECT_EQ(s->getOverlay()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(s->getNextButton()->getTag(), 2);
    for (int k = 0; k < serving::kSlots; ++k)
        EXPECT_EQ(s->getSlot(k)->getPosition(), MilkshakeScene::parked());
    EXPECT_EQ(s->getPanelBack()->getPosition(), MilkshakeScene::parked());
    // The overlay covers the drink and the cream but where their holes are.
    const Vec2 glass = s->getGlass(1)->getPosition();
    EXPECT_EQ(s->getOverlay()->getPixel(int(glass.x), int(glass.y)).a, 0);
    EXPECT_EQ(s->getOverlay()->getPixel(600, 300), milkshake_test::kBackgroundColour);
    EXPECT_FALSE(s->isEatMode());

    advance(3.0 + frame());
    EXPECT_TRUE(s->isEatMode());
    EXPECT_NEAR(now() - t0, 5.0, 3 * frame());
    EXPECT_NEAR((y1 - piece->getPositionY()) / (now() - t1), 300, 5) << "1500 in 5 s";
    EXPECT_EQ(playsOf("Go Ahead it's ready to eat.mp3"), 1u);
    EXPECT_TRUE(dispatcherOn());
    eng::Label* label = s->getEatLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getLocalZOrder(), 500);
    advance(0.6);
    EXPECT_NEAR(label->getPositionX(), 384, 0.01f);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_NEAR(confettiIn(s), 51 - 6, 1) << "the first pieces have fallen out after 5 s";
    advance(5.0);
    EXPECT_EQ(confettiIn(s), 0);
}

// D6-14: a finger that began on the glass drinks every frame from 1 s on, whatever it does
// then, until it lifts; the label leaves at that touch.
TEST_F(Phase3_Part6DrinkTest, AFingerHeldOnTheGlassDrinksEveryFrameUntilItLifts) {
    Phase3_Part6* s = toEatMode();
    const Vec2 glass = s->getGlass(1)->getPosition();
    audio()->clearEvents();
    downAt(s, glass);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tool Entry & Exit 4.mp3"});
    const float y0 = drinkY(s);
    const float cream0 = s->getCream()->getPositionY();
    advance(1.0);
    EXPECT_EQ(drinkY(s), y0) << "not before 1 s";
    frames(10);
    EXPECT_NEAR(drinkY(s), y0 - 10, 1);
    EXPECT_NEAR(s->getCream()->getPositionY() - cream0, drinkY(s) - y0, 0.001f);
    // Dragged upward it goes on drinking every frame.
    moveAt(s, glass + Vec2(0, 30));
    const float y1 = drinkY(s);
    frames(5);
    EXPECT_NEAR(drinkY(s), y1 - 5, 0.001f);
    upAt(s, glass + Vec2(0, 30));
    const float y2 = drinkY(s);
    frames(5);
    EXPECT_EQ(drinkY(s), y2);
    EXPECT_EQ(playsOf("Tap to eat.mp3"), 0u) << "the move cancelled the bite";
    EXPECT_LT(s->getEatLabel()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(s->getEatLabel()->getScale(), 0);
}

// D6-14: a finger that began beside the glass drinks one step for each move down over it,
// from the last drinking point; once it moves up it drinks no more until a new touch.
TEST_F(Phase3_Part6DrinkTest, AFingerBegunBesideTheGlassDrinksOnlyWhileItMovesDown) {
    Phase3_Part6* s = toEatMode();
    const Vec2 glass = s->getGlass(1)->getPosition();
    const Vec2 top = glass + Vec2(0, 100);
    tapAt(s, top);  // a drinking point high on the glass
    const float y0 = drinkY(s);

    downAt(s, beside(s));
    advance(1.5);
    EXPECT_EQ(drinkY(s), y0) << "begun beside it: no drinking by holding";
    moveAt(s, top + Vec2(0, -10));
    EXPECT_EQ(drinkY(s), y0 - 1);
    moveAt(s, top + Vec2(0, -20));
    EXPECT_EQ(drinkY(s), y0 - 2);
    moveAt(s, top + Vec2(0, -15));  // up
    EXPECT_EQ(drinkY(s), y0 - 2);
    EXPECT_EQ(s->getTouchAnchor(), Vec2(0, -1000));
    moveAt(s, top + Vec2(0, -40));
    moveAt(s, top + Vec2(0, -60));
    EXPECT_EQ(drinkY(s), y0 - 2) << "no more for this touch";
    upAt(s, top + Vec2(0, -60));

    // A new touch on the glass drinks again.
    downAt(s, glass);
    advance(1.0 + 3 * frame());
    EXPECT_LT(drinkY(s), y0 - 2);
    upAt(s, glass);
}

// A touch without moves bites where it ends, anywhere; a move farther than 5 from the anchor
// cancels the bite.
TEST_F(Phase3_Part6DrinkTest, ATapBitesTheFlattenedFruitAndAMoveCancelsTheBite) {
    Phase3_Part6* s = toDecoration();
    eng::Random::script({0, 0x80000000u, 0x80000000u});
    pickSlot(s, 1);
    const Vec2 fruit = dynamic_cast<ScaleRotSprite*>(s->getChildByTag(Phase3_Part6::kFirstPiece))
                           ->sticker->getPosition();
    nextPanel(s);
    nextPanel(s);
    pickSlot(s, 1);
    nextPanel(s);
    tapNext(s);
    advance(2.0 + frame());
    tapNode(s->getEatButton());
    advance(5.0 + 3 * frame());
    ASSERT_TRUE(s->isEatMode());
    eng::RenderTexture* canvas = s->getCreamCanvas();
    ASSERT_EQ(canvas->getPixel(int(fruit.x), int(fruit.y)), kFruitColour);

    audio()->clearEvents();
    downAt(s, fruit + Vec2(100, 0));
    moveAt(s, fruit + Vec2(100, 6));
    upAt(s, fruit + Vec2(100, 6));
    EXPECT_EQ(playsOf("Tap to eat.mp3"), 0u);

    downAt(s, fruit);
    moveAt(s, fruit + Vec2(3, 0));  // within 5 of where it began on the glass
    upAt(s, fruit + Vec2(3, 0));
    EXPECT_EQ(playsOf("Tap to eat.mp3"), 1u);
    EXPECT_EQ(canvas->getPixel(int(fruit.x), int(fruit.y)).a, 0) << "bitten away";
    const auto crumbs = [s]() {
        return std::count_if(s->getChildren().begin(), s->getChildren().end(), [](eng::Node* n) {
            auto* sprite = dynamic_cast<eng::Sprite*>(n);
            return sprite && pictureOf(sprite).rfind("eat_bite_", 0) == 0;
        });
    };
    EXPECT_EQ(crumbs(), 1);
    advance(0.2 + 2 * frame());
    EXPECT_EQ(crumbs(), 0);

    tapAt(s, Vec2(700, 950));  // anywhere
    EXPECT_EQ(playsOf("Tap to eat.mp3"), 2u);
}

// The drink hides below y 200; the cream's passing below it brings the well-done overlay of
// level 4, once, and its levels button leads back to the level select.
TEST_F(Phase3_Part6DrinkTest, DrinkingTheCreamDownBringsTheWellDoneOfLevelFourOnce) {
    Phase3_Part6* s = toEatMode();
    RunningLevel = 0;
    downAt(s, s->getGlass(1)->getPosition());
    advance(1.0);
    bool juiceHidFirst = false;
    for (int f = 0; f < 700 && !s->isDrinkDone(); ++f) {
        frames(1);
        if (!s->getGlassJuice()->isVisible() && s->getCream()->isVisible()) juiceHidFirst = true;
    }
    ASSERT_TRUE(s->isDrinkDone());
    EXPECT_TRUE(juiceHidFirst);
    EXPECT_LT(drinkY(s), 200);
    EXPECT_LT(s->getCream()->getPositionY(), 200);
    EXPECT_FALSE(s->getCream()->isVisible());
    EXPECT_EQ(RunningLevel, 4);
    welldone* overlay = s->getWellDone();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), s);
    EXPECT_EQ(overlay->getLocalZOrder(), 10000);
    EXPECT_EQ(overlay->getPraiseText(),
              "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.");
    advance(2.0);
    int overlays = 0;
    for (eng::Node* child : s->getChildren())
        if (dynamic_cast<welldone*>(child)) ++overlays;
    EXPECT_EQ(overlays, 1);
    upAt(s, s->getGlass(1)->getPosition());

    advance(1.0);
    tapNode(overlay->getLevelsButton());
    advance(1.0);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// Gift: the photo was taken at step 6; the buttons go and, 1 s later, a 0.5 s fade into the
// gift box. A second tap within the busy guard does nothing.
TEST_F(Phase3_Part6DrinkTest, GiftFadesIntoTheGiftBoxAfterItsMove) {
    Phase3_Part6* s = toPopup();
    ASSERT_TRUE(exists("itemImage_0.png"));
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getGiftButton());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
    EXPECT_TRUE(s->isEndPopupShown()) << "nothing else reacts until the scene goes";
    tapNode(s->getEatButton());
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    EXPECT_EQ(fade, nullptr);
    advance(1.0 + 2 * frame());
    fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(now() - t0, 1.0 + 2 * frame(), 2 * frame());
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<BoxView>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// With none of its pictures the scene still runs its steps on time, nothing can be touched
// (every box is empty), and no step breaks.
TEST_F(Phase3_Part6DrinkTest, WithoutItsPicturesTheStepsStillRunOnTime) {
    for (const std::string& name : {std::string("Bowl_view_Bg.png"), std::string("Jug_Brush.png"),
                                    std::string("used_rander_1.png"), std::string("brush1.png"),
                                    std::string("IceCeramBrush.png"), std::string("next.png")})
        std::remove((assetDir() + name).c_str());
    for (int n = 1; n <= serving::kGlasses; ++n)
        for (int part = 1; part <= 3; ++part)
            std::remove(
                (assetDir() + milkshake::formatName("Glass_%d_", n) + std::to_string(part) + ".png")
                    .c_str());
    Phase3_Part6* s = open<Phase3_Part6>();
    advance(0.3 + frame());
    EXPECT_EQ(playsOf("choose your favourite glass.mp3"), 1u);
    tapAt(s, Vec2(234, 512));
    EXPECT_EQ(s->getSelectedGlass(), 0) << "an empty glass cannot be hit";
    s->startView();
    advance(0.5 + frame());
    EXPECT_EQ(s->getStep(), 1);
    s->jarAction();
    advance(2.6 + 0.6 + 2 * frame());
    EXPECT_EQ(s->getStep(), 2);
    for (int step = 2; step < Phase3_Part6::kLastStep; ++step) {
        s->changeView();
        advance(0.5 + frame());
        if (s->getPanelKind() != 0) s->setObjectSprite(1);
    }
    EXPECT_EQ(s->getStep(), 7);
    advance(2.0);
    tapNode(s->getEatButton());
    advance(5.0 + 2 * frame());
    EXPECT_TRUE(s->isEatMode());
    for (int f = 0; f < 10; ++f) s->drinkItem();
    tapNode(s->getLevelButton());
    advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
}

}  // namespace
