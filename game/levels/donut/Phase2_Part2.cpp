/*
 * Runs the rolling step as a small state machine whose state is the dough's tag. The touch methods
 * grab, move and let go of the pin and keep touchPoint current, while update compares pin, finger
 * and dough on each call and starts a squash when the dough is idle. A squash raises the tag when
 * it ends, so progress depends on how long the pin is held over the finger and not on the distance
 * rolled.
 */
#include "levels/donut/Phase2_Part2.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/donut/Phase2_Part3.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

namespace {

// The pin follows the finger on both axes only inside this box (edges included); beyond its
// sides only vertically, beyond its top or bottom only horizontally.
constexpr float kMinX = 200, kMaxX = 468, kMinY = 100, kMaxY = 924;
constexpr double kSquashStep = 0.15;
constexpr float kLiftLock = 0.1f;

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part2";
    v.openingVoice = "In order to make proper use of rolling pan drag it up and down.mp3";
    v.updateAtInit = true;
    return v;
}

eng::Vec2 windowCentre() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

}  // namespace

Phase2_Part2::Phase2_Part2() : PartScene(row()) {}

eng::Scene* Phase2_Part2::nextPartScene() {
    return Phase2_Part3::createScene();
}

eng::Sprite* Phase2_Part2::createBackground() {
    eng::Sprite* bg = createSprite(this, "Ph2_Part2_bg.png", windowCentre());
    board = createSprite(this, "Ph2_Part2_1.png", windowCentre());
    return bg;
}

void Phase2_Part2::Create_PlayArea() {
    flour = createSprite(this, "ph2_part5_flour_1.png", windowCentre());
    dough = createSprite(this, "ph2_Part2_Shap_1.png", windowCentre());
    dough->setTag(1);
    pin = createSprite(this, "Ph2_Part2_2.png", 0, 1100);
    pin->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3), eng::CallFunc::create([]() { ToolEntry(); }),
        eng::EaseBackOut::create(eng::MoveTo::create(0.5, windowCentre())), nullptr));

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    if (hintUpper)
        hintUpper->TwoWayHintAnimation(0.9f, rx * win.width / 2, win.height / 2 - 100,
                                       rx * win.width / 2, ry * win.height / 2 + 100, -1, 2.0f);
}

bool Phase2_Part2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (tryLevelButton()) return true;
    if (tryNextButton()) return true;
    if (pin && dough->getTag() != kRolled && isTouched(pin)) {
        if (hintUpper) hintUpper->HideHint();
        TapButtonSound();
        dragging = true;
        // Keeps the grabbed point under the finger: a pin at (310, 420) touched at (300, 400)
        // gives (10, 20), which each move adds again. Without it the pin's middle would jump to
        // the finger.
        pinOffset = pin->getPosition() - touchPoint;
        hideUI();
    }
    return true;
}

void Phase2_Part2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!dragging) return;
    const eng::Vec2 p = touchPoint;
    // The sides are tested first, so with the finger in a corner such as (150, 50) the pin still
    // follows vertically.
    if (p.x < kMinX || p.x > kMaxX)
        pin->setPositionY(p.y + pinOffset.y);
    else if (p.y < kMinY || p.y > kMaxY)
        pin->setPositionX(p.x + pinOffset.x);
    else
        pin->setPosition(p + pinOffset);
    if (board->getNumberOfRunningActions() == 0) {
        // The delay only keeps the board busy for 1.82 s, so the sound starts again on the first
        // move after that and not on every move.
        board->runAction(eng::DelayTime::create(kRollSoundGap));
        rollSoundId = audio()->playEffect("Rollor Move.mp3", false, 1.0f, 0.0f, 1.0f);
    }
}

void Phase2_Part2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!dragging) return;
    audio()->stopEffect(rollSoundId);
    dragging = false;
    showUI();
    Touch_Method(kLiftLock);
    // A cycle under way is dropped before its stage change.
    dough->stopAllActions();
    // A cycle stopped half way can leave the dough at 0.9 by 1.1. Its closing tag change is
    // dropped with it, so an unfinished squash does not count and the same stage starts over.
    dough->runAction(eng::ScaleTo::create(0.1, 1.0f));
}

void Phase2_Part2::update(float) {
    if (!dough) return;
    // When the box limits hold the pin back and the finger leaves it, no new cycle starts; one
    // already running goes on to its end.
    if (dragging && dough->getTag() < kRolled && dough->getNumberOfRunningActions() == 0 &&
        pin->getBoundingBox().containsPoint(touchPoint))
        squash();
    if (dough->getTag() == kRolled) {
        audio()->stopEffect(rollSoundId);
        // Ends these calls, so the next button is asked for once. With dragging cleared below,
        // lifting the finger makes onTouchesEnded return early.
        unscheduleUpdate();
        showNextButton(0.5);
        showUI();
        dragging = false;
    }
}

// Two squeezes each way, then the next stage; the pictures of the cycle's stage show at once.
void Phase2_Part2::squash() {
    const int stage = dough->getTag();
    auto squeeze = [](float sx, float sy) {
        return eng::Sequence::create(eng::ScaleTo::create(kSquashStep, sx, sy),
                                     eng::ScaleTo::create(kSquashStep, 1.0f), nullptr);
    };
    // Each squeeze is two steps of 0.15 s, so four take 8 x 0.15 = 1.2 s. In stage 3 the pictures
    // numbered 3 show at the start and the tag becomes 4 at the end. The last cycle goes from 7 to
    // 8, so no picture 8 is asked for.
    dough->runAction(eng::Sequence::create(
        squeeze(0.9f, 1.1f), squeeze(1.1f, 0.9f), squeeze(0.9f, 1.1f), squeeze(1.1f, 0.9f),
        TagChangeAction::create(static_cast<unsigned>(stage + 1)), nullptr));
    dough->setTexture("ph2_Part2_Shap_" + std::to_string(stage) + ".png");
    flour->setTexture("ph2_part5_flour_" + std::to_string(stage) + ".png");
}
