/*
 * Sets up the batter-mixing scene and routes its touches. createBackground builds the parts ahead
 * of time and leaves them parked, transparent or hidden, so Create_PlayArea just brings in the
 * first stage's bowl, ingredients and tools. The nodes are kept in b_ and m_, and the touch
 * handlers share blendPhase, grabbing and dragging. These decide whether a touch goes to the
 * blending, to a dragged tool or to the pouring, cutting and tapping steps.
 */
#include "levels/donut/Phase2_Part1.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystemQuad.h"
#include "levels/donut/Phase2_Part2.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

using namespace batter;

namespace {

constexpr double kOpeningLock = 5.0;
constexpr float kEnterDelay = 0.5f, kEnterFactor = 0.5f;
constexpr int kEmitterZ = 10000;

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part1";
    v.lowerHintZ = 20;
    v.levelButtonZ = 5;
    v.openingVoice =
        "Donuts are the best way to add smile on someones face have you ordered your one today.mp3";
    v.updateAtInit = true;
    v.playAreaDelay = 1.0;
    v.fadeToNext = 0.8;
    return v;
}

// Moves a sprite off screen at once, hidden, as an exit that takes no time.
void park(eng::Node* node, bool toRight) {
    exitTool(node, toRight, 0, 0);
}

// Transparent but still visible as a node, so raising the opacity is enough to show it; a sprite
// from hidden() needs setVisible instead.
eng::Sprite* clear(eng::Sprite* sprite) {
    sprite->setOpacity(0);
    return sprite;
}

eng::Sprite* hidden(eng::Sprite* sprite) {
    sprite->setVisible(false);
    return sprite;
}

}  // namespace

Phase2_Part1::Phase2_Part1() : PartScene(row()) {}

eng::Scene* Phase2_Part1::nextPartScene() {
    return Phase2_Part2::createScene();
}

// The blend stage is stored as the tag of headSpinning. It reads as 0 as long as that sprite does
// not exist.
int Phase2_Part1::getBlendStage() const {
    return m_.headSpinning ? m_.headSpinning->getTag() : 0;
}

// --- build --------------------------------------------------------------------------------

eng::Sprite* Phase2_Part1::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Created before the other parts, so that those sharing its z order are drawn over it.
    eng::Sprite* bg = createSprite(this, "L2_Part1_bg.png", win.width / 2, win.height / 2);
    buildTable();
    buildStageOneParts();
    buildStageTwoAndThreeParts();
    buildBlendParts();

    b_.rotateIndication =
        hidden(createSprite(this, "Common_RotateIndication.png", Spot{242, 611}.at(), 10));
    // One round takes 1 s: a pause of 0.5 s, four turns of 0.1 s and 0.1 s back to upright. It
    // runs on while the sprite is hidden, so showing it takes no new action.
    b_.rotateIndication->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::RotateTo::create(0.1, -10),
        eng::RotateTo::create(0.1, 10), eng::RotateTo::create(0.1, -10),
        eng::RotateTo::create(0.1, 10), eng::RotateTo::create(0.1, 0), nullptr)));
    return bg;
}

void Phase2_Part1::buildTable() {
    for (int i = 0; i < kTools; ++i)
        b_.items[i] = createSprite(this, kToolRows[i].itemPicture, kToolRows[i].itemHome.at(), 5);
    for (int i = 0; i < kTools; ++i)
        b_.tools[i] = createSprite(this, kToolRows[i].toolPicture, kToolRows[i].toolHome.at(),
                                   kToolRows[i].toolZ);
    // Tools after kLastEgg are parked in buildStageTwoAndThreeParts. The bowl, item 0, leaves to
    // the opposite side from the rest, and Create_PlayArea passes the same side for it when it
    // comes back.
    for (int i = 0; i <= kLastEgg; ++i) park(b_.tools[i], true);
    park(b_.items[0], false);
    for (int i = 1; i < kTools; ++i) park(b_.items[i], true);
}

void Phase2_Part1::buildStageOneParts() {
    eng::Sprite* brownSugarBowl = b_.items[1];
    createSprite(brownSugarBowl, "L1_1_buwl-.shadow.png", Spot{169, 97}.at(), -1);
    createSprite(brownSugarBowl, "Tool_1_Inner_Part_viat.png", Spot{134, 131}.at(), 0)
        ->setScale(1.05f);
    createSprite(brownSugarBowl, "L4_1_buwl-FAndt.png", Spot{132, 125}.at(), 0);
    createSprite(b_.items[2], "L1_1_flour-shadow.png", Spot{171, 108}.at(), -1);
    b_.saltShadow = createSprite(b_.items[3], "L1_1_botel.shadow.png", Spot{79, 63}.at(), -1);
    // The loads are children of their tools and move with them, while the heaps below belong to
    // the layer and stay in place when a tool leaves.
    b_.spoonLoad = createSprite(b_.tools[0], "Bowl_Inner_Part_1.png", Spot{33, 43}.at(), 0);
    b_.flourLoad = createSprite(b_.tools[1], "L1_1_Tool_2_fulour-0.png", Spot{81, 61}.at(), 0);

    for (int i = 0; i < 4; ++i)
        b_.brownSugar[i] = clear(
            createSprite(this, kBrownSugarHeaps[i].picture, kBrownSugarHeaps[i].place.at(), 6));
    // The flour heap sits by the blue bowl's picture size, whatever the art makes of it.
    const eng::Size bowl = b_.items[0]->getContentSize();
    // Half the picture's size is used directly as a place in the layer, without the screen ratio:
    // a bowl picture of 500 x 400 puts the flour at (250, 210).
    b_.flour =
        clear(createSprite(this, "Bowl_Inner_Part_2.png", bowl.width / 2, bowl.height / 2 + 10, 5));
    b_.flour->setScale(0.85f);
    // The -60 is added after scaling: y is 271 at ratio 1 and 602 at ratio 2.
    b_.salt = clear(createSprite(this, "Bowl_Inner_Part_3.png", Spot{267, 331, 0, -60}.at(), 6));

    // Slots 0 to 2 are filled here and slot 3 with the later stages; the slot number is also the
    // row in kEmitters.
    for (int i = 0; i < 3; ++i) b_.emitters[i] = makeEmitter(i);
}

void Phase2_Part1::buildStageTwoAndThreeParts() {
    b_.pinkBowl = createSprite(this, "L1_1_Pink_Bowl.png", Spot{379, 388}.at(), 0);
    b_.pinkBowl->setScale(1.0f);
    park(b_.pinkBowl, false);
    for (int i = 0; i < 3; ++i) {
        b_.yolks[i] = hidden(createSprite(this, kYolks[i].picture, kYolks[i].place.at(), 1));
        b_.yolks[i]->setScale(0.7f);
    }
    for (int i = 0; i < 4; ++i) {
        b_.butter[i] =
            hidden(createSprite(this, kButterPieces[i].picture, kButterPieces[i].place.at(), 2));
        b_.butter[i]->setScale(0.8f);
    }
    b_.butter[0]->setTag(0);

    b_.sugarJar = createSprite(this, "L1_1_suger.png", Spot{210, 775}.at(), 6);
    park(b_.sugarJar, true);
    for (int i = kMilkTool; i < kTools; ++i) park(b_.tools[i], true);
    b_.sugarLoad =
        createSprite(b_.tools[kSugarTool], "L1_1_machine_sugar_shadow1.png", Spot{57, 60}.at(), 0);
    b_.milkShadow = createSprite(b_.tools[kMilkTool], "Common_shedow.png", Spot{74, 21}.at(), -1);
    b_.milkShadow->setScale(0.8f);
    b_.chocolateShadow =
        createSprite(b_.tools[kChocolateTool], "L1_1_Choco_shidow.png", Spot{43, 10}.at(), -1);

    b_.milk = clear(createSprite(this, "L1_1_Milik_bowl.png", Spot{385, 413}.at(), 0));
    b_.sugar = clear(createSprite(this, "Bowl_Inner_Part_3.png", Spot{370, 395}.at(), 0));
    b_.chocolate = clear(createSprite(this, "L1_1_choco_bowl.png", Spot{384, 423}.at(), 1));
    b_.emitters[3] = makeEmitter(3);
    // The loop variable is a reference to the pointer, so the assignment fills b_.drops itself.
    // The drops start stacked on one spot.
    for (eng::Sprite*& drop : b_.drops)
        drop = hidden(createSprite(this, "L1_1_Choco_Drops.png", Spot{391, 462, -30, 0}.at(), 50));
    b_.drops[0]->setTag(kNoChocolate);
}

// The emitter is stretched per axis like the rest of the layout and lies far above the other
// parts. It stays invisible until a step shows it.
eng::ParticleSystem* Phase2_Part1::makeEmitter(int index) {
    eng::ParticleSystem* emitter = eng::ParticleSystemQuad::create(kEmitters[index].plist);
    emitter->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    emitter->setPosition(kEmitters[index].place.at());
    emitter->setVisible(false);
    addChild(emitter, kEmitterZ);
    return emitter;
}

// --- opening ------------------------------------------------------------------------------

void Phase2_Part1::Start_Vocal(float) {
    eng::SimpleAudioEngine::getInstance()->playEffect(getValues().openingVoice, false, 1.0f, 0.0f,
                                                      1.0f);
    Touch_Method(static_cast<float>(kOpeningLock));
}

void Phase2_Part1::Create_PlayArea() {
    enterTool(b_.items[0], false, kEnterDelay, kEnterFactor);
    // Items after 3 and tools after kSaltTool stay off screen, since they belong to later steps.
    for (int i = 1; i <= 3; ++i) enterTool(b_.items[i], true, kEnterDelay, kEnterFactor);
    for (int i = 0; i <= kSaltTool; ++i) enterTool(b_.tools[i], true, kEnterDelay, kEnterFactor);
}

// --- touches ------------------------------------------------------------------------------

bool Phase2_Part1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // While the blending popup waits for a choice nothing else is offered.
    if (blendPhase && blendTouchBegan()) return true;
    if (tryLevelButton()) return true;
    if (tryNextButton()) return true;
    // None of these steps ends the handling, so each must decide for itself whether the touch
    // concerns it. The egg is tried only if no butter was cut.
    tryPour();
    if (!tryButterCut()) tryEggBreak();
    tryChocolatePour();
    tryMilkTap();
    // A touch the blending declined still gets this far, so the phase is tested again to keep
    // tools from being picked up during it.
    if (!blendPhase) tryPickUp();
    return true;
}

void Phase2_Part1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // A finger held down without grabbing anything moves nothing in the blending.
    if (blendPhase && grabbing) blendTouchMoved();
    if (dragging) dragTool();
}

void Phase2_Part1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (blendPhase) blendTouchEnded();
    // Runs at every lift, whatever was held, so the sound cannot outlast the finger.
    stopBlendSound();
    showUI();
    // The phase is read after blendTouchEnded has run, so a change made there already counts.
    if (!blendPhase && dragging) dropTool();
}
