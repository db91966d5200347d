// What the rounds and the tap rule call: the mice's animations, the big hammer's strike,
// squeaks, the tap targets, the progress bar, particles, the popup and the end of the game.
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase_9.h"
#include "games/target/phase_9_Tables.h"
#include "shell/FramedLayout.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

using namespace phase_9_tables;

namespace {

constexpr int kTrack = 1;
// Counted from the start of the head hit, not from its end.
constexpr double kPopUpAfterHeadHit = 1.0;
constexpr double kHammerMove = 0.1;
constexpr double kSwingStep = 0.2;
constexpr double kHitSoundDelay = 0.1;
constexpr float kHitSoundLength = 0.5f;
constexpr double kTouchBack = 2.0;
constexpr double kBarResetDelay = 1.5;
constexpr double kNavigateDelay = 5.0;
constexpr int kMissParticleZ = 20;
constexpr int kWinParticleZ = 100;
constexpr int kPhaseParticleZ = 9990;
constexpr const char* kSqueaks[] = {"groundhog 1.mp3", "groundhog 2.mp3", "groundhog 3.mp3"};

}  // namespace

// Row n - 1 holds the members of mouse n, and the number is not checked. The mice need separate
// members although their bodies are alike: timers are keyed by member, so with a shared one,
// arming the pop-up of mouse 2 would move that of mouse 1 instead of adding a second.
const phase_9::MouseMembers& phase_9::membersOfMouse(int mouse) {
    static constexpr MouseMembers kMembers[kMice] = {
        {&phase_9::car1_animation_up, &phase_9::carerter_partical1,
         &phase_9::car1_hammser_animation, &phase_9::hammer_move_go},
        {&phase_9::car1_animation_up1, &phase_9::carerter_partical2,
         &phase_9::car2_hammser_animation, &phase_9::hammer_move_go1},
        {&phase_9::car1_animation_up2, &phase_9::carerter_partical3,
         &phase_9::car3_hammser_animation, &phase_9::hammer_move_go2},
        {&phase_9::car1_animation_up3, &phase_9::carerter_partical4,
         &phase_9::car4_hammser_animation, &phase_9::hammer_move_go3},
    };
    return kMembers[mouse - 1];
}

// --- mice ---------------------------------------------------------------------------------

void phase_9::popUp(int mouse) {
    // The mouse animations share one track, so a pop-up replaces whatever the mouse was playing.
    mice[mouse - 1]->setAnimation(kTrack, "Up_Down", false);
}

void phase_9::car1_animation_up(float) {
    popUp(1);
}
void phase_9::car1_animation_up1(float) {
    popUp(2);
}
void phase_9::car1_animation_up2(float) {
    popUp(3);
}
void phase_9::car1_animation_up3(float) {
    popUp(4);
}

void phase_9::ideal_animation(float) {
    for (skel::SkeletonAnimation* mouse : mice) {
        // The looping animation has to be set last: in the other order the one-shot would take the
        // track and the mice would not keep idling.
        mouse->setAnimation(kTrack, "Down_to_UpIdeal", false);
        mouse->setAnimation(kTrack, "Idle_EB", true);
    }
}

void phase_9::headHit(int mouse) {
    mice[mouse - 1]->setAnimation(kTrack, "Hammer_on_Head", false);
    // This is the same timer that roundStart uses for the pop-up, so a pending one is moved to 1 s
    // from now, and a round start within that second cancels it.
    arm(membersOfMouse(mouse).popUp, kPopUpAfterHeadHit);
}

void phase_9::car1_hammser_animation(float) {
    headHit(1);
}
void phase_9::car2_hammser_animation(float) {
    headHit(2);
}
void phase_9::car3_hammser_animation(float) {
    headHit(3);
}
void phase_9::car4_hammser_animation(float) {
    headHit(4);
}

// --- the big hammer -----------------------------------------------------------------------

void phase_9::strike(int mouse) {
    // The sounds run on the layer, beside the hammer's own sequence. Their 0.1 s delay equals the
    // hammer's move, so the first one falls on its arrival at the mouse.
    runAction(eng::Sequence::create(eng::DelayTime::create(kHitSoundDelay),
                                    SoundAction::create("hammer hit.mp3", kHitSoundLength, 0),
                                    SoundAction::create("hammer hit.mp3", kHitSoundLength, 0),
                                    nullptr));
    const Swing& swing = kMouseRows[mouse - 1].swing;
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::MoveTo::create(kHammerMove, scaled(swing.strikePoint)));
    // The number of angles sets how long taps are refused: six give 0.1 + 6 * 0.2 + 0.1 = 1.4 s,
    // five give 1.2 s.
    for (int i = 0; i < swing.count; ++i)
        steps.push_back(eng::RotateTo::create(kSwingStep, swing.angles[i]));
    steps.push_back(eng::MoveTo::create(kHammerMove, scaled(kHammerHome)));
    // No earlier swing is stopped here. The method relies on taps being refused while the hammer
    // moves; two sequences at once would pull it to different points.
    hammer->runAction(eng::Sequence::create(steps));
}

void phase_9::hammer_move_go(float) {
    strike(1);
}
void phase_9::hammer_move_go1(float) {
    strike(2);
}
void phase_9::hammer_move_go2(float) {
    strike(3);
}
void phase_9::hammer_move_go3(float) {
    strike(4);
}

// --- squeaks ------------------------------------------------------------------------------

void phase_9::squeak() {
    // The bound 3 must match the number of names in kSqueaks, as the result is used directly as an
    // index.
    playSFX(kSqueaks[eng::arc4random_uniform(3)]);
}

void phase_9::carerter_partical1(float) {
    squeak();
}
void phase_9::carerter_partical2(float) {
    squeak();
}
void phase_9::carerter_partical3(float) {
    squeak();
}
void phase_9::carerter_partical4(float) {
    squeak();
}

// --- targets, bar, lives ------------------------------------------------------------------

void phase_9::exter_img_scale1(float) {
    // roundStart arms this with the delay of its round, and roundEnd, setEnd and poupup bring the
    // targets back to scale 0.
    for (eng::Sprite* target : tapTargets) target->setScale(1.7f * ScreenRatio::R());
}

void phase_9::exter_img_scale(float) {
    for (eng::Sprite* target : tapTargets) target->setScale(0);
}

void phase_9::Progress_method(float) {
    // After the fourth quarter the step is 5, so further calls do nothing until progressbareset
    // puts it back to 1.
    if (progressStep < 1 || progressStep > kMice) return;
    progressBar->setPercentage(kProgressPercent[progressStep - 1]);
    // The reset has to fire before the next round start, which cancels pending timers and would
    // leave the bar full and the step at 5. Its 1.5 s is well below the 3 s that roundEnd waits.
    if (progressStep == kMice) arm(&phase_9::progressbareset, kBarResetDelay);
    ++progressStep;
}

void phase_9::progressbareset(float) {
    progressBar->setPercentage(0);
    progressStep = 1;
}

// Changes the pictures alone; missCount is a separate value that the caller must reset itself, as
// passageFrom does.
void phase_9::showLives() {
    for (eng::Sprite* life : lifeHammers) life->setVisible(true);
}

// --- particles ----------------------------------------------------------------------------

eng::ParticleSystem* phase_9::addParticle(const char* file, const eng::Vec2& position, int z) {
    eng::ParticleSystem* system = AddParticle(this, file, position, false, false, z);
    // Width and height follow their own screen ratios, so the effect stretches with the screen.
    system->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    return system;
}

void phase_9::hammer_partical(float) {
    // Must come before playSFX, or it would cut off the new sound too. Squeaks and hammer hits
    // still playing end here.
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    playSFX("particle.mp3");
    missParticle = addParticle("dressuphairparticle.plist", scaled(kMissParticle), kMissParticleZ);
}

// --- the level button's visibility --------------------------------------------------------

void phase_9::touchfalse(float) {
    layerTouchEnabled = false;
    // A round start within these 2 s cancels the pending touchture with the other timers.
    arm(&phase_9::touchture, kTouchBack);
}

void phase_9::touchture(float) {
    // Also withdraws a celebration that setEnd has requested but celebrateSet has not yet made.
    particleOnce = 0;
    levelBtn->setVisible(true);
    layerTouchEnabled = true;
}

// --- the failure popup --------------------------------------------------------------------

void phase_9::poupup(float) {
    const float r = ScreenRatio::R();
    levelBtn->setVisible(false);
    levelBtn->setScale(FramedLayout::kFrameScale * r);
    // Called directly instead of through a timer, so the targets are already gone when the popup
    // appears.
    exter_img_scale();
    popupPicture->setScale(FramedLayout::kFrameScale * r);
    popupBackground->setScale(r);
    // The buttons take separate width and height ratios, while the pictures and the label scale
    // evenly by R.
    for (eng::Sprite* button : {menuButton, replayButton})
        button->setScale(FramedLayout::kFrameScale * ScreenRatio::RX(),
                         FramedLayout::kFrameScale * ScreenRatio::RY());
    failLabel->setScale(r);
    popupState = kPopupShown;
}

void phase_9::hidePopup() {
    // The element type is spelled out because the list mixes sprites and a label, which have no
    // common deduced type. Scale is all that changes here; popupState is left to the caller.
    for (eng::Node* part : std::initializer_list<eng::Node*>{popupPicture, popupBackground,
                                                             replayButton, menuButton, failLabel})
        part->setScale(0);
}

// --- the end of the game ------------------------------------------------------------------

void phase_9::complitionpatical(float) {
    levelBtn->setVisible(false);
    winParticle = addParticle("Complete_Particle.plist", scaled(kWinParticle), kWinParticleZ);
    playSFX("PARTICLE.mp3");
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Placed at the middle of the screen's top edge. Its pointer is not kept, so winParticle means
    // the system made above.
    addParticle("PhaseCompleteParticle.plist", eng::Vec2(win.width / 2, win.height),
                kPhaseParticleZ);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Progress is only raised: a missing key reads as 0 and becomes 9, a stored 8 becomes 9, and a
    // stored 11 stays.
    if (store->getIntegerForKey("levelNoSeq", 0) <= 8) store->setIntegerForKey("levelNoSeq", 9);
    // Writes the value out now, so it does not depend on how the app is closed later.
    store->flush();
    arm(&phase_9::navigate_levelScreen, kNavigateDelay);
    layerTouchEnabled = false;
}

void phase_9::navigate_levelScreen(float) {}
