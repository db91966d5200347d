// The serving scene's end: eat with its confetti and eat mode (drinking and bites), the
// well-done overlay of level 4; the gift is the chain finish's own.

#include <vector>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "shell/welldone.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

using namespace serving;

namespace {

constexpr double kGuard = 4.0, kButtonOut = 1.0, kPopupOut = 2.0, kEatModeAfter = 2.0;
constexpr float kOutBy = -1500;
// With a first wait of 0.1 s and 50 repeats 0.1 s apart, the last piece comes about 5.1 s after
// the start.
constexpr double kConfettiLock = 100, kConfettiEvery = 0.1;
constexpr unsigned kConfettiRepeats = 50;  // 51 pieces: the first call and 50 repeats
constexpr double kEatLock = 3.0, kEatVoiceAfter = 3.0, kLabelIn = 0.5, kLabelFade = 0.5;
constexpr double kDrinkAfter = 1.0, kLabelOut = 0.5, kBiteFrame = 0.1;
constexpr int kCanvasZ = 10, kBiteZ = 100;
constexpr const char* kEatVoice = "Go Ahead it's ready to eat.mp3";

eng::MoveBy* outOfView(double seconds) {
    return eng::MoveBy::create(seconds, eng::Vec2(0, kOutBy));
}

}  // namespace

// Sends the buttons and the popup down out of view and starts the confetti. Eat mode follows after
// 2 s, the time the popup needs to leave.
void Phase3_Part6::Eat() {
    background->runAction(eng::DelayTime::create(kGuard));
    eatBtn->runAction(outOfView(kButtonOut));
    popupBg->runAction(outOfView(kPopupOut));
    giftBtn->runAction(outOfView(kButtonOut));
    TapSound();
    endPopupShown = false;
    TapEffect(eatBtn);
    playVocal("you want to eat it then tap on it.mp3", 10);
    ViewComplete();
    scheduleOnce(schedule_selector(Phase3_Part6::createTapToEat), kEatModeAfter);
}

// Touch_Method gets 100 s here, but createTapToEat() calls it again with 3 s when eat mode begins.
void Phase3_Part6::ViewComplete() {
    Touch_Method(static_cast<float>(kConfettiLock));
    playSFX("Particle Sound.mp3");
    schedule(schedule_selector(FinalPart::ViewCompletePaticle), kConfettiEvery, kConfettiRepeats,
             kConfettiEvery);
}

// Rearranges the scene for eating: the panel is parked, pieces are baked into the canvas, layers
// are reordered and the overlay is redrawn last, once everything it shows is in place.
void Phase3_Part6::createTapToEat(float) {
    // A lambda has no selector to be known by, so it is scheduled under a string key.
    scheduleOnce([this](float) { playVocal(kEatVoice, 9); }, kEatVoiceAfter, "fdfs");
    Touch_Method(static_cast<float>(kEatLock));
    nextBtn->setTag(2);
    for (eng::Sprite* part : {panelBack, panelPrev, panelNext})
        part->setPosition(MilkshakeScene::parked());
    for (eng::Sprite* slot : panelSlots) slot->setPosition(MilkshakeScene::parked());

    // Fruit and toppings become part of the cream canvas, which bites can erase; stickers stay
    // on as they are, no longer to be moved.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    creamCanvas->clear(0, 0, 0, 0);
    creamCanvas->setPosition(win.width / 2, win.height / 2);
    creamCanvas->setLocalZOrder(kCanvasZ);
    std::vector<eng::Node*> pieces;
    creamCanvas->begin();
    // The pieces are only collected during the walk and removed after it, since removing children
    // while they are being visited would disturb the walk.
    forEachPiece([&pieces](eng::Node* piece) {
        if (auto* widget = dynamic_cast<ScaleRotSprite*>(piece)) widget->visitStiker();
        pieces.push_back(piece);
    });
    creamCanvas->end();
    // From here on the pieces exist only as pixels of the canvas, which is what lets a bite take
    // part of one away.
    for (eng::Node* piece : pieces) piece->removeFromParent();
    disableStickers();

    enterTool(eatLabel, false, static_cast<float>(kEatLock), static_cast<float>(kLabelIn));
    eatLabel->runAction(eng::Sequence::create(eng::DelayTime::create(kEatLock),
                                              TagChangeAction::create(unsigned(kDone)),
                                              eng::FadeIn::create(kLabelFade), nullptr));
    straw->setTexture(milkshake::formatName("Pipe_%d.png", selectedStraw));
    // The juice goes just above the straw. Around the cream, the overlay is one step above it and
    // the glass two, so the glass draws over the overlay.
    glassJuice->setLocalZOrder(straw->getLocalZOrder() + 1);
    if (eng::Sprite* glass = chosenGlass())
        glass->setLocalZOrder(creamSprite->getLocalZOrder() + 2);
    // This is the brush that followed the jar during the pour, so its picture, rotation, place and
    // scale are all set anew for the cream.
    toolBrush->setTexture("IceCeramBrush.png");
    toolBrush->setRotation(0);
    toolBrush->setPosition(creamSprite->getPosition());
    toolBrush->setScale(creamSprite->getScaleX());
    overlayTexture->setPosition(win.width / 2, win.height / 2);
    overlayTexture->setLocalZOrder(creamSprite->getLocalZOrder() + 1);
    TapToEatMask();
}

// Draws the overlay from the nodes' current places, so it has to run after they are set.
void Phase3_Part6::TapToEatMask() {
    if (eng::Sprite* glass = chosenGlass()) glassBrush->setPosition(glass->getPosition());
    redrawOverlay({background, chosenFront(), straw}, {toolBrush, glassBrush});
}

// --- drinking and bites --------------------------------------------------------------------

bool Phase3_Part6::onDrink() const {
    return isTouched(chosenGlass()) || isTouched(creamSprite);
}

// Starts a touch in eat mode. The bite is armed before the test for the drink, so a tap beside the
// glass can bite too, for instance on a topping.
void Phase3_Part6::beginDrinking() {
    biteArmed = true;
    if (!onDrink()) return;
    touchAnchor = touchPoint;
    // Held on the glass, it drinks every frame from 1 s on, whatever the finger does next,
    // until it lifts.
    schedule(schedule_selector(Phase3_Part6::drinkItem), 0, eng::kRepeatForever, kDrinkAfter);
    if (nextBtn->getOpacity() == 255) return;
    playRubSFX("Tool Entry & Exit 4.mp3");
    eatLabel->runAction(eng::Sequence::create(eng::MoveBy::create(kLabelOut, eng::Vec2(-1000, 0)),
                                              eng::ScaleTo::create(0, 0), nullptr));
}

// With the anchor at y 500, a move to 490 drinks one step and makes 490 the anchor. A move back to
// 495 sends the anchor to y -1000, below later touch points, so the downward test fails until a
// new touch on the drink sets it again.
void Phase3_Part6::drinkOnMove() {
    if (touchAnchor.distance(touchPoint) > kBiteTolerance) biteArmed = false;
    if (!onDrink()) return;
    // Dragged down over the glass it drinks a step per move; once it turns upward the anchor
    // goes out of reach, and this touch drinks no more by moving.
    if (touchAnchor.y > touchPoint.y) {
        touchAnchor = touchPoint;
        drinkStep();
    } else {
        touchAnchor = eng::Vec2(0, -1000);
    }
}

void Phase3_Part6::drinkItem(float) {
    drinkStep();
}

// Lowers juice and cream by one unit. The juice disappears below kDrinkFloor, and the cream going
// below it ends the drink: cream that starts 250 above the floor ends it on step 251. drinkDone
// lets the ending run once, as further steps may still arrive.
void Phase3_Part6::drinkStep() {
    glassJuice->setPositionY(glassJuice->getPositionY() - 1);
    if (glassJuice->getPositionY() < kDrinkFloor) glassJuice->setVisible(false);
    creamSprite->setPositionY(creamSprite->getPositionY() - 1);
    if (creamSprite->getPositionY() >= kDrinkFloor || drinkDone) return;
    drinkDone = true;
    // The level number is set before the overlay is created.
    RunningLevel = finish_.wellDoneLevel;
    wellDone = welldone::create();
    if (wellDone) addChild(wellDone, welldone::kOverlayZ);
    creamSprite->setVisible(false);
}

// Takes a bite when the finger lifts, provided it stayed within kBiteTolerance. The flag is
// cleared at once, so one touch gives one bite.
void Phase3_Part6::endDrinking() {
    if (!biteArmed) return;
    biteArmed = false;
    eng::Sprite* brush = eng::Sprite::create(
        milkshake::formatName("eatBrush_%d.png", 1 + int(eng::arc4random() % kEatBrushes)));
    // The canvas keeps its colour times one minus the brush's colour: where the brush is 1 nothing
    // remains, at 0.25 a value of 0.8 becomes 0.6, and black leaves the canvas as it was.
    brush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_COLOR});
    brush->setPosition(touchPoint);
    creamCanvas->begin();
    brush->visit();
    creamCanvas->end();
    playSFX("Tap to eat.mp3");
    eng::Sprite* crumbs = createSprite(this, "eat_bite_1.png", touchPoint, kBiteZ);
    eng::Animation* fall =
        eng::Animation::createWithFiles({"eat_bite_2.png", "eat_bite_3.png"}, kBiteFrame);
    // The crumbs remove themselves after their two frames, 0.2 s in all.
    crumbs->runAction(
        eng::Sequence::create(eng::Animate::create(fall), eng::RemoveSelf::create(), nullptr));
}
