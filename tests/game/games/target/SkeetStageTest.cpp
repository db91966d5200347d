#include <cmath>
#include <string>
#include <vector>

#include "SkeetKit.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Label.h"
#include "shell/Level_screen.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::SkeetFixture;
using SkeetStageTest = SkeetFixture;

TEST_F(SkeetStageTest, TheSceneIsBuiltWithTheFrameAndEverythingInItsPlace) {
    Phase10_ShootView* g = open(0);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(callsOf("sendScreen").empty());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"you need to shoot the flying dish.mp3"});

    EXPECT_EQ(g->getCelebration()->getLocalZOrder(), 1000000);
    EXPECT_EQ(g->getLevelButton()->getPosition(), eng::Vec2(60, 950 + 2.6f * 44));
    EXPECT_EQ(g->getCountdown().face->getLocalZOrder(), 100);
    EXPECT_EQ(g->getCountdown().text->getLocalZOrder(), 0);
    EXPECT_EQ(g->getCountdown().text->getTTFConfig().fontFilePath, "Arial Rounded MT Bold");
    EXPECT_EQ(g->getCountdown().text->getString(), "40");
    EXPECT_EQ(g->getScoreBar()->getMidpoint(), eng::Vec2(1, 0));
    EXPECT_EQ(g->getScoreBar()->getLocalZOrder(), 100);
    EXPECT_EQ(g->getScoreBar()->getParent()->getLocalZOrder(), 100);
    EXPECT_EQ(
        dynamic_cast<eng::Sprite*>(g->getFailPopup().background->getNormalImage())->getTexture(),
        eng::Sprite::create("Complete_PopupBg.png")->getTexture());
    EXPECT_FLOAT_EQ(g->getFailPopup().text->getTTFConfig().fontSize, 50);
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));

    EXPECT_FLOAT_EQ(g->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(g->getSky()->getScaleY(), 1.26f);
    EXPECT_FLOAT_EQ(g->getBackground()->getScaleY(), 1.26f);
    EXPECT_EQ(g->getSky()->getPosition(), eng::Vec2(384, 448.10498f));

    eng::Sprite* gun = g->getGun();
    EXPECT_EQ(gun->getPosition(), eng::Vec2(384, -136));
    EXPECT_EQ(gun->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(gun->getLocalZOrder(), 100);
    eng::ParticleSystem* flash = g->getMuzzleFlash();
    EXPECT_EQ(flash->getParent(), gun);
    EXPECT_EQ(flash->getPosition(), eng::Vec2(60, 400));
    EXPECT_EQ(flash->getTotalParticles(), 10);
    EXPECT_FALSE(flash->isActive());
    EXPECT_FALSE(g->getConfetti()->isActive());
    EXPECT_EQ(g->getConfetti()->getLocalZOrder(), 1000);

    eng::Sprite* cross = g->getCrosshair();
    EXPECT_EQ(cross->getPosition(), eng::Vec2(384, 600));
    const float r0 = cross->getRotation();
    advance(0.25);
    EXPECT_NEAR(std::fmod(r0 - cross->getRotation() + 360, 360), 90, 2);

    g->unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite* left = g->getLeftDish(i);
        eng::Sprite* right = g->getRightDish(i);
        if (i > 1) {  // the first pair is already on its way
            EXPECT_GE(left->getPositionX(), -350);
            EXPECT_LE(left->getPositionX(), -300);
            EXPECT_GE(right->getPositionX(), 1300);
            EXPECT_LE(right->getPositionX(), 1350);
            EXPECT_EQ(right->getPositionY(), 100);
        }
        EXPECT_FLOAT_EQ(left->getScale(), 0.9f);
        EXPECT_EQ(left->getLocalZOrder(), 0);
    }
    EXPECT_FALSE(g->isGunArmed());
    EXPECT_TRUE(g->isVoiceAllowed());
}

TEST_F(SkeetStageTest, ThePopupTextIsSmallerInTwoLanguages) {
    for (int language : {6, 9, 1, 13}) {
        SCOPED_TRACE(language);
        LanguageID = language;
        Phase10_ShootView* g = open(0);
        EXPECT_FLOAT_EQ(g->getFailPopup().text->getTTFConfig().fontSize,
                        language == 6 || language == 9 ? 40 : 50);
    }
}

// Every creation plays the next stage; after the fifth the counter starts again at 1 (the
// sixth visit would otherwise be a scene without dishes or clock). The replay keeps it.
TEST_F(SkeetStageTest, EachVisitPlaysTheNextStageAndTheCounterWrapsAfterFive) {
    struct Case {
        int before, after;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{4, 5}, Case{5, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.before);
        Phase10_ShootView* g = open(c.before);
        EXPECT_EQ(Phase10_Level_Count, c.after);
        EXPECT_TRUE(g->isStageLive());
        EXPECT_TRUE(launching());
    }
}

// Launch intervals by stage; each launch sends the next dish of each side, 10 wrapping to 1.
TEST_F(SkeetStageTest, LaunchesComeAtTheStagesIntervalOneDishEachSide) {
    struct Case {
        int stage;
        double interval;
    };
    for (const Case& c : {Case{1, 2.5}, Case{2, 2.5}, Case{3, 2.0}, Case{4, 2.0}, Case{5, 1.5}}) {
        SCOPED_TRACE(c.stage);
        Phase10_ShootView* g = open(c.stage - 1);
        frames(1);
        EXPECT_EQ(g->getNextLeftDish(), 2);
        EXPECT_EQ(g->getNextRightDish(), 2);
        EXPECT_GT(g->getLeftDish(1)->getNumberOfRunningActions(), 0u);
        EXPECT_GT(g->getRightDish(1)->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(g->getLeftDish(2)->getNumberOfRunningActions(), 0u);
        advance(c.interval - kTol);
        EXPECT_EQ(g->getNextLeftDish(), 2);
        advance(2 * kTol);
        EXPECT_EQ(g->getNextLeftDish(), 3);
        advance(8 * c.interval);
        EXPECT_EQ(g->getNextLeftDish(), 1);
        EXPECT_EQ(g->getNextRightDish(), 1);
    }
}

// One arc from the start: 10 / (1 + r mod 4) s long, (350 + r mod 151) high over the line
// to its landing point, then straight back to a fresh start.
TEST_F(SkeetStageTest, ADishFliesOneArcAcrossThenBackToAStart) {
    Phase10_ShootView* g = open(0);
    g->unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    eng::Sprite* right = g->getRightDish(3);
    eng::Sprite* left = g->getLeftDish(3);
    right->setPosition(1320, 100);
    left->setPosition(-320, 100);
    while (g->getNextRightDish() != 3) g->move_Dish();  // dishes 1 and 2 go first
    // Right: 2.5 s (r mod 4 = 3), 400 high, lands at y 150, back to x 1310.
    // Left: 5 s (r mod 4 = 1), 350 high, lands at y 100, back to x -325.
    eng::Random::script({3, 50, 50, 10, 1, 0, 0, 0x80000000u});
    g->move_Dish();
    advance(1.25 + kTol);
    EXPECT_NEAR(right->getPositionX(), (1320 - 100) / 2.0, 12);
    EXPECT_NEAR(right->getPositionY(), 125 + 400, 5);
    advance(1.25 + kTol);
    EXPECT_EQ(right->getPosition(), eng::Vec2(1310, 100));
    EXPECT_NEAR(left->getPositionX(), (-320 + 1200) / 2.0, 24);
    EXPECT_NEAR(left->getPositionY(), 100 + 350, 5);
    advance(2.5 + kTol);
    EXPECT_EQ(left->getPosition(), eng::Vec2(-325, 100));
}

// The clock shows 40, ticks from 3 s on and shows 0 at 42 s: below a full bar the
// launches stop, the dishes go home and the popup grows in; with a full bar nothing.
TEST_F(SkeetStageTest, WhenTheClockRunsOutBelowAFullBarThePopupShows) {
    Phase10_ShootView* g = open(0);
    advance(3.0 - kTol);
    EXPECT_EQ(g->getCountdown().text->getString(), "40");
    advance(2 * kTol);
    EXPECT_EQ(g->getCountdown().text->getString(), "39");
    g->getScoreBar()->setPercentage(90);
    advance(39.0 - 2 * kTol);
    EXPECT_EQ(g->getCountdown().text->getString(), "1");
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    advance(2 * kTol);
    EXPECT_EQ(g->getCountdown().text->getString(), "0");
    EXPECT_TRUE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    EXPECT_FALSE(g->isStageLive());
    EXPECT_FALSE(launching());
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(g->getLeftDish(i)->getNumberOfRunningActions(), 0u);
        EXPECT_LE(g->getLeftDish(i)->getPositionX(), -300);
    }
    advance(0.5 + kTol);
    EXPECT_FLOAT_EQ(g->getFailPopup().layer->getScaleX(), 1);
    advance(3.0);
    EXPECT_EQ(g->getCountdown().text->getString(), "0");

    // With the bar at 100 the dishes fly on without a clock.
    Phase10_ShootView* full = open(0);
    full->getScoreBar()->setPercentage(100);
    advance(42.5);
    EXPECT_EQ(full->getCountdown().text->getString(), "0");
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(full->getFailPopup().layer));
    EXPECT_TRUE(full->isStageLive());
    EXPECT_TRUE(launching());
}

// Replay after a failure plays the same stage; leaving by the levels item and coming back
// plays the next one.
TEST_F(SkeetStageTest, ReplayPlaysTheSameStageAndLeavingPlaysTheNext) {
    Phase10_ShootView* g = open(2);
    advance(42.6);
    ASSERT_TRUE(MiniGameShell::isFailPopupShown(g->getFailPopup().layer));
    advance(0.5);
    const double t = now();
    tapNode(g->getFailPopup().replay);
    tapNode(g->getFailPopup().replay);
    // The new scene speaks its opening line as it is made.
    EXPECT_EQ(playedFiles(t), (std::vector<std::string>{"other button.mp3",
                                                        "you need to shoot the flying dish.mp3"}));
    frames(1);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.5);
    game = nullptr;
    ASSERT_TRUE(settle());
    g = screen<Phase10_ShootView>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Phase10_Level_Count, 3);
    expectOnlyRunningSceneAlive();

    advance(42.6);
    advance(0.5);
    clearCalls();
    tapNode(g->getFailPopup().levels);
    EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
    ASSERT_TRUE(settle());
    ASSERT_NE(screen<Level_screen>(), nullptr);
    runScene(Phase10_ShootView::createScene());
    EXPECT_EQ(Phase10_Level_Count, 4);
}

}  // namespace
