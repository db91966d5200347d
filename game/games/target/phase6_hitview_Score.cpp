// Scoring and the stage flow: a hit's gain, the next dart, the stage check and the ways on.

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase6_hitview.h"
#include "games/target/phase6_hitview_Data.h"
#include "shell/IntroductionScreen.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr double kStageFade = 1.5;
constexpr double kExitFade = 0.1;
constexpr double kExitAfter = 5.0;
constexpr double kNextDartAfter = 0.1;
constexpr double kReplayAfter = 0.00001;
constexpr int kNextGame = 11;
constexpr int kProgressAfterDarts = 6;

}  // namespace

float phase6_hitview::barBonus(int landingIndex) {
    // Marker 15 lies between the two rings; it takes the smaller gain of its neighbours.
    if (landingIndex >= 1 && landingIndex <= 14) return 30;
    if (landingIndex >= 15 && landingIndex <= 29) return 25;
    return 0;
}

void phase6_hitview::displayParticles(float) {
    eng::Sprite* dart = dartInPlay();
    if (!dart) return;
    const float bonus = barBonus(landingIndex);
    if (bonus > 0) MiniGameShell::raiseBar(scoreBar, bonus, 0.5);
    hitParticle = eng::ParticleSystemQuad::create("phase6_MagicFruitParticles.plist");
    hitParticle->setScale(ScreenRatio::R());
    hitParticle->setPosition(dart->getPosition());
    addChild(hitParticle, 3);
    playSFX("particle.mp3");
}

void phase6_hitview::makeHitDartFalse(float) {
    throwReady = false;
    if (eng::Sprite* dart = dartInPlay()) {
        dart->setVisible(false);
        dartCursor = dartCursor == dartsData::kDarts ? 0 : dartCursor + 1;
    }
    scheduleOnce(schedule_selector(phase6_hitview::moveDarts), kNextDartAfter);
}

void phase6_hitview::checkScore(float) {
    if (stageDecided) return;
    stageDecided = true;
    if (scoreBar->getPercentage() < 100) {
        aimHint->setVisible(false);
        stopAllActions();
        unschedule(schedule_selector(phase6_hitview::moveDarts));
        unschedule(schedule_selector(phase6_hitview::TimerMethod));
        MiniGameShell::showFailPopup(failPopup.layer, true);
        eng::SimpleAudioEngine::getInstance()->stopAllEffects();
        playSFX("aw level failed try again .mp3");
        return;
    }
    const int stage = p6_levelNo;
    if (stage >= 1 && stage < dartsData::kStages) {
        unschedule(schedule_selector(phase6_hitview::TimerMethod));
        playSFX("particle.mp3");
        // At x 1024 RX the burst is off screen, as it always was.
        stageParticle = eng::ParticleSystemQuad::create("Complete_Particle.plist");
        stageParticle->setScale(ScreenRatio::R());
        stageParticle->setPosition(1024 * ScreenRatio::RX(), 800 * ScreenRatio::RY());
        addChild(stageParticle, 100);
        p6_levelNo = stage + 1;
        eng::Director::getInstance()->replaceScene(
            eng::TransitionFade::create(kStageFade, phase6_hitview::scene()));
    } else if (stage == dartsData::kStages) {
        p6_levelNo = 1;
        unschedule(schedule_selector(phase6_hitview::TimerMethod));
        MiniGameShell::raiseLevelNoSeq(kProgressAfterDarts);
        IsWellDonePopup = true;
        if (celebration) celebration->ResetParticle(true, eng::Vec2(384, 512), 0);
        scheduleOnce(schedule_selector(phase6_hitview::navigate_levelScreen), kExitAfter);
    }
}

void phase6_hitview::nextLevel(float) {
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kStageFade, phase6_hitview::scene()));
}

void phase6_hitview::navigate_levelScreen(float) {
    RunningLevel = kNextGame;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kExitFade, IntroductionScreen::createScene()));
}

void phase6_hitview::level_Fail_Bg(eng::Ref* sender) {
    // The popup takes one choice: the replay waits a frame for its fade, and a levels tap
    // in between would leave for the level select and have the replay's fade follow it.
    const bool replayAsked = isScheduled(schedule_selector(phase6_hitview::nextLevel));
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || item->getTag() != MiniGameShell::kReplayTag) {
        if (!replayAsked) MiniGameShell::onFailPopupItem(sender);
        return;
    }
    // One replay: a second tap before the rebuild starts changes nothing.
    if (MiniGameShell::sceneChangePending() || replayAsked) return;
    TapSound();
    scheduleOnce(schedule_selector(phase6_hitview::nextLevel), kReplayAfter);
}
