// Taps: the order of tests, the tap rule, hits, misses and lives, and the popup's buttons.
#include "app/demoClass.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase_9.h"
#include "games/target/phase_9_Tables.h"
#include "shell/FramedLayout.h"
#include "shell/Level_screen.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

using namespace phase_9_tables;

namespace {

constexpr double kHeadHitDelay = 1.0;
constexpr double kPopupDelay = 2.0;
constexpr double kWinDelay = 2.0;
constexpr double kLevelScreenFade = 0.1;
constexpr const char* kPraise[] = {"correct .mp3", "doing great .mp3"};
constexpr const char* kFail[] = {"try again .mp3", "no  that's wrong .mp3"};

// The target games leave sounds to the level select and keep the keyboard listener as
// it is (off here).
BaseScreen::LevelExit levelExit() {
    BaseScreen::LevelExit exit;
    exit.sounds = BaseScreen::ExitSounds::Keep;
    exit.keyListenerOff = false;
    return exit;
}

void stopAllEffects() {
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
}

}  // namespace

phase_9::TapOutcome phase_9::judgeTap(int32_t step, int32_t order) {
    if (step < 1 || step > kMice) return TapOutcome::Nothing;
    if (order == step) return TapOutcome::Hit;
    if (order > step && order <= kMice) return TapOutcome::Miss;
    return TapOutcome::Nothing;  // already hit this round, or marked in this step
}

int32_t phase_9::currentStep() const {
    for (int s = 1; s <= kMice; ++s)
        if (stepFlags[s - 1] == 1) return s;
    return 0;
}

bool phase_9::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (hammer->getNumberOfRunningActions() > 0) return true;
    // Shown or not; the button lies clear of every target and popup item, so the tests
    // below find nothing for its taps.
    tryLevelButton(levelExit());
    if (popupState == kPopupShown && tapPopup()) return true;
    if (const int mouse = tappedMouse()) tapMouse(mouse);
    return true;
}

int phase_9::tappedMouse() const {
    for (int mouse = 1; mouse <= kMice; ++mouse)
        if (isTouched(tapTargets[mouse - 1])) return mouse;
    return 0;
}

void phase_9::tapMouse(int mouse) {
    const int32_t step = currentStep();
    if (currentSet() == 0) return;
    switch (judgeTap(step, orderNumbers[mouse - 1])) {
        case TapOutcome::Hit:
            hit(mouse, step);
            break;
        case TapOutcome::Miss:
            miss(mouse, step);
            break;
        case TapOutcome::Nothing:
            break;
    }
}

void phase_9::hit(int mouse, int32_t step) {
    const int set = currentSet();
    const int32_t round = roundCounters[set - 1];
    // The first tap of the game cuts the opening voice.
    if (set == 1 && round == 1 && step == 1) stopAllEffects();
    const MouseMembers& members = membersOfMouse(mouse);
    (this->*members.strike)(0);
    arm(members.headHit, kHeadHitDelay);
    Progress_method();
    playSFX(kPraise[eng::arc4random_uniform(2)]);
    arm(&phase_9::touchfalse, 0);

    stepFlags[step - 1] = 0;
    if (step < kMice) stepFlags[step] = 1;
    // The marks of this step's misses go: every mouse still to come gets its number back.
    const int* order = kOrders[set - 1][round - 1];
    for (int k = 0; k < kMice; ++k)
        if (order[k] > step) orderNumbers[k] = order[k];

    if (step < kMice) return;
    if (round < kRounds) {
        roundEnd(set);
        return;
    }
    setEnd(set);
    if (set == kSets) arm(&phase_9::complitionpatical, kWinDelay);
}

void phase_9::miss(int mouse, int32_t step) {
    const int set = currentSet();
    if (set == 1 && roundCounters[0] == 1 && step == 1) stopAllEffects();
    const int32_t before = missCount++;
    orderNumbers[mouse - 1] = kMissMark;
    (this->*membersOfMouse(mouse).strike)(0);
    hammer_partical();
    playSFX(kFail[eng::arc4random_uniform(2)]);
    arm(&phase_9::touchfalse, 0);
    // Misses in the two seconds before the popup only count.
    if (before >= kLives) return;
    lifeHammers[kLifeLostAtMiss[before]]->setVisible(false);
    if (before == kLives - 1) arm(&phase_9::poupup, kPopupDelay);
}

// --- the popup's buttons ------------------------------------------------------------------

bool phase_9::tapPopup() {
    if (isTouched(replayButton)) {
        stopAllEffects();
        playSFX("tap button.mp3");
        replayRestart();
        progressBar->setPercentage(0);
        showLives();
        missCount = 0;
        closePopup();
        return true;
    }
    if (isTouched(menuButton)) {
        demoClass::ShowFullScreenAd();
        eng::Director::getInstance()->replaceScene(
            eng::TransitionFade::create(kLevelScreenFade, Level_screen::createScene()));
        stopAllEffects();
        playSFX("tap button.mp3");
        closePopup();
        return true;
    }
    // The popup's surfaces take the tap and do nothing.
    return isTouched(popupPicture) || isTouched(popupBackground);
}

void phase_9::closePopup() {
    hidePopup();
    popupState = kPopupHidden;
    levelBtn->setScale(FramedLayout::kFrameScale * ScreenRatio::R());
    levelBtn->setVisible(true);
}
