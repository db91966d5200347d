// Phase2_Part1: blending the batter with the electric blender (counts frames) or the spoon
// (counts moves), in two passes with a bowl of mixture poured in between.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "levels/donut/DonutMotions.h"
#include "levels/donut/Phase2_Part1.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace batter;

namespace {

constexpr int kBlender = 1, kSpoon = 2;
constexpr double kFrame = 0.1;
// Each pair is the last two arguments of an enterTool or exitTool call: this one brings the chosen
// tool in, kLeave sends a tool or the bowl away, and kBowl brings the mixture bowl in.
constexpr float kToolDelay = 2.0f, kToolFactor = 2.0f;
constexpr float kLeaveDelay = 0.2f, kLeaveFactor = 0.2f;
constexpr float kBowlDelay = 0.5f, kBowlFactor = 0.5f;
constexpr float kChoiceLock = 2.0f;
constexpr float kButtonTravel = 500.0f;
constexpr double kBatterTurn = 8.0;
constexpr Spot kTapHintAtMixture{671, 585, 0, 150};
const eng::Vec2 kParked(100000.0f, 100000.0f);

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

eng::Action* loop(const std::vector<std::string>& frames) {
    return eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFiles(frames, kFrame)));
}

// The stream's four pictures, one every 0.1 s, for the life of the scene.
eng::Action* streamLoop() {
    return eng::RepeatForever::create(eng::Sequence::create(
        ImageChangeAction::create("phaes_2_yellow_flour1.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour2.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour3.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour4.png", kFrame), nullptr));
}

// Returns its argument, so a sprite can be created, hidden and stored in one expression.
eng::Sprite* hidden(eng::Sprite* sprite) {
    sprite->setVisible(false);
    return sprite;
}

// True once a slide has finished. A node that runs a RepeatForever, such as the stir sign, never
// counts as idle.
bool idle(const eng::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

}  // namespace

// Builds the sprites of both passes ahead of time; the popup's panel and buttons are made in
// mixing_popup_open. The tools and the mixture bowl are sent out at once with zero delay and
// factor, and enterTool brings them back when their turn comes. A parent must exist before its
// streams and heads are attached.
void Phase2_Part1::buildBlendParts() {
    m_.spoon = createSprite(this, "L1_1_Soppn_Mixer.png", Spot{586, 526, -50, 100}.at(), 20);
    exitTool(m_.spoon, true, 0, 0);
    m_.blender = createSprite(this, "L1_1_Grainder.png", Spot{600, 426, 50, 200}.at(), 20);
    exitTool(m_.blender, true, 0, 0);

    const float wb = m_.blender->getContentSize().width;
    const float ws = m_.spoon->getContentSize().width;
    m_.blenderStream = hidden(
        createSprite(m_.blender, "phaes_2_yellow_flour1.png", Spot{wb / 2 - 40, 20}.at(), 0));
    m_.blenderStream->runAction(streamLoop());
    m_.spoonStream = hidden(
        createSprite(m_.spoon, "phaes_2_yellow_flour1.png", Spot{ws / 2 - 160, 10}.at(), 20));
    m_.spoonStream->runAction(streamLoop());

    // The three head pictures share this one place, so showing one and hiding the other two looks
    // like a change of state. headAtRest is the one left visible here.
    const Spot head{wb / 2 - 117, 80};
    m_.headSpinning =
        hidden(createSprite(m_.blender, "used_inner_side_animaiont_1.png", head.at(), -1));
    m_.headSpinning->runAction(
        loop({"used_inner_side_animaiont_1.png", "used_inner_side_animaiont_2.png"}));
    // countEvent looks up its steps by this tag, so it must hold the first pass's stage before any
    // event is counted.
    m_.headSpinning->setTag(kPassOne);
    m_.headInBatter =
        hidden(createSprite(m_.blender, "used_out_side_animaiont_1.png", head.at(), -1));
    m_.headInBatter->runAction(
        loop({"used_out_side_animaiont_1.png", "used_out_side_animaiont_2.png"}));
    m_.headAtRest = createSprite(m_.blender, "used_inner_side_animaiont_1.png", head.at(), -1);

    // Stays hidden until the 50th counted event, when the first row of kBlendSteps reveals it over
    // the loose ingredients.
    m_.batter = hidden(createSprite(this, "Animaiont_GrIder_1.png", Spot{397, 595, 0, 20}.at(), 2));

    m_.mixtureBowl = createSprite(this, "L1_1_buwl-up.png", Spot{752, 656, 0, 150}.at(), 2);
    createSprite(m_.mixtureBowl, "L1_1_buwl-back.png", Spot{226, 182}.at(), -1);
    const eng::Size bowl = m_.mixtureBowl->getContentSize();
    createSprite(m_.mixtureBowl, "L1_1_mixture.png", bowl.width / 2, bowl.height / 2, -1);
    exitTool(m_.mixtureBowl, true, 0, 0);

    m_.pourStream = createSprite(this, "MIxture-1.png", Spot{556, 454, 0, 150}.at(), 2);
    m_.pourStream->setScale(0.6f);
    // Made clear rather than invisible, because the pour shows it with a FadeTo, which changes
    // opacity and not visibility.
    m_.pourStream->setOpacity(0);
    m_.pourStream->runAction(loop({"MIxture-1.png", "MIxture-2.png"}));

    // Carries the picture that ends pass 1 and lies one z-order below the batter. The pour shows
    // it and fades it out while the batter itself changes to the next picture.
    m_.fadingBatter = hidden(createSprite(this, "Animaiont_GrIder_4.png", Spot{397, 595}.at(), 1));
    m_.stirSign = hidden(createSprite(this, "L2_1_reverse.png", Spot{382, 602}.at(), 2));
    m_.stirSign->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.2, -20), eng::RotateTo::create(0.2, 20),
                              eng::RotateTo::create(0.2, 0), nullptr)));
}

void Phase2_Part1::setBlendStage(int stage) {
    m_.headSpinning->setTag(stage);
}

// Null until a popup button has been chosen. tipBox and endPassOne use the result unchecked, so
// they may run only after the choice.
eng::Sprite* Phase2_Part1::chosenTool() const {
    return blendChoice == kBlender ? m_.blender : blendChoice == kSpoon ? m_.spoon : nullptr;
}

// --- the popup ----------------------------------------------------------------------------

void Phase2_Part1::mixing_popup_open(float) {
    vocalId = audio()->playEffect("Use the electric blender to blend it more quickly.mp3", false,
                                  1.0f, 0.0f, 1.0f);
    PopUpEntry();
    m_.panel = createSprite(this, "Complete_PopupBg.png", 384, 512, 30);
    // update may pass its first test from now on, but nothing moves until a tool is chosen and
    // grabbed.
    blendPhase = true;
    popupShown = true;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float travel[] = {kButtonTravel, -kButtonTravel};
    eng::Sprite** buttons[] = {&m_.leftButton, &m_.rightButton};
    for (int i = 0; i < 2; ++i) {
        // The buttons start 500 units outside their resting places, which lie 192 either side of
        // the centre. In a window 768 wide the left one starts at 384 - 692 = -308 and slides to
        // 192, the right one goes from 1076 to 576.
        const float x = win.width / 2 + (i == 0 ? -1 : 1) * (192 + kButtonTravel);
        eng::Sprite* button = createSprite(this, "Common_KniefButton.png", x, win.height / 2, 30);
        const eng::Size size = button->getContentSize();
        eng::Sprite* thumb = createSprite(button, "phase_2_thumb_" + std::to_string(i + 1) + ".png",
                                          size.width / 2, size.height / 2);
        button->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            eng::EaseBackOut::create(eng::MoveBy::create(0.7, eng::Vec2(travel[i], 0))), nullptr));
        if (i == 1) wobble(thumb, 1.2);
        *buttons[i] = button;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(0.7),
                                    SoundAction::create("tool entry.mp3", 0.31f, 0), nullptr));
    playSFX("It's time to Stear it together.mp3");
}

// Handles a choice first, then a grab. A button counts only when idle, so not during its slide in,
// which ends after 0.5 + 0.7 = 1.2 s. Choosing one starts the exit of both, so the other is no
// longer idle and the same touch cannot choose twice.
bool Phase2_Part1::blendTouchBegan() {
    eng::Sprite* buttons[] = {m_.leftButton, m_.rightButton};
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* button = buttons[i];
        if (!button || !idle(button) || !isTouched(button)) continue;
        popupShown = false;
        // Must be set before enterTool below, since chosenTool reads it. Index 0 is the left
        // button, with thumb picture 1.
        blendChoice = i == 0 ? kBlender : kSpoon;
        TapEffect(button);
        TapButtonSound();
        Touch_Method(kChoiceLock);
        m_.leftButton->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            eng::EaseBackIn::create(eng::MoveBy::create(0.7, eng::Vec2(-kButtonTravel, 0))),
            nullptr));
        m_.rightButton->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            eng::EaseBackIn::create(eng::MoveBy::create(0.7, eng::Vec2(kButtonTravel, 0))),
            nullptr));
        // The buttons need 0.5 + 0.7 = 1.2 s to leave, so the panel stays until they are gone and
        // then jumps away in a move of zero length.
        m_.panel->runAction(eng::Sequence::create(eng::DelayTime::create(1.2),
                                                  eng::MoveTo::create(0, kParked), nullptr));
        runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                        SoundAction::create("Tool Entry & Exit 4.mp3", 0.63f, 0),
                                        nullptr));
        enterTool(chosenTool(), true, kToolDelay, kToolFactor);
        m_.stirSign->runAction(
            eng::Sequence::create(eng::DelayTime::create(3.0), eng::Show::create(), nullptr));
    }

    // The tool may be taken while it still slides in.
    eng::Sprite* tool = chosenTool();
    if (tool && isTouched(tool)) {
        hideUI();
        grabbing = true;
        // Keeps the tool from jumping to the finger. A tool at (400, 500) touched at (380, 450)
        // gives (20, 50), which is added to the touch point on later steps.
        grabOffset = tool->getPosition() - touchPoint;
        TapButtonSound();
        m_.stirSign->runAction(eng::Hide::create());
    }
    // Still true when no button was hit, so the caller goes no further while a choice is due.
    return popupShown;
}

// --- the pour between the passes ----------------------------------------------------------

bool Phase2_Part1::tryPour() {
    // Accepts one tap, after pass 1 has ended and the bowl has finished sliding in. Setting the
    // stage to pass 2 below makes the first test refuse a second tap.
    eng::Sprite* bowl = m_.mixtureBowl;
    if (getBlendStage() != kWaitingForPour || !idle(bowl) || !isTouched(bowl)) return false;
    bowl->runAction(eng::RotateTo::create(0.1, -20));
    m_.fadingBatter->setVisible(true);
    m_.fadingBatter->runAction(eng::FadeTo::create(1.0, 0));
    setBlendStage(kPassTwo);
    // This picture has no row in kBlendSteps: it is set here, between picture 4 at the end of pass
    // 1 and picture 6 in pass 2.
    m_.batter->setTexture("Animaiont_GrIder_5.png");
    Touch_Method(kChoiceLock);
    if (hintUpper) hintUpper->HideHint();
    TapButtonSound();
    runAction(eng::Sequence::create(SoundAction::create("sugar pour.mp3", 1.33f, 0),
                                    SoundAction::create("sugar pour.mp3", 1.33f, 0), nullptr));
    // The stream appears at 0.1 s in a fade of zero length and stays for 2 s, so afterPour runs
    // about 2.1 s after the tap.
    m_.pourStream->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1), eng::FadeTo::create(0, 255), eng::DelayTime::create(2.0),
        eng::CallFunc::create([this]() { afterPour(); }), nullptr));
    return true;
}

void Phase2_Part1::afterPour() {
    if (hintUpper) hintUpper->HideHint();
    m_.pourStream->setOpacity(0);
    exitTool(m_.mixtureBowl, true, kLeaveDelay, kLeaveFactor);
    m_.stirSign->runAction(
        eng::Sequence::create(eng::DelayTime::create(3.5), eng::Show::create(), nullptr));
    enterTool(chosenTool(), true, kToolDelay, kToolFactor);
    // endPassOne cleared this flag; without it update would ignore the tool when it is grabbed
    // again.
    blendPhase = true;
    Touch_Method(kChoiceLock);
}

// --- blending -----------------------------------------------------------------------------

eng::Rect Phase2_Part1::tipBox(float side) const {
    // The blender head's place; the spoon's tip is the same point in the spoon's own space.
    const eng::Vec2 local(m_.blender->getContentSize().width / 2 - 117, 80);
    // Going through world space takes in the tool's current position and rotation, and gives a
    // point in the layer's units, as the areas are.
    const eng::Vec2 tip = convertToNodeSpace(chosenTool()->convertToWorldSpace(local));
    // The box starts 5 units left of and below the tip. For a tip at (400, 500), side 10 spans 395
    // to 405 across, with the tip in the middle, while side 5 spans 395 to 400, with the tip at
    // its upper right corner.
    return {tip.x - 5, tip.y - 5, side, side};
}

// The blender does all its work here: a frame with the tip in the area counts as one event, so
// holding it still is enough. For the spoon this step handles the position, stream and sound, and
// counting is left to blendTouchMoved.
void Phase2_Part1::update(float) {
    if (!blendPhase || !grabbing) return;
    eng::Sprite* tool = chosenTool();
    if (!tool) return;
    tool->setPosition(touchPoint + grabOffset);

    if (blendChoice == kBlender) {
        const bool inside = tipBox(5).intersectsRect(kBlenderArea.at());
        m_.headSpinning->setVisible(!inside);
        m_.headInBatter->setVisible(inside);
        m_.headAtRest->setVisible(false);
        m_.blenderStream->setVisible(inside);
        if (inside) {
            m_.stirSign->setVisible(false);
            // Without this test a new loop would start on each frame, and stopBlendSound could end
            // just the latest, as one id is kept.
            if (!blendSoundOn) {
                blendSoundId = playToolkitEffect("blender.mp3", true);
                blendSoundOn = true;
            }
            // Starting a turn only when none is running keeps the speed at 360 degrees in 8 s;
            // overlapping RotateBy actions would add up.
            if (idle(m_.batter)) m_.batter->runAction(eng::RotateBy::create(kBatterTurn, 360));
            countEvent();
        } else {
            // The batter keeps the angle it has reached, and a later turn goes on from there.
            m_.batter->stopAllActions();
            stopBlendSound();
        }
        return;
    }

    // This area is wider than the one used for counting, so the spoon can sound and show its
    // stream at the edge without making progress.
    if (tipBox(10).intersectsRect(kSpoonSoundArea.at())) {
        m_.spoonStream->setVisible(true);
        m_.stirSign->setVisible(false);
        if (!blendSoundOn) {
            blendSoundId = playToolkitEffect("liquid mixing.mp3", true);
            blendSoundOn = true;
        }
    } else {
        m_.spoonStream->setVisible(false);
        m_.batter->stopAllActions();
        stopBlendSound();
    }
}

// A spoon move inside the area counts as one event, so the spoon has to keep moving. The end tests
// run here for both tools: a blender held still goes on counting past a pass's limit, and the pass
// closes at the next finger move.
void Phase2_Part1::blendTouchMoved() {
    if (blendChoice == kSpoon) {
        // Placed here as well as in update, so the tip test below uses this move's touch point and
        // not the last frame's.
        m_.spoon->setPosition(touchPoint + grabOffset);
        if (tipBox(10).intersectsRect(kSpoonCountArea.at())) {
            m_.spoonStream->setVisible(true);
            m_.stirSign->setVisible(false);
            if (idle(m_.batter)) m_.batter->runAction(eng::RotateBy::create(kBatterTurn, 360));
            countEvent();
        } else {
            m_.spoonStream->setVisible(false);
            m_.batter->stopAllActions();
            stopBlendSound();
        }
    }
    endTests();
}

void Phase2_Part1::countEvent() {
    // The rows hold the value before the event. With the counter at 49 this event makes it 50 and
    // matches the first row, so the batter shows on the 50th event. As the counter rises by one at
    // a time, no value is skipped here.
    const int before = blendCounter++;
    const int stage = getBlendStage();
    for (const BlendStep& step : kBlendSteps) {
        if (step.stage != stage || step.count != before) continue;
        m_.batter->setTexture(step.batter);
        if (step.revealBatter) {
            m_.batter->setVisible(true);
            // The batter picture takes the place of these ten. They are used without a null test,
            // so they must all have been built before blending starts.
            eng::Node* loose[] = {b_.yolks[0],  b_.yolks[1],  b_.yolks[2],  b_.milk,
                                  b_.sugar,     b_.chocolate, b_.butter[0], b_.butter[1],
                                  b_.butter[2], b_.butter[3]};
            for (eng::Node* node : loose) node->setVisible(false);
        }
        // Most rows name their own stage again. The one with count 179 changes 10 to 20, after
        // which no row matches until the pour sets 30.
        setBlendStage(step.nextStage);
        return;
    }
}

// The limits are tested with >=, because blender frames may have carried the counter beyond 180 or
// 450 before the finger moves.
void Phase2_Part1::endTests() {
    const int stage = getBlendStage();
    if (stage == kWaitingForPour && blendCounter >= kPassOneEnd)
        endPassOne();
    else if (stage == kPassTwo && blendCounter >= kPassTwoEnd)
        endPassTwo();
}

// Pass 1 locks touch at once, so the lift that would stop the loop may be lost: it stops here.
void Phase2_Part1::endPassOne() {
    eng::Sprite* tool = chosenTool();
    showUI();
    // The tool can be grabbed while it is still sliding in, so what is left of that slide must not
    // compete with the exit below.
    tool->stopAllActions();
    Touch_Method(kChoiceLock);
    // With this and grabbing cleared, update stops setting the tool's position, which would
    // otherwise undo its exit.
    blendPhase = false;
    grabbing = false;
    stopBlendSound();
    exitTool(tool, true, kLeaveDelay, kLeaveFactor);
    enterTool(m_.mixtureBowl, true, kBowlDelay, kBowlFactor);
    if (blendChoice == kBlender)
        restBlender();
    else
        m_.spoonStream->setVisible(false);
    m_.batter->stopAllActions();
    if (hintUpper) {
        hintUpper->HideHint();
        hintUpper->ShowTapHintHand(kTapHintAtMixture.at(), 0, 1.0f);
    }
}

// The tool leaves for good: it is let go here, so it neither follows the finger out nor can
// be grabbed again, and its loop stops.
void Phase2_Part1::endPassTwo() {
    // Drops any surplus the blender's frames have added. At 451 the counter is past the last row
    // of kBlendSteps, so no step can match again.
    blendCounter = kPassTwoEnd + 1;
    if (nextBtn) nextBtn->setOpacity(255);
    grabbing = false;
    blendPhase = false;
    stopBlendSound();
    m_.batter->stopAllActions();
    if (blendChoice == kBlender)
        restBlender();
    else
        m_.spoonStream->setVisible(false);
    exitTool(chosenTool(), true, kLeaveDelay, kLeaveFactor);
}

// Ends the grab but leaves the counter and the stage alone, so progress carries over to the next
// grab. The tool stays where it was let go.
void Phase2_Part1::blendTouchEnded() {
    m_.batter->stopAllActions();
    grabbing = false;
    // update no longer runs for a released tool, so the spinning head and the stream have to be
    // put back here.
    if (blendChoice == kBlender) restBlender();
    if (blendChoice == kSpoon) m_.spoonStream->setVisible(false);
}

void Phase2_Part1::restBlender() {
    m_.headAtRest->setVisible(true);
    m_.headSpinning->setVisible(false);
    m_.headInBatter->setVisible(false);
    m_.blenderStream->setVisible(false);
}

// The loop only ends when stopped, so a sound that is off needs no stop.
void Phase2_Part1::stopBlendSound() {
    if (!blendSoundOn) return;
    audio()->stopEffect(blendSoundId);
    // Clearing the flag lets update start a new loop at the next entry. blendSoundId has a meaning
    // only while the flag is set.
    blendSoundOn = false;
}
