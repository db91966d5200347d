/*
 * Runs the baking stage, from the tray of raw cakes to the tray of baked ones. createOvanView
 * builds the oven out of sight, setOvanView brings it in with the tray, and tryOven then hands a
 * touch to at most one tap method. The taps form a chain, each bringing the next control into
 * play: open, tray, close, temperature, timer, then after baking timer, temperature and open
 * again. Opacity doubles as state: kUsable and kSpent switch the controls, and the heater's
 * opacity tells setting from turning back. The tray's kBaked tag makes the second opening end in
 * unload, which leads on to setDecorationView.
 */
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewOvenTables.h"
#include "levels/popcorn_cupcake/CupCakeViewPlaces.h"
#include "toolkit/AssetName.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace cupcake;

namespace {

// Part numbers in the picture names are one above the indexes of ovenParts, so code that starts
// from an index passes, for example, kDoor + 1. State 0 is the picture a part is built with.
std::string ovenPicture(int part, int state) {
    return assetName(kOvenPartFormat, part, state);
}

eng::CallFunc* call(const std::function<void()>& fn) {
    return eng::CallFunc::create(fn);
}

}  // namespace

// --- the build -------------------------------------------------------------------------------

void CupCakeView::createOvanView() {
    // The parts are placed in the group's own space, so the whole oven comes and goes with the
    // group's position. An x of 0 means on stage; tryOven turns touches away at any other x.
    ovenGroup = eng::Layer::create();
    addChild(ovenGroup, kOvenGroupZ);
    ovenGroup->setPositionX(kOvenAway);
    ovenBackground =
        createSprite(ovenGroup, kOvenBackgroundPicture, plain(kBackground), kOvenBackgroundZ);
    // The row order is also the index order of ovenParts. kDoor, kHeater and the buttons and knobs
    // find their sprites by it, so a row moved without them would mix up the controls.
    for (const OvenPartRow& row : kOvenPartRows) {
        const eng::Vec2 place =
            row.ratio ? eng::Vec2(row.place.x * ScreenRatio::RX(), row.place.y * ScreenRatio::RY())
                      : plain(row.place);
        eng::Sprite* part = createSprite(ovenGroup, ovenPicture(row.picture, 0), place, row.z);
        // For a button or knob this also decides whether it answers from the start, since tryOven
        // compares the opacity with kUsable.
        part->setOpacity(row.opacity);
        ovenParts.emplace_back(part);
    }
}

// --- the stage -------------------------------------------------------------------------------

void CupCakeView::setOvanView() {
    Touch_Method(kOvenStartLock);
    // Below the visible area, under the oven, until the door opens.
    reparent(tray, ovenGroup, kTrayInOvenZ);
    // Set after the change of parent, because a position is read in the space of the current
    // parent, here the oven group.
    tray->setPosition(plain(kTrayUnderOven));
    trayBase->setOpacity(0);
    ovenGroup->setPosition(0, 0);
    setIndication(kOpenHint);
    ::playVocal(this, kOpenVoice);
}

// Returns true if a control took the touch, and false if the oven is off stage or nothing usable
// lies under the finger.
bool CupCakeView::tryOven() {
    if (ovenGroup->getPositionX() != 0) return false;
    // A bounding box is given in the parent's space, so the touch is converted to that of the
    // group, which holds both the tray and the parts.
    const eng::Vec2 p = fromLayer(ovenGroup, touchPoint);
    // In this order; the first usable one under the finger acts.
    struct Candidate {
        eng::Sprite* node;
        void (CupCakeView::*tap)();
    };
    const Candidate candidates[] = {
        {tray, &CupCakeView::tapTray},
        {ovenParts[kOpenButton].get(), &CupCakeView::tapOpenButton},
        {ovenParts[kCloseButton].get(), &CupCakeView::tapCloseButton},
        {ovenParts[kTemperatureKnob].get(), &CupCakeView::tapTemperatureKnob},
        {ovenParts[kTimerKnob].get(), &CupCakeView::tapTimerKnob},
    };
    for (const Candidate& c : candidates) {
        if (c.node->getOpacity() != kUsable || !c.node->getBoundingBox().containsPoint(p)) continue;
        (this->*c.tap)();
        // Stopping here keeps one touch to one tap. tapCloseButton, for instance, makes the
        // temperature knob usable, and that knob comes later in this same list.
        return true;
    }
    return false;
}

// Shows three pictures of the door in turn and starts the given action after the last one, so
// callers put there whatever has to wait for the door.
void CupCakeView::playDoor(const int (&frames)[3], eng::FiniteTimeAction* then) {
    std::vector<std::string> files;
    for (int n : frames) files.push_back(ovenPicture(kDoor + 1, n));
    ovenParts[kDoor]->runAction(eng::Sequence::create(
        eng::Animate::create(eng::Animation::createWithFiles(files, kDoorFrame)), then, nullptr));
}

void CupCakeView::tapOpenButton() {
    playSFX(kOvenSwitchSound);
    playSFX(kOvenOpenSound);
    TapButtonSound();
    setIndication(kNoHint);
    Touch_Method(kOvenTapLock);
    // Read once, so that the pictures changed now and the callback after the door's movement
    // follow the same answer.
    const bool baked = tray->getTag() == kBaked;
    // Spent at every opening, so a second tap cannot open the door and unload twice.
    ovenParts[kOpenButton]->setOpacity(kSpent);
    // On the way in, both buttons change to their second picture, and tapCloseButton changes them
    // back. The opening after baking skips this, as the door is not closed again.
    if (!baked) {
        ovenParts[kOpenButton]->setTexture(ovenPicture(kOpenButton + 1, 1));
        ovenParts[kCloseButton]->setTexture(ovenPicture(kCloseButton + 1, 1));
    }
    playDoor(kDoorOpening, call([this, baked] {
                 if (baked) {
                     unload();
                     return;
                 }
                 ::playVocal(this, kLoadVoice);
                 tray->runAction(
                     eng::Sequence::create(eng::MoveTo::create(kTrayMove, plain(kTrayInFront)),
                                           call([this] { setIndication(kTrayHint); }), nullptr));
             }));
}

void CupCakeView::tapTray() {
    TapButtonSound();
    setIndication(kNoHint);
    Touch_Method(kOvenTapLock);
    // Spent before the move starts, so a second tap cannot send the tray in again.
    tray->setOpacity(kSpent);
    tray->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kTrayMove, plain(kTrayInside)),
                           eng::ScaleTo::create(kTrayMove, kTrayInsideScale), nullptr),
        call([this] {
            setIndication(kCloseHint);
            ::playVocal(this, kCloseVoice);
            // Behind the heater and the door from now on.
            tray->setLocalZOrder(kTrayBehindDoorZ);
            // Usable once the tray has arrived, so the door cannot be closed while the tray is
            // still moving in.
            ovenParts[kCloseButton]->setOpacity(kUsable);
        }),
        nullptr));
}

void CupCakeView::tapCloseButton() {
    playSFX(kOvenSwitchSound);
    playSFX(kOvenCloseSound);
    TapButtonSound();
    setIndication(kNoHint);
    Touch_Method(kOvenTapLock);
    ovenParts[kCloseButton]->setOpacity(kSpent);
    ovenParts[kOpenButton]->setTexture(ovenPicture(kOpenButton + 1, 0));
    ovenParts[kCloseButton]->setTexture(ovenPicture(kCloseButton + 1, 0));
    playDoor(kDoorClosing, call([this] {
                 setIndication(kTemperatureHint);
                 ::playVocal(this, kTemperatureVoice);
             }));
    // Usable at once, without waiting for the door.
    ovenParts[kTemperatureKnob]->setOpacity(kUsable);
}

// The divisor is one above the largest draw, so the fraction runs from 0 to just under 1, though
// the cast to float can round the top draws up to 1. A draw of 2147483648 gives 0.5, hence base
// plus half the span.
float CupCakeView::knobAngle(float base, float span) const {
    return base + span * static_cast<float>(eng::arc4random() / 4294967296.0);
}

void CupCakeView::tapTemperatureKnob() {
    playSFX(kKnobSound);
    TapButtonSound();
    setIndication(kNoHint);
    eng::Sprite* knob = ovenParts[kTemperatureKnob].get();
    eng::Sprite* heater = ovenParts[kHeater].get();
    // The heater's opacity tells setting (nothing baked yet) from turning back.
    if (heater->getOpacity() == 0) {
        // Setting: the heater stays at 0 until the timer starts the baking, so the timer knob will
        // take its own setting branch too.
        Touch_Method(kKnobSetLock);
        knob->setOpacity(kSpent);
        ovenParts[kTimerKnob]->setOpacity(kUsable);
        knob->runAction(eng::Sequence::create(
            eng::RotateBy::create(kKnobTurn, knobAngle(kTemperatureBase, kTemperatureSpan)),
            call([this] {
                setIndication(kTimerHint);
                ::playVocal(this, kTimerVoice);
            }),
            nullptr));
        return;
    }
    Touch_Method(kOvenTapLock);
    ::playVocal(this, kTakeOutVoice);
    knob->setOpacity(kSpent);
    ovenParts[kOpenButton]->setOpacity(kUsable);
    // An absolute turn to 0 undoes the random angle without having to remember it.
    knob->runAction(eng::Sequence::create(eng::RotateTo::create(kKnobTurn, 0),
                                          call([this] { setIndication(kOpenHint); }), nullptr));
    // At 0 the heater reads as not baked again, but both knobs are spent by now and the open
    // button goes by the tray's tag.
    heater->runAction(eng::FadeTo::create(kHeaterOff, 0));
}

// Works in two phases like the temperature knob, but in mirrored order: it is set last and turned
// back first, and then hands over to the temperature knob.
void CupCakeView::tapTimerKnob() {
    playSFX(kKnobSound);
    TapButtonSound();
    setIndication(kNoHint);
    eng::Sprite* knob = ovenParts[kTimerKnob].get();
    if (ovenParts[kHeater]->getOpacity() == 0) {
        Touch_Method(kBakingLock);
        knob->setOpacity(kSpent);
        knob->runAction(eng::RotateBy::create(kKnobTurn, knobAngle(kTimerBase, kTimerSpan)));
        startBaking();
        return;
    }
    Touch_Method(kKnobSetLock);
    knob->setOpacity(kSpent);
    ovenParts[kTemperatureKnob]->setOpacity(kUsable);
    knob->runAction(eng::Sequence::create(eng::RotateTo::create(kKnobTurn, 0),
                                          call([this] { setIndication(kTemperatureHint); }),
                                          nullptr));
}

// Builds one long sequence from the table: for each row a fade of the heater, then the change of
// pictures. The last row has to leave the heater above 0, because both knobs take 0 to mean that
// nothing is baked yet.
void CupCakeView::startBaking() {
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(kBakingDelay));
    steps.push_back(call([] { playSFX(kOvenHumSound); }));
    int row = 0;
    for (const BakingRow& r : kBakingRows) {
        steps.push_back(eng::FadeTo::create(kBakingFade, r.fadeTo));
        // Compares the count before raising it, so the first row is number 0.
        const bool baked = row++ == kBakedRow;
        // The row and the flag are captured by value, since the call runs long after this loop has
        // ended.
        steps.push_back(call([this, r, baked] {
            if (r.heaterPicture > 0)
                ovenParts[kHeater]->setTexture(ovenPicture(kHeater + 1, r.heaterPicture));
            // A picture number of 0 leaves the cakes as they are, as it does for the heater above.
            if (r.cakePicture > 0)
                for (int k = 0; k < kCups; ++k)
                    cup(k, kCake)->setTexture(assetName(kCakePictureFormat, r.cakePicture));
            if (baked) {
                tray->setTag(kBaked);
                ::playVocal(this, kBakedVoice);
            }
        }));
    }
    steps.push_back(call([this] {
        ovenParts[kTimerKnob]->setOpacity(kUsable);
        setIndication(kTimerHint);
        playSFX(kOvenDoneSound);
    }));
    ovenParts[kHeater]->runAction(eng::Sequence::create(steps));
}

void CupCakeView::unload() {
    // The place on the layer is taken before the tray changes parent and set again afterwards;
    // otherwise the tray would jump when its old numbers were read in the new space.
    const eng::Vec2 s = inLayer(tray);
    reparent(tray, this, kTrayOutZ);
    tray->setPosition(s);
    ::playVocal(this, kUnloadVoice);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    toolBurst(this, eng::Vec2(win.width / 2, kUnloadBurstY), kUnloadBurstDelay);
    // Growing back to 1 undoes the shrinking from tapTray. The topping stage starts after the
    // final drop, when the tray has come to rest.
    tray->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(kTrayMove, eng::Vec2(win.width / 2, kUnloadY)),
                           eng::ScaleTo::create(kTrayMove, 1.0f), nullptr),
        eng::MoveBy::create(kTrayMove, eng::Vec2(0, kUnloadDrop)),
        call([this] { setDecorationView(); }), nullptr));
}
