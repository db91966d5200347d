/*
 * Builds a pager of five shape cards from the cone chosen earlier, then turns spatula drags into a
 * slow cross-fade from loose ice to shaped ice. A tapped card goes through chooseShape into
 * startView, which creates the ice sprites at opacity 0 and schedules showIceLevels. After that,
 * trySpatulaGrab starts a drag and onTouchesMoved passes each move to shapeStep. Progress has no
 * counter of its own: it is the opacity of shapedIce, so no move counts before startView has run,
 * and 255 marks the finished shape.
 */
#include "levels/snow_cone/Phase4_Part3.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part2.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/AssetName.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SpriteFactory.h"

using namespace snowcone;

namespace {

constexpr const char* kTag = "Phase4_Part3";
constexpr int kFrontZ = 2;
constexpr int kOutlineZ = 10;
constexpr float kCardScale = 0.8f;

constexpr double kSpatulaAfter = 2.0;
constexpr double kSpatulaSlide = 2.0;
constexpr double kIceLevelsAfter = 1.0;  // the outline hides and the ice levels show

constexpr DesignPoint kCardRest = {384, 450};
constexpr DesignPoint kSpatula = {384, 753};
constexpr DesignPoint kShapingOrigin = {255, 562};
constexpr eng::Size kShapingSize = {200, 200};
struct EmitterRow {
    const char* plist;
    eng::Vec2 position;  // in the spatula
};
constexpr EmitterRow kEmitters[2] = {
    {"Kife_Partical.plist", {111, 107}},
    {"Kife_Partical1.plist", {136, 96}},
};

// The next arrow dims on the page of card 5, the previous one on cards 1 and 2.
constexpr Paging kPaging = {3, 4};

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

// Stops at 0: without the clamp, 0 - 1 cast to uint8_t would wrap to 255 and a faded level would
// flash back.
void lower(eng::Sprite* sprite) {
    sprite->setOpacity(static_cast<uint8_t>(std::max(0, sprite->getOpacity() - 1)));
}

}  // namespace

Phase4_Part3::Phase4_Part3()
    : SnowConeStep(stepRow("Phase4_Part3", "Select your favourite shape.mp3")), panel(kPaging) {}

eng::Scene* Phase4_Part3::nextPartScene() {
    return Phase4_Part4::createScene();
}

eng::Scene* Phase4_Part3::previousPartScene() {
    return Phase4_Part2::createScene();
}

void Phase4_Part3::Create_PlayArea() {
    // The pictures follow the chosen cone as it stands; only the tables need a valid one.
    const int cone = Choise_Corn;
    shapePoints = shapePointsOf(checkedCorn());

    for (int j = 1; j <= kShapes; ++j) {
        eng::Sprite* card =
            createSprite(this, assetName("Choise_Cones_%d.png", cone), ChoicePanel::slot(j));
        card->setScale(kCardScale);
        const eng::Size size = card->getContentSize();
        fronts[j - 1] = createSprite(card, assetName("Choise_Part_%d_%d.png", cone, cone),
                                     eng::Vec2(size.width / 2, size.height / 2), kFrontZ);
        // Drawn above the front (z 10 over 2), while the ice that startView adds at z 0 stays
        // behind the front.
        outlines[j - 1] = createSprite(card, assetName("Make_ice_patten_%d.png", j),
                                       shapePoints[j - 1], kOutlineZ);
        panel.addItem(card, {fronts[j - 1], outlines[j - 1]});
    }
    panel.addArrows(this);

    spatula = createSprite(this, "Ph4_Knife new.png", kSpatula.scaled());
    exitTool(spatula, true, 0, 0);
    for (int i = 0; i < 2; ++i) {
        emitters[i] = eng::ParticleSystem::create(kEmitters[i].plist);
        emitters[i]->setScale(ScreenRatio::RX(), ScreenRatio::RY());
        emitters[i]->setPosition(kEmitters[i].position);
        spatula->addChild(emitters[i]);
        // Scale 0 is an emitter's off state: trySpatulaGrab sets it to 1 and the completed shape
        // sets it back to 0.
        emitters[i]->setScale(0);
    }
}

void Phase4_Part3::nextGlassPanelAction() {
    turnPage(panel, true);
}

void Phase4_Part3::prevGlassPanelAction() {
    turnPage(panel, false);
}

eng::Sprite* Phase4_Part3::getOutline(int n) const {
    return n >= 1 && n <= kShapes ? outlines[n - 1] : nullptr;
}

eng::Sprite* Phase4_Part3::getCardFront(int n) const {
    return n >= 1 && n <= kShapes ? fronts[n - 1] : nullptr;
}

eng::Sprite* Phase4_Part3::getIceLevel(int n) const {
    return n >= 1 && n <= kIceLevels ? iceLevels[n - 1] : nullptr;
}

// Only the origin follows the screen ratio; the size stays 200 by 200 units.
eng::Rect Phase4_Part3::shapingRect() {
    return eng::Rect(kShapingOrigin.scaled(), kShapingSize);
}

// --- the shape ---------------------------------------------------------------------------

void Phase4_Part3::chooseShape(int u) {
    takeChoice(panel, u, kCardRest.scaled());
    Choise_Corn_Patten = u;
    // The index runs from 0 to 8, so kPraiseVoices must hold at least nine entries.
    audio()->playEffect(kPraiseVoices[eng::arc4random() % 9], false, 1.0f, 0.0f, 1.0f);
    startView(u);
}

void Phase4_Part3::startView(int shape) {
    // Leaving here when there is no card keeps shape - 1 from indexing outside shapePoints and
    // outlines below.
    eng::Sprite* card = panel.item(shape);
    if (!card) {
        eng::logPrint(eng::LogPriority::Error, kTag, "startView: no shape %d", shape);
        return;
    }
    icePoints = iceLevelPointsOf(checkedCorn());
    enterTool(spatula, true, kSpatulaAfter, kSpatulaSlide);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kSpatulaAfter),
        SoundAction::create("Use the spatula to shape the icing.mp3", 2.5f, 1), nullptr));

    shapedIce =
        createSprite(card, assetName("Choise_ice_%d_1.png", shape), shapePoints[shape - 1], 0);
    // Starts at 0 because shapeStep uses this opacity as the count of moves made so far.
    shapedIce->setOpacity(0);
    outlines[shape - 1]->runAction(eng::Sequence::create(eng::DelayTime::create(kIceLevelsAfter),
                                                         eng::Hide::create(), nullptr));
    // Added after the shaped ice, the levels are drawn over it until they fade.
    for (int i = 0; i < kIceLevels; ++i) {
        iceLevels[i] = createSprite(card, assetName("corn_ice%d.png", i + 1), icePoints[i], 0);
        iceLevels[i]->setOpacity(0);
    }
    iceLevels[0]->setTag(1);
    // Fires together with the outline's Hide at 1 s, ahead of the spatula's 2 s delay, so the
    // levels stand at full opacity before the rubbing starts to lower them.
    scheduleOnce(schedule_selector(Phase4_Part3::showIceLevels), kIceLevelsAfter);
}

void Phase4_Part3::showIceLevels(float) {
    for (eng::Sprite* level : iceLevels)
        if (level) level->setOpacity(255);
}

// --- touches -----------------------------------------------------------------------------

bool Phase4_Part3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Every test runs; a hit does not end the later ones.
    tryLevelButtonKeepingSounds();
    tryNextButton();
    if (const int u = panel.itemAt(touchPoint)) chooseShape(u);
    tryPanelArrows(panel);
    trySpatulaGrab();
    return true;
}

bool Phase4_Part3::trySpatulaGrab() {
    if (!isTouched(spatula)) return false;
    hideUI();
    shaping = true;
    // Keeps the spatula from jumping to the finger: with the spatula at (384, 753) and a touch at
    // (400, 700) the offset is (-16, 53), so a move to (410, 690) puts it at (394, 743).
    grabOffset = spatula->getPosition() - touchPoint;
    for (eng::ParticleSystem* emitter : emitters) emitter->setScale(1);
    // The effect loops and one id is kept, so a second start would overwrite that id and leave the
    // first loop with nothing to stop it.
    if (!shaveSoundPlaying) {
        shaveSoundPlaying = true;
        shaveSoundId = audio()->playEffect("Ice Shave.mp3", true, 1.0f, 0.0f, 1.0f);
    }
    return true;
}

void Phase4_Part3::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!shaping) return;
    spatula->setPosition(touchPoint + grabOffset);
    shapeStep();
}

void Phase4_Part3::shapeStep() {
    // A null shapedIce means no shape is chosen yet, and 255 means the shape is done; the spatula
    // can still be dragged then, but nothing fades. The ice levels are created together with
    // shapedIce, so this test covers them too.
    if (!shapedIce || shapedIce->getOpacity() == 255) return;
    // Both rectangles are in layer space, since the spatula is a child of the layer.
    if (!spatula->getBoundingBox().intersectsRect(shapingRect())) return;
    shapedIce->setOpacity(shapedIce->getOpacity() + 1);
    for (eng::Sprite* level : iceLevels) lower(level);
    // Move 249 still returns here. Move 250 leaves the levels at 255 - 250 = 5 and the shaped ice
    // at 250, so the lines below snap them to 0 and 255.
    if (shapedIce->getOpacity() < kShapeSteps) return;
    shapedIce->setOpacity(255);
    for (eng::Sprite* level : iceLevels) level->setOpacity(0);
    shaping = false;
    for (eng::ParticleSystem* emitter : emitters) emitter->setScale(0);
    nextBtn->setOpacity(255);
}

void Phase4_Part3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Runs at the end of any touch, even one that missed the spatula; the id is then still 0 or
    // belongs to a loop already stopped.
    audio()->stopEffect(shaveSoundId);
    shaveSoundPlaying = false;
    showUI();
}
