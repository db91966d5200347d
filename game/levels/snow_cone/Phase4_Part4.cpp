/*
 * Runs a scrolling shelf of bottles and colours the ice on the cone one band per pour. A tap goes
 * from onTouchesEnded to pickBottle, whose action on the shelf calls pickStepA and then pickStepB;
 * the latter starts pouring_Effect, and the stream's animation ends in endOfPour. Two values link
 * these delayed steps: chosenBottle, where 0 makes a pending step do nothing, and the tag of the
 * first band sprite, which holds the number of the band to pour next. That tag goes from 1 to 4,
 * and 4 ends the pouring and takes the photo.
 */
#include "levels/snow_cone/Phase4_Part4.h"

#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "levels/snow_cone/Phase4_Part3.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/AssetName.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace snowcone;

namespace {

constexpr int kShelfZ = 2;
constexpr int kFrontZ = 2;
constexpr int kBandZ = 5;

// The slide and step B need 0.3 + 0.1 = 0.4 s, within this 1 s; the four pour frames of 0.6 s need
// 2.4 s, within the 4 s of kPourLock.
constexpr double kPickLock = 1.0;
constexpr double kPourLock = 4.0;
constexpr double kShelfSlide = 0.3;
constexpr double kStepBAfter = 0.1;
constexpr double kFlickerFrame = 0.3;
constexpr double kPourFrame = 0.6;
constexpr float kLowered = 30;
constexpr float kCapLowered = 10;
constexpr float kShelfRight = 100;  // the shelf's x never goes above this
constexpr float kDragBelow = 500;   // a drag scrolls only with the finger above this y
constexpr int kTapTravel = 9;       // sideways travel of a tap, in whole units either way

constexpr DesignPoint kCone = {395, 157};

// The bottle pieces in their order of creation; positions in the bottle, "%d" = bottle.
struct PieceRow {
    const char* picture;
    DesignPoint position;
    int z;
};
// The row order must match the pieces array in buildShelf, which pairs the two by index. Rows with
// z -1 are drawn behind the bottle sprite.
constexpr PieceRow kPieces[6] = {
    {"L4_Color_%d_3.png", {166, 67}, -1}, {"L4_Color_%d_4.png", {173, 149}, -1},
    {"L4_Color_%d_1.png", {167, 225}, 2}, {"Pouring_%d_1.png", {168, 168, 0, -300}, 2},
    {"L4_Color_%d_6.png", {165, 23}, 2},  {"L4_Color_%d_7.png", {165, 86}, 2},
};
// Must equal the position in the last row of kPieces, or the cap would shift the first time
// putBack or endOfPour restores it.
constexpr DesignPoint kCap = {165, 86};

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

}  // namespace

Phase4_Part4::Phase4_Part4()
    : SnowConeStep(stepRow("Phase4_Part4",
                           "Make your cone more intresting by adding varities of juice.mp3")) {}

eng::Scene* Phase4_Part4::nextPartScene() {
    return Phase4_Part5::createScene();
}

eng::Scene* Phase4_Part4::previousPartScene() {
    return Phase4_Part3::createScene();
}

void Phase4_Part4::Create_PlayArea() {
    buildShelf();
    buildCone();
}

// Bottles stand 370 apart: bottle 1 at x 530, bottle 2 at 900, bottle 9 at 3490.
eng::Vec2 Phase4_Part4::bottleHome(int k) {
    // The x is not scaled: the shelf is a strip wider than any window.
    return eng::Vec2(160.0f + 370.0f * k, 872 * ScreenRatio::RY());
}

eng::Vec2 Phase4_Part4::capHome() {
    return kCap.scaled();
}

void Phase4_Part4::buildShelf() {
    shelfLayer = eng::Layer::create();
    addChild(shelfLayer, kShelfZ);
    shelfLayer->setPosition(0, 0);
    for (int k = 1; k <= kBottles; ++k) {
        Bottle& b = bottles[k - 1];
        b.sprite = createSprite(shelfLayer, assetName("L4_Color_%d_2.png", k), bottleHome(k));
        eng::Sprite** pieces[6] = {&b.label, &b.flicker, &b.neck, &b.stream, &b.base, &b.cap};
        for (int i = 0; i < 6; ++i)
            *pieces[i] = createSprite(b.sprite, assetName(kPieces[i].picture, k),
                                      kPieces[i].position.scaled(), kPieces[i].z);
        b.stream->setVisible(false);
    }
}

void Phase4_Part4::buildCone() {
    const int cone = Choise_Corn;
    shapePoints = shapePointsOf(checkedCorn());
    const int shape = checkedCornPatten();
    // Shape 0 means no valid choice; the ice then goes to the zero point instead of reading
    // shapePoints[-1].
    const eng::Vec2 at = shape ? shapePoints[shape - 1] : eng::Vec2();

    coneSprite = createSprite(this, assetName("Choise_Cones_%d.png", cone), kCone.scaled());
    const eng::Size size = coneSprite->getContentSize();
    conePartSprite = createSprite(coneSprite, assetName("Choise_Part_%d_%d.png", cone, cone),
                                  eng::Vec2(size.width / 2, size.height / 2), kFrontZ);
    const std::string ice = assetName("Choise_ice_%d_1.png", Choise_Corn_Patten);
    iceSprite = createSprite(coneSprite, ice, at);
    for (int n = 0; n < kBands; ++n) {
        bandSprites[n] = createSprite(coneSprite, assetName("cut_shadow%d.png", n), at, kBandZ);
        bandSprites[n]->setOpacity(0);
    }
    // Starts the band counter at 1, meaning that the first band is the next to be poured.
    bandSprites[0]->setTag(1);
    colourIceSprite = createSprite(coneSprite, ice, at);
    colourIceSprite->setVisible(false);
}

// Gives 0 before the cone is built, a value that pouring_Effect refuses.
int Phase4_Part4::getBandCounter() const {
    return bandSprites[0] ? bandSprites[0]->getTag() : 0;
}

// One transform is enough because the colour ice is a child of the cone and the cone a child of
// this layer.
eng::Vec2 Phase4_Part4::icePointInLayer() const {
    return coneSprite->getNodeToParentTransform().apply(colourIceSprite->getPosition());
}

// --- touches -----------------------------------------------------------------------------

bool Phase4_Part4::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Every touch is the drag's new reference, wherever it begins: a drag begun low must
    // not scroll from the point of an earlier touch.
    dragPoint = touchPoint;
    // Unlike dragPoint, this stays fixed while the shelf scrolls, so onTouchesEnded can measure
    // the travel from start to end.
    beganPoint = touchPoint;
    tryLevelButtonKeepingSounds();
    tryNextButton();
    return true;
}

void Phase4_Part4::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Moves the shelf by the finger's travel since the last accepted move: with the shelf at -200
    // and the finger going from 300 to 250, newX is -250. A refused move leaves dragPoint alone,
    // so its travel is included in the next accepted one.
    const float newX = touchPoint.x - dragPoint.x + shelfLayer->getPositionX();
    const float w = bottles[0].sprite->getContentSize().width;
    if (!(newX <= kShelfRight && newX > -kBottles * w && touchPoint.y > kDragBelow)) return;
    // Scrolling drops the choice. Clearing chosenBottle makes pick steps still waiting in the
    // shelf's sequence return early.
    if (chosenBottle) {
        putBack(chosenBottle, true);
        chosenBottle = 0;
    }
    shelfLayer->setPositionX(newX);
    dragPoint = touchPoint;
}

void Phase4_Part4::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // The cast cuts off the fraction, so a travel of 9.8 becomes 9 and is still a tap, while 10 is
    // not. Vertical travel is not tested.
    const int travel = static_cast<int>(touchPoint.x - beganPoint.x);
    if (travel < -kTapTravel || travel > kTapTravel) return;
    if (getBandCounter() >= kAllBands) return;
    // The bottles' boxes are in shelf space, so the touch must be converted through the scrolled
    // shelf: with the shelf at x -520, a touch at x 380 becomes 900, the home of bottle 2.
    const eng::Vec2 onShelf = shelfLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int k = 1; k <= kBottles; ++k) {
        if (!bottles[k - 1].sprite->getBoundingBox().containsPoint(onShelf)) continue;
        pickBottle(k);
        return;
    }
}

// --- picking and pouring -------------------------------------------------------------------

void Phase4_Part4::putBack(int k, bool stopPour) {
    Bottle& b = bottles[k - 1];
    b.sprite->setPosition(bottleHome(k));
    b.cap->setPosition(capHome());
    // Stopping the stream also discards the endOfPour call waiting at the end of its sequence, so
    // the band counter stays and the next pour uses the same band.
    if (stopPour) {
        b.stream->stopAllActions();
        b.flicker->stopAllActions();
    }
    b.stream->setVisible(false);
}

void Phase4_Part4::pickBottle(int k) {
    TapButtonSound();
    chosenBottle = k;
    // A bottle stays lowered after its pour, since endOfPour raises only the cap; this puts it
    // back before the next one is lowered.
    for (int j = 1; j <= kBottles; ++j) putBack(j, false);
    Touch_Method(static_cast<float>(kPickLock));
    // The target brings the chosen bottle to x 380 whatever its number: bottle 1 gives 530 - 150,
    // bottle 2 gives 900 - 520.
    shelfLayer->runAction(eng::Sequence::create(
        eng::MoveTo::create(kShelfSlide, eng::Vec2(-150.0f - 370.0f * (k - 1), 0)),
        eng::CallFunc::create([this]() { pickStepA(); }), eng::DelayTime::create(kStepBAfter),
        eng::CallFunc::create([this]() { pickStepB(); }), nullptr));
}

void Phase4_Part4::pickStepA() {
    // Needed even if the band already has a picture, because endOfPour prepares the next band with
    // the previous juice.
    MAsking();
    const int k = chosenBottle;
    if (!k) return;
    Bottle& b = bottles[k - 1];
    eng::Animation* flicker = eng::Animation::createWithFiles(
        {assetName("L4_Color_%d_%d.png", k, 4), assetName("L4_Color_%d_%d.png", k, 5)},
        kFlickerFrame);
    // Repeats until endOfPour or a scroll stops the flicker's actions.
    b.flicker->runAction(eng::RepeatForever::create(eng::Animate::create(flicker)));
    // Measured from the home place, not the current one, so repeated picks cannot add up.
    b.sprite->setPosition(bottleHome(k) - eng::Vec2(0, kLowered));
}

void Phase4_Part4::pickStepB() {
    const int k = chosenBottle;
    if (!k) return;
    bottles[k - 1].cap->setPosition(capHome() - eng::Vec2(0, kCapLowered));
    Touch_Method(static_cast<float>(kPourLock));
    pouring_Effect(k);
}

void Phase4_Part4::pouring_Effect(int) {
    const int k = chosenBottle;
    const int n = getBandCounter();
    // The counter is 4 once the bands are done, and n - 1 would then point past the last band
    // sprite.
    if (!k || n < 1 || n > kBands) return;
    eng::Animation* pour = eng::Animation::createWithFiles(
        {assetName("Pouring_%d_%d.png", k, 1), assetName("Pouring_%d_%d.png", k, 2),
         assetName("Pouring_%d_%d.png", k, 3), assetName("Pouring_%d_%d.png", k, 4)},
        kPourFrame);
    eng::Sprite* band = bandSprites[n - 1];
    // Ends the blinking begun by MAsking, which would otherwise work against the fade to full
    // opacity.
    band->stopAllActions();
    band->runAction(eng::FadeTo::create(0.2, 255));
    audio()->playEffect(kPraiseVoices[eng::arc4random() % 9], false, 1.0f, 0.0f, 1.0f);
    runAction(SoundAction::create("add cream.mp3", 1.28f, 1));
    Bottle& b = bottles[k - 1];
    // Show comes first because the stream is hidden between pours; endOfPour comes last, so the
    // counter advances only after a complete animation.
    b.stream->runAction(eng::Sequence::create(eng::Show::create(), eng::Animate::create(pour),
                                              eng::CallFunc::create([this]() { endOfPour(); }),
                                              nullptr));
}

void Phase4_Part4::endOfPour() {
    const int k = chosenBottle;
    if (!k) return;
    Bottle& b = bottles[k - 1];
    b.flicker->stopAllActions();
    b.cap->setPosition(capHome());
    b.stream->stopAllActions();
    b.stream->setVisible(false);
    const int n = getBandCounter() + 1;
    bandSprites[0]->setTag(n);
    // After the first pour n is 2, and MAsking prepares band 2 with the juice still chosen. After
    // the third n is 4, there is no band left to prepare, and the photo is taken instead.
    if (n != kAllBands) {
        MAsking();
        return;
    }
    nextBtn->setOpacity(255);
    take_Finel_Photo();
}
