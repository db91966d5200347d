// The cutting scene's knife: its popup, the cut guides and the strokes.

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "levels/milkshake/KnifePaths.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

using namespace milkshake;

namespace {

// Same point as the cutting scene's background; the scales below differ slightly from the
// background's in the normal case.
constexpr eng::Vec2 kPopupAt{544, 378.25f};
constexpr float kPopupScale = 1.25f, kTallPopupScaleY = 1.6f;
// Order within the scene: ordinary guides at 5, the freed piece at 15, the animated guide above it
// at 17, and the popup over all of these at 20.
constexpr int kKnifeLayerZ = 20, kGuideZ = 5, kCarrierZ = 17, kRaisedZ = 15;
constexpr double kButtonsAfter = 0.2, kButtonsSlide = 0.7;
// A plain delay run on the chosen button. It only makes the button count as busy, which
// tryKnifeChoice takes as a reason to refuse a second choice.
constexpr double kBusy = 10.0;
constexpr double kPopupClosedAfter = 1.0, kPopupBgOutAfter = 0.5;
constexpr double kKnife2Lock = 1.5, kKnife1Lock = 0.5, kLastCutLock = 5.0;
constexpr float kKnife1Reach = 60;
constexpr double kToEnd = 0.5, kPieceAsideAfter = 0.5, kPieceAside = 0.1;
// The knife leaves 0.5 s after its 0.5 s move to the cut's end, the pieces 1.0 s after the cut.
// Both therefore start together and slide the same distance; keep the sums equal.
constexpr double kSlideOffAfter = 0.5, kSlideOff = 1.0, kPiecesOffAfter = 1.0;
constexpr float kSlideOffBy = -1500;
constexpr const char* kWarning = "be careful it can hurt your fingers.mp3";

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

}  // namespace

// --- knife popup -------------------------------------------------------------------------

void Phase3_Part3::createKniefSelection() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    knifeLayer = eng::Layer::create();
    addChild(knifeLayer, kKnifeLayerZ);
    knifePopupBg = createSprite(knifeLayer, "Complete_PopupBg.png", kPopupAt);
    exitTool(knifePopupBg, false, 0, 0);
    knifePopupBg->setScale(kPopupScale);
    if (isIphone5) knifePopupBg->setScaleY(kTallPopupScaleY);
    knifeButton1 = choiceButton(knifeLayer, eng::Vec2(328, win.height / 2 - 100), false,
                                "Common_Knife1.png", &knife1);
    exitTool(knifeButton1, false, 0, 0);
    knifeButton2 = choiceButton(knifeLayer, eng::Vec2(win.width - 72, win.height / 2 - 100), false,
                                "Common_Knife2.png", &knife2);
    exitTool(knifeButton2, true, 0, 0);
}

void Phase3_Part3::openKniefSelection() {
    // Two marks for one popup: the flag makes onTouchesBegan ignore the scene below and drops at
    // the choice, while the tag lasts until the closing slide is over.
    knifeLayer->setTag(kPopupOpen);
    knifePopupOpen = true;
    audio()->playEffect("choose the knife.mp3", false, 1.0f, 0.0f, 1.0f);
    enterTool(knifePopupBg, false, 0, 0);
    enterTool(knifeButton1, false, static_cast<float>(kButtonsAfter),
              static_cast<float>(kButtonsSlide));
    enterTool(knifeButton2, true, static_cast<float>(kButtonsAfter),
              static_cast<float>(kButtonsSlide));
}

bool Phase3_Part3::tryKnifeChoice() {
    // Taps are refused while either button has an action running, which covers the slide in as
    // well as the busy delay after a choice.
    if (knifeLayer->getTag() != kPopupOpen || knifeButton1->getNumberOfRunningActions() > 0 ||
        knifeButton2->getNumberOfRunningActions() > 0)
        return false;
    // The buttons are children of the knife layer, so the touch is brought into that layer's space
    // before their boxes are tested.
    const eng::Vec2 p = knifeLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    int chosen = 0;
    if (knifeButton1->getBoundingBox().containsPoint(p))
        chosen = 1;
    else if (knifeButton2->getBoundingBox().containsPoint(p))
        chosen = 2;
    if (chosen == 0) return false;
    eng::Sprite* button = chosen == 1 ? knifeButton1 : knifeButton2;
    eng::Sprite* knife = chosen == 1 ? knife1 : knife2;
    knifePopupOpen = false;
    TapButtonSound();
    button->runAction(eng::DelayTime::create(kBusy));
    // Closing hangs on the nod's callback, so the knife in use appears and the guides are laid
    // only from there.
    knife->runAction(chosenNod([this]() { closeKniefSelection(); }));
    knifeChoice = chosen;
    setCuttingKnife(chosen);
    return true;
}

void Phase3_Part3::closeKniefSelection() {
    // The tag changes after 1 s, once the buttons have finished leaving at 0.2 + 0.7 = 0.9 s.
    knifeLayer->runAction(eng::Sequence::create(eng::DelayTime::create(kPopupClosedAfter),
                                                TagChangeAction::create(1u), nullptr));
    exitTool(knifePopupBg, false, static_cast<float>(kPopupBgOutAfter), 0);
    exitTool(knifeButton1, false, static_cast<float>(kButtonsAfter),
             static_cast<float>(kButtonsSlide));
    exitTool(knifeButton2, true, static_cast<float>(kButtonsAfter),
             static_cast<float>(kButtonsSlide));
    knifeInUse->setTexture(formatName("Common_KnifeUse%d.png", knifeChoice));
    // From here on the knife can be grabbed, since onTouchesBegan asks for exactly this opacity.
    knifeInUse->setOpacity(255);
    playVocal(isVegetable(SelectedFruit[0]) ? "cut the vegetab;es.mp3"
                                            : "Cut the fruit in the even Slices.mp3",
              0);
    setHint();
}

// --- cut guides --------------------------------------------------------------------------

void Phase3_Part3::createHint() {
    for (eng::Sprite*& guide : cutGuides)
        guide = createSprite(this, "Common_Cutline_full.png", parked(), kGuideZ);
    // Guide 0 marks the next cut. Its own picture is made transparent and it carries the moving
    // line and arrow as children, so placing it places all three.
    eng::Sprite* carrier = cutGuides[0];
    carrier->setLocalZOrder(kCarrierZ);
    carrier->setOpacity(0);
    const eng::Size size = carrier->getContentSize();
    cutProgress = eng::ProgressTimer::create(eng::Sprite::create("Common_Cutline.png"));
    cutProgress->setPosition(size.width / 2 + 1, size.height / 2 - 20);
    cutProgress->setType(eng::ProgressTimer::Type::BAR);
    // The bar changes only in height and keeps its bottom edge, so running from 100 to 0 wipes the
    // line from the top down, in step with the arrow.
    cutProgress->setMidpoint(eng::Vec2(1, 0));
    cutProgress->setBarChangeRate(eng::Vec2(0, 1));
    cutProgress->setPercentage(100);
    carrier->addChild(cutProgress);
    cutArrow = createSprite(carrier, "Common_CutlineArrow.png", size.width / 2, size.height - 15);
}

void Phase3_Part3::setHint() {
    // All guides are parked first, so those of finished cuts disappear and only the remaining ones
    // are laid out again.
    for (eng::Sprite* guide : cutGuides) guide->setPosition(parked());
    const int id = currentId();
    // A single item of 5 pieces has 4 cuts: after one, 5 - 1 - 1 = 3 guides stay, for cuts 2 to 4.
    // With three whole items and one cut done, 3 - 1 = 2 stay.
    const int remaining = isSingleItem() ? cutsNeeded - cutsDone - 1 : cutsNeeded - cutsDone;
    for (int g = 0; g < remaining && g < kGuides; ++g)
        cutGuides[g]->setPosition(getKniefStartPosition(id, cutsDone + 1 + g));
    // A single item is cut from its last piece towards the first: of 5 pieces, column 4 is raised
    // to z 15 for the first cut, then column 3 to z 14. With several items, the second piece of
    // the next uncut one is raised. These are the pieces completeCut then moves aside.
    const int column = cutsNeeded - 1 - cutsDone;
    if (isSingleItem()) {
        if (eng::Sprite* freed = getPiece(0, column)) freed->setLocalZOrder(kRaisedZ - cutsDone);
    } else if (eng::Sprite* freed = getPiece(cutsDone, 1)) {
        freed->setLocalZOrder(kRaisedZ);
    }
    eng::Sprite* carrier = cutGuides[0];
    knifeInUse->setPosition(carrier->getPosition());
    // The endless actions from the previous cut must be stopped, or a second set would run on top
    // of them.
    cutProgress->stopAllActions();
    cutProgress->setPercentage(100);
    cutProgress->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0), eng::ProgressFromTo::create(1, 100, 0), nullptr)));
    const eng::Size size = carrier->getContentSize();
    const eng::Vec2 top(size.width / 2, size.height);
    cutArrow->stopAllActions();
    cutArrow->setPosition(top);
    cutArrow->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(0), eng::Place::create(top),
                              eng::MoveBy::create(1, eng::Vec2(0, -size.height)), nullptr)));
}

void Phase3_Part3::hideHint() {
    for (eng::Sprite* guide : cutGuides) guide->setPosition(parked());
}

// --- strokes -----------------------------------------------------------------------------

void Phase3_Part3::kniefAction() {
    const int id = currentId();
    const int cut = cutsDone + 1;
    const eng::Vec2 start = getKniefStartPosition(id, cut);
    const eng::Vec2 end = getKniefEndPosition(id, cut);
    // Knife 2 finishes the cut in one stroke step; knife 1 saws its way down over several.
    if (knifeChoice == 2) {
        if (eng::arc4random() % 10 == 3) playVocal(kWarning, 0);
        playSFX("Cut food.mp3");
        // Letting go of the knife here means each cut needs a new touch, even if the finger keeps
        // moving down.
        knifeHeld = false;
        strokeStart = noStroke();
        Touch_Method(static_cast<float>(kKnife2Lock));
        completeCut(cut);
        return;
    }
    if (eng::arc4random() % 150 == 3) playVocal(kWarning, 0);
    // Knife 1 is done when less than 60 remains above the end. On a cut from y 400 to y 100 each
    // saw move goes down 100, so a step taken once the knife is below y 160 completes it.
    if (knifeInUse->getPositionY() - end.y < kKnife1Reach) {
        playSFX("Cut Step1.mp3");
        knifeHeld = false;
        strokeStart = noStroke();
        Touch_Method(static_cast<float>(kKnife1Lock));
        completeCut(cut);
    } else if (knifeInUse->getNumberOfRunningActions() == 0) {
        playSFX("Cut Step2.mp3");
        eng::FiniteTimeAction* saw = eng::Sequence::create(
            eng::MoveBy::create(0.1, eng::Vec2(-10, 0)), eng::MoveBy::create(0.2, eng::Vec2(10, 0)),
            eng::MoveBy::create(0.1, eng::Vec2(-10, 0)), nullptr);
        // Two repeats of 0.4 s last as long as the 0.8 s descent. Each repeat nets -10 in x, so
        // the knife ends 20 further left; the MoveTo in completeCut takes up that drift.
        knifeInUse->runAction(eng::Repeat::create(saw, 2));
        knifeInUse->runAction(eng::MoveBy::create(0.8, eng::Vec2(0, (start.y - end.y) / -3)));
    }
}

void Phase3_Part3::completeCut(int k) {
    // Raised before any animation starts, because the delayed setHint reads it to find the next
    // cut.
    cutsDone = k;
    const int id = currentId();
    const eng::Vec2 end = getKniefEndPosition(id, k);
    auto aside = [](eng::Sprite* piece, float dx) {
        if (piece)
            piece->runAction(
                eng::Sequence::create(eng::DelayTime::create(kPieceAsideAfter),
                                      eng::MoveBy::create(kPieceAside, eng::Vec2(dx, 0)), nullptr));
    };
    if (!isSingleItem()) {
        aside(getPiece(k - 1, 1), -20);
    } else if (const int p = cutsNeeded - k; p > 0) {
        // Pieces freed earlier go further left, which fans them out. With 5 pieces the first cut
        // moves piece 4 by -100, the next piece 3 by -80, and the last piece 1 by -40; piece 0
        // stays.
        aside(getPiece(0, p), -20.0f * p - 20);
    }
    // The single item's count is its pieces, so 5 pieces end at k = 4, while three whole items end
    // at k = 3.
    const bool last = isSingleItem() ? k >= cutsNeeded - 1 : k >= cutsNeeded;
    if (!last) {
        const eng::Vec2 next = getKniefStartPosition(id, k + 1);
        knifeInUse->runAction(eng::Sequence::create(eng::MoveTo::create(kToEnd, end),
                                                    eng::CallFunc::create([this]() { setHint(); }),
                                                    eng::Place::create(next), nullptr));
        return;
    }
    // The lock of 5 s outlasts the 2 s until setNextTool and the 1.2 s in which the next bowl
    // comes in.
    Touch_Method(static_cast<float>(kLastCutLock));
    knifeInUse->runAction(eng::Sequence::create(
        eng::MoveTo::create(kToEnd, end), eng::CallFunc::create([this]() { hideHint(); }),
        eng::DelayTime::create(kSlideOffAfter),
        eng::MoveBy::create(kSlideOff, eng::Vec2(kSlideOffBy, 0)),
        eng::CallFunc::create([this]() { setNextTool(); }), nullptr));
    const int parts = piecesOf(id);
    for (int i = 0; i < wholeItems && i < 3; ++i) {
        for (int j = 0; j < parts && j < kPieceColumns; ++j) {
            // No null test is needed: setFruit filled the same rows and columns, and the current
            // item changes only in setNextTool.
            pieces[i][j]->runAction(eng::Sequence::create(
                eng::DelayTime::create(kPiecesOffAfter),
                eng::CallFunc::create([this]() { playRubSFX("Tool Entry & Exit 4.mp3"); }),
                eng::MoveBy::create(kSlideOff, eng::Vec2(kSlideOffBy, 0)), nullptr));
        }
    }
}
