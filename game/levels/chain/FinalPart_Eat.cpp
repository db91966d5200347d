// The finish's end: eat (confetti or the label at once, the eat picture, bites, the
// well-done overlay), gift, and the finished-treat pictures.

#include <iterator>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinalPart.h"
#include "levels/chain/FinishPieces.h"
#include "levels/gift_box/BoxView.h"
#include "shell/welldone.h"
#include "toolkit/AssetName.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScaleRotSprite.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kPhotoFile = "savedIMG1.png";
constexpr const char* kFullFile = "FinalfullImage.png";
constexpr int kFullWidth = 768;
constexpr int kFullHeight = 1024;
constexpr float kOutBy = -1500;
constexpr double kGiftOut = 1.0;
constexpr double kGiftPopupOut = 2.0;
constexpr double kConfettiEvery = 0.1;
constexpr unsigned kConfettiRepeats = 50;  // 51 pieces: the first call and 50 repeats
constexpr double kConfettiFirst = 0.5;
constexpr double kConfettiFall = 5.0;
constexpr float kConfettiTurn = 60;
constexpr double kCelebrationSoundAfter = 0.5;
constexpr float kCelebrationSoundLength = 4.5f;
constexpr double kEatCallAfter = 9.5;
constexpr float kEatLabelFrom = -1000;
constexpr float kEatLabelY = 900;

// The falling pieces of the eat celebration.
const char* const kConfetti[] = {
    "ph2_part6_DecorationPanel3_1.png", "ph2_part6_DecorationPanel3_2.png",
    "ph2_part6_DecorationPanel3_3.png", "ph2_part6_DecorationPanel5_6.png",
    "ph2_part6_DecorationPanel5_7.png", "ph2_part6_DecorationPanel4_1.png",
    "ph2_part6_DecorationPanel4_2.png", "ph2_part6_DecorationPanel4_3.png",
    "ph2_part6_DecorationPanel4_4.png", "ph2_part6_DecorationPanel4_5.png",
    "ph2_part6_DecorationPanel5_1.png", "ph2_part6_DecorationPanel5_2.png",
    "ph2_part6_DecorationPanel5_3.png", "ph2_part6_DecorationPanel5_4.png",
    "ph2_part6_DecorationPanel5_5.png",
};

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

eng::MoveBy* outOfView(double seconds) {
    return eng::MoveBy::create(seconds, eng::Vec2(0, kOutBy));
}

}  // namespace

// --- eat -----------------------------------------------------------------------------------

void FinalPart::Eat() {
    const Finish& f = finish_;
    if (background) background->runAction(eng::DelayTime::create(f.eatGuard));
    eatBtn->runAction(outOfView(f.eatOutEat));
    popupBg->runAction(outOfView(f.eatOutPopup));
    giftBtn->runAction(outOfView(f.eatOutGift));
    endPopupShown = false;
    nextBtn->setOpacity(0);
    if (f.eatStopsSounds) {
        auto* audio = eng::SimpleAudioEngine::getInstance();
        audio->stopAllEffects();
        audio->stopEffect(vocalId);
    }
    Touch_Method(static_cast<float>(f.eatLock));
    TapSound();
    disableStickers();
    if (f.eatForm == EatForm::Celebration) {
        TapEffect(eatBtn);
        schedule(schedule_selector(FinalPart::ViewCompletePaticle), kConfettiEvery,
                 kConfettiRepeats, kConfettiFirst);
        runAction(eng::Sequence::create(
            eng::DelayTime::create(kCelebrationSoundAfter),
            SoundAction::create("Level Complete particle.mp3", kCelebrationSoundLength, 0),
            nullptr));
        scheduleOnce(schedule_selector(FinalPart::eatCall), kEatCallAfter);
    } else {
        if (f.eatLabelCues) ToolEntry();
        TapEffect(eatBtn);
        slideEatLabel(0.8, 1.5, 0.7, true);
        playVocal(f.eatVoice, 0);
    }
}

void FinalPart::eatCall(float) {
    startEating();
    slideEatLabel(0.7, 3.5, 0.7, false);
    playVocal(finish_.eatVoice, 0);
    ToolEntry();
}

void FinalPart::startEating() {
    TakeFinalPhoto();
    TapToEat();
}

void FinalPart::slideEatLabel(double in, double wait, double out, bool thenEat) {
    const float rx = ScreenRatio::RX();
    const eng::Vec2 step(1000 * rx, 0);
    const bool cue = finish_.eatForm != EatForm::LabelAtOnce || finish_.eatLabelCues;
    eatLabel->stopAllActions();
    eatLabel->setPosition(384 * rx + kEatLabelFrom, kEatLabelY * ScreenRatio::RY());
    eatLabel->runAction(eng::Sequence::create(
        eng::MoveBy::create(in, step), eng::DelayTime::create(wait),
        eng::CallFunc::create([cue]() {
            if (cue) ToolExit();
        }),
        eng::MoveBy::create(out, step),
        thenEat ? eng::CallFunc::create([this]() { startEating(); }) : nullptr, nullptr));
}

void FinalPart::TapToEat() {
    const eng::Size win = winSize();
    eatPicture = eng::RenderTexture::create(int(win.width), int(win.height));
    eatPicture->setPosition(win.width / 2, win.height / 2);
    addChild(eatPicture, kEatPictureZ);
    {
        finish::UnitSceneScale unit;
        setScaleY(1.0f);
        beforeEatCapture();
        // The eat picture itself is skipped by the capture.
        eatPicture->begin();
        visit();
        eatPicture->end();
        afterEatCapture();
        if (isIphone5) setScaleY(0.8f);
    }
    hideEatenTreat();
}

void FinalPart::hideEatenTreat() {
    for (eng::Node* node : productNodes) node->setVisible(false);
    forEachSticker([](ScaleRotSprite* sticker) { sticker->setVisible(false); });
    forEachPiece([](eng::Node* piece) { piece->setVisible(false); });
    if (paintedLayer) paintedLayer->clear(0, 0, 0, 0);
}

bool FinalPart::tryBite() {
    if (!eatPicture || stage() != finish_.biteStage || eatenCount >= kBitesToFinish || !eatBtn ||
        eatBtn->getScale() != 1.0f)
        return false;
    playSFX("Tap to eat.mp3");
    AddParticle(this, "eatingParticles.plist", touchPoint, false, true, finish_.eatParticlesZ);

    eng::Sprite* brush =
        eng::Sprite::create(assetName("ph2_eatBrush_%d.png", int(eng::arc4random() % 3) + 1));
    brush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_ALPHA});
    brush->setPosition(touchPoint);
    eatPicture->begin();
    brush->visit();
    eatPicture->end();
    if (isIphone5) setScaleY(0.8f);

    const eng::Rect bite = brush->getBoundingBox();
    for (size_t k = 0; k < bitePoints.size(); ++k) {
        if (eaten[k] || !bite.containsPoint(bitePoints[k])) continue;
        eaten[k] = true;
        if (eatenCount++ == kBitesToFinish - 1) {
            RunningLevel = finish_.wellDoneLevel;
            wellDone = welldone::create();
            if (wellDone) addChild(wellDone, welldone::kOverlayZ);
            eatPicture->setPosition(kParked, kParked);
        }
        break;
    }
    return true;
}

void FinalPart::ViewCompletePaticle(float) {
    isStikerInUse = true;
    const size_t count = finish_.confetti.empty() ? std::size(kConfetti) : finish_.confetti.size();
    const size_t pick = eng::arc4random() % count;
    const char* file = finish_.confetti.empty() ? kConfetti[pick] : finish_.confetti[pick];
    const eng::Size win = winSize();
    const double u = eng::arc4random() / 4294967296.0;
    eng::Sprite* piece = eng::Sprite::create(file);
    piece->setPosition(float(1 + u * (win.width - 1)), win.height + 50 + 2.6f * I5_Height);
    addChild(piece, 100);
    const float turn = (eng::arc4random() & 1) ? -kConfettiTurn : kConfettiTurn;
    const float lift = finish_.confettiFallsPastTopRow ? 2.6f * I5_Height : 0.0f;
    piece->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(kConfettiFall, eng::Vec2(0, -lift - 1500)),
                           eng::RotateBy::create(kConfettiFall, turn), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

// --- gift ----------------------------------------------------------------------------------

void FinalPart::Gift() {
    if (background) background->runAction(eng::DelayTime::create(finish_.giftGuard));
    if (finish_.photoAtGift) TakeFinalPhoto();
    TapEffect(giftBtn);
    eatBtn->runAction(outOfView(kGiftOut));
    popupBg->runAction(outOfView(kGiftPopupOut));
    TapSound();
    const double fade = finish_.giftFade;
    giftBtn->runAction(
        eng::Sequence::create(outOfView(kGiftOut), eng::CallFunc::create([fade]() {
                                  eng::Director::getInstance()->replaceScene(
                                      eng::TransitionFade::create(fade, BoxView::createScene()));
                              }),
                              nullptr));
    // The popup flag stays set: nothing else reacts until the scene is gone.
    stopAllActions();
}

// --- photo ---------------------------------------------------------------------------------

void FinalPart::drawFinalTreat() {
    for (eng::Node* node : productNodes) node->visit();
    if (paintedLayer) paintedLayer->visit();
    forEachSticker([](ScaleRotSprite* sticker) { sticker->visitStiker(); });
    forEachPiece([](eng::Node* piece) { piece->visit(); });
}

eng::Sprite* FinalPart::createPhotoMask() {
    eng::Sprite* mask =
        finish_.maskFile.empty() ? eng::Sprite::create() : eng::Sprite::create(finish_.maskFile);
    mask->setPosition(finish_.maskPosition.x * ScreenRatio::RX(),
                      finish_.maskPosition.y * ScreenRatio::RY() + finish_.maskYOffset);
    return mask;
}

void FinalPart::TakeFinalPhoto() {
    // A picture saved again under the same name must be read anew.
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    cache->removeAllTextures();
    cache->removeUnusedTextures();

    const eng::Size win = winSize();
    const eng::Size size = finish_.photoSize == eng::Size::ZERO ? win : finish_.photoSize;
    eng::RenderTexture* shot = eng::RenderTexture::create(int(size.width), int(size.height));
    shot->begin();
    drawFinalTreat();
    shot->end();
    // A failed write is logged by the engine and the level goes on. Only the photo sprite's
    // place is used further on, so it shows the capture itself rather than the file read back.
    photoSaved_ = shot->saveToFile(kPhotoFile);
    eng::Sprite* photo = eng::Sprite::createWithTexture(shot->getTexture());
    photo->setFlippedY(true);
    photo->setPosition(win.width / 2, win.height / 2);
    photoShot_ = shot;
    FinalMaskedSprite(photo, createPhotoMask(), 0, 0);
    photoShot_ = nullptr;
}

void FinalPart::saveFullPicture(eng::RenderTexture* full) {
    if (!photoSaved_ || !finish::copyWritablePicture(kPhotoFile, kFullFile))
        full->saveToFile(kFullFile);
}

void FinalPart::FinalMaskedSprite(eng::Sprite* photo, eng::Sprite* mask, float, float) {
    if (!photo || !mask) return;
    const eng::Vec2 photoAt = photo->getPosition();
    const eng::Vec2 maskAt = mask->getPosition();

    eng::RenderTexture* full = photoShot_;
    if (!finish_.fullPictureIsPhoto || !full || full->getPixelsWide() != kFullWidth ||
        full->getPixelsHigh() != kFullHeight) {
        full = eng::RenderTexture::create(kFullWidth, kFullHeight);
        finish::UnitSceneScale unit;
        full->begin();
        drawFullPicture();
        full->end();
        full->saveToFile(kFullFile);
    } else {
        saveFullPicture(full);
    }

    finish::cutAlongMask(full, mask, assetName("itemImage_%d.png", itemDoneCTR));
    // Neither sprite is in the scene, so they go back at once, not by an action.
    photo->setPosition(photoAt);
    mask->setPosition(maskAt);
}
