// The popcorn scene's first half: the flavour panel, the bowl carried into the machine, the
// switch and the popping.

#include <iterator>

#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace popcorn_tables;

namespace {

// Covers both movements that a choice starts: the bowl waits 1 s and drops for 1 s, and the panel
// waits 1 s and slides for 1 s. Lengthen either one and this must grow with it.
constexpr float kChoiceLock = 2.0f;
// Matches the 2 s for which the vessel stays open in pourCornIn, so the lock and the pour end
// together.
constexpr float kCornInLock = 2.0f;
constexpr float kMachineLock = 10.0f;
constexpr double kPopcornAfter = 0.5;
// Equal to kMachineLock, so the touch lock lasts as long as the machine runs; change the two
// together.
constexpr double kMachineOffAfter = 10.0;
constexpr double kDropDelay = 1.0;
constexpr double kDrop = 1.0;
constexpr double kBowlReturn = 0.5;
constexpr double kPanelDelay = 1.0;
constexpr double kPanelSlide = 1.0;
constexpr double kPulseWait = 2.5;
constexpr double kPulse = 0.2;
constexpr double kShake = 0.05;
constexpr float kShakeBy = 5;

}  // namespace

// The turns of 5, -10 and 5 degrees add up to zero, so repeated wiggles leave no tilt. The last
// scale is an absolute 1.0, which a choice must therefore have at rest. The whole takes 0.7 s.
void PopCorn_View::wiggle(eng::Node* choice) {
    choice->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2, 1.1f), eng::RotateBy::create(0.1, 5),
                              eng::RotateBy::create(0.1, -10), eng::RotateBy::create(0.1, 5),
                              eng::ScaleTo::create(0.2, 1.0f), nullptr));
}

// --- flavour -------------------------------------------------------------------------------

int PopCorn_View::hitFlavour() const {
    // Choices count from 1 so that 0 can mean no hit; where two boxes overlapped, the lower number
    // would win.
    for (int k = 1; k <= kFlavours; ++k) {
        const eng::Sprite* choice = flavourBowls[k - 1];
        // A choice that is still wiggling is passed over, so a second tap on it within those 0.7 s
        // does not count.
        if (isTouched(choice) && choice->getNumberOfRunningActions() == 0) return k;
    }
    return 0;
}

// Needs k from 1 to kFlavours: it indexes flavourBowls with k - 1, so a 0 from hitFlavour must not
// be handed on.
void PopCorn_View::chooseFlavour(int k) {
    // Everything still playing is cut, the opening voice among them.
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    // Has to follow stopAllEffects, which would otherwise cut the tap sound as well.
    TapButtonSound();
    Touch_Method(kChoiceLock);
    wiggle(flavourBowls[k - 1]);
    // Kept for pourCornIn, which builds the names of the corn pictures from it.
    selectedFlavour = k;
    bowlFlavour->setTexture(assetName("PV_Flavour_%d.png", k));
    bowlFlavourTag->setTexture(assetName("PV_Flavour_Tag_%d.png", k));

    // Copied to a local so that the callback captures just the sprite. The shadow appears at 2 s,
    // once the bowl has landed.
    eng::Sprite* shadow = bowlShadow;
    bowl->runAction(eng::Sequence::create(
        eng::DelayTime::create(kDropDelay),
        eng::EaseBounceIn::create(eng::MoveTo::create(kDrop, at(kBowlHome))),
        eng::CallFunc::create([shadow]() { shadow->setVisible(true); }), nullptr));

    flavourPanelShown = false;
    // The target height is so large that the panel leaves the picture almost as soon as the slide
    // begins, well before its full second is over.
    flavourPanel->runAction(eng::Sequence::create(
        eng::DelayTime::create(kPanelDelay), SoundAction::create("Panel Exit.mp3", 0.39f, 0),
        eng::EaseBackOut::create(eng::MoveTo::create(kPanelSlide, at(kFlavourPanelGone))),
        nullptr));

    if (hintLayer) {
        const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
        hintLayer->OneWayHintAnimation(3, rx * kHintFrom.x, ry * kHintFrom.y, rx * kHintTo.x,
                                       ry * kHintTo.y, 2, 3);
    }
}

// --- bowl ----------------------------------------------------------------------------------

void PopCorn_View::pickUpBowl() {
    TapSound();
    // Parked, the one-way hint never shows again.
    if (hintLayer) hintLayer->setPosition(at(kParked));
    // The shadow belongs to the plate, so it goes while the bowl is carried; the callback in
    // releaseBowl brings it back.
    bowlShadow->setVisible(false);
    popcornStep = kBowlInHand;
    bowl->setLocalZOrder(kCarriedZ);
}

void PopCorn_View::dragBowl() {
    hideUI();
    // The bowl's own position, not the finger's, is tested against the opening. At ratio 1 the
    // opening spans y 512 to 612, so the finger has to be between 462 and 562 to pour.
    bowl->setPosition(touchPoint + eng::Vec2(0, kBowlLift));
    const eng::Rect opening(kOpening.x * ScreenRatio::RX(), kOpening.y * ScreenRatio::RY(),
                            kOpeningSide, kOpeningSide);
    // Tested on every move: the corn goes in before the finger is lifted.
    if (opening.containsPoint(bowl->getPosition())) pourCornIn();
}

// Swaps the carried bowl for three separate sprites that act out the pour. The real bowl is hidden
// and put back home meanwhile, and releaseBowl later makes it visible and resets the three.
void PopCorn_View::pourCornIn() {
    popcornStep = kCornIn;
    showUI();
    Touch_Method(kCornInLock);

    for (eng::Sprite* s : {usedBowl, cornPour, cornBowlTag}) s->setVisible(true);
    cornPour->setTexture(assetName("PV_corn_%d_1.png", selectedFlavour));
    cornBowlTag->setTexture(assetName("PV_corn_bowl_tag_%d.png", selectedFlavour));
    bowl->setLocalZOrder(kMachineBackZ);
    bowl->setVisible(false);
    bowl->setPosition(at(kBowlHome));
    bowlFlavour->setVisible(false);
    playSFX("popcorn put in.mp3");

    // Closes after 2 s, the moment at which the used bowl and its tag are taken away below.
    vessel->runAction(eng::Sequence::create(
        ImageChangeAction::create("PV_Vessel_Open.png"), eng::DelayTime::create(2.0),
        ImageChangeAction::create("PV_Vessel_Close.png"), nullptr));
    cornPour->stopAllActions();
    // The corn rests for 0.5 s, then slides by (-50, -30) for 0.5 s while changing to its second
    // picture. At 1 s the two steps of zero length make it transparent and park it.
    cornPour->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5),
        eng::Spawn::create(
            ImageChangeAction::create(assetName("PV_corn_%d_2.png", selectedFlavour), 0.1f),
            eng::MoveBy::create(0.5, at(kCornPourBy)), nullptr),
        eng::FadeOut::create(0), eng::MoveTo::create(0, at(kParked)), nullptr));
    // The sequence is created inside the loop because an action drives one target; the two sprites
    // cannot share it.
    for (eng::Sprite* s : {usedBowl, cornBowlTag})
        s->runAction(
            eng::Sequence::create(eng::DelayTime::create(2.0),
                                  eng::EaseBackIn::create(eng::MoveTo::create(0, at(kParked))),
                                  eng::FadeOut::create(0), nullptr));

    // The wait is part of every round: a pulse every 2.9 s.
    const float sx = machineSwitch->getScaleX(), sy = machineSwitch->getScaleY();
    // The pulse returns to the scale read just before, so it does not creep upwards over the
    // rounds. It has no end of its own: switchOn has to stop it.
    machineSwitch->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(kPulseWait), eng::ScaleTo::create(kPulse, sx + 0.2f, sy + 0.2f),
        eng::ScaleTo::create(kPulse, sx, sy), nullptr)));
    // The voice waits as long as the pulse does, so it comes with the first swelling of the
    // switch.
    runAction(eng::Sequence::create(eng::DelayTime::create(kPulseWait),
                                    SoundAction::create("switch it on.mp3", 1.4f, 0), nullptr));
}

void PopCorn_View::releaseBowl() {
    popcornStep = kBowlOnPlate;
    // Parallel to the array below: entry i is the place of sprite i. The pour left these sprites
    // parked or shifted, so they are set back for another use.
    const eng::Vec2 homes[] = {at(kUsedBowl), at(kCornPour), at(kCornBowlTag)};
    eng::Sprite* pouring[] = {usedBowl, cornPour, cornBowlTag};
    for (size_t i = 0; i < std::size(pouring); ++i) {
        pouring[i]->setVisible(false);
        pouring[i]->setPosition(homes[i]);
    }
    bowl->setVisible(true);
    eng::Sprite* shadow = bowlShadow;
    // The bowl keeps its carried order during the 0.5 s flight and drops to 0 on arrival; only
    // then does the shadow appear under it.
    bowl->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kBowlReturn, at(kBowlHome))),
        LocalZOrderAction::create(0u),
        eng::CallFunc::create([shadow]() { shadow->setVisible(true); }), nullptr));
    bowl->setTexture("PV_Bowl.png");
    vessel->setTexture("PV_Vessel_Close.png");
    playSFX("add it into the machine.mp3");
}

// --- machine -------------------------------------------------------------------------------

void PopCorn_View::switchOn() {
    playSFX("machine switch on off.mp3");
    // The id is kept because MachineOff needs it to stop this one sound and leave others playing.
    machineSoundId = playToolkitEffect("Popcorn Machine sound.mp3", true);
    // Nothing answers until the machine has stopped.
    Touch_Method(kMachineLock);
    scheduleOnce(schedule_selector(PopCorn_View::MachineOff), kMachineOffAfter);
    // The popping fits inside the machine's run: it starts at 0.5 s, the 80th kernel leaves 8 s
    // later, and its two jumps of 0.2 s end at 8.9 s, before MachineOff at 10 s.
    scheduleOnce(schedule_selector(PopCorn_View::GeneratePopCorn), kPopcornAfter);

    const float sx = machineSwitch->getScaleX(), sy = machineSwitch->getScaleY();
    // Ends the endless pulse from pourCornIn, which would otherwise fight with the scaling below.
    machineSwitch->stopAllActions();
    machineSwitch->runAction(
        eng::Sequence::create(eng::ScaleTo::create(kPulse, sx - 0.1f, sy - 0.1f),
                              ImageChangeAction::create("PV_Machine_On.png"),
                              eng::ScaleTo::create(kPulse, sx, sy), nullptr));
    // The moves of 5, -10 and 5 cancel out, so the layer swings around its place every 0.15 s. The
    // kernels are its children and shake along.
    machineLayer->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(kShake, eng::Vec2(kShakeBy, 0)),
                              eng::MoveBy::create(kShake, eng::Vec2(-2 * kShakeBy, 0)),
                              eng::MoveBy::create(kShake, eng::Vec2(kShakeBy, 0)), nullptr)));
}

void PopCorn_View::GeneratePopCorn(float) {
    vessel->setTexture("PV_Vessel_Open.png");
    kernels.reserve(kKernels);
    for (int i = 0; i < kKernels; ++i) {
        eng::Sprite* kernel =
            createSprite(machineLayer, "PV_Corn.png", at(kKernelStart), kMachineBackZ);
        // Invisible at first; the second action below scales it up to 1 by the time it jumps.
        kernel->setScale(0);
        kernels.push_back(kernel);
        const double wait = (i + 1) * kKernelEvery;
        // Drawn in this order: rim x, rim y, floor x, floor y.
        const uint32_t r1 = eng::arc4random(), r2 = eng::arc4random();
        const uint32_t r3 = eng::arc4random(), r4 = eng::arc4random();
        // The remainder is taken while the number is still unsigned, so it cannot be negative. The
        // rim gets x 290 to 350 and y 445 to 450, the floor x 180 to 370 and y 290 to 330.
        const eng::Vec2 rim(kRim.from.x + float(r1 % kRim.spanX),
                            kRim.from.y + float(r2 % kRim.spanY));
        const eng::Vec2 ground(kFloor.from.x + float(r3 % kFloor.spanX),
                               kFloor.from.y + float(r4 % kFloor.spanY));
        // The order changes between the two jumps: a kernel rises to the rim at kMachineBackZ and
        // falls to the floor at kMachineFrontZ.
        kernel->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::JumpTo::create(kKernelJump, rim, kRim.height, 1),
            LocalZOrderAction::create(unsigned(kMachineFrontZ)),
            eng::JumpTo::create(kKernelJump, ground, kFloor.height, 1), nullptr));
        // It grows inside the kettle while it waits.
        kernel->runAction(eng::ScaleTo::create(wait, 1.0f));
    }
}

void PopCorn_View::MachineOff(float) {
    eng::SimpleAudioEngine::getInstance()->stopEffect(machineSoundId);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(5.6),
        SoundAction::create("choose your favourite design.mp3", 2.3f, 0), nullptr));
    // The shake ends wherever it is.
    machineLayer->stopAllActions();
    vessel->setTexture("PV_Vessel_Close.png");
    popcornStep = kBoxPanel;
    // Stopped before the picture is set, so that no leftover action can change the switch
    // afterwards.
    machineSwitch->stopAllActions();
    machineSwitch->setTexture("PV_Machine_Off.png");
    playSFX("machine switch on off.mp3");

    boxPanelShown = true;
    boxPanel->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5), SoundAction::create("Panel Entry.mp3", 0.42f, 0),
        eng::EaseBackIn::create(eng::MoveTo::create(1.0, eng::Vec2(0, 0))),
        SoundAction::create("aaw the popcorns are ready.mp3", 2.1f, 0), nullptr));
}
