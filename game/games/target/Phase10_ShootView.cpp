/*
 * Runs a timed shooting stage in which dishes fly in arcs from both sides while a clock counts
 * down. Setting up picks the stage, builds the nodes, then parks the dishes and schedules the
 * clock and the launches. From there scheduler callbacks drive the play, until a win or an expired
 * clock clears stageLive, stops the launches and parks the dishes. Replay builds a new scene
 * instead of resetting this one, so the stage counter has to outlive the scene.
 */
#include "games/target/Phase10_ShootView.h"

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr int kCelebrationZ = 1000000;
constexpr int kFrameZ = 100;
constexpr int kLastStage = 5;
constexpr int kSeconds = 40;
constexpr double kClockStartsAfter = 3.0;
constexpr double kReplayFade = 0.5;

// Launches by stage: the interval and the first launch's delay.
struct Launches {
    // Both times are in seconds. The tiny first delay sends the first pair off almost at once
    // instead of after a full interval.
    double interval;
    double first;
};
constexpr Launches kLaunchTable[kLastStage] = {
    {2.5, 0.001}, {2.5, 0.001}, {2.0, 0.0001}, {2.0, 0.0001}, {1.5, 0.0001},
};

float rx() {
    return ScreenRatio::RX();
}
float ry() {
    return ScreenRatio::RY();
}
// Uniform in [0, 1).
double unit() {
    // The divisor is 2 to the power 32, one more than the largest 32-bit draw, so the result stays
    // below 1.
    return eng::arc4random() / 4294967296.0;
}

// Gives x from -300 down to just above -350, times RX, a new draw on each call. The right side
// draws whole numbers from 1300 to 1350.
eng::Vec2 leftStart() {
    return eng::Vec2(rx() * float(-300 - 50 * unit()), 100 * ry());
}
eng::Vec2 rightStart() {
    return eng::Vec2(rx() * float(1300 + eng::arc4random() % 51), 100 * ry());
}

eng::ParticleSystem* addParticles(eng::Node* parent, const char* file, const eng::Vec2& at, int z) {
    eng::ParticleSystem* system = eng::ParticleSystemQuad::create(file);
    system->setScale(ScreenRatio::R());
    system->setPosition(at);
    parent->addChild(system, z);
    return system;
}

}  // namespace

bool Phase10_ShootView::init() {
    if (!BaseScreen::init()) return false;
    gunArmed = false;
    voiceAllowed = true;
    addCelebrationLayer(kCelebrationZ);
    addLevelButton();
    // Every visit plays the next stage; after the fifth the round starts again at the first.
    Phase10_Level_Count = Phase10_Level_Count >= kLastStage ? 1 : Phase10_Level_Count + 1;
    secondsLeft = 0;
    nextLeftDish = 1;
    nextRightDish = 1;
    Touch_Enable();
    playSFX("you need to shoot the flying dish.mp3");
    // Must come before level_Count and the screen fitting, which use the bar, countdown, confetti,
    // dishes, sky and background made here.
    addScene();
    level_Count();
    if (isIphone5) sky->setScaleY(1.26f);
    applyTallScreenFit(background, 1.26f);
    EnabledKeyBack();
    addTouchListener();
    return true;
}

void Phase10_ShootView::addScene() {
    const float r = ScreenRatio::R();
    sky = createSprite(this, "phase10_sky_i_pad.png", eng::Vec2(384 * rx(), 448.10498f * ry()), 0);
    addParticles(this, "Cloud_Particle.plist", eng::Vec2(1500 * rx(), 600 * ry()), 0);
    addParticles(this, "Bg_Snow.plist", eng::Vec2(512 * rx(), 700 * ry()), 0);
    background = createSprite(this, "phase10_i_pad.png", eng::Vec2(384 * rx(), 512 * ry()), 0);

    gun = createSprite(this, "phase10_gun.png", eng::Vec2(384 * rx(), -136 * ry()), 100);
    // Anchored at the middle of its lower edge, the gun turns about that point if rotated.
    gun->setAnchorPoint(eng::Vec2(0.5f, 0));
    const eng::Size gunSize = gun->getContentSize();
    muzzleFlash = eng::ParticleSystemQuad::create("Prtcl_Gun_Shoot.plist");
    muzzleFlash->setTotalParticles(10);
    // Given in the gun's own unscaled coordinates, at the middle of its top edge. As a child the
    // flash follows the gun's movement and rotation.
    muzzleFlash->setPosition(gunSize.width / 2, gunSize.height);
    gun->addChild(muzzleFlash, 100);
    // A new particle system emits by itself, so it is stopped until a reset starts it.
    muzzleFlash->stopSystem();

    crosshair = eng::Sprite::create("phase10_hint.png");
    crosshair->setScale(r);
    crosshair->setPosition(384 * rx(), 600 * ry());
    addChild(crosshair, 100);
    crosshair->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0, -360)));

    for (int i = 0; i < kDishes; ++i) {
        for (bool left : {true, false}) {
            eng::Sprite* dish = eng::Sprite::create("phase10_disk.png");
            dish->setScale(0.9f * r);
            dish->setPosition(left ? leftStart() : rightStart());
            addChild(dish, 0);
            (left ? leftDishes : rightDishes)[i] = dish;
        }
    }

    bar = MiniGameShell::addProgressBar(this, {kFrameZ, eng::Vec2(1, 0)});
    countdown = MiniGameShell::addCountdown(this, {kFrameZ, "Arial Rounded MT Bold", 0}, 0);
    MiniGameShell::FailPopupLook look;
    look.background = "Complete_PopupBg.png";
    look.textSize = LanguageID == 6 || LanguageID == 9 ? 40 : 50;
    // The callback holds a bare pointer to this scene. The popup is a child of the scene, which
    // ties the life of the items to it.
    failPopup = MiniGameShell::addFailPopup(
        this, [this](eng::Ref* sender) { level_Fail_Bg(sender); }, look);

    confetti =
        addParticles(this, "Complete_Particle.plist", eng::Vec2(384 * rx(), 512 * ry()), 1000);
    confetti->stopSystem();
}

eng::Sprite* Phase10_ShootView::getLeftDish(int number) const {
    // Dishes are numbered from 1, and a number outside the range gives null instead of reading
    // past the array.
    return number >= 1 && number <= kDishes ? leftDishes[number - 1] : nullptr;
}

eng::Sprite* Phase10_ShootView::getRightDish(int number) const {
    return number >= 1 && number <= kDishes ? rightDishes[number - 1] : nullptr;
}

// --- the stage -------------------------------------------------------------------------------

void Phase10_ShootView::level_Count() {
    // Kept for a counter that never wrapped: such a scene stays idle.
    if (Phase10_Level_Count < 1 || Phase10_Level_Count > kLastStage) return;
    confetti->stopSystem();
    bar.fill->setPercentage(0);
    unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    // The first tick comes after 3 s and takes 40 to 39. The fortieth comes 39 s later, about 42 s
    // after the start, and brings the count to 0.
    secondsLeft = kSeconds;
    MiniGameShell::showSeconds(countdown.text, secondsLeft);
    // 40 ticks: the first and 39 repeats.
    schedule(schedule_selector(Phase10_ShootView::time_Count), 1.0, kSeconds - 1,
             kClockStartsAfter);
    parkDishes();
    const Launches& launches = kLaunchTable[Phase10_Level_Count - 1];
    schedule(schedule_selector(Phase10_ShootView::move_Dish), launches.interval,
             eng::kRepeatForever, launches.first);
    stageLive = true;
}

void Phase10_ShootView::parkDishes() {
    for (int i = 0; i < kDishes; ++i) {
        // Stopped before being placed, since a flight still running would put the dish back on its
        // arc in the next frame.
        leftDishes[i]->stopAllActions();
        leftDishes[i]->setPosition(leftStart());
        rightDishes[i]->stopAllActions();
        rightDishes[i]->setPosition(rightStart());
    }
}

void Phase10_ShootView::move_Dish(float) {
    launch(rightDishes[nextRightDish - 1], false);
    launch(leftDishes[nextLeftDish - 1], true);
    // Wraps without reaching 0: the last number leaves remainder 0 and becomes 1, while any lower
    // number goes up by one.
    nextRightDish = nextRightDish % kDishes + 1;
    nextLeftDish = nextLeftDish % kDishes + 1;
}

void Phase10_ShootView::launch(eng::Sprite* dish, bool fromTheLeft) {
    // One arc from wherever the dish stands, 10, 5, 3.33 or 2.5 s long, then back to a start.
    const double duration = 10.0 / (1 + eng::arc4random() % 4);
    // Arc height is 350 to 500 and the landing height 100 to 200, both ends included and times RY.
    // Each launch draws its own, so flights differ.
    const float height = ry() * float(350 + eng::arc4random() % 151);
    const float landY = ry() * float(100 + eng::arc4random() % 101);
    const eng::Vec2 to(fromTheLeft ? 1200 * rx() : -100 * rx(), landY);
    // Drawn afresh for every launch, so the dish's next flight begins from a slightly different
    // place.
    const eng::Vec2 back = fromTheLeft ? leftStart() : rightStart();
    dish->runAction(eng::Sequence::create(eng::JumpTo::create(duration, to, height, 1),
                                          eng::MoveTo::create(0.0001, back), nullptr));
}

void Phase10_ShootView::time_Count(float) {
    --secondsLeft;
    MiniGameShell::showSeconds(countdown.text, secondsLeft);
    // Also leaves when the stage is already decided, so a late tick cannot open the popup after a
    // win.
    if (secondsLeft > 0 || !stageLive) return;
    // A full bar keeps the dishes flying without a clock: the next hit wins.
    if (bar.fill->getPercentage() >= 100) return;
    stageLive = false;
    // The launches end before the dishes are parked; otherwise the next move_Dish would send a
    // pair out again behind the popup.
    unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    parkDishes();
    MiniGameShell::showFailPopup(failPopup.layer, true);
}

void Phase10_ShootView::stageWon(bool byLeftHit) {
    stageLive = false;
    unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    parkDishes();
    unschedule(schedule_selector(Phase10_ShootView::time_Count));
    const bool last = Phase10_Level_Count == kLastStage;
    // A left hit plays the sound, a right hit starts the confetti, and on the last stage a left
    // hit does both.
    if (byLeftHit) playSFX("particle.mp3");
    if (!byLeftHit || last) confetti->resetSystem();
    if (last) {
        // After 2 s the confetti is placed far outside the screen, which takes it out of view
        // without stopping it.
        confetti->runAction(eng::Sequence::create(
            eng::DelayTime::create(2.0), eng::Place::create(eng::Vec2(200000 * rx(), 20000 * ry())),
            nullptr));
    }
    // A left hit celebrates at once. A right hit waits 2 s, or 5 s on the last stage.
    if (byLeftHit) {
        Navigate_To_Level();
    } else {
        scheduleOnce(schedule_selector(Phase10_ShootView::Navigate_To_Level), last ? 5.0 : 2.0);
    }
    if (last) MiniGameShell::raiseLevelNoSeq(10);
}

void Phase10_ShootView::Navigate_To_Level(float) {
    // Changes no scene: it starts the burst and the pulse of the level button, and leaving is up
    // to the player.
    MiniGameShell::celebrateWin(celebration, levelBtn);
}

void Phase10_ShootView::EnableTouch(float) {
    gunArmed = true;
}

void Phase10_ShootView::SFX_Vocal_Enable_Method(float) {
    voiceAllowed = true;
}

void Phase10_ShootView::level_Fail_Bg(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    // Everything except replay, a null sender included, goes to the shared answer, which sorts out
    // the rest by tag.
    if (!item || item->getTag() != MiniGameShell::kReplayTag) {
        MiniGameShell::onFailPopupItem(sender);
        return;
    }
    // Has to come before the counter is lowered: a second tap during the fade would lower it again
    // and replay an earlier stage. With one tap on stage 3 the counter goes to 2 and init brings
    // it back to 3; on stage 1 it passes through 0.
    if (MiniGameShell::sceneChangePending()) return;
    playSFX("other button.mp3");
    // The new scene raises the counter again, so the same stage is played.
    --Phase10_Level_Count;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kReplayFade, Phase10_ShootView::scene()));
}
