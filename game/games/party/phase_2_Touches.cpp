// The touch rules of the blow-balloons scene: lids, picking, dragging, inflating, hanging.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "games/party/phase_2.h"
#include "toolkit/ScreenRatio.h"

using namespace phase2;

namespace {

constexpr const char* kClick = "other button.mp3";
constexpr float kTurned = -90;
constexpr double kPathTime = 1.5;
constexpr double kPathPause = 0.5;
const eng::Vec2 kParking(100000, 100000);
const eng::Vec2 kOutOfSight(10000, 10000);

// The fixed arguments after the file name mean one pass with no loop at full gain, so each call
// here is a single cue.
void playEffect(const char* file) {
    eng::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The level button leaves with every sound playing and the keyboard listener as it is.
BaseScreen::LevelExit levelExit() {
    BaseScreen::LevelExit exit;
    exit.sounds = BaseScreen::ExitSounds::Keep;
    exit.keyListenerOff = false;
    return exit;
}

// Expands the group's %d pattern into numbered files, starting at 1, and joins them into one
// animation. A group with 15 frames plays for 15 × 0.14 = 2.1 s. The buffer holds 63 characters
// and the end mark, and a longer name would be cut short.
eng::Animate* inflation(const Group& g) {
    std::vector<std::string> files;
    char name[64];
    for (int i = 1; i <= g.frameCount; ++i) {
        std::snprintf(name, sizeof name, g.frames, i);
        files.push_back(name);
    }
    return eng::Animate::create(eng::Animation::createWithFiles(files, kFrameTime));
}

}  // namespace

// Groups count from 1 and the table from 0, hence the - 1. The 50 margin and the lift are not
// scaled by the screen ratio. At ratio 1 the first row gives corner (140, 355) and size 115 by
// 115.
eng::Rect phase_2::nozzleRect(int k) {
    const Group& g = kGroupRows[groupOf(k) - 1];
    const float s = k == kWideNozzleBalloon ? kWideNozzleS : g.nozzleS;
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    return eng::Rect(g.nozzleX * rx - 50, g.nozzleY * ry + g.nozzleLift - 50, s * rx + 100,
                     s * ry + 100);
}

eng::Rect phase_2::hangRect(int k) {
    const Group& g = kGroupRows[groupOf(k) - 1];
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    return eng::Rect(g.hangX * rx - 50, g.hangY * ry - 50, g.probe * rx + 100, g.probe * ry + 100);
}

// The probe's corner sits on the centre of the bounding box and the probe extends from there
// towards larger x and y, so the balloon's other side does not count as reaching the hook.
eng::Rect phase_2::probeOf(int k) const {
    const eng::Rect box = getBalloon(k)->getBoundingBox();
    const float h = kGroupRows[groupOf(k) - 1].probe;
    return eng::Rect(box.getMidX(), box.getMidY(), h * ScreenRatio::RX(), h * ScreenRatio::RY());
}

// One touch can both open a lid and pick a balloon, since the result of openLid is not used.
// Returning true claims the touch even when nothing was hit, which is what lets its moves arrive.
bool phase_2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // With the dispatcher off after a hit no further touch arrives; this one goes on.
    tryLevelButton(levelExit());
    openLid();
    pickBalloon();
    return true;
}

bool phase_2::openLid() {
    for (int box = 0; box < kBoxes; ++box) {
        eng::Sprite* lid = lids[box];
        if (!isTouched(lid)) continue;
        playEffect(kClick);
        // Stopped before the move, since a running action could shift the lid away from its
        // parking place, where no tap reaches it.
        lid->stopAllActions();
        lid->setPosition(kParking);
        hands[kLidHand]->setPosition(kOutOfSight);
        if (box == 0) {
            hands[kPathHand]->setVisible(true);
            startPathLoop();
        }
        return true;
    }
    return false;
}

// The hand runs from the blue box to the nozzle for ever; picks only hide it.
void phase_2::startPathLoop() {
    eng::BezierConfig path;
    path.controlPoint_1 = at(kPathControl1);
    path.controlPoint_2 = at(kPathControl2);
    path.endPosition = at(kPathEnd);
    // BezierTo starts from wherever the hand stands, so the zero-time move back is what makes each
    // round follow the same curve. A round lasts 1.5 + 0.5 = 2 s.
    hands[kPathHand]->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::BezierTo::create(kPathTime, path), eng::DelayTime::create(kPathPause),
        eng::MoveTo::create(0, at(kHandRows[kPathHand].at)), nullptr)));
}

// Lids are not consulted: a balloon under a closed lid is picked through it.
void phase_2::pickBalloon() {
    for (int k = 1; k <= kBalloons; ++k) {
        // -1 means that no balloon is in hand. Checked on every pass, this also ends the loop
        // after a pick, so where balloons overlap the lowest number wins.
        if (selectedBalloon != -1) return;
        if (balloonHung[k - 1] == 1 || !isTouched(getBalloon(k))) continue;
        hands[kPathHand]->setVisible(false);
        playEffect(kClick);
        getBalloon(k)->setLocalZOrder(5);
        // Set before wire_indication_pos, which takes no argument and so cannot be told the group.
        hintGroup = groupOf(k);
        wire_indication_pos();
        selectedBalloon = k;
    }
}

void phase_2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Busy guard: the 2 s after an inflation starts.
    if (background->getNumberOfRunningActions() > 0) return;
    // Keeps the table and balloon lookups below in range, and drops moves made with nothing in
    // hand.
    if (selectedBalloon < 1 || selectedBalloon > kBalloons) return;
    const int k = selectedBalloon;
    const Group& g = kGroupRows[groupOf(k) - 1];
    eng::Sprite* balloon = getBalloon(k);

    if (k == kOffsetBalloon)
        balloon->setPosition(touchPoint.x + kOffsetX, touchPoint.y + kOffsetY);
    else
        balloon->setPosition(touchPoint);
    if (inflated == 1) {
        hands[kHookHand]->setVisible(true);
        if (g.turnWhileDragged) balloon->setRotation(kTurned);
    } else {
        hands[kNozzleHand]->setVisible(true);
    }

    // Three ways on: a deflated balloon at the nozzle is inflated and goes on to the hook test, a
    // deflated one elsewhere stops here, and a blown-up one goes straight to the hook test.
    if (inflated == 0 && balloon->getBoundingBox().intersectsRect(nozzleRect(k)))
        inflate(k);
    else if (inflated != 1)
        return;
    // Also in the move that started the inflation, from the blown-up position.
    if (probeOf(k).intersectsRect(hangRect(k))) hang(k);
}

void phase_2::inflate(int k) {
    const Group& g = kGroupRows[groupOf(k) - 1];
    eng::Sprite* balloon = getBalloon(k);
    playEffect("balloon air.mp3");
    // Cancels praise still waiting from an earlier inflation, so the delay starts afresh.
    unschedule(schedule_selector(phase_2::vocal_main));
    scheduleOnce(schedule_selector(phase_2::vocal_main), kPraiseDelay);
    // The delay changes nothing on the background. It serves as a timer, because onTouchesMoved
    // returns while the background has a running action; another action run on this node would
    // block dragging too.
    background->runAction(eng::DelayTime::create(kBusyTime));
    balloon->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    hands[kNozzleHand]->setVisible(false);
    balloon->setPosition(g.blownX * ScreenRatio::RX(), g.blownY * ScreenRatio::RY());
    balloon->runAction(inflation(g));
    // A touch under way gets its moves again once the lock ends.
    DisableTouch();
    scheduleOnce(schedule_selector(phase_2::settouch), kTouchLock);
    partical_create();
    inflated = 1;
}

void phase_2::hang(int k) {
    const int group = groupOf(k);
    const Group& g = kGroupRows[group - 1];
    eng::Sprite* balloon = getBalloon(k);
    hands[kHookHand]->setVisible(false);
    playEffect("Partical.m4a");
    // The position places the anchor point, so with the anchor on the left edge the balloon
    // stretches to the right of its hanging point.
    if (g.leftAnchorWhenHung) balloon->setAnchorPoint(eng::Vec2(0, 0.5f));
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    if (k == kShiftedHungBalloon)
        balloon->setPosition(kShiftedHungX * rx + kShiftedHungDx, g.hungY * ry);
    else
        balloon->setPosition(g.hungX * rx + g.hungDx, g.hungY * ry);
    if (g.turnWhenHung) balloon->setRotation(kTurned);
    // Balloons count from 1 and the array from 0. The mark keeps pickBalloon from taking this one
    // down again, while one hung balloon is enough to mark its whole group done.
    balloonHung[k - 1] = 1;
    groupDone[group - 1] = 1;
    hangWire = g.hangWire;
    inflated = 0;
    ballon_paricals();
    selectedBalloon = -1;
}

// Lifting the finger keeps the selection. The balloon stays where it was left and the next touch
// carries it on from any point, until hang sets selectedBalloon back to -1.
void phase_2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
}
