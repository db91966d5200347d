/*
 * Runs a frying game in which a donut's sprite tag is its whole state, changed partly by touches
 * and partly by timed actions. A tap on a popup disc builds the frying set; until then the donut
 * pointers are null and no drag can start. A drag goes through pickUp, which cancels the donut's
 * pending actions, then release, which decides by tag and overlap where it lands, and finally
 * fryOn, which restarts the cooking according to the tag release left behind. The touch lock set
 * on release must outlast the short landing moves, so that a donut is not picked up halfway
 * through one.
 */
#include "levels/donut/Phase2_Part4.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/DonutLayout.h"
#include "levels/donut/DonutMotions.h"
#include "levels/donut/Phase2_Part5.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

namespace {

constexpr Spot kTraySpots[Phase2_Part4::kDonuts] = {{380, 73, 0, 150},
                                                    {426, 170, 0, 150},
                                                    {495, 70, 0, 150},
                                                    {529, 170, 0, 150},
                                                    {603, 70, 0, 150}};
constexpr Spot kPlateHint{159, 600};
constexpr Spot kBinHint{146, 254};
constexpr Spot kBin{146, 254};
constexpr Spot kSteam{497, 631};
constexpr float kHeldAbove = 70;
constexpr double kSpotMove = 0.3;
// In design units the discs come to rest at -690 + 900 = 210 and 1458 - 900 = 558, and leave to
// 210 - 800 = -590 and 558 + 800 = 1358, off the screen on either side.
constexpr float kDiscTravel = 900, kDiscLeave = 800;
const eng::Vec2 kParked(100000.0f, 100000.0f);

// Where a released donut lands, by the release's touch y (strictly above each floor, tested
// from the top). Each value is base + arc4random() % span.
struct Band {
    float above;  // the band holds touch y > above
    int fryY, fryYSpan, plateY, plateYSpan;
};
// Listed from high to low, because bandOf takes the first match. The held donut is drawn 70 above
// the finger, and the ranges follow that: a touch at y 650 shows the donut at 720, and it lands in
// the oil at 650 to 750. A touch at exactly 700 is not above the first floor and falls into the
// second band.
constexpr Band kBands[] = {
    {700, 750, 101, 710, 71},
    {600, 650, 101, 650, 101},
    {500, 550, 101, 550, 101},
    {-1e9f, 500, 151, 550, 101},
};
// With the spans these give x from 460 to 570 in the oil and from 110 to 200 on the plate.
constexpr int kFryX = 460, kFryXSpan = 111, kPlateX = 110, kPlateXSpan = 91;

const Band& bandOf(float y) {
    for (const Band& b : kBands)
        if (y > b.above) return b;
    // The last floor of -1e9 already takes any real touch; this return only gives the function a
    // result on every path.
    return kBands[3];
}

// Gives whole numbers from base to base + span - 1, so a span of 101 adds 0 to 100. The remainder
// is taken unsigned and cast afterwards, which keeps it from going negative. The span must be
// above zero, since it is a divisor.
float randomIn(int base, int span) {
    return static_cast<float>(base +
                              static_cast<int>(eng::arc4random() % static_cast<uint32_t>(span)));
}

// A free function because its result is passed to the base constructor, before any member of this
// class exists.
PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part4";
    v.lowerHintZ = 9;
    v.levelButtonZ = 5;
    v.openingVoice = "To cook it quickly use the automatic frier.mp3";
    return v;
}

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

// Cuts off the earlier voice so that two never overlap. The caller has to store the returned id in
// vocalId, or the next call will stop the wrong sound.
unsigned int playVoice(unsigned int previous, const char* file) {
    audio()->stopEffect(previous);
    return audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

Phase2_Part4::Phase2_Part4() : PartScene(row()) {}

eng::Scene* Phase2_Part4::nextPartScene() {
    return Phase2_Part5::createScene();
}

// Counts from 1 like the other public donut numbers, while the table counts from 0; a k outside 1
// to 5 gives a default Vec2.
eng::Vec2 Phase2_Part4::traySpot(int k) {
    return k >= 1 && k <= kDonuts ? kTraySpots[k - 1].at() : eng::Vec2();
}

// Fried donuts are tested against this fixed area rather than the plate sprite's bounding box, so
// moving the plate picture means changing this too.
eng::Rect Phase2_Part4::plateRect() {
    return {3, 319, 242, 556};
}

// For shape 2 and stage 3 the name is ph2_part4_fryItemAni_2_3.png. The shape is read on each
// call, so the scene depends on the choice made before it was entered.
std::string Phase2_Part4::donutPicture(int stage) {
    return "ph2_part4_fryItemAni_" + std::to_string(chosenDonutShape()) + "_" +
           std::to_string(stage) + ".png";
}

eng::Sprite* Phase2_Part4::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph2_part4_bg.png", win.width / 2, win.height / 2);
}

void Phase2_Part4::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    popup = createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2, 10);
    popupOpen = true;
    const float startX[] = {-690, 1458};
    for (int i = 0; i < 2; ++i) {
        discs[i] = createSprite(this, "common_round_img.png", startX[i], win.height / 2, 10);
        const eng::Size size = discs[i]->getContentSize();
        eng::Sprite* fryer =
            createSprite(discs[i], "ph2_part4_selectionitem_" + std::to_string(i + 1) + ".png",
                         size.width / 2, size.height / 2);
        // The slide ends at 0.3 + 0.7 = 1.0 s, inside the 1.6 s touch lock set at the end of this
        // method.
        discs[i]->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.3),
                                  eng::EaseBackOut::create(eng::MoveBy::create(
                                      0.7, eng::Vec2(i == 0 ? kDiscTravel : -kDiscTravel, 0))),
                                  nullptr));
        // The wobble runs on the picture inside the disc, not on the disc itself: onTouchesBegan
        // accepts a disc only when it has no running actions of its own.
        if (i == 1) wobble(fryer, 1.0);
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4),
                                    SoundAction::create("pop up Window open.mp3", 0.39f, 0),
                                    nullptr));
    Touch_Method(1.6f);
}

// --- the fryer ----------------------------------------------------------------------------

void Phase2_Part4::chooseFryer(int choice) {
    // Choices are 1 and 2, the array counts from 0. The caller guarantees the range; nothing is
    // checked here.
    eng::Sprite* disc = discs[choice - 1];
    fryerChoice = choice;
    TapEffect(disc);
    TapButtonSound();
    // Closed at once and not when the animation ends, so a second choice cannot start and build
    // the set twice. The 2.0 s lock covers the departure, which is over at 1.2 s.
    popupOpen = false;
    Touch_Method(2.0f);
    for (int i = 0; i < 2; ++i) {
        eng::FiniteTimeAction* leave =
            eng::Sequence::create(eng::DelayTime::create(0.5),
                                  eng::EaseBackIn::create(eng::MoveBy::create(
                                      0.7, eng::Vec2(i == 0 ? -kDiscLeave : kDiscLeave, 0))),
                                  nullptr);
        // The voice hangs on the second disc's sequence alone, so it plays once, at 0.5 + 0.7 =
        // 1.2 s, when both discs have left.
        if (i == 1)
            leave = eng::Sequence::create(leave, eng::CallFunc::create([this]() {
                                              vocalId = playVoice(vocalId, "Now fry it.mp3");
                                          }),
                                          nullptr);
        discs[i]->runAction(leave);
    }
    // The popup stays in place until the discs are gone at 1.2 s, then jumps far off the screen in
    // a move of zero length. It is kept as a child, so the pointer from getPopup stays usable.
    popup->runAction(eng::Sequence::create(eng::DelayTime::create(1.2),
                                           eng::MoveTo::create(0, kParked), nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                    SoundAction::create("pop up Window close.mp3", 0.63f, 0),
                                    nullptr));
    buildFryingSet();
}

// Runs once, from chooseFryer, and needs fryerChoice to be set already because the bowl's picture
// depends on it. The donuts grow in while the popup is still in place.
void Phase2_Part4::buildFryingSet() {
    createSprite(this, "ph2_part4_buwl.-shadow.png", 512, 617);
    set.bowl = createSprite(this, fryerChoice == 2 ? "ph2_part4_buwl2.png" : "ph2_part4_buwl.png",
                            507, 689);
    set.oil = createSprite(this, "ph2_part4_oillinbowl.png", 512, 686);
    set.plate = createSprite(this, "ph2_part4_plate.png", 157, 630);
    set.tray = createSprite(this, "ph2_part4_plate.png", 481, 273);
    set.tray->setRotation(90);
    eng::Sprite* steam = createSprite(this, "ph2_part4_Effect-1.png", kSteam.at());
    steam->setScale(0.8f);
    steam->runAction(
        eng::RepeatForever::create(eng::Animate::create(eng::Animation::createWithFiles(
            {"ph2_part4_Effect-1.png", "ph2_part4_Effect-2.png"}, 0.12))));

    const std::string shape = std::to_string(chosenDonutShape());
    const std::string bubbles = "ph2_part4_fryItemAni_Frameani_" + shape + "_";
    for (int k = 0; k < kDonuts; ++k) {
        Donut& d = donuts[k];
        d.sprite = createSprite(this, donutPicture(1), kTraySpots[k].at());
        d.sprite->setTag(kRaw);
        d.sprite->setScale(0);
        d.sprite->runAction(eng::ScaleTo::create(0.3, 0.9f));
        const eng::Size size = d.sprite->getContentSize();
        d.overlay = createSprite(d.sprite, bubbles + "1.png", size.width / 2, size.height / 2);
        // The bubbling animation loops from the start but unseen; the later code only switches its
        // visibility, so no animation has to be started or stopped at each drop.
        d.overlay->setVisible(false);
        d.overlay->runAction(eng::RepeatForever::create(eng::Animate::create(
            eng::Animation::createWithFiles({bubbles + "1.png", bubbles + "2.png"}, 0.15))));
        d.smoke =
            AddParticle(d.sprite, "smoke11.plist", eng::Vec2(size.width / 2, 15), false, false, 0);
        // The emitter is silenced until a donut burns, when resetSystem starts it. AddParticle may
        // give null, hence the checks wherever smoke is used.
        if (d.smoke) d.smoke->stopSystem();
    }
    set.dustbin = createSprite(this, "ph2_part4_Dustbeen.png", kBin.at());
}

// --- touches ------------------------------------------------------------------------------

bool Phase2_Part4::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The popup takes nothing but the two fryers, not even the level button.
    if (popupOpen) {
        for (int i = 0; i < 2; ++i) {
            // A disc counts only when it has finished sliding, so a tap cannot add the leaving
            // move on top of the arriving one.
            if (discs[i] && discs[i]->getNumberOfRunningActions() == 0 && isTouched(discs[i])) {
                chooseFryer(i + 1);
                break;
            }
        }
        return true;
    }
    if (tryLevelButton()) return true;
    if (tryNextButton()) return true;
    for (int k = 0; k < kDonuts; ++k) {
        eng::Sprite* donut = donuts[k].sprite;
        // The five sprites are created together, so a null one means that none exists yet.
        if (!donut) break;
        const int tag = donut->getTag();
        // Frying and plated donuts are left out: one cannot be taken from the oil before 7 s, and
        // a plated one stays plated. At most one donut is taken per touch, the lowest-numbered
        // where they overlap.
        if ((tag == kRaw || tag == kFried || tag == kBurnt) && isTouched(donut)) {
            pickUp(k + 1);
            break;
        }
    }
    return true;
}

void Phase2_Part4::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (holding) donuts[held - 1].sprite->setPosition(touchPoint.x, touchPoint.y + kHeldAbove);
}

void Phase2_Part4::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (holding) release();
}

// Holding a donut freezes its cycle: timetable, smoke and sound stop until it is let go.
void Phase2_Part4::pickUp(int k) {
    Donut& d = donuts[k - 1];
    d.overlay->setVisible(false);
    held = k;
    holding = true;
    hideUI();
    TapButtonSound();
    // Stopping the timetable also fixes the tag, so release finds the same state that was picked
    // up. It must come before heldHome is read, or the shake or a move could still shift the
    // sprite.
    d.sprite->stopAllActions();
    if (d.smoke) {
        // The smoke's delayed start runs on the smoke node itself, so stopping the donut's actions
        // would not cancel it.
        d.smoke->stopAllActions();
        d.smoke->stopSystem();
    }
    audio()->stopEffect(d.frySoundId);
    heldHome = d.sprite->getPosition();
    d.sprite->setLocalZOrder(10);
    d.sprite->setPosition(touchPoint.x, touchPoint.y + kHeldAbove);
    if (d.sprite->getTag() == kFried) {
        if (hint) hint->RoundHint(kPlateHint.at(), 0);
    } else if (d.sprite->getTag() == kBurnt) {
        if (hint) hint->RoundHint(kBinHint.at(), 0);
        if (!burntVoicePlayed) {
            burntVoicePlayed = true;
            vocalId = playVoice(vocalId, "Oh its burnt take it out in the plate.mp3");
        }
    }
}

void Phase2_Part4::release() {
    Donut& d = donuts[held - 1];
    eng::Sprite* donut = d.sprite;
    if (hint) hint->HideRoundHint();
    holding = false;
    Touch_Method(0.6f);
    showUI();

    // The box is where the donut is shown, 70 above the finger, while the landing band further
    // down is picked by the finger's own y.
    const eng::Rect box = donut->getBoundingBox();
    const int tag = donut->getTag();
    // Each state has one accepted target: raw the oil, fried the plate, burnt the bin. A fried
    // donut dropped on the bin, for instance, matches nothing and goes back to where it was picked
    // up.
    if (tag == kRaw && box.intersectsRect(set.oil->getBoundingBox())) {
        intoOil(d);
    } else if (tag == kFried && box.intersectsRect(plateRect())) {
        donut->setTag(kPlated);
        donut->runAction(eng::MoveTo::create(kSpotMove, plateSpot(touchPoint.y)));
        // Checked only after a donut lands on the plate, the one event that can complete the set.
        // Plated donuts cannot be lifted again, so the button is requested once.
        bool allPlated = true;
        for (const Donut& other : donuts)
            allPlated = allPlated && other.sprite->getTag() == kPlated;
        if (allPlated) showNextButton(1.5);
    } else if (tag == kBurnt && box.intersectsRect(set.dustbin->getBoundingBox())) {
        playSFX("dust bin open.mp3");
        // The donut is reused: scale, picture, tag and place return to the raw state, and the
        // smoke and sound were already stopped in pickUp.
        donut->setScale(0);
        donut->setTexture(donutPicture(1));
        donut->setTag(kRaw);
        donut->setPosition(kTraySpots[held - 1].at());
        donut->runAction(eng::ScaleTo::create(0.3, 1.0f));
    } else {
        ToolBackAction(donut, heldHome, 0);
    }
    // Must follow the branches above, because it acts on the new tag: a donut just plated or
    // binned gets nothing, one just dropped in the oil gets only its bubbles, and a fried or burnt
    // one sent back resumes.
    fryOn(d);
}

void Phase2_Part4::intoOil(Donut& d) {
    eng::Sprite* donut = d.sprite;
    d.frySoundId = playToolkitEffect("fry sound.mp3", true);
    donut->setTag(kFrying);
    donut->setLocalZOrder(1);
    const std::string half = donutPicture(2), fried = donutPicture(3), burnt = donutPicture(4);
    // The three moves add up to zero (-5 + 10 - 5), so the donut ends each shake where it began.
    // One shake lasts 0.2 s, and 20 of them make the 4 s between fried and burnt.
    eng::FiniteTimeAction* shake = eng::Sequence::create(
        eng::MoveBy::create(0.05, eng::Vec2(-5, -5)), eng::MoveBy::create(0.1, eng::Vec2(10, 10)),
        eng::MoveBy::create(0.05, eng::Vec2(-5, -5)), nullptr);
    // Half-fried at 3 s, fried at 7 s, burnt at 11 s after the drop.
    eng::FiniteTimeAction* timetable = eng::Sequence::create(
        eng::DelayTime::create(3.0), ImageChangeAction::create(half), eng::DelayTime::create(4.0),
        TagChangeAction::create(static_cast<unsigned>(kFried)), ImageChangeAction::create(fried),
        eng::Repeat::create(shake, 20), TagChangeAction::create(static_cast<unsigned>(kBurnt)),
        ImageChangeAction::create(burnt), nullptr);
    // The move to the frying spot takes 0.3 s and is long over when the shake starts at 7 s, so
    // the two never compete for the position.
    donut->runAction(eng::Spawn::create(eng::MoveTo::create(kSpotMove, fryingSpot(touchPoint.y)),
                                        timetable, nullptr));
    if (eng::ParticleSystem* smoke = d.smoke)
        smoke->runAction(eng::Sequence::create(
            eng::DelayTime::create(11.0),
            eng::CallFunc::create([smoke]() { smoke->resetSystem(); }), nullptr));
}

// A donut let go in the oil again goes on cooking: a fried one burns 5 s later, a burnt one
// smokes again; either bubbles again 0.2 s after the release.
void Phase2_Part4::fryOn(Donut& d) {
    eng::Sprite* donut = d.sprite;
    const int tag = donut->getTag();
    // The 5 s count from this release, whatever time was already used: a donut lifted 1 s after it
    // was fried still gets the full 5 s when put back. The smoke below waits equally long.
    if (tag == kFried) {
        donut->runAction(eng::Sequence::create(
            eng::DelayTime::create(5.0), TagChangeAction::create(static_cast<unsigned>(kBurnt)),
            ImageChangeAction::create(donutPicture(4)), nullptr));
    }
    // A freshly dropped donut is left out here because intoOil has already started its sound and
    // smoke timer.
    if (tag == kFried || tag == kBurnt) {
        d.frySoundId = playToolkitEffect("fry sound.mp3", true);
        if (d.smoke) {
            eng::ParticleSystem* smoke = d.smoke;
            smoke->runAction(eng::Sequence::create(
                eng::DelayTime::create(tag == kFried ? 5.0 : 0.3),
                eng::CallFunc::create([smoke]() { smoke->resetSystem(); }), nullptr));
        }
    }
    // The 0.2 s wait is shorter than the 0.6 s touch lock from release, so the bubbles cannot
    // appear on a donut that has been picked up again.
    if (tag == kFrying || tag == kFried || tag == kBurnt)
        d.overlay->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.2), eng::Show::create(), nullptr));
}

// Only y depends on the touch; x is spread over the whole width, so donuts dropped at the same
// point rarely coincide.
eng::Vec2 Phase2_Part4::fryingSpot(float touchY) const {
    const Band& b = bandOf(touchY);
    const float x = randomIn(kFryX, kFryXSpan);
    return {x, randomIn(b.fryY, b.fryYSpan)};
}

eng::Vec2 Phase2_Part4::plateSpot(float touchY) const {
    const Band& b = bandOf(touchY);
    const float x = randomIn(kPlateX, kPlateXSpan);
    return {x, randomIn(b.plateY, b.plateYSpan)};
}
