/*
 * Builds one darts stage and runs its clock, the handing over of each dart and the first half of a
 * throw. init creates the nodes, then setUpStage fills in and places them from the stage's table
 * row and schedules the first moveDarts. From then on dartCursor decides which dart moveDarts
 * brings to the hand. The touch handlers throw nothing themselves: they leave the start point, the
 * current point, the swipe flag and the landing points in members for the end of the touch.
 */
#include "games/target/phase6_hitview.h"

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "games/target/phase6_hitview_Data.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr const char* kTag = "phase6_hitview";
constexpr int kCelebrationZ = 1000000;
constexpr int kSeconds = 20;
constexpr double kFirstReady = 2.0;
constexpr double kHandOverTime = 0.5;
constexpr double kCloseHandAfter = 0.5;
constexpr float kTallShift = 44.0f;  // what the tall-screen fit takes off a touch's x

using dartsData::scaled;

// The position is in the parent's own coordinates, so a label on a board moves and scales with
// that board.
eng::Label* addLabel(eng::Node* parent, const char* text, float size, const eng::Color4B& colour,
                     const eng::Vec2& position, int z) {
    eng::Label* label = eng::Label::createWithTTF(text, "Impact", size);
    label->setTextColor(colour);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

}  // namespace

bool phase6_hitview::init() {
    if (!BaseScreen::init()) return false;
    EnabledKeyBack();
    Touch_Enable();
    addCelebrationLayer(kCelebrationZ);
    addLevelButton();

    throwReady = false;
    touchedHand = false;
    secondsLeft = kSeconds;
    dartCursor = 1;
    swipedOverHand = false;
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    // The first dart reaches the hand after 0.2 + 0.5 = 0.7 s in stage 1 and after 1.5 + 0.5 = 2.0
    // s in the later stages, so this delay covers both.
    scheduleOnce(schedule_selector(phase6_hitview::touchOn), kFirstReady);

    // The order matters: the markers are added to the target made by addScene, and setUpStage
    // writes to the target, boards and labels.
    addScene();
    addDartsAndMarkers();
    setUpStage();

    failPopup =
        MiniGameShell::addFailPopup(this, [this](eng::Ref* sender) { level_Fail_Bg(sender); });
    schedule(schedule_selector(phase6_hitview::TimerMethod), 1.0);

    applyTallScreenFit(background, 1.26f);
    addTouchListener();
    return true;
}

void phase6_hitview::addScene() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background =
        createSprite(this, "phase6_Bg_i_pad.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    // The target and the boards start at the origin with no stage scale; setUpStage gives them
    // both.
    target = createSprite(this, "phase6_target.png", eng::Vec2(), 2);
    board1 = createSprite(this, "phase6_board.png", eng::Vec2(), 0);
    board1->setFlippedX(true);
    board2 = createSprite(this, "phase6_board.png", eng::Vec2(), 0);

    distanceLabel1 = addLabel(board1, "", 40, eng::Color4B::BLACK, eng::Vec2(58, 121), 5);
    distanceLabel2 = addLabel(board2, "", 40, eng::Color4B::BLACK, eng::Vec2(90, 122), 5);
    stageLabel = addLabel(this, "", 45, eng::Color4B::WHITE, scaled({90, 640}), 5);
    stageLabel->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    dartsLeftLabel = addLabel(this, "5", 40, eng::Color4B::WHITE, scaled({100, 186}), 5);
    dartsLeftLabel->setScale(ScreenRatio::RX(), ScreenRatio::RY());

    bar = MiniGameShell::addProgressBar(this, {0, eng::Vec2(0, 0)});
    scoreBar = bar.fill;

    closedHand = createSprite(this, "phase6_close-hand.png", scaled(dartsData::kClosedHand), 0);
    closedHand->setVisible(false);
    extraHand = createSprite(
        this, "extra_hand.png",
        eng::Vec2(552.400024f * ScreenRatio::RX() + 45, -77.295799f * ScreenRatio::RY()), 0);
    extraHand->setVisible(false);
    openHand = createSprite(this, "phase6_open-hand.png", scaled(dartsData::kOpenHand), 0);

    aimHint = createSprite(this, "IndicationHand.png", scaled(dartsData::kHintLow), 3);
    aimHint->setOpacity(0);
    aimHint->setFlippedX(true);
    // One round takes about 4.2 s: a 3 s wait, a jump back to the low point, a fade in, 1 s of
    // rising and a fade out. The jump comes while the opacity is 0, so it is not seen.
    aimHint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(3.0), eng::MoveTo::create(0.0001, scaled(dartsData::kHintLow)),
        eng::FadeIn::create(0.1), eng::MoveTo::create(1.0, scaled(dartsData::kHintHigh)),
        eng::FadeOut::create(0.1), nullptr)));

    // Kept from the stage's pause menu, which is never offered.
    pauseBtn = eng::Sprite::create();
    pauseBtn->setVisible(false);
    pauseBtn->setScale(0);
    addChild(pauseBtn, 0);
}

void phase6_hitview::addDartsAndMarkers() {
    countdown = MiniGameShell::addCountdown(this, {0, "Impact", 5}, kSeconds);
    for (int i = 0; i < dartsData::kDarts; ++i) {
        darts[i] = createSprite(this, "phase6_dartsHit1.png", scaled(dartsData::kDartPlaces[i]), 3);
        darts[i]->setRotation(dartsData::kDartWaitRotation);
    }
    // Darts 4 and 5 wait in the same places as darts 1 and 2 and would overlap them, so they stay
    // hidden until moveDarts hands over the third.
    darts[3]->setVisible(false);
    darts[4]->setVisible(false);
    for (int i = 0; i < dartsData::kMarkers; ++i) {
        // As children of the target, the markers follow its place and scale in each stage, so one
        // table of points serves all five.
        markers[i] = eng::Sprite::create("fire.png");
        markers[i]->setPosition(dartsData::kMarkerTable[i]);
        markers[i]->setScale(0.5f);
        markers[i]->setVisible(false);
        target->addChild(markers[i], 100);
    }
}

void phase6_hitview::setUpStage() {
    // The stage is carried from scene to scene; anything but 1-5 (a -1 included) starts at 1.
    if (p6_levelNo < 1 || p6_levelNo > dartsData::kStages) {
        eng::logPrint(eng::LogPriority::Warn, kTag, "stage %d read as 1", p6_levelNo);
        // The correction goes into the carried variable itself, since checkScore reads it again to
        // choose the next stage. It also keeps the table index below within 0 to 4.
        p6_levelNo = 1;
    }
    const dartsData::Stage& stage = dartsData::kStageTable[p6_levelNo - 1];
    scheduleOnce(schedule_selector(phase6_hitview::moveDarts), stage.handOver);
    if (stage.voiceAfter) {
        // The sequence runs on the layer for about 2 + 0.5 + 2 = 4.5 s, so the stopAllActions of a
        // lost stage also cuts it short.
        runAction(eng::Sequence::create(
            SoundAction::create(stage.voice, dartsData::kStageOneVoiceLength, 0),
            eng::DelayTime::create(dartsData::kStageOneVoicePause),
            SoundAction::create(stage.voiceAfter, dartsData::kStageOneVoiceLength, 0), nullptr));
    } else {
        playSFX(stage.voice);
    }
    distanceLabel1->setString(stage.distance);
    distanceLabel2->setString(stage.distance);
    stageLabel->setString(stage.label);

    const float rx = ScreenRatio::RX() * stage.factor;
    const float ry = ScreenRatio::RY() * stage.factor;
    const struct {
        eng::Sprite* sprite;
        eng::Vec2 place;
    } placed[] = {{target, stage.target}, {board1, stage.board1}, {board2, stage.board2}};
    for (const auto& p : placed) {
        p.sprite->setScale(rx, ry);
        // The factor changes only the size, not the place. The shift is taken after scaling and
        // stays 120 whatever RX is: with RX at 1, the target's x is 517 - 120 = 397.
        const eng::Vec2 at = scaled(p.place);
        p.sprite->setPosition(at.x - dartsData::kStageShiftX, at.y);
    }
}

// --- the dart in hand and the clock ---------------------------------------------------------

void phase6_hitview::moveDarts(float) {
    // The cursor is 0 once the fifth dart has been put away, so the null dart here means that none
    // is left.
    eng::Sprite* dart = dartInPlay();
    if (!dart) {
        dartsLeftLabel->setString("0");
        return;
    }
    dart->setRotation(dartsData::kDartHeldRotation);
    dart->runAction(eng::MoveTo::create(kHandOverTime, scaled(dartsData::kThrowingPoint)));
    if (dartCursor == 3) {
        darts[3]->setVisible(true);
        darts[4]->setVisible(true);
    }
    // The count includes the dart in hand: dart 1 shows 5 and dart 5 shows 1.
    dartsLeftLabel->setString(std::to_string(6 - dartCursor));
    // This delay equals the dart's travel time, so the hand closes as the dart arrives.
    scheduleOnce(schedule_selector(phase6_hitview::displayCloseHand), kCloseHandAfter);
}

void phase6_hitview::displayCloseHand(float) {
    openHand->setVisible(false);
    closedHand->setVisible(true);
    extraHand->setVisible(true);
}

void phase6_hitview::TimerMethod(float) {
    --secondsLeft;
    MiniGameShell::showSeconds(countdown.text, secondsLeft);
    if (secondsLeft > 0) return;
    unschedule(schedule_selector(phase6_hitview::TimerMethod));
    // If the stage has been decided by then, checkScore returns at once, so this late call cannot
    // judge it twice.
    scheduleOnce(schedule_selector(phase6_hitview::checkScore), 1.0);
}

void phase6_hitview::touchOn(float) {
    throwReady = true;
}

// The cursor counts from 1 and the array from 0. Callers must test for null, which is the normal
// result after the last dart.
eng::Sprite* phase6_hitview::dartInPlay() const {
    return dartCursor >= 1 && dartCursor <= dartsData::kDarts ? darts[dartCursor - 1] : nullptr;
}

eng::Sprite* phase6_hitview::getDart(int number) const {
    return number >= 1 && number <= dartsData::kDarts ? darts[number - 1] : nullptr;
}

eng::Sprite* phase6_hitview::getMarker(int number) const {
    return number >= 1 && number <= dartsData::kMarkers ? markers[number - 1] : nullptr;
}

// Unlike the darts and markers, the landing points are stored under their own number, so nothing
// is subtracted and slot 0 is left out.
eng::Vec2 phase6_hitview::getLandingPoint(int index) const {
    return index >= 1 && index <= dartsData::kLandingPoints ? landingPoints[index] : eng::Vec2();
}

// --- touches -----------------------------------------------------------------------------

bool phase6_hitview::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    if (MiniGameShell::sceneChangePending()) return false;
    readTouch(touch);
    // A press taken by the level button returns before startPoint and touchedHand are written, so
    // it leaves the state of the throw as it was.
    if (tryLevelButton(MiniGameShell::levelExit())) return true;
    if (isIphone5) touchPoint.x -= kTallShift;
    startPoint = touchPoint;
    // The hand is tested whether it shows or not.
    if (closedHand->getBoundingBox().containsPoint(startPoint)) touchedHand = true;
    return true;
}

void phase6_hitview::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    if (MiniGameShell::sceneChangePending()) return;
    const eng::Vec2 point = readTouch(touch);
    // The box is tested even after displayCloseHand has hidden the open hand.
    if (openHand->getBoundingBox().containsPoint(point)) {
        aimHint->stopAllActions();
        // Stopping the loop can catch the hint half faded in, so it has to be hidden as well.
        aimHint->setVisible(false);
        swipedOverHand = true;
    }
    // The markers' places on screen, where a hit dart flies to in this layer.
    for (int i = 0; i < dartsData::kMarkers; ++i) {
        // The conversion takes in the target's current place and scale. Only slots 1 to 29 are
        // refreshed, and only when a touch moves; the points for misses, 30 to 32, are not touched
        // here.
        eng::Vec2 p = target->convertToWorldSpace(markers[i]->getPosition());
        if (isIphone5) p.x -= kTallShift;
        landingPoints[i + 1] = p;
    }
    // A touch that ends without moving leaves the point of an earlier move here.
    currentPoint = point;
    if (isIphone5) currentPoint.x -= kTallShift;
}
