/*
 * Lets the player choose one of five moulds and then cut five shapes out of the dough with it. The
 * tag of the next button splits the two phases: while it is kChoosing, touches select a mould or
 * confirm it; the confirm sets kCutting, and touches then pick up, drag and release the chosen
 * mould. Next_BtnAction joins the phases by clearing the other moulds away, raising the dough and
 * creating outlines and shapes. Opacity carries the cutting progress: release accepts an outline
 * only at 255, and update waits for all shapes to reach 255 before it shows the next button again.
 */
#include "levels/donut/Phase2_Part3.h"

#include <string>

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/Phase2_Part4.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

struct MouldRow {
    eng::Vec2 start;  // from the window's centre line: x is W/2 + start.x
    eng::Vec2 moveBy;
    // An absolute position, unlike start, whose x counts from the centre line.
    eng::Vec2 away;  // where it goes when another mould is chosen
};
// In each row start.x and moveBy.x cancel out, so the moulds come to rest on the centre line. The
// first goes from W/2 - 800 to W/2 at height 253; the third also sinks from 1386 to 586.
constexpr MouldRow kMouldRows[Phase2_Part3::kMoulds] = {
    {{-800, 253}, {800, 0}, {200, 1400}},     {{800, 416}, {-800, 0}, {-200, -350}},
    {{-800, 1386}, {800, -800}, {384, 1500}}, {{800, 757}, {-800, 0}, {200, -350}},
    {{0, 1324}, {0, -400}, {-200, 1400}},
};
constexpr eng::Vec2 kOutlinePlaces[Phase2_Part3::kMoulds] = {
    {197, 532}, {551, 539}, {383, 398}, {196, 277}, {579, 274}};
constexpr eng::Vec2 kDoughPictures[] = {{632, 401}, {1050, 503}, {342, 587}, {370, 55}};
constexpr eng::Vec2 kDoughStart(-250, -700);
constexpr float kDoughRise = 700;
constexpr float kMouldScale = 0.75f, kSqueezed = 0.65f;
constexpr float kHeldAbove = 70;
constexpr double kSqueezeStep = 0.2;

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase2_Part3";
    v.openingVoice = "Select a donut mold to make nice shapes.mp3";
    v.nextAtStart = PartScene::NextButton::HiddenTagged;
    return v;
}

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n) + ".png";
}

}  // namespace

Phase2_Part3::Phase2_Part3() : PartScene(row()) {}

eng::Scene* Phase2_Part3::nextPartScene() {
    return Phase2_Part4::createScene();
}

eng::Vec2 Phase2_Part3::outlinePlace(int n) {
    // n counts from 1, and a number out of range gives (0, 0).
    return n >= 1 && n <= kMoulds ? kOutlinePlaces[n - 1] : eng::Vec2();
}

eng::Sprite* Phase2_Part3::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph2_part3_bg.png", win.width / 2, win.height / 2);
}

void Phase2_Part3::Create_PlayArea() {
    const float w = eng::Director::getInstance()->getWinSize().width;
    for (int i = 0; i < kMoulds; ++i) {
        const MouldRow& m = kMouldRows[i];
        moulds[i] = createSprite(this, numbered("Ph2_Part3_ShapeSelection_", i + 1),
                                 w / 2 + m.start.x, m.start.y);
        moulds[i]->setScale(kMouldScale);
        // The slide ends at 0.3 + 0.85 = 1.15 s. chooseMoulds stops the actions of all moulds, so
        // a choice made earlier would leave them short of their places.
        moulds[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.3),
            eng::EaseBounceOut::create(eng::MoveBy::create(0.85, m.moveBy)), nullptr));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4),
                                    eng::CallFunc::create([]() { ToolEntry(); }), nullptr));

    doughLayer = eng::Layer::create();
    // Next_BtnAction later lifts the layer by 700 + 2.6 * I5_Height, which takes y from -700 - 2.6
    // * I5_Height to 0. A change to one of the two terms needs the same change in the other.
    doughLayer->setPosition(kDoughStart.x, kDoughStart.y - 2.6f * I5_Height);
    addChild(doughLayer);
    for (int i = 0; i < 4; ++i)
        createSprite(doughLayer, numbered("ph2_part3_mainpart_", i + 1), kDoughPictures[i]);
    Touch_Method(1.5f);
}

// --- touches ------------------------------------------------------------------------------

bool Phase2_Part3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (tryLevelButton()) return true;
    if (nextBtn->getTag() == kChoosing) {
        // The button goes first, so a tap on it is not taken for a mould lying under it.
        if (tryConfirm()) return true;
        chooseMoulds();
    } else {
        if (tryNextButton()) return true;
        tryPickUp();
    }
    return true;
}

void Phase2_Part3::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // No null test is needed, because dragging is set only by tryPickUp, which has found a mould
    // by then.
    if (dragging) chosenMould()->setPosition(touchPoint.x, touchPoint.y + kHeldAbove);
}

void Phase2_Part3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (dragging) release();
}

// Every mould under the finger is taken in turn, so where boxes overlap the highest number
// ends up chosen.
void Phase2_Part3::chooseMoulds() {
    const float r = ScreenRatio::R();
    for (int i = 0; i < kMoulds; ++i) {
        if (!isTouched(moulds[i])) continue;
        Touch_Method(0.3f);
        TapButtonSound();
        // The earlier choice is cleared first, pulse and tag alike, so that a single mould carries
        // tag 1 afterwards. chosenMould relies on that.
        for (eng::Sprite* mould : moulds) {
            mould->stopAllActions();
            mould->setTag(0);
        }
        var_ph2_SelectedShape = i + 1;
        moulds[i]->setTag(1);
        eng::Action* squeeze =
            eng::Sequence::create(eng::ScaleTo::create(kSqueezeStep, kSqueezed * r),
                                  eng::ScaleTo::create(kSqueezeStep, kMouldScale * r), nullptr);
        squeeze->setTag(kSqueezeTag);
        moulds[i]->runAction(squeeze);
        // The waiting pulse is not scaled by the screen ratio.
        moulds[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(1.0),
            eng::Repeat::create(
                eng::Sequence::create(eng::ScaleTo::create(kSqueezeStep, kSqueezed),
                                      eng::ScaleTo::create(kSqueezeStep, kMouldScale),
                                      eng::DelayTime::create(1.0), nullptr),
                4294967295u),
            nullptr));
        showNextButton(0.5, 1.5);
    }
}

bool Phase2_Part3::tryConfirm() {
    // A button still fading in has an opacity below 255 and does not take the tap.
    if (!nextBtn->isVisible() || nextBtn->getOpacity() != 255 || !isTouched(nextBtn)) return false;
    // Changed at once and not after the animation, so the choice is fixed and a second tap cannot
    // set up the cutting phase twice.
    nextBtn->setTag(kCutting);
    nextBtn->stopAllActions();
    TapSound();
    // After 0.3 + 0.3 = 0.6 s the button turns transparent and the cutting phase is set up.
    nextBtn->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.3, 0.65f), eng::ScaleTo::create(0.3, 0.75f),
        eng::FadeTo::create(0, 0), eng::CallFunc::create([this]() { Next_BtnAction(); }),
        eng::CallFunc::create([this]() { ScaleInOutEffect(nextBtn); }), nullptr));
    Touch_Method(3.0f);
    return true;
}

void Phase2_Part3::Next_BtnAction() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4),
                                    eng::CallFunc::create([]() { ToolExit(); }), nullptr));
    const eng::Vec2 top(382 * ScreenRatio::RX(), 804 * ScreenRatio::RY());
    for (int i = 0; i < kMoulds; ++i) {
        eng::Sprite* mould = moulds[i];
        // The waiting pulse would otherwise keep the chosen mould busy, and tryPickUp refuses a
        // busy mould. The pulse can be cut off at any size, hence the fixed scale.
        mould->stopAllActions();
        mould->setScale(1.0f);
        const eng::Vec2 to = mould->getTag() == 1 ? top : kMouldRows[i].away;
        // The moulds leave one after another: the first starts at 0.1 s, the fifth at 0.5 s and
        // arrives at 1.0 s.
        mould->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.1 * (i + 1)),
                                  eng::EaseBackIn::create(eng::MoveTo::create(0.5, to)), nullptr));
    }
    doughLayer->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.8),
                              eng::EaseBounceOut::create(eng::MoveBy::create(
                                  1.2, eng::Vec2(0, kDoughRise + 2.6f * I5_Height))),
                              nullptr));

    const int shape = chosenDonutShape();
    for (int k = 0; k < kMoulds; ++k) {
        outlines[k] =
            createSprite(this, numbered("ph2_part3_dotlineShap_", shape), kOutlinePlaces[k]);
        // The dough comes to rest at 0.8 + 1.2 = 2.0 s, and the outlines begin to fade in then.
        // They are full at 2.8 s, and until then release finds nothing to cut.
        outlines[k]->setOpacity(0);
        outlines[k]->runAction(eng::Sequence::create(eng::DelayTime::create(2.0),
                                                     eng::FadeTo::create(0.8, 255), nullptr));
        // The shape shares its place and its number k with the outline, and release uses that
        // number to show the right one.
        shapes[k] = createSprite(this, numbered("ph2_part3_ShapUSe_", shape), kOutlinePlaces[k]);
        shapes[k]->setOpacity(0);
    }
    scheduleUpdate();
}

eng::Sprite* Phase2_Part3::chosenMould() const {
    // With no mould tagged, the first one stands in.
    for (eng::Sprite* mould : moulds)
        if (mould && mould->getTag() == 1) return mould;
    return moulds[0];
}

void Phase2_Part3::tryPickUp() {
    eng::Sprite* mould = chosenMould();
    if (!mould || mould->getNumberOfRunningActions() > 0 || !isTouched(mould)) return;
    dragging = true;
    hideUI();
    TapButtonSound();
    // Read while the mould is idle, so this is its resting place and not a point on the way there.
    // release sends it back to this place.
    mouldHome = mould->getPosition();
    mould->setLocalZOrder(10);
    mould->setPosition(touchPoint.x, touchPoint.y + kHeldAbove);
    if (!dragVoicePlayed) {
        dragVoicePlayed = true;
        audio()->playEffect("Put it on the shape.mp3", false, 1.0f, 0.0f, 1.0f);
    }
}

// The first opaque outline under the mould is cut: the mould shakes on it and goes home,
// the outline goes and its donut shape fades in.
void Phase2_Part3::release() {
    dragging = false;
    Touch_Method(0.5f);
    showUI();
    eng::Sprite* mould = chosenMould();
    const eng::Rect box = mould->getBoundingBox();
    for (int k = 0; k < kMoulds; ++k) {
        eng::Sprite* outline = outlines[k];
        // A hit needs the outline's middle inside the mould's box. An outline already cut has
        // opacity 0 and is skipped, so its place is not cut twice.
        if (!outline || outline->getOpacity() != 255 || !box.containsPoint(outline->getPosition()))
            continue;
        Touch_Method(2.0f);
        runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            SoundAction::create("Mold Put & Shake for Cutting.mp3", 0.6f, 0), nullptr));
        // A copy for the callback, which runs long after this method has returned.
        const eng::Vec2 home = mouldHome;
        // The moves add up to zero (-5 + 10 - 5), so ten rounds do not drift. A round lasts 0.2 s,
        // and with the 0.3 s flight the mould turns home after 0.3 + 10 x 0.2 = 2.3 s.
        eng::FiniteTimeAction* shake =
            eng::Sequence::create(eng::MoveBy::create(0.05, eng::Vec2(-5, -5)),
                                  eng::MoveBy::create(0.1, eng::Vec2(10, 10)),
                                  eng::MoveBy::create(0.05, eng::Vec2(-5, -5)), nullptr);
        mould->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.3, kOutlinePlaces[k]), eng::Repeat::create(shake, 10),
            eng::CallFunc::create([mould, home]() { ToolBackAction(mould, home, 0.15f); }),
            nullptr));
        // The outline goes at 0.3 s, as the mould lands on it, and the shape fades in from then
        // until 1.8 s.
        outline->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.3), eng::FadeTo::create(0, 0), nullptr));
        shapes[k]->runAction(eng::Sequence::create(eng::DelayTime::create(0.3),
                                                   eng::FadeTo::create(1.5, 255), nullptr));
        return;
    }
    // No outline was hit, so the mould goes back without a cut and the player can try again.
    ToolBackAction(mould, mouldHome, 0);
}

void Phase2_Part3::update(float) {
    // A shape still fading in holds the button back, so it comes only after the 1.5 s fade of the
    // last cut. Unscheduling below keeps it from being asked for again.
    for (eng::Sprite* shape : shapes)
        if (!shape || shape->getOpacity() != 255) return;
    unscheduleUpdate();
    showNextButton(1.5);
}
