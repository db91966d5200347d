/*
 * Routes each touch of the frosting scene to the first step that claims it: blending, then the
 * dip, then the ingredients. Moves and releases follow what the touch began, through two separate
 * states: toolHeld for the blending tool and held for a carried thing or the donut. The play area
 * is built in full on entry, and later steps bring its parts into view.
 */
#include "levels/donut/Phase2_Part5.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "levels/donut/Phase2_Part6.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

namespace {

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part5";
    v.lowerHintZ = 10;
    v.levelButtonZ = 100;
    v.openingVoice = "Choose your favourite chocolate syrup.mp3";
    v.updateAtInit = true;
    v.fadeToNext = 0.6;
    return v;
}

}  // namespace

Phase2_Part5::Phase2_Part5() : PartScene(row()) {}

eng::Scene* Phase2_Part5::nextPartScene() {
    return Phase2_Part6::createScene();
}

eng::Vec2 Phase2_Part5::bowlPoint() {
    return {338 * ScreenRatio::RX(), 606 * ScreenRatio::RY()};
}

eng::Rect Phase2_Part5::mixingBowl() {
    // Only the corner is scaled to the screen; the size stays 295 by 245.
    return {246 * ScreenRatio::RX(), 567 * ScreenRatio::RY(), 295, 245};
}

eng::Sprite* Phase2_Part5::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph2_part3_bg.png", win.width / 2, win.height / 2);
}

void Phase2_Part5::Create_PlayArea() {
    buildIngredients();
    buildBlending();
}

// --- touches ------------------------------------------------------------------------------

bool Phase2_Part5::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (tryLevelButton()) return true;
    if (tryNextButton()) return true;
    // The order is the priority where things overlap, and a handler that returns true ends the
    // search.
    if (tryBlendingTouch()) return true;
    if (tryDipDonut()) return true;
    if (tryPageArrows() || trySyrups() || tryBottle() || tryPour() || tryMilk()) return true;
    trySpoon();
    return true;
}

void Phase2_Part5::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Only the spoon is driven by moves; the electric blender works from update.
    if (blendingStage && toolHeld && toolChoice == kSpoonMixer) spoonMoved();
    if (held == Held::Donut)
        dipMoved();
    else if (held != Held::None)
        carry();
}

void Phase2_Part5::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (blendingStage && toolHeld) releaseTool();
    // dipMoved clears held once the donut dips, so lifting the finger afterwards does not send it
    // back.
    if (held == Held::Donut)
        releaseDonut();
    else if (held != Held::None)
        releaseCarried();
}
