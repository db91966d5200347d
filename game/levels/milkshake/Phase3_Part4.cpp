/*
 * Lets the player carry three scoops of ice cream from a sideways-scrolling row of tubs to a bowl
 * with a spoon. Each release of the spoon is judged by where its scoop lies: an empty spoon over a
 * tub goes to scoopFrom, a loaded one over the bowl to dropIntoBowl, which records the flavour in
 * SelectedIceCream. Progress is kept in sprite tags: the spoon's says whether it is loaded, the
 * scoop's which flavour it holds, and the bowl front's how many slots are still to fill. The
 * panel's scrolling is switched off while the spoon is held and comes back through one scheduled
 * call, which each new lock replaces.
 */
#include "levels/milkshake/Phase3_Part4.h"

#include <algorithm>
#include <cmath>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScrollView.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "levels/milkshake/Phase3_Part5.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace milkshake;

namespace {

constexpr const char* kReader = "Phase3_Part4";
constexpr const char* kOpeningVoice =
    "which is your favourite ice cream falvour they all looks so delicious.mp3";
constexpr const char* kScoopSound = "Ice Cream Scoop.mp3";

// Slots 1 to 3 in the bowl's own space; the scoop on the spoon in the spoon's.
constexpr eng::Vec2 kBowlSlots[3] = {{159.58f, 175.34f}, {238.45f, 140.4f}, {189.53f, 116.44f}};
constexpr eng::Vec2 kScoopOnSpoon{64.65f, 62};
constexpr float kCoverY = 238.55f, kTubY = 218.55f, kLabelY = 58.55f;
constexpr int kLabelZ = 20, kShelfFrontZ = 15, kMaskZ = 50, kEraserZ = -10;
constexpr int kSpoonZ = 10, kShadowZ = -1, kBurstZ = 1001;
constexpr float kPanelY = 682;
constexpr double kScrollAfter = 1.0;
constexpr double kBowlSlide = 0.6, kSpoonSlide = 0.7;
constexpr double kAfterTubOrBowl = 0.8, kTubOrBowlLock = 1.0;
constexpr double kDip = 0.3;
constexpr double kScoopHides = 0.25, kScoopShows = 0.3;
// 0.6 s is the length of the spoon's tip and return (twice 0.3 s), so the next button starts only
// after the last scoop has landed.
constexpr double kBurstAfter = 0.3, kDoneAfter = 0.6, kDoneLock = 0.3;
constexpr float kSlideMoves = 10;
constexpr double kSliderGate = 1.5;

// The spoon follows the finger 70 left and 30 below it, inside the band of the screen.
eng::Vec2 spoonUnder(const eng::Vec2& finger) {
    // The limit of 168 is 238 - 70, so the spoon stops at the left without a jump. With I5_Height
    // at 0 the finger's y is held between 136 and 954, and a finger at (100, 1000) puts the spoon
    // at (168, 924).
    const float x = finger.x < 238 ? 168 : finger.x - 70;
    const float y =
        std::min(954 + 2.6f * I5_Height, std::max(136 - 2.6f * I5_Height, finger.y)) - 30;
    return eng::Vec2(x, y);
}

// The end state of a tool that waits off an edge, taken at once: the first frame's voice
// call slides it in and must find it out already.
void waitOut(eng::Node* node, bool toRight) {
    node->setPositionX(node->getPositionX() + (toRight ? 1000.0f : -1000.0f));
    node->setVisible(false);
}

}  // namespace

Phase3_Part4::Phase3_Part4()
    : MilkshakeScene([] {
          Values v = milkshakeRow("Phase3_Part4", 0.5);
          v.updateAtInit = true;
          return v;
      }()) {}

eng::Sprite* Phase3_Part4::createBackground() {
    return addBowlViewBackground();
}

void Phase3_Part4::Create_PlayArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    createIceCreamPanel();

    bowl = createSprite(this, "p2_s4_bowl_1.png", win.width / 2,
                        win.height / 2 - 200 - 2.6f * I5_Height);
    // Starts on the left to match the bowl's entry in startView; the spoon further down waits on
    // the right in the same way.
    waitOut(bowl, false);
    const eng::Size bowlSize = bowl->getContentSize();
    const eng::Vec2 bowlCentre(bowlSize.width / 2, bowlSize.height / 2);
    for (int s = 0; s < 3; ++s) {
        bowlScoops[s] = createSprite(bowl, "p2_s4_use_1.png", bowlCentre);
        bowlScoops[s]->setOpacity(0);
        bowlScoops[s]->setPosition(kBowlSlots[s]);
    }
    // Added after the three scoops, so at equal z it is drawn over them and they appear to lie
    // inside the bowl.
    bowlFront = createSprite(bowl, "p2_s4_bowl_2.png", bowlCentre);
    // The tag counts the slots still to fill. dropIntoBowl lowers it and also uses it to choose
    // the slot.
    bowlFront->setTag(3);
    bowlShadow = createSprite(bowl, "Common_shedow.png", bowlSize.width / 2,
                              bowlSize.height / 2 - 70, kShadowZ);
    bowlShadow->setScale(1.5f, 2.3f);

    spoon = createSprite(this, "p2_s4_spoon.png", ScreenRatio::RX() * 629,
                         ScreenRatio::RY() * 542 - 2.6f * I5_Height, kSpoonZ);
    waitOut(spoon, true);
    // A child of the spoon, so it tips along with it, and its position gives the point that is
    // tested against tubs and bowl.
    spoonScoop = createSprite(spoon, "p2_s4_use_1.png", kScoopOnSpoon);
    spoonScoop->setOpacity(0);

    addHiddenMenu(eng::Vec2(60, win.height - 60 + 2.6f * I5_Height));
    addHiddenBackArrow(eng::Vec2(160, win.height - 60 + 2.6f * I5_Height));
    // A delay of 0 leaves the voice and the two entries to the scheduler instead of running them
    // during the build.
    scheduleOnce(schedule_selector(Phase3_Part4::startView), 0);
}

void Phase3_Part4::createIceCreamPanel() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    scrollView = eng::ScrollView::create(eng::Size(win.width, kPanelHeight));
    addChild(scrollView);
    scrollView->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceable(false);
    scrollView->setContentSize(eng::Size(kPanelWidth, kPanelHeight));
    scrollView->setPosition(0, kPanelY);
    scrollView->getContainer()->setPositionX(0);
    scrollView->setTouchEnabled(false);
    // Dropping a pending call before scheduling keeps a single scrollEnable alive; an older one
    // could switch scrolling back on too early.
    unschedule(schedule_selector(Phase3_Part4::scrollEnable));
    scheduleOnce(schedule_selector(Phase3_Part4::scrollEnable), kScrollAfter);
    // The starting position is taken as already seen, so update plays no slide sound until the
    // panel has moved.
    lastScrollX = scrollView->getContainer()->getPositionX();
    // Touches on the panel also reach the scene, which needs them to pick up and drag the spoon
    // there.
    scrollView->setSwallowTouches(false);

    contentLayer = eng::Layer::create();
    contentLayer->setContentSize(eng::Size(kPanelWidth, kPanelHeight));
    scrollView->addChild(contentLayer);
    const float middle = kPanelHeight / 2;
    for (int end = 1; end <= 2; ++end) {
        eng::Sprite* back =
            createSprite(contentLayer, formatName("p2_s4_stand_1_%d.png", end), 0, middle, 0);
        eng::Sprite* front = createSprite(contentLayer, formatName("p2_s4_stand_2_%d.png", end), 0,
                                          middle, kShelfFrontZ);
        for (eng::Sprite* part : {back, front}) {
            // The left stand is anchored by its left edge at x 0, the right one by its right edge
            // at the panel's width, so each lines up with the panel's end whatever its picture's
            // size.
            part->setAnchorPoint(eng::Vec2(0, 0.5f));
            if (end == 2) {
                part->setPositionX(kPanelWidth);
                part->setAnchorPoint(eng::Vec2(1, 0.5f));
            }
        }
        // Left back and front go to 0 and 1, right back and front to 2 and 3.
        standParts[2 * (end - 1)] = back;
        standParts[2 * (end - 1) + 1] = front;
    }
    for (int k = 1; k <= kTubs; ++k) {
        const float x = tubX(k);
        tubCovers[k - 1] = createSprite(contentLayer, "p2_s4_cover.png", x, kCoverY);
        tubs[k - 1] = createSprite(contentLayer, formatName("p2_s4_Full_%d.png", k), x, kTubY);
        tubLabels[k - 1] =
            createSprite(contentLayer, formatName("p2_s4_icon_%d.png", k), x, kLabelY, kLabelZ);
    }
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::TextureCache::getInstance()->removeUnusedTextures();

    // The whole panel drawn once above itself, with each tub's ice-cream surface cut out, so
    // the dents added under it show only inside the surfaces.
    mask = eng::RenderTexture::create(int(kPanelWidth), int(kPanelHeight));
    // At z 50 the picture covers the tubs and the dents that scoopFrom later adds to them.
    contentLayer->addChild(mask, kMaskZ);
    mask->setPosition(kPanelWidth / 2, middle);
    mask->begin();
    contentLayer->visit();
    mask->end();
    // The second pass draws onto the picture of the first, which begin() does not clear.
    mask->begin();
    for (int k = 1; k <= kTubs; ++k) {
        // The erasers are created only after the panel was drawn, so they are not part of that
        // picture. They remain in the layer at z -10, behind the tubs.
        eng::Sprite* eraser =
            createSprite(contentLayer, "p2_s4_Full_Used.png", tubs[k - 1]->getPosition(), kEraserZ);
        // The source adds no colour of its own and only scales what is there by one minus its
        // colour: white parts wipe the picture away, black parts leave it as it was.
        eraser->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_COLOR});
        eraser->visit();
    }
    mask->end();
}

eng::Scene* Phase3_Part4::nextPartScene() {
    return Phase3_Part5::createScene();
}

eng::Scene* Phase3_Part4::previousPartScene() {
    return Phase3_Part3::createScene();
}

void Phase3_Part4::startView(float) {
    playVocal(kOpeningVoice, 1);
    enterTool(bowl, false, 0, static_cast<float>(kBowlSlide));
    enterTool(spoon, true, 0, static_cast<float>(kSpoonSlide));
}

void Phase3_Part4::scrollEnable(float) {
    if (scrollView) scrollView->setTouchEnabled(true);
}

void Phase3_Part4::update(float) {
    const float x = scrollView->getContainer()->getPositionX();
    // Small moves add up, because the last position is kept until the difference passes 10: from
    // 0, x -6 is silent and x -12 counts.
    if (std::fabs(x - lastScrollX) <= kSlideMoves) return;
    lastScrollX = x;
    // The position has already been stored, so movement during the 1.5 s gate is used up and does
    // not set off a late sound.
    if (rubGate) return;
    rubGate = true;
    scheduleOnce(schedule_selector(BaseScreen::reSetIsRub), kSliderGate);
    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopEffect(rubSoundId);
    rubSoundId = audio->playEffect("Slider.mp3", false, 1.0f, 0.0f, 1.0f);
}

void Phase3_Part4::ViewCompelte(float) {
    Touch_Method(static_cast<float>(kDoneLock));
    pulseNextButton(0);
}

// --- touches -----------------------------------------------------------------------------

void Phase3_Part4::readPanelTouch() {
    panelTouchPoint = contentLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
}

bool Phase3_Part4::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    readPanelTouch();
    tryLevelExit();
    // The spoon can't be taken while it slides in, tips or travels back, so two movements never
    // fight over its position.
    if (isTouched(spoon) && spoon->getNumberOfRunningActions() == 0) {
        TapButtonSound();
        scrollView->setTouchEnabled(false);
        spoonHeld = true;
        // Only a loaded spoon has a place to return to: missing the bowl sends it back here. An
        // empty spoon stays where it is let go.
        if (spoon->getTag() == kLoaded) spoonHome = spoon->getPosition();
    }
    tryNextButton();
    return true;
}

void Phase3_Part4::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    readPanelTouch();
    if (!spoonHeld) return;
    hideUI();
    spoon->setPosition(spoonUnder(touchPoint));
}

void Phase3_Part4::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    readPanelTouch();
    showUI();
    // Only a touch that held the spoon drops or scoops: a stray tap leaves it where it is.
    if (!spoonHeld) return;
    spoonHeld = false;
    // Scrolling returns almost at once after a miss. On a hit, lockPanel drops this call and puts
    // the longer one in its place.
    scrollView->setTouchEnabled(false);
    unschedule(schedule_selector(Phase3_Part4::scrollEnable));
    scheduleOnce(schedule_selector(Phase3_Part4::scrollEnable), 0);

    // The scoop decides, not the finger, which is held well away from it. The point goes through
    // world space because bowl and tubs live in different parents.
    const eng::Vec2 scoopWorld = spoon->convertToWorldSpace(spoonScoop->getPosition());
    if (spoon->getTag() == kLoaded) {
        const eng::Vec2 p = convertToNodeSpace(scoopWorld);
        const eng::Vec2 b = bowl->getPosition();
        // The target reaches further up than down: with the bowl at (500, 200) it spans x 400 to
        // 600 and y 130 to 330.
        if (eng::Rect(b.x - 100, b.y - 70, 200, 200).containsPoint(p))
            dropIntoBowl();
        else
            Touch_End_MovingSprite(spoon, spoonHome);
        // Returning here keeps a loaded spoon from scooping again before it has been emptied.
        return;
    }
    const eng::Vec2 inPanel = contentLayer->convertToNodeSpace(scoopWorld);
    for (int k = 1; k <= kTubs; ++k) {
        const eng::Vec2 c = tubCovers[k - 1]->getPosition();
        // Measured from the tub's cover: 80 to each side, 50 below and 70 above. At a cover height
        // of 238.55 that is y 188.55 to 308.55 in the panel.
        if (eng::Rect(c.x - 80, c.y - 50, 160, 120).containsPoint(inPanel)) {
            scoopFrom(k, inPanel);
            return;
        }
    }
    playSFX("put tap.mp3");
}

bool Phase3_Part4::maybeYummy() {
    if (eng::arc4random() % 5 != 1) return false;
    playVocal("Yummy.mp3", 0);
    return true;
}

// The argument sets only the touch lock. Scrolling comes back after a fixed 0.8 s, inside the 1 s
// lock both callers ask for.
void Phase3_Part4::lockPanel(double seconds) {
    scrollView->setTouchEnabled(false);
    unschedule(schedule_selector(Phase3_Part4::scrollEnable));
    scheduleOnce(schedule_selector(Phase3_Part4::scrollEnable), kAfterTubOrBowl);
    Touch_Method(static_cast<float>(seconds));
}

void Phase3_Part4::dropIntoBowl() {
    maybeYummy();
    lockPanel(kTubOrBowlLock);
    spoon->setTag(kEmptied);
    // The spoon tips while moving here and then straightens, and it stays above the bowl, from
    // where the player picks it up again.
    const eng::Vec2 aboveBowl(ScreenRatio::RX() * 530.78f,
                              ScreenRatio::RY() * 470 - 2.6f * I5_Height);
    spoon->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::RotateBy::create(kDip, -45),
                                                 eng::MoveTo::create(kDip, aboveBowl), nullptr),
                              playStep(kScoopSound), eng::RotateBy::create(kDip, 45), nullptr));
    // The scoop vanishes from the spoon at 0.25 s, the moment the one in the bowl is shown, so it
    // seems to fall across.
    spoonScoop->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopHides),
                                                eng::FadeTo::create(0, 0), nullptr));

    // Left on the scoop by scoopFrom as the tub's number, from 1 up.
    const int flavour = spoonScoop->getTag();
    const int missing = bowlFront->getTag();
    if (missing < 1 || missing > 3) return;
    // Slots fill from the last to the first: the first drop finds 3, writes SelectedIceCream[2]
    // and leaves 2; the third finds 1, writes SelectedIceCream[0] and leaves 0.
    bowlFront->setTag(missing - 1);
    eng::Sprite* slot = bowlScoops[missing - 1];
    // A flavour outside the tables still uses up its slot, but nothing is stored and the scoop in
    // the bowl is not changed.
    if (checkFlavour(flavour, kReader)) {
        SelectedIceCream[missing - 1] = flavour;
        slot->setTexture(scoopPicture(flavour));
        slot->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopHides),
                                              eng::FadeTo::create(0, 255), nullptr));
    }
    if (ParticleSetup* burst = ParticleSetup::create()) {
        bowl->addChild(burst, kBurstZ);
        burst->ResetParticle(false, slot->getPosition(), static_cast<float>(kBurstAfter));
    }
    if (bowlFront->getTag() <= 0) {
        // The count starts over, so a further scoop would replace the one in slot 3.
        bowlFront->setTag(3);
        scheduleOnce(schedule_selector(Phase3_Part4::ViewCompelte), kDoneAfter);
    }
}

void Phase3_Part4::scoopFrom(int k, const eng::Vec2& scoopInPanel) {
    // A panel still gliding is halted, so the tub stays under the spoon while it dips.
    scrollView->stopAnimatedContentOffset();
    maybeYummy();
    lockPanel(kTubOrBowlLock);
    spoon->setTag(kLoaded);
    spoon->runAction(eng::Sequence::create(eng::RotateBy::create(kDip, -45), playStep(kScoopSound),
                                           eng::RotateBy::create(kDip, 45), nullptr));
    spoonScoop->setTag(k);
    // Scoop and dent both appear at 0.3 s, when the spoon is tipped furthest; the picture is
    // changed beforehand.
    spoonScoop->setTexture(scoopPicture(k));
    spoonScoop->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopShows),
                                                eng::FadeTo::create(0, 255), nullptr));
    // The cover's local point, used inside the tub picture.
    eng::Sprite* cover = tubCovers[k - 1];
    const eng::Vec2 inCover =
        cover->convertToNodeSpace(contentLayer->convertToWorldSpace(scoopInPanel));
    // Each scoop adds another dent to the tub, tinted with its flavour's colour. Parts reaching
    // past the ice-cream surface are hidden by the panel picture above.
    eng::Sprite* dent = createSprite(tubs[k - 1], "p2_s4_used.png", inCover);
    dent->setColor(getSelectedIceCreamColor(k));
    dent->setOpacity(0);
    dent->runAction(eng::Sequence::create(eng::DelayTime::create(kScoopShows),
                                          eng::FadeTo::create(0, 255), nullptr));
}
