#pragma once

// What the cupcake tests share: every picture the scene touches, at sizes that keep its
// items apart and in a colour of its own, the scene opened at a known time, points of the
// layer as view points, and the child's moves through each stage.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewOvenTables.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "tests/game/shell/IntroFixture.h"
#include "tests/support/EmitterPlist.h"
#include "toolkit/AssetName.h"
#include "toolkit/FinishedItemStore.h"

namespace cupcake_test {

using namespace cupcake;

// A picture of the fixture: its size and colour.
struct Picture {
    int w, h;
    eng::Color4B colour;
};

// The colours the photo tests look for.
constexpr eng::Color4B kShadowColour{30, 30, 30, 255};
constexpr eng::Color4B kCakeColour{200, 150, 60, 255};
constexpr eng::Color4B kMouldBackColour{40, 90, 220, 255};
constexpr eng::Color4B kMouldFrontColour{60, 200, 90, 255};
constexpr eng::Color4B kIcingColour{250, 240, 250, 255};
constexpr eng::Color4B kOther{200, 40, 40, 255};

// Picture sizes the tests compute with.
constexpr int kShadowW = 260, kShadowH = 100;
constexpr int kCakeW = 200, kCakeH = 180;
constexpr int kMouldW = 200, kMouldH = 140;
constexpr int kIcingW = 220, kIcingH = 160;
constexpr int kMixerW = 80, kMixerH = 200;

class CupcakeFixture : public sh3::IntroFixture {
protected:
    void SetUp() override {
        IntroFixture::SetUp();
        resetItemDone();
        for (const auto& [name, p] : pictures()) solid(name, p.w, p.h, p.colour);
        // The pours emit until stopped.
        const std::string endless = emitterPlist(-1, 20, 0.5, 40, "");
        writeFile("FlourPour.plist", endless);
        writeFile("SugerPour.plist", endless);
    }
    void TearDown() override {
        view = nullptr;
        resetItemDone();
        IntroFixture::TearDown();
    }

    // Every picture a hit test or a photo reads; the others stay missing (size 0).
    static const std::map<std::string, Picture>& pictures() {
        static const std::map<std::string, Picture> all = [] {
            std::map<std::string, Picture> m;
            auto add = [&m](const std::string& name, int w, int h, eng::Color4B c = kOther) {
                m[name] = {w, h, c};
            };
            for (const ToolRow& row : kToolRows) {
                add(row.resting, 100, 100);
                add(row.dragged, 100, 100);
            }
            add("Common_Indication_Round.png", 80, 80);
            add("Common_Indication_Hand.png", 60, 80);
            for (int n = 1; n <= 4; ++n) add(assetName(kEggPictureFormat, n), 80, 100);
            add("Cupcake_Mixer_2_Move.png", kMixerW, kMixerH);
            add("Cupcake_Mixer_2.png", kMixerW, kMixerH);
            add(kTrayPicture, 1024, 470);
            add(kTrayBasePicture, 1024, 470);
            add(kPlatePicture, 620, 260);
            add(kShadowPicture, kShadowW, kShadowH, kShadowColour);
            for (int n = 1; n <= 5; ++n) {
                add(assetName(kCakePictureFormat, n), kCakeW, kCakeH, kCakeColour);
                add(assetName(kMouldPictureFormat, n, 0), kMouldW, kMouldH, kMouldBackColour);
                add(assetName(kMouldPictureFormat, n, 1), kMouldW, kMouldH, kMouldFrontColour);
                add(assetName(kMouldCupFormat, n), 90, 90);
                add(assetName(kMouldCupHeldFormat, n), 90, 90);
                add(assetName(kPanelRows[kIcing].item, n), 90, 90);
                add(assetName(kPanelRows[kIcing].copy, n), 60, 120);
                add(assetName(kPanelRows[kIcing].layer, n), kIcingW, kIcingH, kIcingColour);
                add(assetName(kPanelRows[kSprinkles].item, n), 90, 90);
                add(assetName(kPanelRows[kSprinkles].copy, n), 50, 100);
                add(assetName(kPanelRows[kFruit].item, n), 90, 90);
                add(assetName(kPanelRows[kFruit].copy, n), 100, 80);
                add(assetName(kPanelRows[kDonut].item, n), 120, 60);
                for (int v = 0; v <= 1; ++v) add(assetName(kSprinkleFormat, n, v), 12, 12);
            }
            add(kPanelPicture, 200, 650);
            add(kBagPictures[0], 120, 300);
            for (int i = 1; i < kBagParts; ++i) add(kBagPictures[i], 60, 60);
            add(assetName(kOvenPartFormat, 1, 0), 600, 500);
            for (int s = 0; s <= 1; ++s) {
                add(assetName(kOvenPartFormat, 2, s), 60, 60);
                add(assetName(kOvenPartFormat, 3, s), 60, 60);
            }
            for (int s = 0; s <= 2; ++s) add(assetName(kOvenPartFormat, 4, s), 300, 200);
            for (int s = 0; s <= 3; ++s) add(assetName(kOvenPartFormat, 5, s), 400, 300);
            add(assetName(kOvenPartFormat, 6, 0), 80, 80);
            add(kEatPicture, 200, 100);
            add(kGiftPicture, 200, 100);
            return m;
        }();
        return all;
    }

    // --- the scene ---------------------------------------------------------------------
    CupCakeView* open() {
        t0 = now();
        runScene(CupCakeView::createScene());
        view = screen<CupCakeView>();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Steps to t0 + t (to the frame).
    void at(double t) {
        const double ahead = t0 + t - now();
        if (ahead > 0) advance(ahead);
    }
    // Steps until the dispatcher is on again, then one frame more.
    void untilTouchOn(double limit = 12) {
        ASSERT_TRUE(stepUntil([this] { return dispatcherOn(); }, limit));
        frames(1);
    }
    void untilIdle(const eng::Node* node, double limit = 12) {
        ASSERT_TRUE(stepUntil([node] { return node->getNumberOfRunningActions() == 0; }, limit));
    }

    static void expectNear(const eng::Vec2& a, const eng::Vec2& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
    }

    // --- points of the cupcake layer ---------------------------------------------------
    eng::Vec2 viewOf(const eng::Vec2& layerPoint) const {
        return IntroFixture::viewOf(view, layerPoint);
    }
    eng::Vec2 toLayer(const eng::Node* node, const eng::Vec2& point) const {
        return view->convertToNodeSpace(node->convertToWorldSpace(point));
    }
    eng::Vec2 inLayer(const eng::Node* node) const {
        return toLayer(node->getParent(), node->getPosition());
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return eng::Vec2(s.width / 2, s.height / 2);
    }
    void downAt(const eng::Vec2& layerPoint, int id = 0) {
        IntroFixture::downAt(view, layerPoint, id);
    }
    void moveAt(const eng::Vec2& layerPoint, int id = 0) {
        IntroFixture::moveAt(view, layerPoint, id);
    }
    void upAt(const eng::Vec2& layerPoint, int id = 0) { IntroFixture::upAt(view, layerPoint, id); }
    void tapAt(const eng::Vec2& layerPoint) { IntroFixture::tapAt(view, layerPoint); }

    // --- the child's moves ---------------------------------------------------------------
    // The flour has come in and its lock is over.
    void untilFirstTool() {
        at(4.0 + 0.7);
        untilTouchOn();
    }
    // Picks tool i up and drags it over the drop point (the egg rides 60 above the finger).
    void dragToBowl(int i) {
        touchNode(view->getTool(i));
        eng::Vec2 target(kDropPoint.x, kDropPoint.y);
        if (i == kEgg) target.y -= kEggLift;
        moveAt(target);
    }
    // Taps the egg twice, each after its lock.
    void crackEgg() {
        tapNode(view->getEggPicture());
        untilTouchOn();
        tapNode(view->getEggPicture());
        untilTouchOn();
    }
    // Where the finger takes the mixer: the upper half, above the stroke line.
    eng::Vec2 mixerGrip() const {
        const eng::Vec2 p = view->getStirringMixer()->getPosition();
        return eng::Vec2(p.x, p.y + kMixerH / 4.0f);
    }
    // `n` counted strokes with the mixer held (each after the last one's rest).
    void strokes(int n) {
        for (int s = 0; s < n; ++s) {
            untilIdle(view->getStirringMixer());
            const eng::Vec2 grip = mixerGrip();
            moveAt(eng::Vec2(grip.x + (s % 2 ? -20.0f : 20.0f), grip.y));
        }
    }
    // From the start to the mixer in the bowl, open to touches.
    // From the start to the egg come in, open to touches: flour, sugar and water poured.
    void playToEgg() {
        untilFirstTool();
        for (int i : {kFlour, kSugar, kJug}) {
            dragToBowl(i);
            touchEnd(0, 0, 0);
            untilTouchOn();
            untilIdle(view->getTool(i + 1));
        }
    }
    void playToMixer() {
        playToEgg();
        dragToBowl(kEgg);
        touchEnd(0, 0, 0);
        crackEgg();
        untilIdle(view->getTool(kMixer));
        dragToBowl(kMixer);
        touchEnd(0, 0, 0);
        frames(1);
    }
    // From the start to the mould panel in place, open to touches.
    void playToMoulds() {
        playToMixer();
        downAt(mixerGrip());
        strokes(9);
        upAt(mixerGrip());
        untilTouchOn();
        untilIdle(view->getBottomPanel());
    }
    // The layer point over cup c's shadow, where a mould colour drops.
    eng::Vec2 cupCentre(int c) const {
        const eng::Sprite* shadow = view->getCupPart(c, kShadow);
        return toLayer(shadow, centreOf(shadow));
    }
    void dropMould(int m, int c) {
        touchNode(view->getMouldCup(m));
        moveAt(cupCentre(c));
        upAt(cupCentre(c));
        untilTouchOn();
    }
    // Both moulds on, the bag at rest, open to touches.
    void playToPiping(int m0 = 0, int m1 = 1) {
        playToMoulds();
        dropMould(m0, 0);
        frames(1);
        dropMould(m1, 1);
        untilIdle(view->getPipingBag());
    }
    // Where the finger puts the bag so that its nozzle lies on cup c's cake.
    eng::Vec2 bagOver(int c) const {
        const eng::Sprite* bag = view->getPipingBag();
        const eng::Vec2 nozzle =
            toLayer(bag, eng::Vec2(bag->getContentSize().width / 2, 0)) - bag->getPosition();
        return inLayer(view->getCupPart(c, kCake)) - nozzle;
    }
    // Takes the bag at rest and drags it over cup c, where it snaps.
    void snapBag(int c) {
        touchNode(view->getPipingBag());
        moveAt(bagOver(c));
        upAt(bagOver(c));
        untilTouchOn();
    }
    // Snaps and pipes cup c; waits until the bag is home and touch is on.
    void fill(int c) {
        snapBag(c);
        tapNode(view->getPipingBag());
        untilTouchOn();
        untilIdle(view->getPipingBag());
    }
    // Both cups filled; the oven stage started and open to touches.
    void playToOven() {
        playToPiping();
        fill(0);
        snapBag(1);
        tapNode(view->getPipingBag());
        ASSERT_TRUE(stepUntil([this] { return view->getOvenGroup()->getPositionX() == 0; }, 4));
        untilTouchOn();
    }
    void tapOvenPart(int part) {
        tapAt(toLayer(view->getOvenGroup(), view->getOvenPart(part)->getPosition()));
    }
    // Loaded, set, baked, turned back and unloaded: the first topping panel in, open.
    // The first opening, the tray in and the door shut: the temperature knob answers.
    void loadOven() {
        tapOvenPart(kOpenButton);
        untilTouchOn();
        untilIdle(view->getTray());
        tapAt(inLayer(view->getTray()));
        untilTouchOn();
        untilIdle(view->getTray());
        tapOvenPart(kCloseButton);
        untilTouchOn();
    }
    // Both knobs set, the whole baking, both knobs back: the open button answers again.
    void bakeAndTurnBack() {
        for (int part : {kTemperatureKnob, kTimerKnob}) {
            tapOvenPart(part);
            untilTouchOn();
        }
        untilIdle(view->getOvenPart(kHeater));
        for (int part : {kTimerKnob, kTemperatureKnob}) {
            tapOvenPart(part);
            untilTouchOn();
        }
        untilIdle(view->getOvenPart(kHeater));
    }
    // Loaded, baked and unloaded: the first topping panel in, open to touches.
    void playOvenThrough() {
        loadOven();
        bakeAndTurnBack();
        tapOvenPart(kOpenButton);
        ASSERT_TRUE(stepUntil([this] { return view->getDecorationPanel() == kIcing; }, 4));
        untilTouchOn();
        untilIdle(view->getToppingPanel(kIcing));
    }
    void playToToppings() {
        playToOven();
        playOvenThrough();
    }

    // --- toppings ----------------------------------------------------------------------
    // The icing layer's position in cup c's cake, plus `offset`, in the layer's space.
    eng::Vec2 onIcing(int c, const eng::Vec2& offset) const {
        const eng::Sprite* icing = view->getIcingLayer(c);
        return toLayer(view->getCupPart(c, kCake), icing->getPosition() + offset);
    }
    // The centre of cup c's icing layer's box (in the cake), in the layer's space.
    eng::Vec2 icingBoxCentre(int c) const {
        const eng::Rect box = view->getIcingLayer(c)->getBoundingBox();
        return toLayer(view->getCupPart(c, kCake), eng::Vec2(box.getMidX(), box.getMidY()));
    }
    // Where the finger goes so that the panel's drop point lies on cup c.
    eng::Vec2 fingerFor(int panel, int item, int c) const {
        const eng::Size s = view->getToppingCopy(panel, item)->getContentSize();
        switch (panel) {
            case kIcing:
                return onIcing(c, eng::Vec2(0, 25)) + eng::Vec2(s.width / 2, s.height / 2);
            case kSprinkles:
                return onIcing(c, eng::Vec2(-30, 25)) +
                       eng::Vec2(-s.width / 2, s.height / 2 + kSprinkleDrop);
            default:
                return icingBoxCentre(c) - eng::Vec2(0, kFruitCopyLift);
        }
    }
    void pick(int panel, int item, int id = 0) {
        const eng::Sprite* i = view->getPanelItem(panel, item);
        downAt(toLayer(i->getParent(), i->getPosition()), id);
    }
    // One drag of `item` over both cups (icing, sprinkles) or one cup (fruit, donut).
    void decorate(int panel, int item) {
        if (panel == kFruit || panel == kDonut) {
            for (int c = 0; c < 2; ++c) {
                pick(panel, item);
                moveAt(fingerFor(panel, item, c));
                upAt(fingerFor(panel, item, c));
                untilTouchOn();
            }
            return;
        }
        pick(panel, item);
        moveAt(fingerFor(panel, item, 0));
        untilIdle(view->getToppingCopy(panel, item));
        moveAt(fingerFor(panel, item, 1));
        upAt(fingerFor(panel, item, 1));
        untilTouchOn();
    }
    // The next button, once its squash is over and the next panel is in, open.
    void tapTopNext() {
        tapNode(view->getToppingNextButton());
        ASSERT_TRUE(stepUntil([this] { return dispatcherOn(); }, 4));
        untilTouchOn();
        for (int p = 0; p < kPanels; ++p) untilIdle(view->getToppingPanel(p));
    }
    // All four panels decorated with `item`; the finish started.
    void playToFinish(int item = 1) {
        playToToppings();
        for (int p = 0; p < kPanels; ++p) {
            decorate(p, item);
            tapTopNext();
        }
        frames(2);
    }

    CupCakeView* view = nullptr;
    double t0 = 0;
};

}  // namespace cupcake_test
