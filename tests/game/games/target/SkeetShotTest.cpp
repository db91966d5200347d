#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SkeetKit.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::SkeetFixture;

class SkeetShotTest : public SkeetFixture {
protected:
    // A scene with no launches and the gun armed.
    Phase10_ShootView* ready(int countBefore = 0) {
        open(countBefore);
        freeze();
        arm();
        return game;
    }
    std::vector<std::string> voicesSince(double t) const {
        std::vector<std::string> out;
        for (const std::string& f : playedFiles(t))
            if (f != "shoot.mp3") out.push_back(f);
        return out;
    }
    int shotSounds(double since) const {
        int n = 0;
        for (const std::string& f : playedFiles(since)) n += f == "shoot.mp3";
        return n;
    }
    eng::ParticleSystem* lastCrack() const {
        eng::ParticleSystem* found = nullptr;
        for (eng::Node* child : game->getChildren()) {
            auto* p = dynamic_cast<eng::ParticleSystem*>(child);
            if (p && child->getLocalZOrder() == 1000 && p != game->getConfetti()) found = p;
        }
        return found;
    }
};

// Aiming by dragging: the gun turns towards the finger and stretches with its distance,
// clamped to 0.6 and 1; the crosshair mirrors the finger about the gun, on the 605 line at
// full stretch, on the 450 line at the least, else following the finger. Only for an x
// strictly inside 200 to 950 (the touch's x taken 44 smaller).
TEST_F(SkeetShotTest, DraggingAimsTheGunWithinItsClamps) {
    open(0);
    freeze();
    downAt(game, {kStillX, 300});  // arms, does not aim
    EXPECT_EQ(game->getCrosshair()->getPosition(), eng::Vec2(384, 600));
    struct Case {
        const char* what;
        eng::Vec2 touch;  // layer point; the scene uses x - 44
        bool aims;
        float scaleY;
        eng::Vec2 cross;
        float rotation;
    };
    const float mid = std::hypot(450.0f - 384, 150.0f + 136) / 370;
    const Case cases[] = {
        {"far: full stretch", {544, 600}, true, 1, {616, 605}, 9.516f},
        {"near: least stretch", {444, 50}, true, 0.6f, {416, 450}, 6.429f},
        {"between: follows the finger", {494, 150}, true, mid, {516, 150}, 15.255f},
        {"x 200 is outside", {244, 600}, false, 0, {}, 0},
        {"x 950 is outside", {994, 600}, false, 0, {}, 0},
        {"x 201 is inside", {245, 600}, true, 1, {18, 605}, -14.813f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Vec2 crossBefore = game->getCrosshair()->getPosition();
        const float rotationBefore = game->getGun()->getRotation();
        moveAt(game, c.touch);
        if (!c.aims) {
            EXPECT_EQ(game->getCrosshair()->getPosition(), crossBefore);
            EXPECT_FLOAT_EQ(game->getGun()->getRotation(), rotationBefore);
            continue;
        }
        EXPECT_NEAR(game->getGun()->getScaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(game->getCrosshair()->getPositionX(), c.cross.x, 0.01);
        EXPECT_NEAR(game->getCrosshair()->getPositionY(), c.cross.y, 0.01);
        EXPECT_NEAR(game->getGun()->getRotation(), c.rotation, 0.05);
    }
    upAt(game, {245, 600});
    EXPECT_FALSE(game->isGunArmed());
}

// The first touch only arms the gun 0.5 s later (each touch restarts that wait); a touch
// after that shoots where the crosshair stood, then re-aims for an x inside 300 to 700.
TEST_F(SkeetShotTest, TheFirstTouchArmsAndALaterOneShootsAtTheOldAim) {
    open(0);
    freeze();
    eng::Sprite* dish = game->getRightDish(1);
    putUnderCrosshair(dish);
    const double t = now();
    tapAt(game, {544, 600});
    EXPECT_EQ(shotSounds(t), 0);
    EXPECT_EQ(game->getCrosshair()->getPosition(), eng::Vec2(384, 600));
    advance(0.3);
    tapAt(game, {544, 600});
    advance(0.3);
    EXPECT_FALSE(game->isGunArmed());
    EXPECT_EQ(shotSounds(t), 0);
    advance(0.25);
    ASSERT_TRUE(game->isGunArmed());

    tapAt(game, {544, 600});
    EXPECT_EQ(shotSounds(t), 1);
    EXPECT_FALSE(game->isGunArmed());
    EXPECT_TRUE(game->getMuzzleFlash()->isActive());
    EXPECT_EQ(game->getGun()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(dish->getNumberOfRunningActions(), 0u);
    EXPECT_GE(dish->getPositionX(), 1300) << "hit where the crosshair stood";
    EXPECT_EQ(game->getCrosshair()->getPosition(), eng::Vec2(616, 605));
    advance(0.2 + kTol);
    EXPECT_EQ(game->getGun()->getPosition(), eng::Vec2(384, -136));

    // The re-aim after a shot takes only 300 < x < 700.
    advance(0.4);
    tapAt(game, {780, 600});
    EXPECT_EQ(game->getCrosshair()->getPosition(), eng::Vec2(616, 605));
}

// Where each kind of hit sends the dish, and which voices it plays.
TEST_F(SkeetShotTest, HitsCrackTheDishFillTheBarAndPlayTheirVoices) {
    struct Case {
        const char* what;
        bool left;
        std::vector<uint32_t> draws;
        std::vector<std::string> voices;
        eng::Vec2 dishAfter;
        bool voiceAllowedAfter;
    };
    const Case cases[] = {
        {"left, r mod 3 = 1: praise",
         true,
         {1, 5, 0x40000000u},
         {"fantastic .mp3"},
         {-350, 550},
         false},
        {"left, r mod 3 = 0: silent", true, {0, 0x80000000u}, {}, {-400, 550}, true},
        {"right: the miss of left dish 1, then praise",
         false,
         {0, 4, 20},
         {"bingo .mp3", "great shot .mp3"},
         {1320, 100},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready();
        eng::Sprite* dish = c.left ? game->getLeftDish(1) : game->getRightDish(1);
        putUnderCrosshair(dish);
        const eng::Vec2 where = dish->getPosition();
        const double t = now();
        shoot(c.draws);
        EXPECT_EQ(voicesSince(t), c.voices);
        EXPECT_EQ(shotSounds(t), 1);
        EXPECT_EQ(dish->getPosition(), c.dishAfter);
        EXPECT_EQ(game->isVoiceAllowed(), c.voiceAllowedAfter);
        eng::ParticleSystem* crack = lastCrack();
        ASSERT_NE(crack, nullptr);
        EXPECT_EQ(crack->getPosition(), where);
        EXPECT_EQ(crack->getTotalParticles(), 50);
        advance(0.3 + kTol);
        EXPECT_FLOAT_EQ(percentage(), 15);
        EXPECT_TRUE(game->isStageLive());
    }
}

// A wrong voice at most once in 1.5 s; the shot sound once per shot.
TEST_F(SkeetShotTest, WrongVoicesWaitOneAndAHalfSecondsBetween) {
    ready();
    const double t = now();
    shoot({2});
    EXPECT_EQ(voicesSince(t), std::vector<std::string>{"doing great .mp3"});
    EXPECT_FALSE(game->isVoiceAllowed());
    advance(0.6);
    shoot({1});
    EXPECT_EQ(voicesSince(t).size(), 1u);
    advance(0.92);
    EXPECT_TRUE(game->isVoiceAllowed());
    shoot({1});
    EXPECT_EQ(voicesSince(t), (std::vector<std::string>{"doing great .mp3", "nice target .mp3"}));
    EXPECT_EQ(shotSounds(t), 3);
}

// Seven hits fill the bar; the eighth, finding it at 95 or more, wins the stage.
TEST_F(SkeetShotTest, SevenHitsFillTheBarAndTheEighthWins) {
    ready();
    for (int hit = 1; hit <= 8; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_TRUE(game->isStageLive());
        putUnderCrosshair(game->getRightDish(1));
        shoot();
        advance(0.5 + kTol);
        EXPECT_FLOAT_EQ(percentage(), std::min(100, 15 * hit));
    }
    EXPECT_FALSE(game->isStageLive());
    EXPECT_FALSE(launching());
    EXPECT_FALSE(clockRuns());
}

// The win by stage and by the side of the winning hit.
TEST_F(SkeetShotTest, TheWinCelebratesByStageAndSide) {
    struct Case {
        int stage;
        bool left;
        double pulseAfter;
        bool particleSound, confetti, last;
    };
    const Case cases[] = {
        {1, true, 0, true, false, false},
        {4, false, 2, false, true, false},
        {5, true, 0, true, true, true},
        {5, false, 5, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.left ? " left" : " right"));
        store()->setValueForKey("levelNoSeq", "4");
        ready(c.stage - 1);
        game->getScoreBar()->setPercentage(95);
        putUnderCrosshair(c.left ? game->getLeftDish(1) : game->getRightDish(1));
        const double t = now();
        shoot({0, 0, 0});
        EXPECT_FALSE(game->isStageLive());
        EXPECT_FALSE(launching());
        EXPECT_FALSE(clockRuns());
        for (int i = 1; i <= 10; ++i) {
            EXPECT_LE(game->getLeftDish(i)->getPositionX(), -300);
            EXPECT_GE(game->getRightDish(i)->getPositionX(), 1300);
        }
        const auto files = playedFiles(t);
        EXPECT_EQ(std::count(files.begin(), files.end(), "particle.mp3"), c.particleSound ? 1 : 0);
        EXPECT_EQ(game->getConfetti()->isActive(), c.confetti);
        EXPECT_EQ(store()->getIntegerForKey("levelNoSeq"), c.last ? 10 : 4);

        eng::Sprite* button = game->getLevelButton();
        if (c.pulseAfter > 0) {
            advance(c.pulseAfter - kTol);
            EXPECT_EQ(button->getActionByTag(kScaleInOutEffectTag), nullptr);
            advance(2 * kTol);
        }
        EXPECT_NE(button->getActionByTag(kScaleInOutEffectTag), nullptr);
        advance(std::max(0.0, t + 2.0 + 2 * kTol - now()));
        if (c.last) {
            EXPECT_EQ(game->getConfetti()->getPosition(), eng::Vec2(200000, 20000));
        }
        advance(0.1);
        EXPECT_EQ(game->getCelebration()->getChildrenCount(), 1u);
    }
}

// After the stage is over a dish under the crosshair no longer counts.
TEST_F(SkeetShotTest, AfterTheWinNoHitCounts) {
    ready();
    game->getScoreBar()->setPercentage(95);
    putUnderCrosshair(game->getRightDish(1));
    shoot();
    advance(2.1);  // the celebration of a right hit comes after 2 s
    ASSERT_FALSE(game->isStageLive());
    ASSERT_EQ(game->getCelebration()->getChildrenCount(), 1u);
    eng::Sprite* dish = game->getRightDish(2);
    putUnderCrosshair(dish);
    const double t = now();
    shoot();
    EXPECT_EQ(shotSounds(t), 1);
    EXPECT_EQ(dish->getPosition(), game->getCrosshair()->getPosition());
    EXPECT_EQ(game->getCelebration()->getChildrenCount(), 1u);
}

// The level button is tested with the touch's x taken 44 smaller: its left 44 units do not
// react and the 44 units to its right do. Its touch is neither claimed nor a shot.
TEST_F(SkeetShotTest, TheLevelButtonReactsFortyFourUnitsToTheRight) {
    struct Case {
        float x;
        bool leaves;
    };
    for (const Case& c :
         {Case{30, false}, Case{60, false}, Case{70, true}, Case{130, true}, Case{150, false}}) {
        SCOPED_TRACE(c.x);
        ready();
        const double t = now();
        tapAt(game, {c.x, 950 + 2.6f * 44});
        EXPECT_EQ(game->isLeaving(), c.leaves);
        EXPECT_EQ(shotSounds(t), c.leaves ? 0 : 1);
        if (c.leaves) {
            EXPECT_EQ(playedFiles(t), std::vector<std::string>{"other button.mp3"});
            EXPECT_TRUE(game->isGunArmed());
        }
    }
}

}  // namespace
