// The serving scene's build, its step driver, the touch dispatch and the glass panel.

#include "levels/milkshake/Phase3_Part6.h"

#include <iterator>
#include <vector>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinishPieces.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "levels/milkshake/MilkshakeState.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace serving;

namespace {

// Runs the serving scene, from the choice of a glass through pouring, cream and decoration to the
// closing choice of eating or a gift. Choosing a glass leads to startView and step 1; after that
// changeView draws a veil, raises step and schedules setTool, which sets up the new step while the
// screen is covered. The same panel sprite and arrows serve several steps, and the panel's tag
// tells the arrow code which set of items to page. As in the blender scene, tags and opacities
// carry state, so touches depend on them.
constexpr double kVoiceAfter = 0.3;
constexpr int kVeilZ = 10001, kOverlayZ = 2, kCanvasZ = 7, kBrushZ = -100, kTopZ = 100;
constexpr int kGlassZ = 5, kServingLabelZ = 500;
constexpr double kVeilFade = 0.4, kVeilHold = 0.2, kStepLock = 1.0, kNextSetUp = 0.5;
constexpr double kPageLock = 0.5, kArrowPress = 0.2, kChoiceLock = 1.0;
constexpr double kGlassMove = 0.5, kStartViewAfter = 1.0, kChoiceBurstAfter = 0.5;
const eng::Color3B kGrey(100, 100, 100);
const eng::Color3B kWhite(255, 255, 255);

PartScene::Values servingRow() {
    PartScene::Values v = MilkshakeScene::milkshakeRow("Phase3_Part6", 0.8);
    v.voiceDelay = kVoiceAfter;
    v.updateAtInit = true;
    return v;
}

FinalPart::Finish drinkFinish() {
    FinalPart::Finish f;
    f.wellDoneLevel = 4;
    f.levelExit = {BaseScreen::ExitSounds::Keep, {}, false, true};
    f.stickersOffAtPopup = false;
    f.giftGuard = 4.0;
    f.giftFade = 0.5;
    f.photoAtGift = false;
    f.confetti.assign(std::begin(kConfetti), std::end(kConfetti));
    f.confettiFallsPastTopRow = false;
    f.firstStickerTag = Phase3_Part6::kFirstSticker;
    f.firstPieceTag = Phase3_Part6::kFirstPiece;
    return f;
}

}  // namespace

Phase3_Part6::Phase3_Part6() : FinalPart(servingRow(), drinkFinish()) {}

eng::Size Phase3_Part6::winSize() const {
    return eng::Director::getInstance()->getWinSize();
}

// Eat mode is kept as the label's tag. The null test makes the answer false when there is no label
// yet.
bool Phase3_Part6::isEatMode() const {
    return eatLabel && eatLabel->getTag() == kDone;
}

bool Phase3_Part6::init() {
    // The banner goes before the screen reports its name.
    demoClass::Hide_Banner();
    if (!FinalPart::init()) return false;
    nextBtn->setOpacity(0);
    // The eat label waits left of the screen, hidden, until eat mode.
    eatLabel->setPosition(kEatLabelAt.x * ScreenRatio::RX(), kEatLabelAt.y * ScreenRatio::RY());
    eatLabel->setLocalZOrder(kServingLabelZ);
    eatLabel->setOpacity(0);
    // The label is sent off at once, with no delay, so that it can come in from the side later.
    exitTool(eatLabel, false, 0, 0);
    return true;
}

eng::Sprite* Phase3_Part6::createBackground() {
    eng::Sprite* bg = milkshake::addBowlView(this, &navNext, &navPrev);
    const eng::Size win = winSize();
    // The veil lies above everything else placed here and starts invisible; changeView fades it in
    // and out.
    stepVeil = createSprite(this, "PopUp_Bg.png", win.width / 2, win.height / 2, kVeilZ);
    stepVeil->setOpacity(0);
    if (isIphone5) stepVeil->setScaleY(1.25f);
    return bg;
}

void Phase3_Part6::Create_PlayArea() {
    const eng::Size win = winSize();
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    createGlassPanel();
    createJar();
    createIceCreamPanel();
    createBottomPanel();

    // The two canvases cover the whole window but lie on either side of the glass: the overlay at
    // order 2 is below the glass at 5, and the cream at 7 is above it.
    overlayTexture = eng::RenderTexture::create(int(win.width), int(win.height));
    overlayTexture->setPosition(win.width / 2, win.height / 2);
    addChild(overlayTexture, kOverlayZ);
    // This blend adds nothing of the brush itself and multiplies what is already there by one
    // minus the brush's colour. White parts of the brush erase, black parts leave the picture as
    // it is. The brushes wait parked until they are used.
    for (eng::Sprite** brush : {&glassBrush, &toolBrush}) {
        *brush = createSprite(this, "Jug_Brush.png", MilkshakeScene::parked(), kBrushZ);
        (*brush)->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_COLOR});
    }
    creamCanvas = eng::RenderTexture::create(int(win.width), int(win.height));
    creamCanvas->setPosition(win.width / 2, win.height / 2);
    addChild(creamCanvas, kCanvasZ);
    tiltHint =
        milkshake::addTiltHint(this, eng::Vec2(kTiltHintAt.x * rx, kTiltHintAt.y * ry), kTopZ);

    const float topY = win.height - 60 + 2.6f * I5_Height;
    milkshake::addHidden(this, "menu.png", eng::Vec2(60, topY), 0, kTopZ);
    milkshake::addHidden(this, "next.png", eng::Vec2(160, topY), 180, kTopZ);
}

void Phase3_Part6::Start_Vocal(float) {
    playVocal("choose your favourite glass.mp3", 1);
}

void Phase3_Part6::hideUI() {
    FinalPart::hideUI();
    for (eng::Sprite* nav : {navNext, navPrev})
        if (nav) nav->setVisible(false);
}

void Phase3_Part6::showUI() {
    FinalPart::showUI();
    for (eng::Sprite* nav : {navNext, navPrev})
        if (nav) nav->setVisible(true);
}

void Phase3_Part6::celebrate(const eng::Vec2& at, double delay) {
    setParticle(this, at, static_cast<float>(delay), false);
}

// --- steps ---------------------------------------------------------------------------------

void Phase3_Part6::stepVoice() {
    // Each row for the current step is played, and a step without a row stays silent.
    for (const StepVoice& v : kStepVoices)
        if (v.step == step) playVocal(v.file, v.slot);
}

// Sets up whatever step has become by the time the timer fires, so step must be changed before
// this is scheduled.
void Phase3_Part6::setTool(float) {
    stepVoice();
    switch (step) {
        case 1: {
            // The sensor comes on 2 s later, which leaves the jar time to enter before it can be
            // tilted.
            scheduleOnce(schedule_selector(Phase3_Part6::EnableAcceleration), 2.0);
            setGlassMask();
            schedule(schedule_selector(Phase3_Part6::jarUpdate));
            for (eng::Sprite* part : {jarBack, jarJuice, jarFront}) enterTool(part, true, 0.1f, 0);
            break;
        }
        case 2: {
            const eng::Size win = winSize();
            const float rx = ScreenRatio::RX(), y = kPanelY * ScreenRatio::RY();
            // Choosing a glass faded the panel out, parked it and sent the arrows away. Tag,
            // picture, place, opacity and visibility must therefore all be set again before it can
            // serve the ice cream.
            panelBack->setTag(kCreamPanel);
            panelBack->setTexture("CommonPanel.png");
            panelBack->setPosition(win.width / 2, y);
            // The first page is showing, so only the next arrow is on.
            setArrow(panelPrev, false);
            setArrow(panelNext, true);
            panelPrev->setPosition(kArrowInset * rx, y);
            panelNext->setPosition(win.width - kArrowInset * rx, y);
            // Both arrows come back into sight with the panel (the glass choice hid them).
            for (eng::Sprite* part : {panelBack, panelPrev, panelNext}) {
                part->setVisible(true);
                part->setOpacity(255);
                part->setLocalZOrder(10);
            }
            for (eng::Sprite* tub : creamTubs) enterTool(tub, true, 0, 0);
            break;
        }
        case 3:
            // The tubs are moved out of reach and the bag is hidden at once, without waiting for
            // its exit, before the fruit panel opens.
            for (eng::Sprite* tub : creamTubs) tub->setPosition(MilkshakeScene::parked());
            exitTool(creamBag, true, 0, 0);
            creamBag->setOpacity(0);
            setBottomPanel(kFruitPanel);
            break;
        case 4:
            setBottomPanel(kToppingPanel);
            break;
        case 5:
            setBottomPanel(kStrawPanel);
            break;
        case 6:
            setBottomPanel(kStickerPanel);
            TakeFinalPhoto();
            break;
        case 7:
            openEatOrGift();
            break;
        default:
            break;
    }
}

void Phase3_Part6::openEatOrGift() {
    // Set before the buttons rise, so the scene already counts the popup as shown.
    endPopupShown = true;
    finish::riseIntoView(eatBtn);
    finish::riseIntoView(giftBtn);
    popupBg->runAction(eng::ScaleTo::create(0, 1.0f));
}

void Phase3_Part6::changeView() {
    // The last step has no successor; without this test step would run past the cases of setTool.
    if (step >= kLastStep) return;
    Touch_Method(static_cast<float>(kStepLock));
    // The veil takes 0.4 + 0.2 + 0.4 = 1.0 s, the same as the lock, and is opaque from 0.4 to 0.6
    // s. setTool runs at 0.5 s, so the change of tools is not seen.
    stepVeil->runAction(eng::Sequence::create(eng::FadeTo::create(kVeilFade, 255),
                                              eng::DelayTime::create(kVeilHold),
                                              eng::FadeTo::create(kVeilFade, 0), nullptr));
    // These two tests look at the step being left, so they must come before the increase.
    if (step == 2) bakeCream();
    if (step == 6) playVocal("hmm tempting.mp3", 8);
    ++step;
    scheduleOnce(schedule_selector(Phase3_Part6::setTool), kNextSetUp);
}

void Phase3_Part6::UINevigate(int code) {
    Touch_Method(0);
    // Only code 2 with the button's tag at 1 moves on. Other calls end here with the lock time set
    // to 0.
    if (code != 2 || nextBtn->getTag() != 1) return;
    Touch_Method(static_cast<float>(kStepLock));
    if (step == 4 || step == 6) {
        // Running actions are stopped first, since a fade still in progress would overwrite the
        // opacity set next.
        nextBtn->stopAllActions();
        nextBtn->setOpacity(0);
    }
    changeView();
}

void Phase3_Part6::startView(float) {
    playSFX("now pour the milk shake.mp3");
    // The first step starts here without the veil; later ones go through changeView.
    step = 1;
    scheduleOnce(schedule_selector(Phase3_Part6::setTool), kNextSetUp);
}

// --- touches -------------------------------------------------------------------------------

bool Phase3_Part6::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Each test falls through to the next unless it says otherwise, as the scene was made.
    if (tryEndPopup()) return true;
    if (isEatMode()) beginDrinking();
    trySlot();
    tryCreamBag();
    tryCreamTub();
    tryJar();
    tryGlassChoice();
    tryPanelArrows();
    tryNextButton();
    return true;
}

void Phase3_Part6::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    // The touch is read first, so drinking and dragging work with the new position.
    readTouch(touch);
    if (isEatMode()) drinkOnMove();
    if (bagHeld) {
        dragBag();
        IceCreamDraw(touch);
    }
}

void Phase3_Part6::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    showUI();
    // Drinking stops with the finger's release in any mode, so the timer cannot run on.
    unschedule(schedule_selector(Phase3_Part6::drinkItem));
    if (isEatMode()) endDrinking();
    if (bagHeld) releaseBag();
}

// --- panel arrows --------------------------------------------------------------------------

void Phase3_Part6::setArrow(eng::Sprite* arrow, bool enabled) {
    // The tag decides whether the arrow works and the colour shows it; both are changed together
    // so that they cannot disagree.
    arrow->setTag(enabled ? 1 : kOff);
    arrow->setColor(enabled ? kWhite : kGrey);
}

bool Phase3_Part6::isArrowOn(const eng::Sprite* arrow) {
    return arrow->getTag() != kOff;
}

void Phase3_Part6::pressArrow(eng::Sprite* arrow) {
    arrow->runAction(eng::Sequence::create(eng::ScaleTo::create(kArrowPress, 0.9f),
                                           eng::ScaleTo::create(kArrowPress, 1.0f), nullptr));
}

bool Phase3_Part6::tryPanelArrows() {
    bool taken = false;
    // The panel's tag selects the paging function. A panel with another tag still plays the tap
    // sound but does not page.
    const int panel = panelBack->getTag();
    if (isTouched(panelPrev) && isArrowOn(panelPrev)) {
        TapSound();
        if (panel == kGlassPanel) prevGlassPanelAction();
        if (panel == kCreamPanel) prevIceCreamPanelAction();
        if (panel == kDecorationPanel) prevBottomPanelAction();
        taken = true;
    }
    if (isTouched(panelNext) && isArrowOn(panelNext)) {
        TapSound();
        if (panel == kGlassPanel) nextGlassPanelAction();
        if (panel == kCreamPanel) nextIceCreamPanelAction();
        if (panel == kDecorationPanel) nextBottomPanelAction();
        taken = true;
    }
    return taken;
}

// --- the glass panel -----------------------------------------------------------------------

void Phase3_Part6::createGlassPanel() {
    const eng::Size win = winSize();
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    panelBack = createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2);
    panelBack->setTag(kGlassPanel);
    panelPrev = createSprite(this, "CommonPanel_Previous.png", kGlassPrevAt.x * rx,
                             win.height / 2 + kGlassPrevAt.y * ry);
    setArrow(panelPrev, false);
    panelNext = createSprite(this, "CommonPanel_Next.png", win.width - kGlassNextInset * rx,
                             win.height / 2 + kGlassPrevAt.y * ry);
    // Glasses are numbered from 1, as in the picture names, while the arrays start at 0. Each
    // glass is a back and a front sprite, so the juice can be drawn between them, with the shadow
    // a child of the back.
    for (int n = 1; n <= kGlasses; ++n) {
        const eng::Vec2 at(glassRow(n).panelSlot.x * rx, glassRow(n).panelSlot.y * ry);
        eng::Sprite* glass =
            createSprite(this, milkshake::formatName("Glass_%d_1.png", n), at, kGlassZ);
        glass->setScale(kGlassPanelScale);
        eng::Sprite* front = createSprite(this, milkshake::formatName("Glass_%d_2.png", n), at);
        front->setScale(kGlassPanelScale);
        const float shadowX =
            glass->getContentSize().width / 2 + kShadowRight - (n == 5 ? kFifthShadowLeft : 0);
        eng::Sprite* shadow =
            createSprite(glass, "Common_shedow.png", eng::Vec2(shadowX, kShadowY), -1);
        shadow->setScale(1.1f, 1.3f);
        // Glasses 1 and 2 form the first page. The others exist from the start at opacity 0, which
        // is also how the paging functions tell the current page.
        if (n >= 3)
            for (eng::Sprite* part : {glass, front, shadow}) part->setOpacity(0);
        glasses[n - 1] = glass;
        glassFronts[n - 1] = front;
        glassShadows[n - 1] = shadow;
    }
    glassJuice = createSprite(this, "Juice_1.png", MilkshakeScene::parked());
    // 0 means that no glass is chosen yet, which is why the numbering starts at 1.
    selectedGlass = 0;
}

// Shows the pair that starts at first: 3 shows glasses 3 and 4. Back, front and shadow are each
// set, so they change together.
void Phase3_Part6::showGlassPage(int first) {
    for (int n = 1; n <= kGlasses; ++n) {
        const uint8_t opacity = n == first || n == first + 1 ? 255 : 0;
        for (eng::Sprite* part : {glasses[n - 1], glassFronts[n - 1], glassShadows[n - 1]})
            part->setOpacity(opacity);
    }
}

void Phase3_Part6::prevGlassPanelAction() {
    int first = 1;
    while (first <= kGlasses && glasses[first - 1]->getOpacity() != 255) ++first;
    // Stops on the first page and also when no glass is visible, where the search ends past the
    // last one. From glasses 3 and 4, first is 3, page 1 is shown and this arrow goes off.
    if (first < 3 || first > kGlasses) return;
    Touch_Method(static_cast<float>(kPageLock));
    showGlassPage(first - 2);
    setArrow(panelPrev, true);
    setArrow(panelNext, true);
    pressArrow(panelPrev);
    if (first - 2 == 1) setArrow(panelPrev, false);
}

void Phase3_Part6::nextGlassPanelAction() {
    int last = kGlasses;
    while (last >= 1 && glasses[last - 1]->getOpacity() != 255) --last;
    // A page turns only if two more glasses follow. With 1 and 2 visible, last is 2 and the pair 3
    // and 4 comes up; the arrow goes off when that pair ends at kGlasses.
    if (last < 1 || last + 2 > kGlasses) return;
    Touch_Method(static_cast<float>(kPageLock));
    showGlassPage(last + 1);
    setArrow(panelPrev, true);
    setArrow(panelNext, true);
    pressArrow(panelNext);
    if (last + 2 == kGlasses) setArrow(panelNext, false);
}

bool Phase3_Part6::tryGlassChoice() {
    if (selectedGlass != 0) return false;
    for (int n = 1; n <= kGlasses; ++n) {
        // Glasses on other pages keep their places at opacity 0, so the touch alone is not enough
        // to choose one.
        if (!isTouched(glasses[n - 1]) || glasses[n - 1]->getOpacity() != 255) continue;
        chooseGlass(n);
        return true;
    }
    return false;
}

void Phase3_Part6::chooseGlass(int n) {
    const eng::Size win = winSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    TapButtonSound();
    Touch_Method(static_cast<float>(kChoiceLock));
    // Set at once, before the glass moves, so tryGlassChoice refuses any further choice.
    selectedGlass = n;
    for (int m = 1; m <= kGlasses; ++m) {
        if (m == n) continue;
        // The shadow needs no move of its own, since it is a child of the glass.
        glasses[m - 1]->setPosition(MilkshakeScene::parked());
        glassFronts[m - 1]->setPosition(MilkshakeScene::parked());
    }
    // Both halves get the same two moves of 0.5 s and stay together: to the centre at full size,
    // then to the glass's own place. The burst comes at 0.5 s, at the centre, and startView at 1.0
    // s, on arrival.
    for (eng::Sprite* part : {glasses[n - 1], glassFronts[n - 1]}) {
        part->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(kGlassMove, centre),
                               eng::ScaleTo::create(kGlassMove, 1.0f, 1.0f), nullptr),
            eng::MoveTo::create(kGlassMove, glassRow(n).place), nullptr));
    }
    // The panel is parked after its fade, so that it no longer lies invisibly in the middle of the
    // screen.
    panelBack->runAction(eng::Sequence::create(
        eng::FadeTo::create(kGlassMove, 0), eng::Place::create(MilkshakeScene::parked()), nullptr));
    for (eng::Sprite* arrow : {panelPrev, panelNext}) {
        arrow->runAction(eng::Sequence::create(
            eng::FadeTo::create(0, 0), eng::Place::create(MilkshakeScene::parked()), nullptr));
    }
    exitTool(panelPrev, false, 0, 0);
    exitTool(panelNext, true, 0, 0);
    celebrate(centre + eng::Vec2(kChoiceBurstAt.x * ScreenRatio::RX(), kChoiceBurstAt.y),
              kChoiceBurstAfter);
    scheduleOnce(schedule_selector(Phase3_Part6::startView), kStartViewAfter);
}
