/*
 * Rubs a treat out of a picture tap by tap until every one of its bite targets has been hit.
 * createScene sets the item before setItem, which needs the render texture that init has made and
 * draws the saved photos into it. After that onTouchesBegan drives the play: it tags the
 * transparent targets under the finger, takeBite erases at that point, and finishEating runs once
 * no target is left untagged. The tags alone decide the end, not how much of the picture is still
 * to be seen.
 */
#include "levels/popcorn_cupcake/EatingView.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinishPieces.h"
#include "levels/popcorn_cupcake/EatingView_Tables.h"
#include "shell/FramedLayout.h"
#include "shell/welldone.h"
#include "toolkit/AssetName.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace eating_tables;

namespace {

constexpr const char* kTag = "EatingView";
constexpr const char* kScreenName = "HearthCandleCookery : EatingView";
constexpr const char* kTargetFile = "PopUp_Close.png";
constexpr const char* kBiteSound = "Tap to Eat.mp3";
constexpr int kBrushes = 3;
constexpr double kHintPulse = 0.3;
constexpr double kOpeningLock = 2.0;
constexpr double kEndLock = 4.0;
constexpr double kCrumbFrame = 0.1;
constexpr double kCrumbFade = 0.1;
constexpr float kTallBackgroundScale = 1.7f;
const eng::Vec2 kWellDonePosition(128, -100);
constexpr float kWellDoneScale = 1.25f;

// The lift is added after the ratio, so it stays the same number of points on every screen: y
// 248.22 with a ratio of 2 and a lift of 100 gives 596.44.
eng::Vec2 scaled(const Point& p, float lift) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY() + lift);
}

}  // namespace

EatingView::EatingView() : BaseScreen(TouchLock::Dispatcher) {}

EatingView::~EatingView() = default;

eng::Scene* EatingView::createScene(itemName item) {
    EatingView* layer = BaseScreen::adoptLayer(new (std::nothrow) EatingView(), "EatingView");
    if (layer) {
        // setItem and setDummy both choose their tables by itemType, so it has to be set before
        // the call.
        layer->itemType = item;
        layer->setItem();
    }
    return BaseScreen::wrapInScene(layer);
}

bool EatingView::init() {
    if (!BaseScreen::init()) return false;
    reportScreen(kScreenName);
    hidePromotion();

    addLevelButton(FramedLayout::levelButtonPosition(), kTopZ);
    const eng::Vec2 bg = scaled(kBackground, 0);
    eatBackground1 = createSprite(this, "EAT_BG_1.png", bg, 0);
    eatBackground2 = createSprite(this, "EAT_BG_2.png", bg, kBackground2Z);

    // Window-sized and centred, so that its pixels are the layer's own points.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eatTexture = eng::RenderTexture::create(int(win.width), int(win.height));
    eatTexture->setPosition(win.width / 2, win.height / 2);
    addChild(eatTexture, kTextureZ);

    hintHand =
        createSprite(this, "Common_Indication_Hand.png", scaled(kHintHand, kHintHandLift), kTopZ);
    // The pulse scales about the anchor, so this point near the picture's upper left corner stays
    // still while the rest grows and shrinks.
    hintHand->setAnchorPoint(eng::Vec2(0.1f, 0.9f));
    hintHand->setOpacity(0);
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(kHintPulse, 0.9f), eng::ScaleTo::create(kHintPulse, 1.0f), nullptr)));

    scheduleStartVocal(1.0);
    addTouchListener(false, CancelledTouch::AsEnded);
    Touch_Method(float(kOpeningLock));

    FramedLayout::apply(this, {eatBackground2, eatBackground1}, {levelBtn});
    // Set after the layout, so that this scale is the one that stays.
    if (isIphone5) eatBackground2->setScale(kTallBackgroundScale);
    return true;
}

void EatingView::setItem() {
    const Photo* photos = nullptr;
    size_t count = 0;
    if (itemType == kCupcakes) {
        photos = kCupcakePhotos;
        count = std::size(kCupcakePhotos);
    } else if (itemType == kPopcorn) {
        photos = kPopcornPhotos;
        count = std::size(kPopcornPhotos);
    } else {
        eng::logPrint(eng::LogPriority::Error, kTag, "no treat for item %d: nothing to eat",
                      int(itemType));
    }

    // A local of the whole function, so it lasts through the drawing below and the making of the
    // targets.
    finish::UnitSceneScale unit;
    const std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    for (size_t i = 0; i < count; ++i) {
        // The calling scene has just written the file: an earlier picture of that name must
        // not stand in for it. A missing file gives an empty sprite; the targets still work.
        const std::string path = dir + photos[i].file;
        cache->removeTextureForKey(path);
        itemSprites.emplace_back(
            createSprite(this, path, scaled(photos[i].at, photos[i].lift), kPhotoZ));
    }
    // Each photo is drawn at its place in the layer. They turn transparent only after this, since
    // a photo with opacity 0 would leave nothing in the picture; from then on only the texture
    // shows the treat, and erasing there is enough.
    eatTexture->begin();
    for (const auto& photo : itemSprites) photo->visit();
    eatTexture->end();
    for (const auto& photo : itemSprites) photo->setOpacity(0);
    setDummy();
}

void EatingView::setDummy() {
    const Point* points = nullptr;
    int count = 0;
    float lift = 0;
    if (itemType == kCupcakes) {
        points = kCupcakePoints;
        count = kCupcakeTargets;
        lift = kCupcakeLift;
    } else if (itemType == kPopcorn) {
        points = kPopcornPoints;
        count = kPopcornTargets;
    }
    // An unknown item leaves count at 0, so no target is made and the end can never be reached.
    for (int i = 0; i < count; ++i) {
        eng::Sprite* target = createSprite(this, kTargetFile, scaled(points[i], lift), kTargetZ);
        target->setOpacity(0);
        biteTargets.emplace_back(target);
    }
}

void EatingView::Start_Vocal(float) {
    hintHand->setOpacity(255);
}

eng::Sprite* EatingView::getPhoto(size_t i) const {
    return i < itemSprites.size() ? itemSprites[i].get() : nullptr;
}

eng::Sprite* EatingView::getTarget(size_t i) const {
    return i < biteTargets.size() ? biteTargets[i].get() : nullptr;
}

bool EatingView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // Comes first, as the tests below and takeBite work from this touch's point.
    readTouch(touch);
    // The button has no visibility test, and the bites still run for this touch.
    tryLevelButton(LevelExit{ExitSounds::Keep, {}, true, false});
    // Keeps later taps from biting the cleared picture and from running the end a second time.
    if (isEaten) return true;

    bool hit = false;
    // No stop at the first hit: a tap where targets overlap tags them all, yet takes one bite. A
    // target already tagged still counts as a hit, so tapping it again erases more without
    // bringing the end nearer.
    for (const auto& target : biteTargets) {
        if (!isTouched(target.get())) continue;
        target->setTag(kBittenTag);
        hit = true;
    }
    if (hit) takeBite();
    // With no target (an unknown item) there is nothing to finish.
    const bool allBitten = !biteTargets.empty() &&
                           std::all_of(biteTargets.begin(), biteTargets.end(),
                                       [](const auto& t) { return t->getTag() == kBittenTag; });
    if (allBitten) finishEating();
    return true;
}

void EatingView::takeBite() {
    // The remainder is 0 to 2, so the shape is 1 to 3, matching the brush file names. It is taken
    // while the number is still unsigned, so it cannot be negative.
    const int shape = int(eng::arc4random() % kBrushes) + 1;
    eng::Sprite* brush = eng::Sprite::create(assetName("eatBrush_%d.png", shape));
    // The brush's coloured pixels take the treat's away; clear ones leave it.
    brush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_COLOR});
    brush->setPosition(touchPoint);
    // begin does not clear, so earlier bites stay. Each pixel is multiplied by one minus the
    // brush's colour: a channel at 1 leaves 0, one at 0.25 leaves three quarters.
    eatTexture->begin();
    brush->visit();
    eatTexture->end();

    playSFX(kBiteSound);
    hintHand->setOpacity(0);

    // Every bite has its own crumbs, so quick taps may overlap. Two frames of 0.1 s and a fade of
    // 0.1 s end after 0.3 s, and the sprite then removes itself.
    eng::Sprite* crumbs = createSprite(this, "eat_bite_1.png", touchPoint, kCrumbsZ);
    eng::Animation* fall =
        eng::Animation::createWithFiles({"eat_bite_2.png", "eat_bite_3.png"}, kCrumbFrame);
    crumbs->runAction(eng::Sequence::create(eng::Animate::create(fall),
                                            eng::FadeTo::create(kCrumbFade, 0),
                                            eng::RemoveSelf::create(), nullptr));
}

void EatingView::finishEating() {
    isEaten = true;
    // The targets cover only points of the treat, so scraps may be left between the bites; this
    // wipes them.
    eatTexture->clear(0, 0, 0, 0);
    Touch_Method(float(kEndLock));
    // The flags decide here, not itemType. The cupcake one is tested first and wins if both are 2;
    // with neither at 2 RunningLevel keeps its value.
    if (cupcake_flag == 2)
        RunningLevel = 6;
    else if (popcorn_flag == 2)
        RunningLevel = 5;
    welldoneLayer = welldone::create();
    if (!welldoneLayer) return;
    welldoneLayer->setPosition(kWellDonePosition);
    addChild(welldoneLayer, welldone::kOverlayZ);
    welldoneLayer->setScale(kWellDoneScale);
}
