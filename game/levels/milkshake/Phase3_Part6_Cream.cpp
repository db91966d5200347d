// The serving scene's cream: the tubs' panel, the snapshot into the cream canvas, the piping
// by erasing it along the bag's path, the check points, and the bake into "MaskedIMG.png".

#include <cmath>

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Touch.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinishPieces.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace serving;

namespace {

constexpr const char* kTag = "Phase3_Part6";
constexpr int kTubZ = 12, kCreamZ = 6, kGuideZ = 8, kBagZ = 20;
// The put-tap sound is due 0.44 s after a release, just before the bag's 0.45 s glide ends, so
// changing kBagMove means changing kPutTapAfter with it.
constexpr double kChoiceLock = 0.3, kSnapshotLock = 0.5, kBagMove = 0.45, kTubPress = 0.1;
constexpr double kPutTapAfter = 0.44, kDoneBurstAfter = 0.1;
const eng::Color3B kGrey(100, 100, 100);
const eng::Color3B kWhite(255, 255, 255);

eng::Vec2 ratio(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

// The lift is added after the ratio and is not scaled itself. With a y ratio of 1, glass 1's cream
// point of 603 lands at 742.
eng::Vec2 lifted(const eng::Vec2& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY() + kLift);
}

// A picture just written to the writable folder, read anew; null when it cannot be read.
eng::Texture2D* writtenPicture(const std::string& name) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + name;
    // Works on a rewritten file only if the cache was emptied first; otherwise the cache can
    // answer with the older picture loaded from the same path.
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(path);
    return texture && !texture->isEmpty() ? texture : nullptr;
}

}  // namespace

void Phase3_Part6::emptyTextureCache() {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    cache->removeAllTextures();
    cache->removeUnusedTextures();
}

void Phase3_Part6::createIceCreamPanel() {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    for (int k = 1; k <= kCreams; ++k) {
        // Tubs k and k + 5 share a column, so the two pages lie on top of each other. Tub 7 gets
        // column 2: 124 * 2 + 15 = 263 before the x ratio, then 1000 more to wait off the right
        // edge.
        const int column = (k - 1) % kCreamsAPage + 1;
        const eng::Vec2 at((kTubStep * column + kTubLeft) * rx + kOffRight, kTubY * ry + kTubRaise);
        eng::Sprite* tub =
            createSprite(this, milkshake::formatName("phase_4_cream_used_%d.png", k), at, kTubZ);
        tub->setScale(kTubScale);
        // Opacity is what marks the page shown: tryCreamTub accepts a tub at 255 only, so a page
        // turn has to write exactly 0 or 255.
        if (k > kCreamsAPage) tub->setOpacity(0);
        creamTubs[k - 1] = tub;
    }
    selectedCream = 0;
    creamSprite = createSprite(this, "used_rander_1.png", MilkshakeScene::parked(), kCreamZ);
    creamGuide = createSprite(this, "used_rander_1.png", MilkshakeScene::parked(), kGuideZ);
    creamGuide->setOpacity(kGuideOpacity);
    for (int i = 0; i < kCheckPoints; ++i) {
        // As children of the cream the markers follow its place and scale, so one table of points
        // serves all six glasses. They are never drawn; their opacity is the record of progress, 0
        // meaning covered.
        eng::Sprite* marker = createSprite(creamSprite, "brush1.png", kCheckPointsAt[i]);
        marker->setScale(kMarkerScale);
        marker->setVisible(false);
        creamMarkers[i] = marker;
    }
    creamBag = createSprite(this, "phase_4_package.png", MilkshakeScene::parked(), kBagZ);
}

void Phase3_Part6::nextIceCreamPanelAction() {
    // Turns to tubs 6 to 10 by opacity alone, nothing moves. The arrows swap state along with it,
    // since there are just two pages.
    for (int k = 1; k <= kCreams; ++k) creamTubs[k - 1]->setOpacity(k > kCreamsAPage ? 255 : 0);
    setArrow(panelPrev, true);
    setArrow(panelNext, false);
}

void Phase3_Part6::prevIceCreamPanelAction() {
    for (int k = 1; k <= kCreams; ++k) creamTubs[k - 1]->setOpacity(k > kCreamsAPage ? 0 : 255);
    setArrow(panelPrev, false);
    setArrow(panelNext, true);
}

bool Phase3_Part6::tryCreamTub() {
    // Nonzero while a choice is being carried out; setIceCreamRenderTexture puts it back to 0,
    // which is what lets another cream be chosen later.
    if (selectedCream != 0) return false;
    for (int k = 1; k <= kCreams; ++k) {
        eng::Sprite* tub = creamTubs[k - 1];
        // The opacity test separates the two tubs that share a place, and the tag test refuses the
        // cream picked last until a different one is taken.
        if (!isTouched(tub) || tub->getOpacity() != 255 || tub->getTag() == kOff) continue;
        chooseCream(k);
        return true;
    }
    return false;
}

void Phase3_Part6::chooseCream(int k) {
    TapButtonSound();
    Touch_Method(static_cast<float>(kChoiceLock));
    // Has to be set before setIceCreamRenderTexture, which builds the picture's name from it.
    selectedCream = k;
    for (int m = 1; m <= kCreams; ++m) {
        eng::Sprite* tub = creamTubs[m - 1];
        if (m == k) continue;
        // Frees the tub of the previous choice, so that one tub at a time is grey and refused.
        tub->setTag(1);
        tub->setColor(kWhite);
    }
    eng::Sprite* tub = creamTubs[k - 1];
    tub->setTag(kOff);
    tub->setColor(kGrey);
    tub->runAction(eng::Sequence::create(eng::ScaleTo::create(kTubPress, kTubPressed),
                                         eng::ScaleTo::create(kTubPress, kTubScale), nullptr));
    // At the first choice the cream still waits off screen: only the burst's sound is heard.
    celebrate(creamSprite->getPosition(), 0);
    setIceCreamRenderTexture();
}

void Phase3_Part6::setIceCreamRenderTexture() {
    Touch_Method(static_cast<float>(kSnapshotLock));
    creamBag->runAction(eng::MoveTo::create(kBagMove, ratio(kBagRest)));
    emptyTextureCache();

    // What is piped so far is part of the snapshot, so it stays under a new cream.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The snapshot must be complete before the cream changes its texture and the canvas is cleared
    // below, because it draws both in their old state. The nodes are visited back to front, the
    // canvas last, so the old cream shows just where it was piped.
    eng::RenderTexture* snapshot = eng::RenderTexture::create(int(win.width), int(win.height));
    snapshot->setPosition(win.width / 2, win.height / 2);
    snapshot->beginWithClear(0, 0, 0, 0);
    for (eng::Node* node :
         {static_cast<eng::Node*>(glassJuice), static_cast<eng::Node*>(overlayTexture),
          static_cast<eng::Node*>(chosenGlass()), static_cast<eng::Node*>(creamSprite),
          static_cast<eng::Node*>(creamCanvas)})
        if (node) node->visit();
    snapshot->end();

    const GlassRow& glass = glassRow(selectedGlass);
    const std::string picture = milkshake::formatName("used_rander_%d.png", selectedCream);
    for (eng::Sprite* cream : {creamSprite, creamGuide}) {
        cream->setPosition(lifted(glass.creamAt));
        // Glasses 1 and 2 have 0 here and keep the scale the cream already has; glass 3 sets 1.2.
        // The markers grow with it.
        if (glass.creamScale > 0) cream->setScale(glass.creamScale);
        cream->setTexture(picture);
    }
    // The canvas becomes a picture of the scene without the new cream: the background first, to
    // fill what the snapshot leaves transparent, then the snapshot. Erasing it in IceCreamDraw
    // uncovers the new cream below.
    creamCanvas->beginWithClear(0, 0, 0, 0);
    background->visit();
    snapshot->visit();
    creamCanvas->end();
    selectedCream = 0;
}

// --- piping --------------------------------------------------------------------------------

bool Phase3_Part6::tryCreamBag() {
    if (!isTouched(creamBag) || !creamBag->isVisible() || creamBag->getOpacity() != 255)
        return false;
    TapButtonSound();
    // A bag still gliding to its rest would pull against the finger.
    creamBag->stopAllActions();
    bagHeld = true;
    // Keeps the grip where the finger took hold. A bag at (720, 520) touched at (700, 500) gives
    // (20, 20), so a finger at (600, 450) puts the bag at (620, 470).
    touchAnchor = creamBag->getPosition() - touchPoint;
    return true;
}

void Phase3_Part6::dragBag() {
    hideUI();
    creamBag->setPosition(touchAnchor + touchPoint);
}

void Phase3_Part6::IceCreamDraw(eng::Touch* touch) {
    const eng::Size bag = creamBag->getContentSize();
    // The tip is the lower left corner of the unscaled bag picture. It is read from the bag's
    // present place, so dragBag must have run for this move before the stamps are laid.
    const eng::Vec2 tip = creamBag->getPosition() - eng::Vec2(bag.width / 2, bag.height / 2);
    toolBrush->setScale(kStampScale);
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 cur = convertToNodeSpace(director->convertToGL(touch->getLocationInView()));
    const eng::Vec2 prev =
        convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView()));
    const float d = cur.distance(prev);
    const eng::Rect sounding(kDrawSoundCorner.x * ScreenRatio::RX(),
                             kDrawSoundCorner.y * ScreenRatio::RY() + kLift, kDrawSoundW,
                             kDrawSoundH);

    // Begun without a clear, so what earlier strokes erased stays erased.
    creamCanvas->begin();
    if (d > 1) {
        // One stamp per unit of travel, from the tip back towards where it was.
        eng::Sprite* stamp = eng::Sprite::create("brush1.png");
        // The stamp takes over the tool brush's erasing blend but is drawn at its own full size.
        // The tool brush, at scale 0.1, is not drawn here; it carries the position for
        // checkMarkers, so a point counts only near the middle of the stroke.
        stamp->setBlendFunc(toolBrush->getBlendFunc());
        const int stamps = static_cast<int>(std::floor(d));
        for (int i = 0; i < stamps; ++i) {
            // Dividing by d makes each step one unit long: a move of 3.5 gives 3 stamps, at 0, 1
            // and 2 units behind the tip.
            const eng::Vec2 at = tip + (prev - cur) * (float(i) / d);
            toolBrush->setPosition(at);
            stamp->setPosition(at);
            stamp->visit();
            // With both ratios at 1 the rectangle spans x 321 to 551 and y 669 to 869; stamps
            // outside it erase silently.
            if (sounding.containsPoint(at)) playRubSFX("Draw.mp3");
        }
    }
    creamCanvas->end();
    // Once all points are covered the piping goes on, but the test and its celebration do not run
    // again.
    if (creamSprite->getTag() == kDone) return;
    checkMarkers();
}

void Phase3_Part6::checkMarkers() {
    // Only around the last stamp: a fast stroke can pass over points without covering them.
    const eng::Rect brush = toolBrush->getBoundingBox();
    bool covered = true;
    for (eng::Sprite* marker : creamMarkers) {
        // Marker places are in the cream's space and the brush box in the layer's, so each goes
        // through world space, which brings in the cream's place and scale.
        const eng::Vec2 at =
            convertToNodeSpace(creamSprite->convertToWorldSpace(marker->getPosition()));
        // Nothing here raises the opacity again, so coverage adds up over strokes and over changes
        // of cream. It is set before the test below, so the last point counts in the same move.
        if (brush.containsPoint(at)) marker->setOpacity(0);
        if (marker->getOpacity() != 0) covered = false;
    }
    if (!covered) return;
    creamSprite->setTag(kDone);
    milkshake::pulse(nextBtn, 0);
    celebrate(creamSprite->getPosition(), kDoneBurstAfter);
}

void Phase3_Part6::releaseBag() {
    bagHeld = false;
    scheduleOnce([](float) { playSFX("put tap.mp3"); }, kPutTapAfter, "fds");
    creamBag->runAction(eng::MoveTo::create(kBagMove, ratio(kBagLetGo)));
}

// --- the bake ------------------------------------------------------------------------------

void Phase3_Part6::bakeCream() {
    // Must come before the cut is written, so that writtenPicture reads the new "MaskedIMG.png"
    // and not one cached earlier.
    emptyTextureCache();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::RenderTexture* shot = eng::RenderTexture::create(int(win.width), int(win.height));
    shot->begin();
    creamSprite->visit();
    creamCanvas->visit();
    shot->end();
    shot->saveToFile("savedIMG.png");
    // Offered for reuse only after "savedIMG.png" is saved, since maskedSpriteWithSprite may draw
    // over it.
    stepShot = shot;
    // Only the photo sprite's place is used: it shows the capture, not the file read back.
    eng::Sprite* photo = eng::Sprite::createWithTexture(shot->getTexture());
    photo->setFlippedY(true);
    photo->setPosition(win.width / 2, win.height / 2);
    eng::Sprite* mask = eng::Sprite::create("IceCeramBrush.png");
    mask->setPosition(creamSprite->getPosition());
    maskedSpriteWithSprite(photo, mask, 0, 0);
    stepShot = nullptr;

    // A cut that was not saved leaves the live cream in place.
    eng::Texture2D* baked = cutWritten ? writtenPicture("MaskedIMG.png") : nullptr;
    if (baked)
        creamSprite->setTexture(baked);
    else
        eng::logWrite(eng::LogPriority::Error, kTag, "MaskedIMG.png not saved; the cream stays");
    creamGuide->setPosition(MilkshakeScene::parked());
    // The canvas may be emptied only now: the cut visits the whole layer and needs the canvas
    // still covering the unpiped cream.
    creamCanvas->clear(0, 0, 0, 0);
    creamCanvas->setPosition(MilkshakeScene::parked());
}

void Phase3_Part6::maskedSpriteWithSprite(eng::Sprite* photo, eng::Sprite* mask, float, float) {
    // Cleared first, so an early return also reads as a failed cut to bakeCream.
    cutWritten = false;
    if (!photo || !mask) return;
    const eng::Vec2 photoAt = photo->getPosition();
    const eng::Vec2 maskAt = mask->getPosition();

    // The bake's first capture is drawn into again when it has the size; its own picture is
    // saved already and only the photo sprite's place is used.
    eng::RenderTexture* full = fullSizedShot();
    if (!full) full = eng::RenderTexture::create(768, 1024);
    {
        finish::UnitSceneScale unit;
        const float layerY = getScaleY();
        const bool bagShown = creamBag->isVisible();
        // The layer is captured at y scale 1 and without the bag. Both are put back before the
        // block ends, while `unit` is still alive.
        setScaleY(1.0f);
        creamBag->setVisible(false);
        // The clear matters when the first capture is reused, which still holds the cream and
        // canvas drawn by bakeCream.
        full->beginWithClear(0, 0, 0, 0);
        visit();
        full->end();
        setScaleY(layerY);
        creamBag->setVisible(bagShown);
    }
    full->saveToFile("fullImage.png");
    const GlassRow& glass = glassRow(selectedGlass);
    // The cream sprite keeps its scale when it takes the cut as its texture, so the cut is scaled
    // the other way: for glass 3, 1.2 * 0.835 = 1.002, about the size it was piped at.
    cutWritten =
        finish::cutAlongMask(full, mask, "MaskedIMG.png", glass.bakeScale, glass.bakeShift);
    // Neither sprite is in the scene, so they go back at once, not by an action.
    photo->setPosition(photoAt);
    mask->setPosition(maskAt);
}
