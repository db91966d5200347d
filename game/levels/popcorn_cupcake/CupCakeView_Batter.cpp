/*
 * Builds the bowl, its tools and the hidden pouring pictures, then carries the batter from the
 * first flour to the last stroke of the mixer. A touched tool follows the finger until its box
 * meets the hint marker; dropTool then hides it and shows the matching picture in its place. When
 * that picture's pour, taps or strokes are done, setTool brings in the next tool, and after the
 * mixer setPlateView takes over. heldTool says what the finger holds: a tool's index, kStirring,
 * or -1 for nothing. Opacity is state as well as looks, since the pick-up tests accept exactly
 * 255.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewPlaces.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "toolkit/AssetName.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace cupcake;

namespace {

// The frames of a picture format for the numbers given, `delay` s each.
eng::Animate* frames(const char* format, std::initializer_list<int> numbers, double delay) {
    std::vector<std::string> files;
    for (int n : numbers) files.push_back(assetName(format, n));
    return eng::Animate::create(eng::Animation::createWithFiles(files, delay));
}

// Makes a new action on each call, as tryEgg needs the squash twice within one sequence.
eng::FiniteTimeAction* squash() {
    return eng::ScaleTo::create(kEggSquash, kEggSquashScale);
}
eng::FiniteTimeAction* unsquash() {
    return eng::ScaleTo::create(kEggSquash, 1.0f);
}

}  // namespace

// --- the build -------------------------------------------------------------------------------

void CupCakeView::createBowl() {
    // The offset comes off after the ratio, so it is not scaled with the screen.
    const float x = ScreenRatio::RX() * kBowl.x - bowlOffsetX;
    for (int k = 0; k < kBowlLayers; ++k) {
        eng::Sprite* layer = createSprite(this, assetName(kBowlPictureFormat, k),
                                          eng::Vec2(x, ScreenRatio::RY() * kBowl.y));
        if (k >= kFirstHiddenLayer) layer->setOpacity(0);
        // Layers are stored in picture order, so the layer constants and kStrokeRows can index
        // this list directly.
        bowlLayers.emplace_back(layer);
    }
    bowlLayers[kBowlFront]->setPosition(x, ScreenRatio::RY() * kBowlFrontY);
    bowlLayers[kBowlFront]->setLocalZOrder(kBowlFrontZ);
    bowlLayers[kBowlTop]->setLocalZOrder(kBowlTopZ);
    // The heap and the water start at full opacity but no size; dropTool makes them appear by
    // scaling, while the layers from kFirstHiddenLayer on appear by fading.
    bowlLayers[kDryHeap]->setScale(0);
    bowlLayers[kWater]->setScale(0);
}

void CupCakeView::createBatterPictures() {
    eggPicture = createSprite(this, assetName(kEggPictureFormat, 1), ratio(kEggPicture));
    // The tag is the number of the picture shown; tryEgg raises it by one per tap.
    eggPicture->setTag(1);
    jugPour = createSprite(this, "Cupcake_Jug_1.png", ratio(kJugPour), kJugPourZ);
    waterFlow = createSprite(this, "Cupcake_Water_Flow_2.png", ratio(kWaterFlow));
    // The flow animates from the start, even while transparent, so showing and hiding it later is
    // only a matter of opacity.
    waterFlow->runAction(
        eng::RepeatForever::create(frames("Cupcake_Water_Flow_%d.png", {1, 2, 3}, kWaterFrame)));
    flourPour = createSprite(this, "Cupcake_Flour_Use.png", ratio(kPour));
    flourParticle = AddParticle(flourPour, "FlourPour.plist",
                                eng::Vec2(kPourParticle.x, kPourParticle.y), true, false, 0);
    sugarPour = createSprite(this, "Cupcake_Sugar_Use.png", ratio(kPour));
    sugarParticle = AddParticle(sugarPour, "SugerPour.plist",
                                eng::Vec2(kPourParticle.x, kPourParticle.y), true, false, 0);
    stirringMixer = createSprite(this, "Cupcake_Mixer_2_Move.png", ratio(kStirringMixer));
    stirringMixer->setTag(1);
    // Zero opacity also keeps the egg and the mixer from taking touches until dropTool sets them
    // to 255.
    for (eng::Sprite* picture :
         {eggPicture, jugPour, waterFlow, flourPour, sugarPour, stirringMixer})
        picture->setOpacity(0);
}

void CupCakeView::createTools() {
    const eng::Vec2 parked = ratio(kToolHome) + eng::Vec2(kToolSlide, 0);
    // The row order fixes each tool's index, which heldTool, toolDone and the switch in dropTool
    // rely on.
    for (const ToolRow& row : kToolRows)
        tools.emplace_back(createSprite(this, row.resting, parked, kToolZ));
}

// --- picking up ------------------------------------------------------------------------------

bool CupCakeView::tryMixer() {
    if (stirringMixer->getOpacity() != 255) return false;
    // Only the upper half of the mixer takes the finger.
    const eng::Vec2 p = stirringMixer->getPosition();
    // The position is the picture's centre, so a box starting at p.y with half the height covers
    // the upper half.
    const eng::Size s = stirringMixer->getContentSize();
    if (!eng::Rect(p.x - s.width / 2, p.y, s.width, s.height / 2).containsPoint(touchPoint))
        return false;
    TapButtonSound();
    setIndication(kNoHint);
    heldTool = kStirring;
    return true;
}

bool CupCakeView::tryTools() {
    for (int i = 0; i < kTools; ++i) {
        eng::Sprite* tool = tools[i].get();
        // A dropped tool has opacity 0 and is passed over here; of several touched tools the
        // lowest index wins.
        if (tool->getOpacity() != 255 || !isTouched(tool)) continue;
        TapButtonSound();
        heldTool = i;
        tool->setTexture(kToolRows[i].dragged);
        setIndication(kDropHint);
        return true;
    }
    return false;
}

// --- dragging and dropping ----------------------------------------------------------------------

void CupCakeView::dragTool() {
    hideUI();
    // heldTool must be a tool's index here; -1 or kStirring would reach outside the list.
    eng::Sprite* tool = tools[heldTool].get();
    eng::Vec2 at = touchPoint;
    // The lift comes before the box test below, so the egg drops by where it is drawn, not by
    // where the finger is.
    if (heldTool == kEgg && isIphone5) at.y += kEggLift;
    tool->setPosition(at);
    // The drop happens during the drag, without waiting for the finger to lift. dropTool sets
    // heldTool to -1, so nothing after this call may index with it.
    if (tool->getBoundingBox().intersectsRect(hintMarker1->getBoundingBox())) dropTool(heldTool);
}

void CupCakeView::dropTool(int i) {
    PutSound();
    heldTool = -1;
    eng::Sprite* tool = tools[i].get();
    const eng::Vec2 parked(kParking.x, kParking.y);
    switch (i) {
        case kFlour:
        case kSugar: {
            const PourRow& row = i == kFlour ? kFlourPour : kSugarPour;
            eng::Sprite* pour = i == kFlour ? flourPour : sugarPour;
            setIndication(kNoHint);
            Touch_Method(kPourLock);
            // The unseen tool waits where the pour is drawn, so that pourDone can show it again in
            // the same spot.
            tool->setPosition(pour->getPosition());
            tool->setOpacity(0);
            pour->setOpacity(255);
            playSFX(kFlourSound);
            (i == kFlour ? flourParticle : sugarParticle)->resetSystem();
            // The heap outlasts the pour: flour starts to grow at 1.0 s and reaches 0.6 at 2.5 s,
            // while pourDone comes at 2.0 s. Sugar then grows the same heap on to 0.8. The 3 s
            // lock covers both.
            bowlLayers[kDryHeap]->runAction(
                eng::Sequence::create(eng::DelayTime::create(kHeapDelay),
                                      eng::ScaleTo::create(row.heapTime, row.heapScale), nullptr));
            pour->runAction(eng::Sequence::create(eng::DelayTime::create(row.pourTime),
                                                  eng::CallFunc::create([this, i] { pourDone(i); }),
                                                  nullptr));
            break;
        }
        case kJug:
            setIndication(kNoHint);
            Touch_Method(kPourLock);
            tool->setPosition(parked);
            tool->setOpacity(0);
            jugPour->setOpacity(255);
            // The fade of 0 s works as a switch, showing the flow at the moment its sound starts,
            // half a second after the drop.
            waterFlow->runAction(
                eng::Sequence::create(eng::DelayTime::create(kWaterDelay),
                                      eng::CallFunc::create([] { playSFX(kWaterSound); }),
                                      eng::FadeTo::create(0, 255), nullptr));
            bowlLayers[kWater]->runAction(
                eng::Sequence::create(eng::DelayTime::create(kWaterDelay),
                                      eng::ScaleTo::create(kWaterRise, 1.0f), nullptr));
            // Six frames of 0.25 s take 1.5 s, the same as the water's 0.5 s delay and 1.0 s rise,
            // so waterDone comes as the water reaches full size.
            jugPour->runAction(
                eng::Sequence::create(frames("Cupcake_Jug_%d.png", {1, 2, 3, 4, 5, 6}, kJugFrame),
                                      eng::CallFunc::create([this] { waterDone(); }), nullptr));
            break;
        case kEgg:
            // No lock: the hand moves to the egg at once.
            tool->setPosition(parked);
            tool->setOpacity(0);
            eggPicture->setOpacity(255);
            setIndication(kEggHint);
            break;
        case kMixer:
            tool->setPosition(parked);
            tool->setOpacity(0);
            stirringMixer->setOpacity(255);
            setIndication(kStirHint);
            break;
        default:
            break;
    }
}

void CupCakeView::pourDone(int i) {
    eng::Sprite* pour = i == kFlour ? flourPour : sugarPour;
    toolBurst(this, windowCentre());
    (i == kFlour ? flourParticle : sugarParticle)->stopSystem();
    pour->setOpacity(0);
    tools[i]->setOpacity(255);
    toolDone[i] = true;
    // The tool starts home from where the pour stood; the next tool's setTool sends it away
    // at once from there, which also drops its way home.
    heldTool = i;
    toolTouchEnd();
    // setTool counts from 1 while i counts from 0, so i + 2 is the next tool: flour, 0, gives 2,
    // the sugar.
    setTool(i + 2);
}

void CupCakeView::waterDone() {
    showUI();
    waterFlow->setOpacity(0);
    // Only the pouring picture slides away; the jug tool itself stays parked and transparent.
    jugPour->runAction(eng::MoveBy::create(kToolSlideTime, eng::Vec2(kToolSlide, 0)));
    toolBurst(this, windowCentre());
    toolDone[kJug] = true;
    setTool(kEgg + 1);
}

void CupCakeView::sendToolHome(int i) {
    setIndication(kNoHint);
    // The lock of 0.5 s outlasts the 0.45 s way home, so the tool can't be caught in flight.
    Touch_Method(kHomeLock);
    ToolBackSound();
    tools[i]->runAction(eng::Sequence::create(eng::MoveTo::create(kHomeTime, ratio(kToolHome)),
                                              eng::CallFunc::create([this, i] {
                                                  PutSound();
                                                  tools[i]->setTexture(kToolRows[i].resting);
                                                  // Read on arrival, not at the start: a tool that has
                                                  // already done its pour gets no new hint.
                                                  if (!toolDone[i]) setIndication(kToolHint);
                                              }),
                                              nullptr));
    heldTool = -1;
}

// --- the egg ---------------------------------------------------------------------------------

bool CupCakeView::tryEgg() {
    // The egg has opacity 0 before its drop, 255 while it takes taps and 254 once spent, which
    // looks the same but fails this test.
    if (eggPicture->getOpacity() != 255 || !isTouched(eggPicture)) return false;
    TapButtonSound();
    Touch_Method(kEggTapLock);
    const int n = eggPicture->getTag() + 1;
    eggPicture->setTag(n);
    const std::string picture = assetName(kEggPictureFormat, n);
    // Builds a separate action per use. The name is captured by value because the action runs
    // after tryEgg has returned.
    auto show = [this, picture] {
        return eng::CallFunc::create([this, picture] { eggPicture->setTexture(picture); });
    };
    eggPicture->runAction(eng::Sequence::create(squash(), show(), unsquash(), nullptr));
    // The first tap raises the tag from 1 to 2 and ends here; the second makes it 3 and goes on to
    // the yolk.
    if (n < kEggCracked) {
        playSFX(kEggCrackSound);
        return true;
    }
    setIndication(kNoHint);
    Touch_Method(kEggLastTapLock);
    eggPicture->runAction(eng::Sequence::create(
        squash(), show(), unsquash(), eng::CallFunc::create([this] { yolk(); }), squash(),
        unsquash(), eng::MoveBy::create(kToolSlideTime, eng::Vec2(kToolSlide, 0)), nullptr));
    // Spent: a third tap finds nothing.
    eggPicture->setOpacity(254);
    return true;
}

void CupCakeView::yolk() {
    eggPicture->setTexture(assetName(kEggPictureFormat, kEggYolkPicture));
    // The mixer is called in while the shell is still on screen; the rest of tryEgg's sequence
    // then slides it off.
    setTool(kMixer + 1);
    playSFX(kYolkSound);
    bowlLayers[kYolk]->runAction(eng::FadeTo::create(kYolkFade, 255));
}

// --- stirring --------------------------------------------------------------------------------

void CupCakeView::stir() {
    hideUI();
    // The mixer moves sideways only. With an offset of 60 its range is 440 to 675.
    const float x = std::clamp(touchPoint.x, kStirMinX - bowlOffsetX, kStirMaxX - bowlOffsetX);
    stirringMixer->setPositionX(x);
    // A stroke counts on the mixer, above the line, and not while it rests after the last.
    if (!stirringMixer->getBoundingBox().containsPoint(touchPoint)) return;
    // The rest at the end of this method is itself a running action, so holding the finger still
    // counts at most one stroke a second.
    if (stirringMixer->getNumberOfRunningActions() > 0) return;
    if (!(touchPoint.y > kStrokeMinY)) return;
    ::playRubSFX(this, kStirSound);
    const int t = stirringMixer->getTag();
    stirringMixer->setTag(t + 1);
    // The ninth stroke must leave before the table is read, which has rows for tags 1 to 8 only.
    if (t == kStrokes) {
        lastStroke();
        return;
    }
    if (t < 1 || t > kStrokes) return;
    // Tag 1 reads row 0 and fades the yolk, layer 6, into layer 7; tags 5 and 7 change nothing;
    // tag 8 brings in layer 5, the finished batter. A fade of 0.8 s ends within the 1.0 s rest, so
    // two strokes' fades don't overlap.
    const StrokeRow& row = kStrokeRows[t - 1];
    if (row.fadeOut >= 0) bowlLayers[row.fadeOut]->runAction(eng::FadeTo::create(kBatterFade, 0));
    if (row.fadeIn >= 0) bowlLayers[row.fadeIn]->runAction(eng::FadeTo::create(kBatterFade, 255));
    stirringMixer->runAction(eng::DelayTime::create(kStrokeRest));
}

void CupCakeView::lastStroke() {
    showUI();
    Touch_Method(kLastStrokeLock);
    // Ends the stirring at once, though the mixer still has its exit to play.
    heldTool = -1;
    // The wobble takes 0.8 s and the rise 0.5 s, so setPlateView comes at 1.3 s and the mixer is
    // gone at 1.8 s, well within the 5 s lock.
    stirringMixer->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.2, 5), eng::RotateTo::create(0.4, -5),
        eng::RotateTo::create(0.2, 0), eng::CallFunc::create([this] {
            stirringMixer->setTexture("Cupcake_Mixer_2.png");
            toolBurst(this, windowCentre());
        }),
        eng::MoveBy::create(0.5, eng::Vec2(0, 200)), eng::CallFunc::create([this] {
            setPlateView();
            ToolExitSound();
        }),
        eng::MoveBy::create(0.5, eng::Vec2(kToolSlide, 0)), nullptr));
}
