// Phase2_Part1: picking up, dragging and dropping the ingredient tools, and the stage checks.

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Device.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "levels/donut/Phase2_Part1.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

using namespace batter;

namespace {

constexpr int kRaisedZ = 30;
constexpr double kHomeFlight = 0.45;
constexpr double kDropMove = 0.2;
constexpr double kFade = 1.5;
constexpr double kEmitterShown = 2.0;
constexpr float kStageDelay = 0.5f, kStageFactor = 0.5f;
constexpr float kHintDelay = 0.6f;
// The voices of the three eggs (tap_Vocal numbers) are one voice.
constexpr int kEggVoiceFirst = kFirstEgg + 1, kEggVoiceLast = kLastEgg + 1;

// The opacity now, or after `delay` by an instant fade.
void setOpacityAfter(eng::Node* node, uint8_t opacity, double delay) {
    if (!node) return;
    if (delay <= 0) {
        node->setOpacity(opacity);
        return;
    }
    // The delayed case runs an action on the node, so the node counts as busy until the change is
    // made.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::FadeTo::create(0, opacity), nullptr));
}

// The fade itself takes 1.5 s after the delay. Unlike setOpacityAfter this needs a node that is
// not null, so a row with a loadFadeDelay of 0 or more must belong to a tool for which loadOf has
// a sprite.
void fadeAfter(eng::Node* node, double delay, uint8_t opacity) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::FadeTo::create(kFade, opacity), nullptr));
}

}  // namespace

// --- pick-up and drag ---------------------------------------------------------------------

bool Phase2_Part1::tryPickUp() {
    // The lowest-numbered tool that fits is taken, one per touch. A tool in flight has running
    // actions and is passed over, so a drag does not compete with a MoveTo.
    for (int i = 0; i < kTools; ++i) {
        eng::Sprite* tool = b_.tools[i];
        if (tool->getTag() == kInBowl || tool->getNumberOfRunningActions() > 0 || !isTouched(tool))
            continue;
        hideUI();
        dragging = true;
        selectedTool = i;
        TapButtonSound();
        all_Round_hint();
        // The tool and its copy on the table change places: the tool is made visible here and the
        // copy is hidden at once below. This matters for butter and eggs, whose tools go back to
        // opacity 0 after a missed drop.
        tool->setOpacity(255);
        tap_Vocal(i + 1);
        setTableCopyOpacity(i, 0, 0);
        Change_Z_Oder(tool, true, 0);
        return true;
    }
    return false;
}

void Phase2_Part1::dragTool() {
    b_.tools[selectedTool]->setPosition(touchPoint + kToolRows[selectedTool].dragOffset);
}

void Phase2_Part1::dropTool() {
    dragging = false;
    // An overlap of the two boxes is enough; the tool need not lie wholly inside the drop area.
    if (b_.tools[selectedTool]->getBoundingBox().intersectsRect(kDropRect.at()))
        dropAccepted(selectedTool);
    else
        dropOutside(selectedTool);
}

void Phase2_Part1::dropOutside(int i) {
    eng::Sprite* tool = b_.tools[i];
    ToolExit();
    if (hint) hint->HideRoundHint();
    const int restZ = kToolRows[i].restZ;
    // The tool keeps its raised order during the flight and takes its resting order only on
    // arrival.
    tool->runAction(eng::Sequence::create(
        eng::MoveTo::create(kHomeFlight, kToolRows[i].toolHome.at()),
        eng::CallFunc::create([this, tool, restZ]() { Change_Z_Oder(tool, false, restZ); }),
        nullptr));
    // The copy returns at 0.45 s, the end of the flight. A shorter delay would show it while the
    // tool is still on its way.
    setTableCopyOpacity(i, 255, kHomeFlight);
    // A butter or egg tool hides again behind its table copy.
    if (kToolRows[i].copy == TableCopy::Item) setOpacityAfter(tool, 0, kHomeFlight);
}

void Phase2_Part1::dropAccepted(int i) {
    // The row steers all that follows. A negative emitter, loadFadeDelay or homeAfter means there
    // is none, while 0 is a real index or delay.
    const ToolRow& row = kToolRows[i];
    eng::Sprite* tool = b_.tools[i];
    if (hint) hint->HideRoundHint();
    // Set before the effects run, so the stage checks count the tool from the moment of the drop
    // and tryPickUp no longer takes it.
    tool->setTag(kInBowl);

    if (row.moved)
        tool->runAction(eng::MoveTo::create(kDropMove, row.target.at()));
    else
        tool->setPosition(row.target.at());
    // A rotation of 0 in the row leaves the tool at the angle it has.
    if (row.rotation != 0) tool->setRotation(row.rotation);

    if (row.emitter >= 0) burstEmitter(row.emitter, row.emitterDelay);
    if (row.sound && row.soundLength > 0)
        runAction(SoundAction::create(row.sound, row.soundLength, 0));
    else if (row.sound)
        playSFX(row.sound);
    // The load fades out and the content fades in, each over 1.5 s after its own delay, so the
    // ingredient seems to pass from the tool into the bowl.
    if (row.loadFadeDelay >= 0) fadeAfter(loadOf(i), row.loadFadeDelay, 0);
    // Brown sugar has four heaps. The other contents answer for heap 0 only and give null for 1 to
    // 3, which the test skips.
    for (int heap = 0; heap < 4; ++heap)
        if (eng::Sprite* content = contentOf(row.content, heap))
            fadeAfter(content, row.contentDelay, 255);

    switch (row.cue) {
        case Cue::TapInBowl:
            hideTapHints();
            showTapHints(kTapHintAtBowl);
            tool->setLocalZOrder(5);
            break;
        case Cue::MilkTilt:
            b_.rotateIndication->setVisible(true);
            // Starting from upright gives the first reading in onAcceleration a defined angle to
            // compare with. The accelerometer then stays on until tryMilkTap or milk_Animation
            // turns it off.
            previousBottleRotation = 0;
            eng::Device::setAccelerometerEnabled(true);
            break;
        case Cue::ChocolateTaps:
            // This opacity is the flag tryChocolatePour looks for; without it taps on the bottle
            // are refused.
            tool->setOpacity(kTappable);
            if (hintUpper) {
                hintUpper->HideHint();
                hintUpper->ShowTapHintHand(kTapHintAtChocolate.at(), 0, kHintDelay);
            }
            break;
        case Cue::None:
            break;
    }

    if (row.homeAfter >= 0) {
        const int restZ = row.restZ;
        // This runs beside the move to the target above. In a row that has such a move, homeAfter
        // must be at least its 0.2 s, or two moves would pull at the tool together.
        tool->runAction(eng::Sequence::create(
            eng::DelayTime::create(row.homeAfter),
            eng::MoveTo::create(kHomeFlight, row.toolHome.at()), eng::RotateTo::create(0, 0),
            eng::CallFunc::create([this, tool, restZ]() { Change_Z_Oder(tool, false, restZ); }),
            nullptr));
        // The copy returns as the bottle lands: a homeAfter of 1.0 would give 1.0 + 0.45 = 1.45 s.
        if (row.copy == TableCopy::SaltBottle)
            setTableCopyOpacity(i, 255, row.homeAfter + kHomeFlight);
    }

    // Other stage values arm nothing here. For butter and eggs the check is armed by tryButterCut
    // and egg_effect, since the tap and not the drop completes them.
    if (row.stage == 1)
        armStageCheck(row.checkDelay, &Phase2_Part1::stageOneCheck);
    else if (row.stage == 3)
        armStageCheck(row.checkDelay, &Phase2_Part1::stageThreeCheckAfterDrop);
}

void Phase2_Part1::burstEmitter(int index, float delay) {
    eng::ParticleSystem* emitter = b_.emitters[index];
    // This is a local copy, so the new colours count only after setConfig. Opaque white at both
    // ends sets no tint and no fade-out over a particle's life.
    eng::ParticleConfig config = emitter->getConfig();
    config.startColor = eng::Color4F{1, 1, 1, 1};
    config.endColor = eng::Color4F{1, 1, 1, 1};
    emitter->setConfig(config);
    emitter->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                             eng::DelayTime::create(kEmitterShown),
                                             eng::Hide::create(), nullptr));
}

void Phase2_Part1::setTableCopyOpacity(int i, uint8_t opacity, double delay) {
    // A tool with TableCopy::Item finds its copy three places further on in items, and the salt
    // bottle's copy is item 3. Reordering either list breaks this link.
    switch (kToolRows[i].copy) {
        case TableCopy::SaltBottle:
            setOpacityAfter(b_.items[3], opacity, delay);
            setOpacityAfter(b_.saltShadow, opacity, delay);
            break;
        case TableCopy::Item:
            setOpacityAfter(b_.items[i + 3], opacity, delay);
            break;
        case TableCopy::OwnShadow:
            // A tool other than the milk gets the chocolate shadow, so a third tool with its own
            // shadow would need a case here.
            setOpacityAfter(i == kMilkTool ? b_.milkShadow : b_.chocolateShadow, opacity, delay);
            break;
        case TableCopy::None:
            break;
    }
}

eng::Sprite* Phase2_Part1::loadOf(int i) const {
    // The plain 0 and 1 are tool numbers and depend on the order of kToolRows.
    switch (i) {
        case 0:
            return b_.spoonLoad;
        case 1:
            return b_.flourLoad;
        case kSugarTool:
            return b_.sugarLoad;
        default:
            return nullptr;
    }
}

eng::Sprite* Phase2_Part1::contentOf(Content content, int heap) const {
    switch (content) {
        case Content::BrownSugar:
            return b_.brownSugar[heap];
        case Content::Flour:
            return heap == 0 ? b_.flour : nullptr;
        case Content::Salt:
            return heap == 0 ? b_.salt : nullptr;
        case Content::Sugar:
            return heap == 0 ? b_.sugar : nullptr;
        case Content::None:
            return nullptr;
    }
    return nullptr;
}

// --- stage checks -------------------------------------------------------------------------

void Phase2_Part1::armStageCheck(double delay, void (Phase2_Part1::*check)()) {
    if (!background) return;
    // The background serves as a timer that holds one check at a time. If a second tool lands 0.3
    // s after the first, the first check is dropped and the second one judges both. Any other
    // action running on the background is stopped here too.
    background->stopAllActions();
    background->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::CallFunc::create([this, check]() { (this->*check)(); }),
        nullptr));
}

void Phase2_Part1::stageOneCheck() {
    // One tool still outside the bowl ends the check, and the next drop arms a new one.
    for (int i = 0; i <= kSaltTool; ++i)
        if (b_.tools[i]->getTag() != kInBowl) return;
    exitTool(b_.items[0], false, kStageDelay, kStageFactor);
    // These contents leave with the first stage, which is why Move_Bowl_Item does not list them.
    for (eng::Sprite* heap : b_.brownSugar) exitTool(heap, false, kStageDelay, kStageFactor);
    exitTool(b_.flour, false, kStageDelay, kStageFactor);
    exitTool(b_.salt, false, kStageDelay, kStageFactor);
    for (int i = 1; i <= 3; ++i) exitTool(b_.items[i], true, kStageDelay, kStageFactor);
    for (int i = 0; i <= kSaltTool; ++i) exitTool(b_.tools[i], true, kStageDelay, kStageFactor);
    for (int i = kButterTool; i <= kLastEgg; ++i)
        enterTool(b_.tools[i], true, kStageDelay, kStageFactor);
    for (int i = 4; i < kTools; ++i) enterTool(b_.items[i], true, kStageDelay, kStageFactor);
    enterTool(b_.pinkBowl, false, kStageDelay, kStageFactor);
}

// After the fourth butter cut the plates slide out; after an egg break they go in one jump.
void Phase2_Part1::stageTwoCheckAfterCut() {
    stageTwoCheck(kStageFactor);
}
void Phase2_Part1::stageTwoCheckAfterEgg() {
    stageTwoCheck(0);
}

void Phase2_Part1::stageTwoCheck(float plateFactor) {
    // kUsedUp comes from the taps, so butter or an egg merely lying in the bowl holds the stage
    // back.
    for (int i = kButterTool; i <= kLastEgg; ++i)
        if (b_.tools[i]->getTag() != kUsedUp) return;
    exitTool(b_.items[4], true, kStageDelay, plateFactor);
    exitTool(b_.items[5], true, kStageDelay, plateFactor);
    enterTool(b_.sugarJar, true, kStageDelay, kStageFactor);
    for (int i = kMilkTool; i < kTools; ++i)
        enterTool(b_.tools[i], true, kStageDelay, kStageFactor);
}

void Phase2_Part1::stageThreeCheckAfterDrop() {
    stageThreeCheck(kBowlMoveAfterDrop);
}
void Phase2_Part1::stageThreeCheckAfterPour() {
    stageThreeCheck(kBowlMoveAfterPour);
}

void Phase2_Part1::stageThreeCheck(double bowlMoveAfter) {
    // The bottles carry kInBowl from the drop on, so their tags cannot tell whether they were
    // poured. The chocolate's state therefore sits on its first drop and the milk's on the milk
    // sprite. The sugar needs no tap, so its drop is enough.
    if (b_.drops[0]->getTag() != kPoured || b_.milk->getTag() != kPoured ||
        b_.tools[kSugarTool]->getTag() != kInBowl)
        return;
    for (int i = kMilkTool; i < kTools; ++i) exitTool(b_.tools[i], true, kStageDelay, kStageFactor);
    exitTool(b_.sugarJar, true, kStageDelay, kStageFactor);
    // Scheduled on the layer and not run on the background, so a later armStageCheck cannot cancel
    // it.
    scheduleOnce(schedule_selector(Phase2_Part1::bowlMoveTimer), bowlMoveAfter);
}

void Phase2_Part1::bowlMoveTimer(float) {
    Move_Bowl_Item();
}

void Phase2_Part1::Move_Bowl_Item() {
    // The same offset is added to the present position of each, which keeps their arrangement in
    // the bowl. Anything else that is to stay with the bowl after the third stage has to join this
    // list.
    eng::Node* moved[] = {b_.pinkBowl,  b_.yolks[0],  b_.yolks[1],  b_.yolks[2],
                          b_.milk,      b_.sugar,     b_.chocolate, b_.butter[0],
                          b_.butter[1], b_.butter[2], b_.butter[3]};
    for (eng::Node* node : moved) node->setPosition(node->getPosition() + kBowlLift);
    scheduleOnce(schedule_selector(Phase2_Part1::mixing_popup_open), 0.5);
}

// --- voices and hints ---------------------------------------------------------------------

void Phase2_Part1::tap_Vocal(int n) {
    // n counts from 1, so voicePlayed needs kTools + 1 entries and the row is n - 1. A tool whose
    // voice has played returns here, before stopEffect, and leaves the voice now sounding alone.
    if (n < 1 || n > kTools || voicePlayed[n]) return;
    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopEffect(vocalId);
    // The first egg picked up marks all the egg numbers as played, so the other eggs stay silent.
    if (n >= kEggVoiceFirst && n <= kEggVoiceLast)
        for (int egg = kEggVoiceFirst; egg <= kEggVoiceLast; ++egg) voicePlayed[egg] = true;
    voicePlayed[n] = true;
    vocalId = audio->playEffect(kToolRows[n - 1].voice, false, 1.0f, 0.0f, 1.0f);
}

void Phase2_Part1::all_Round_hint() {
    if (hint) hint->RoundHint(kRoundHintAtBowl.at(), 0.05f);
}

void Phase2_Part1::Change_Z_Oder(eng::Sprite* sprite, bool raise, int z) {
    // z matters only when the sprite is lowered; a raised one gets kRaisedZ whatever z says.
    if (sprite) sprite->setLocalZOrder(raise ? kRaisedZ : z);
}

void Phase2_Part1::hideTapHints() {
    if (hintUpper) hintUpper->HideHint();
    if (hint) hint->HideRoundHint();
}

void Phase2_Part1::showTapHints(const Spot& at) {
    if (hint) hint->RoundHint(at.at(), kHintDelay);
    if (hintUpper) hintUpper->ShowTapHintHand(at.at(), 0, kHintDelay);
}
