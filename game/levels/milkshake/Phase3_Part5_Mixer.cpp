// The blender's mixer: the choice of a crank or an electric mixer, the lid, the mask that
// shows the liquid through the jar, and the mixing ticks.

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part5.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

using namespace blender;
using namespace milkshake;

namespace {

constexpr const char* kTag = "Phase3_Part5";
constexpr const char* kHandleKey = "MixerHandle";
constexpr int kMixerLayerZ = 20, kSplashZ = 1000, kCompleteZ = 1000;
// The buttons need 0.2 + 0.7 = 0.9 s to slide, so kPopupClosedAfter must stay above that for the
// popup's tag to outlast the slide.
constexpr double kButtonsAfter = 0.2, kButtonsSlide = 0.7, kBusy = 10.0;
constexpr double kReminderAfter = 1.0, kPopupClosedAfter = 1.0, kPopupBgOutAfter = 0.5;
constexpr double kLidBackAfter = 0.3, kLidLock = 0.5, kLidShowsAfter = 0.43, kLidJump = 0.45;
constexpr double kSplashLock = 5.0, kCompleteLock = 3.0, kViewCompleteAfter = 1.0;
// The values named Tick, and kCrushedIceGone, are compared with mixTick, which counts MixerAction
// calls and not seconds. The others here, with kMilkGone and kStripDone, are opacities.
constexpr int kBlendCap = 229, kMilkFloor = 201, kCrushedIceTick = 190, kCrushedIceGone = 301;
constexpr int kHoldTick = 500, kFinishTick = 501, kSecondPictureTick = 251, kMilkGone = 9,
              kStripDone = 29;
// From a Y scale of 1, about 95 steps of 0.01 bring a node to the 0.05 floor.
constexpr float kShrink = 0.01f, kShrunk = 0.05f;
constexpr float kScroll = 5;

// Scales each axis on its own: with RX 1.5 and RY 1, (100, 100) becomes (150, 100).
eng::Vec2 ratio(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

// Any number other than 1 gives the second row, so an unset choice is not caught here.
const MixerRow& rowOf(int mixer) {
    return kMixers[mixer == 1 ? 0 : 1];
}

// Y scale down by one step; gone once below the floor.
void shrink(eng::Node* node) {
    // Accepts null, and leaves a node alone once its scale is 0, so callers can go on calling it
    // each tick without driving the scale negative.
    if (!node || !(node->getScaleY() > 0)) return;
    node->setScaleY(node->getScaleY() - kShrink);
    if (node->getScaleY() < kShrunk) node->setScale(0);
}

}  // namespace

// --- choice ------------------------------------------------------------------------------

void Phase3_Part5::createMixerSelection() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Built far outside the screen; closeMixerSelection gives the mixer its picture and its place
    // once a choice is made.
    mixer = createSprite(this, "p2_s5_mixer_1_1.png", kMixerBuiltAt);
    mixerHandle = createSprite(mixer, "p2_s5_mixer_1_2.png", kHandleBuiltAt, 100);
    mixerHandle->setAnchorPoint(kHandleBuiltAnchor);
    looseLid = createSprite(this, "p2_s5_opener.png", parked());
    looseLid->setScale(0.7f);
    // As a child of looseLid the shadow follows the lid and takes its 0.7 scale too: the 1.3 by
    // 0.8 set below shows as 0.91 by 0.56.
    looseLidShadow =
        createSprite(looseLid, "Common_shedow.png", looseLid->getContentSize().width / 2, 15, -1);
    looseLidShadow->setScale(1.3f, 0.8f);
    const eng::Size mixerSize = mixer->getContentSize();
    mixerUp =
        createSprite(mixer, "p2_s5_mixer_1_1_Up.png", mixerSize.width / 2, mixerSize.height / 2, 5);
    mixerUp->setOpacity(0);

    mixerLayer = eng::Layer::create();
    addChild(mixerLayer, kMixerLayerZ);
    mixerPopupBg = createSprite(mixerLayer, "Complete_PopupBg.png", win.width / 2, win.height / 2);
    // The popup's parts are sent out with no delay and no duration, so they stay away until
    // openMixerSelection brings them in.
    exitTool(mixerPopupBg, false, 0, 0);
    mixerButton1 = choiceButton(mixerLayer, eng::Vec2(200, win.height / 2), true,
                                "p2_s5_thumb_1.png", &mixerThumb1);
    exitTool(mixerButton1, false, 0, 0);
    mixerButton2 = choiceButton(mixerLayer, eng::Vec2(win.width - 200, win.height / 2), true,
                                "p2_s5_thumb_2.png", &mixerThumb2);
    exitTool(mixerButton2, true, 0, 0);
}

// Works both as the first opening and as a reset: the last choice left jarBack inside the mixer,
// and it has to be back on the layer, with its parts in it, before another mixer is picked.
void Phase3_Part5::openMixerSelection() {
    playVocal(kMixerVoice.file, kMixerVoice.slot);
    mixerLayer->setTag(kPopupOpen);
    // Ends the 10 s delay that tryMixerChoice left on the chosen button, in case the popup returns
    // before it has run out.
    mixerButton1->stopAllActions();
    mixerButton2->stopAllActions();
    enterTool(mixerPopupBg, false, 0, 0);
    enterTool(mixerButton1, false, static_cast<float>(kButtonsAfter),
              static_cast<float>(kButtonsSlide));
    enterTool(mixerButton2, true, static_cast<float>(kButtonsAfter),
              static_cast<float>(kButtonsSlide));
    mixer->setPosition(parked());
    exitTool(looseLid, false, 0, 0);
    mixerUp->setOpacity(0);

    // The jar whole again, whatever a splash left of it.
    const eng::Size jar = jarBack->getContentSize();
    reparent(jarFront, jarBack, jarFront->getLocalZOrder());
    jarFront->setPosition(jar.width / 2, jar.height / 2);
    reparent(jarShadow, jarBack, -1);
    jarShadow->setPosition(jar.width / 2 - 5, 20);
    reparent(milkLevel, jarBack, 99);
    milkLevel->setPosition(kMilkInReassembledJar);
    milkLevel->setAnchorPoint(eng::Vec2(0.5f, 0));
    reparent(jarLid, jarBack, 101);
    jarLid->setPosition(kLidInReassembledJar);
    // MixerAction reads this opacity as "lid on", so at 0 the jar counts as open until dropLid
    // shows the lid again.
    jarLid->setOpacity(0);
    reparent(mixerHandle, mixer, 100);
    mixerHandle->setPosition(kHandleBuiltAt);
    mixerHandle->setAnchorPoint(kHandleBuiltAnchor);
    const eng::Size mixerSize = mixer->getContentSize();
    reparent(mixerUp, mixer, 5);
    mixerUp->setPosition(mixerSize.width / 2, mixerSize.height / 2);
    mixerUp->setOpacity(0);
    // closeMixerSelection made the jar a child of the mixer. It becomes a child of the layer again
    // here, after its parts have rejoined it.
    reparent(jarBack, this, jarBack->getLocalZOrder());
    jarBack->setPosition(parked());
    jarBack->setScaleX(1);
    // Leaves the overlay transparent, so it covers nothing until setJugMask draws into it.
    overlayTexture->clear(0, 0, 0, 0);
}

bool Phase3_Part5::tryMixerChoice() {
    // touchPoint is in this layer's space, while the buttons' boxes are in mixerLayer's, so the
    // point goes through world space first.
    const eng::Vec2 p = mixerLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    int chosen = 0;
    if (mixerButton1->getBoundingBox().containsPoint(p))
        chosen = 1;
    else if (mixerButton2->getBoundingBox().containsPoint(p))
        chosen = 2;
    if (chosen == 0) return false;
    scheduleOnce([](float) { playSFX(kLidReminder); }, kReminderAfter, "lidReminder");
    TapButtonSound();
    eng::Sprite* button = chosen == 1 ? mixerButton1 : mixerButton2;
    eng::Sprite* thumb = chosen == 1 ? mixerThumb1 : mixerThumb2;
    // Changes nothing on screen; it only keeps an action running on the button for 10 s.
    button->runAction(eng::DelayTime::create(kBusy));
    thumb->runAction(chosenNod([this]() { closeMixerSelection(); }));
    // closeMixerSelection, called at the end of the nod, reads chosenMixer to pick the picture and
    // the row, so it must be set before the nod is over.
    chosenMixer = chosen;
    looseLid->setPosition(ratio(rowOf(chosen).lidWaiting));
    exitTool(looseLid, false, 0, 0);
    return true;
}

void Phase3_Part5::closeMixerSelection() {
    // The popup keeps its open tag for 1.0 s, a little longer than the 0.9 s the buttons take to
    // leave.
    mixerLayer->runAction(eng::Sequence::create(eng::DelayTime::create(kPopupClosedAfter),
                                                TagChangeAction::create(1u), nullptr));
    exitTool(mixerPopupBg, false, static_cast<float>(kPopupBgOutAfter), 0);
    exitTool(mixerButton1, false, static_cast<float>(kButtonsAfter),
             static_cast<float>(kButtonsSlide));
    exitTool(mixerButton2, true, static_cast<float>(kButtonsAfter),
             static_cast<float>(kButtonsSlide));
    mixer->setTexture(formatName("p2_s5_mixer_%d_1.png", chosenMixer));
    mixer->setOpacity(255);
    // Read after setTexture, because the new picture may have another size and both the shadow and
    // mixerUp are centred by it.
    const eng::Size mixerSize = mixer->getContentSize();
    // Every choice adds one more shadow.
    eng::Sprite* shadow =
        createSprite(mixer, "Common_shedow.png", mixerSize.width / 2 + 10, 50, -1);
    shadow->setScale(1.7f, 2.0f);
    shadow->setOpacity(150);

    mixerHandle->setRotation(0);
    mixerHandle->setScale(1);
    const MixerRow& row = rowOf(chosenMixer);
    mixer->setPosition(ratio(row.mixerAt));
    mixerHandle->setPosition(ratio(row.handleAt));
    if (chosenMixer == 2) {
        // A bounding box follows the scale but ignores visibility, so the hidden handle still
        // takes touches, on a box squeezed to 0.4 of its height.
        mixerHandle->setScaleY(kButtonHandleScaleY);
        mixerHandle->setVisible(false);
    } else {
        mixerUp->setOpacity(255);
        mixerUp->setPosition(mixerSize.width / 2, mixerSize.height / 2);
        mixerHandle->setVisible(true);
        // The anchor is the pivot of the rotation and the point that getPosition reports. crank
        // measures the finger's angle from there, so the anchor has to sit on the crank's axle.
        mixerHandle->setAnchorPoint(kCrankAnchor);
    }
    reparent(jarBack, mixer, jarBack->getLocalZOrder());
    jarBack->setPosition(ratio(row.jarInMixer));
    milkLevel->setPosition(ratio(row.milkInJar));
    jarBack->setScale(kJarInMixerScale);
    jarShadow->setVisible(false);
    enterTool(looseLid, false, static_cast<float>(kLidBackAfter), 0);
    // The count restarts with each choice, so a jar that splashed gets its full run of ticks
    // again.
    mixTick = 0;
}

// --- handle and lid ----------------------------------------------------------------------

bool Phase3_Part5::tryHandle() {
    // Once setJugMask has run, the handle is a child of this layer and touchPoint fits its box
    // directly. Before that it is a child of the mixer, and the point must be converted.
    const bool masked = mixer->getTag() == kDone;
    const eng::Vec2 p =
        masked ? touchPoint : mixer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    // The electric mixer's handle is hidden: its box is the button.
    if (!mixerHandle->getBoundingBox().containsPoint(p) || mixerHandle->getOpacity() != 255)
        return false;
    TapButtonSound();
    mixerHandle->setTag(kHandleHeld);
    // The electric mixer ticks once per frame while held, under a key that releaseHandle, splash
    // and completeMixing use to stop it. The crank has no timer: its ticks come from crank as the
    // finger moves.
    if (chosenMixer == 2) schedule([this](float) { MixerAction(); }, 0, kHandleKey);
    return true;
}

void Phase3_Part5::crank() {
    if (mixerHandle->getTag() != kHandleHeld || chosenMixer != 1) return;
    const eng::Vec2 p = mixer->getTag() == kDone
                            ? touchPoint
                            : mixer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    const float a = rotateNodeToPoint(mixerHandle->getPosition(), p);
    float d = a - mixerHandle->getRotation();
    // Brings the difference to the short way round with a single correction. Rotation 350 and
    // finger angle 10 give -340, corrected to 20, a forward turn. Rotation 100 and angle 90 give
    // -10, which is ignored. At rotation 730 and angle 20 the difference is -710, corrected only
    // to -350; that is still 10 degrees forward on screen, which is why values below -300 pass the
    // test too.
    if (d >= 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    // Forward only; the rotation is never brought back into one turn.
    if (!(d > 0 || d < -300)) return;
    mixerHandle->setRotation(mixerHandle->getRotation() + d);
    // Only an even whole degree makes a tick: 10.7 counts as 10 and ticks, 11.2 does not. Progress
    // therefore depends on the number of accepted moves, not on the angle covered.
    if (int(mixerHandle->getRotation()) % 2 == 0) MixerAction();
}

void Phase3_Part5::releaseHandle() {
    if (mixerHandle->getTag() != kHandleHeld) return;
    playSFX("put tap.mp3");
    // mixTick is kept, so taking the handle again carries on from the same point.
    mixerHandle->setTag(1);
    unschedule(kHandleKey);
}

bool Phase3_Part5::tryLooseLid() {
    if (!isTouched(looseLid)) return false;
    TapButtonSound();
    // On this sprite kDone means "held": dragLid and dropLid act only while it is set, and dropLid
    // puts the tag back to 1.
    looseLid->setTag(kDone);
    return true;
}

void Phase3_Part5::dragLid() {
    if (looseLid->getTag() != kDone) return;
    // The 40 units keep the lid visible above the finger.
    looseLid->setPosition(touchPoint + eng::Vec2(0, 40));
    looseLidShadow->setOpacity(0);
}

void Phase3_Part5::dropLid() {
    if (looseLid->getTag() != kDone) return;
    Touch_Method(static_cast<float>(kLidLock));
    // jarLid sits inside the jar, which sits inside the mixer, so its place is brought into this
    // layer's space to compare with looseLid. For a lid at (400, 600) the target covers x 340 to
    // 460 and y 610 to 640; touching it with any part of the loose lid's box is enough.
    const eng::Vec2 lid = positionIn(jarLid, this);
    const eng::Rect target(lid.x - 60, lid.y + 10, 120, 30);
    const MixerRow& row = rowOf(chosenMixer);
    if (target.intersectsRect(looseLid->getBoundingBox())) {
        jarLid->runAction(eng::Sequence::create(eng::DelayTime::create(kLidShowsAfter),
                                                eng::FadeTo::create(0, 255), nullptr));
        // The jump ends 0.02 s after jarLid appears, so the two lids swap without a gap. The mask
        // is set next, and only then is the loose lid parked.
        looseLid->runAction(eng::Sequence::create(
            eng::JumpTo::create(kLidJump, ratio(row.lidJump), 50, 1), playStep("lid close.mp3"),
            eng::CallFunc::create([this]() { setJugMask(); }), eng::MoveTo::create(0, parked()),
            nullptr));
    } else {
        looseLidShadow->runAction(eng::Sequence::create(eng::DelayTime::create(0.45),
                                                        playStep("put tap.mp3"),
                                                        eng::FadeTo::create(0, 255), nullptr));
        looseLid->runAction(eng::Sequence::create(eng::MoveTo::create(0.45, ratio(row.lidWaiting)),
                                                  eng::ScaleTo::create(0, 0.7f), nullptr));
    }
    looseLid->setTag(1);
}

// --- the mask ----------------------------------------------------------------------------

void Phase3_Part5::setJugMask() {
    // The jar and its parts leave the mixer for the layer, each where it shows on screen.
    reparentInPlace(jarFront, this, 4);
    reparentInPlace(jarShadow, this, 6);
    reparentInPlace(milkLevel, this, 8);
    reparentInPlace(jarLid, this, 10);
    reparentInPlace(jarBack, this, 2);
    // Inside jarBack the parts took the 0.7 from their parent. As direct children of the layer
    // they each need it themselves.
    for (eng::Sprite* part : {jarBack, jarFront, jarShadow, milkLevel, jarLid})
        part->setScale(kJarInMixerScale);
    const MixerRow& row = rowOf(chosenMixer);
    milkLevel->setPosition(ratio(row.milkAfterMask));
    jarLid->setPosition(ratio(row.lidAfterMask));
    jarFront->setLocalZOrder(10);
    jarLid->setLocalZOrder(11);

    jarBrush->setPosition(jarBack->getPosition());
    // The handle and mixerUp leave the mixer before it is drawn into the overlay below. Otherwise
    // a still copy of the handle would be baked into the picture behind the turning one.
    reparentInPlace(mixerHandle, this, 55);
    reparentInPlace(mixerUp, this, 50);
    // Tells tryHandle and crank that the handle's coordinates are now the layer's.
    mixer->setTag(kDone);

    // With jarBack at 2 the overlay gets 3, the liquid strips 2, the loose lid 5, the crushed ice
    // and milk 9, jarFront 10 and jarLid 11. The strips must stay below the overlay, since they
    // are seen only through its hole.
    const int overlayZ = jarBack->getLocalZOrder() + 1;
    overlayTexture->setLocalZOrder(overlayZ);
    const eng::Vec2 front = jarFront->getPosition();
    crushedIce->setLocalZOrder(jarFront->getLocalZOrder() - 1);
    crushedIce->setScale(0);
    crushedIce->setPosition(front + eng::Vec2(-30, 0));
    crushedMilk->setLocalZOrder(jarFront->getLocalZOrder() - 1);
    crushedMilk->setOpacity(0);
    crushedMilk->setScale(0.5f);
    crushedMilk->setPosition(front.x - 50, front.y + 50);

    const int flavour = SelectedIceCream[2];
    const bool known = checkFlavour(flavour, kTag);
    for (eng::Sprite* strip : liquidStrips) {
        strip->setPosition(front);
        strip->setLocalZOrder(overlayZ - 1);
        strip->setOpacity(0);
        if (known) strip->setTexture(formatName("p2_s5_crashed_iceCream_%d_1.png", flavour));
    }
    const float width = liquidStrips[0]->getContentSize().width;
    // The strips start side by side, each one width left of the one before, ready to scroll to the
    // right.
    liquidStrips[1]->setPositionX(liquidStrips[0]->getPositionX() - width);
    liquidStrips[2]->setPositionX(liquidStrips[1]->getPositionX() - width);
    looseLid->setLocalZOrder(overlayZ + 2);

    // The remainder is 0 to 8, so the picture number is 1 to 9: a random 17 gives 8 + 1 = 9.
    usedJuice = int(eng::arc4random() % 9) + 1;
    // Must come after the loop above, which gives this strip the ice cream picture as well. It
    // stays at opacity 0 until finishTick fades it in.
    liquidStrips[3]->setTexture(formatName("Juice_%d.png", usedJuice));

    // The scene once, with the jar's inside rubbed out: the liquid shows through the hole.
    overlayTexture->beginWithClear(0, 0, 0, 0);
    background->visit();
    mixer->visit();
    jarBack->visit();
    overlayTexture->end();
    // Opened without a clear, so the brush works on the scene just drawn; clearing here would
    // leave it nothing to rub out.
    overlayTexture->begin();
    jarBrush->visit();
    overlayTexture->end();
}

// --- mixing ------------------------------------------------------------------------------

void Phase3_Part5::MixerAction(float) {
    eng::logPrint(eng::LogPriority::Debug, kTag, "MIXER ACTION..... : %d", mixTick);
    // With the lid on before the first tick, the strips fade in until tick 230, the crushed ice
    // appears at 190 and is hidden at 305, the second pictures may come from 251, the final fade
    // starts at 501 and completeMixing runs at 701.
    ++mixTick;
    // Starts the looping sound once and keeps its id for stopEffect. splash and completeMixing arm
    // it again after stopping it.
    if (mixerSoundArmed) {
        mixerSoundId = eng::SimpleAudioEngine::getInstance()->playEffect(rowOf(chosenMixer).loop,
                                                                         true, 1.0f, 0.0f, 1.0f);
        mixerSoundArmed = false;
    }
    const bool lidOn = jarLid->getOpacity() == 255;
    // Without the lid, mixing ends in a splash at this tick, and the return keeps the rest of the
    // tick from running on the spoiled jar.
    if (!lidOn && mixTick >= kSplashTick) {
        splash();
        return;
    }
    bool jiggle = true;
    if (!(lidOn && mixTick >= kHoldTick)) {
        blend();
        if (mixTick == kCrushedIceTick) {
            for (eng::Sprite* cube : cubes) cube->setOpacity(0);
            crushedIce->runAction(eng::ScaleTo::create(0.2, 0.8f));
            crushedIce->setOpacity(255);
            // 190 is a multiple of 5, so without this the ice would also take a jiggle step in the
            // very tick it appears.
            jiggle = false;
        }
    }
    if (jiggle && crushedIce->isVisible() && mixTick % 5 == 0) {
        // The opacity doubles as the memory of the jiggle: 255 means the next step goes up by 2,
        // 254 means it goes down by 2, so the ice does not drift.
        const bool raised = crushedIce->getOpacity() == 255;
        crushedIce->setOpacity(raised ? 254 : 255);
        crushedIce->setPositionY(crushedIce->getPositionY() + (raised ? 2.0f : -2.0f));
        // Only multiples of 5 get here, so the ice disappears at tick 305, not at 301.
        if (mixTick >= kCrushedIceGone) crushedIce->setVisible(false);
    }
    if (mixTick >= kFinishTick) finishTick();
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* strip = liquidStrips[i];
        const float width = strip->getContentSize().width;
        const float fx = jarFront->getPositionX();
        strip->setPositionX(strip->getPositionX() + kScroll);
        // A strip goes back once it is a full width to the right of jarFront. At 5 units a tick, a
        // strip 200 wide that starts at jarFront gets there on its 40th tick.
        if (strip->getPositionX() < fx + width) continue;
        strip->setPositionX(fx - width);
        // The picture changes only at such a wrap, for the three strips together so that they
        // match, and the tag keeps it from being done again.
        if (mixTick >= kSecondPictureTick && strip->getTag() != kDone &&
            checkFlavour(SelectedIceCream[2], kTag)) {
            for (int s = 0; s < 3; ++s) {
                liquidStrips[s]->setTag(kDone);
                liquidStrips[s]->setTexture(
                    formatName("p2_s5_crashed_iceCream_%d_2.png", SelectedIceCream[2]));
            }
        }
    }
}

void Phase3_Part5::blend() {
    // Ends the whole blend, shrinking included. Strips that start at 0 gain 1 per tick and stop at
    // 230, well before kHoldTick.
    if (liquidStrips[0]->getOpacity() > kBlendCap) return;
    addOpacity(crushedMilk, 1);
    // The last step goes from 201 to 200, leaving the rest of the milk for finishTick to fade.
    if (milkLevel->getOpacity() >= kMilkFloor) addOpacity(milkLevel, -1);
    for (int i = 0; i < 3; ++i) {
        addOpacity(bowlScoops[i], -1);
        addOpacity(liquidStrips[i], 1);
        // This runs inside the loop over i, so an add-in shrinks three steps a tick, 0.03 in all,
        // and is gone from scale 1 after 32 ticks. A fruit piece below shrinks one step a tick.
        for (eng::Node* child : std::vector<eng::Node*>(jarBack->getChildren()))
            if (child->getTag() >= kFirstAddInTag && child->getTag() < nextAddInTag) shrink(child);
        for (int j = 0; j < piecesOfItem(i); ++j) shrink(fruitPieces[i][j]);
    }
}

void Phase3_Part5::finishTick() {
    if (milkLevel->getOpacity() != 0) {
        addOpacity(milkLevel, -1);
        // From 200 the milk reaches 9 at tick 691 and drops straight to 0, ten ticks before the
        // strips are done.
        if (milkLevel->getOpacity() <= kMilkGone) milkLevel->setOpacity(0);
    }
    addOpacity(liquidStrips[3], 1);
    addOpacity(crushedMilk, -1);
    for (int i = 0; i < 3; ++i) {
        addOpacity(liquidStrips[i], -1);
        // Strip 0 goes from 230 to 29 in 201 ticks. completeMixing clears only the strip it is
        // given, and strip 0 then stays under the limit, so the calls for strips 1 and 2 follow in
        // the same tick.
        if (liquidStrips[0]->getOpacity() <= kStripDone) completeMixing(i);
    }
}

void Phase3_Part5::completeMixing(int strip) {
    // Changing the tag ends the crank's ticks, and the unschedule ends the electric mixer's, even
    // with the finger still down.
    mixerHandle->setTag(1);
    unschedule(kHandleKey);
    playVocal(kMixedVoice.file, kMixedVoice.slot);
    crushedMilk->setOpacity(0);
    liquidStrips[strip]->setOpacity(0);
    liquidStrips[3]->setOpacity(255);
    Touch_Method(static_cast<float>(kCompleteLock));
    // tryHandle accepts the handle only at opacity 255, so this value also decides whether it can
    // be taken again.
    mixerHandle->setOpacity(kUsed);
    mixerSoundArmed = true;
    eng::SimpleAudioEngine::getInstance()->stopEffect(mixerSoundId);
    if (ParticleSetup* burst = ParticleSetup::create()) {
        addChild(burst, kCompleteZ);
        burst->ResetParticle(false, jarBack->getPosition(), 0);
    }
    scheduleOnce(schedule_selector(Phase3_Part5::ViewComplete), kViewCompleteAfter);
}

void Phase3_Part5::splash() {
    Touch_Method(static_cast<float>(kSplashLock));
    mixerSoundArmed = true;
    eng::SimpleAudioEngine::getInstance()->stopEffect(mixerSoundId);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* first = createSprite(this, "bang0.png", win.width / 2, win.height / 2, kSplashZ);
    eng::Sprite* second = createSprite(this, "bang1.png", win.width / 2, win.height / 2, kSplashZ);
    eng::Sprite* third =
        createSprite(this, "Quorvex Bang.png", win.width / 2, win.height / 2, kSplashZ);
    for (eng::Sprite* s : {first, second, third}) s->setScale(0);
    first->setOpacity(0);
    first->setScale(1);
    // changeView comes at 0.6 + 1.6 = 2.2 s, when the other two pictures have already removed
    // themselves at 2.0 s. The 5 s lock covers the whole sequence.
    first->runAction(eng::Sequence::create(
        eng::FadeTo::create(0.6, 255), eng::DelayTime::create(1.6),
        eng::CallFunc::create([this]() { changeView(); }), eng::RemoveSelf::create(), nullptr));
    second->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), playStep("Blast.mp3"), eng::ScaleTo::create(1, 1.5f),
        eng::DelayTime::create(0.4), eng::RemoveSelf::create(), nullptr));
    // The zero-length step sets the width to 0 and the height to full, so the picture then opens
    // out sideways.
    third->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.8), eng::ScaleTo::create(0, 0, 1), eng::ScaleTo::create(1, 1, 1),
        eng::DelayTime::create(0.2), eng::RemoveSelf::create(), nullptr));
    playSFX("liquid on screen.mp3");
    // Takes the handle out of the player's hand, so that neither crank nor the timer goes on
    // ticking behind the splash.
    mixerHandle->setTag(1);
    scheduleOnce([](float) { playSFX(kLidReminder); }, kReminderAfter, "lidReminder");
    unschedule(kHandleKey);
}
