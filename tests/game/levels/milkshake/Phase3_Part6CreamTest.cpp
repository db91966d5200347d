#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ServingKit.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using milkshake_test::kBackgroundColour;
using milkshake_test::kCreamColour;
using milkshake_test::kJuiceColour;
using milkshake_test::ServingFixture;

class Phase3_Part6CreamTest : public ServingFixture {
protected:
    static Color4B canvasAt(Phase3_Part6* s, const Vec2& p) {
        return s->getCreamCanvas()->getPixel(int(p.x), int(p.y));
    }
    static int markersLeft(Phase3_Part6* s) {
        int left = 0;
        for (int k = 0; k < serving::kCheckPoints; ++k)
            if (s->getCreamMarker(k)->getOpacity() != 0) ++left;
        return left;
    }
    // Colours equal within rounding (the guide's 50 over the cream).
    static void expectColour(const Color4B& seen, const Color4B& expected) {
        EXPECT_NEAR(seen.r, expected.r, 2);
        EXPECT_NEAR(seen.g, expected.g, 2);
        EXPECT_NEAR(seen.b, expected.b, 2);
        EXPECT_EQ(seen.a, expected.a);
    }
};

TEST_F(Phase3_Part6CreamTest, TheCreamPanelComesWithTenTubsOnTwoPages) {
    Phase3_Part6* s = toCream(1);
    EXPECT_EQ(playsOf("let's put the fluffy cream on it.mp3"), 1u);
    EXPECT_EQ(s->getPanelBack()->getTag(), Phase3_Part6::kCreamPanel);
    EXPECT_EQ(pictureOf(s->getPanelBack()), "CommonPanel.png");
    EXPECT_EQ(s->getPanelBack()->getPosition(), Vec2(384, 215));
    EXPECT_EQ(s->getPanelBack()->getLocalZOrder(), 10);
    EXPECT_EQ(s->getPanelBack()->getOpacity(), 255);
    EXPECT_EQ(s->getPanelPrev()->getPosition(), Vec2(30, 215));
    EXPECT_EQ(s->getPanelNext()->getPosition(), Vec2(738, 215));
    for (eng::Sprite* arrow : {s->getPanelPrev(), s->getPanelNext()}) {
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->getOpacity(), 255);
    }
    EXPECT_EQ(s->getPanelPrev()->getTag(), Phase3_Part6::kOff);
    for (int k = 1; k <= serving::kCreams; ++k) {
        SCOPED_TRACE(k);
        const float x = 124.0f * ((k - 1) % 5 + 1) + 15;
        EXPECT_EQ(s->getCreamTub(k)->getPosition(), Vec2(x, 215));
        EXPECT_FLOAT_EQ(s->getCreamTub(k)->getScaleX(), 0.4f);
        EXPECT_EQ(s->getCreamTub(k)->getOpacity(), k <= 5 ? 255 : 0);
    }
    // Paging takes no lock: the second page, and back at once.
    tapNode(s->getPanelNext());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(s->getCreamTub(1)->getOpacity(), 0);
    EXPECT_EQ(s->getCreamTub(6)->getOpacity(), 255);
    EXPECT_EQ(s->getPanelPrev()->getTag(), 1);
    EXPECT_EQ(s->getPanelNext()->getTag(), Phase3_Part6::kOff);
    tapNode(s->getPanelPrev());
    EXPECT_EQ(s->getCreamTub(1)->getOpacity(), 255);
    EXPECT_EQ(s->getCreamTub(6)->getOpacity(), 0);
    EXPECT_EQ(s->getPanelPrev()->getTag(), Phase3_Part6::kOff);
}

// A pick takes a snapshot of the drink into the canvas over the cream, which the guide
// shows faintly; its tub is the one disabled. A second pick keeps what was piped and the
// check points, and enables the first tub again.
TEST_F(Phase3_Part6CreamTest, APickLaysASnapshotOfTheSceneOverTheCream) {
    Phase3_Part6* s = toCream(1);
    EXPECT_EQ(canvasAt(s, Vec2(600, 300)).a, 0);
    audio()->clearEvents();
    tapNode(s->getCreamTub(2));
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3"}));
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(s->getCreamTub(2)->getTag(), Phase3_Part6::kOff);
    EXPECT_EQ(s->getCreamTub(2)->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(s->getCreamTub(1)->getTag(), 1);
    for (eng::Sprite* cream : {s->getCream(), s->getCreamGuide()}) {
        EXPECT_EQ(cream->getPosition(), Vec2(424, 742));
        EXPECT_EQ(pictureOf(cream), "used_rander_2.png");
    }
    EXPECT_EQ(s->getCreamGuide()->getOpacity(), 50);
    EXPECT_EQ(canvasAt(s, Vec2(600, 300)), kBackgroundColour);
    EXPECT_EQ(canvasAt(s, Vec2(414, 531)), kJuiceColour) << "the drink in the glass's inside";
    EXPECT_EQ(canvasAt(s, Vec2(424, 742)), kBackgroundColour) << "the cream lies under it";
    advance(0.1 + frame());
    EXPECT_FLOAT_EQ(s->getCreamTub(2)->getScaleX(), 0.35f);
    advance(0.35 + frame());
    EXPECT_FLOAT_EQ(s->getCreamTub(2)->getScaleX(), 0.4f);
    EXPECT_EQ(s->getCreamBag()->getPosition(), Vec2(720, 520));
    EXPECT_EQ(playsOf("PARTICLE 1.mp3"), 1u) << "the burst's sound, the cream still off screen";
    EXPECT_FALSE(dispatcherOn()) << "the snapshot's half a second";
    advance(0.05 + frame());
    EXPECT_TRUE(dispatcherOn());

    // Some strokes, then cream 7 from the other page.
    const Vec2 offset = grabBag(s);
    for (int k = 0; k < 10; ++k) tipTo(s, offset, checkPoint(s, k));
    upAt(s, checkPoint(s, 9) + offset);
    const int left = markersLeft(s);
    ASSERT_LT(left, serving::kCheckPoints);
    const Vec2 piped = checkPoint(s, 4);
    EXPECT_EQ(canvasAt(s, piped).a, 0);
    advance(0.5);
    pickCream(s, 7);
    EXPECT_EQ(pictureOf(s->getCream()), "used_rander_7.png");
    EXPECT_EQ(s->getCreamTub(2)->getTag(), 1);
    EXPECT_EQ(s->getCreamTub(2)->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(s->getCreamTub(7)->getTag(), Phase3_Part6::kOff);
    EXPECT_EQ(markersLeft(s), left);
    EXPECT_EQ(canvasAt(s, piped), kCreamColour) << "the piped cream is in the new snapshot";
}

// Each move stamps the canvas away from the tip back along the way it came, one stamp per
// unit; "Draw.mp3" sounds for stamps in the rectangle over the glass, at most every 0.5 s.
TEST_F(Phase3_Part6CreamTest, TheBagErasesTheCanvasAlongItsTipsPath) {
    Phase3_Part6* s = toCream(1);
    pickCream(s, 1);
    audio()->clearEvents();
    const Vec2 offset = grabBag(s);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3"}));
    const Vec2 start = tipOf(s->getCreamBag());
    tipTo(s, offset, start + Vec2(-60, 0));
    EXPECT_FALSE(s->getLevelButton()->isVisible()) << "hidden while the bag moves";
    for (float dx : {-59.0f, -30.0f, -2.0f}) EXPECT_EQ(canvasAt(s, start + Vec2(dx, 0)).a, 0) << dx;
    EXPECT_EQ(canvasAt(s, start + Vec2(-30, 20)).a, 255) << "off the path";
    EXPECT_EQ(playsOf("Draw.mp3"), 0u) << "outside the rectangle";

    // Into the rectangle (321..551 by 669..869): once, then again only after 0.5 s.
    tipTo(s, offset, Vec2(450, 760));
    tipTo(s, offset, Vec2(420, 760));
    EXPECT_EQ(playsOf("Draw.mp3"), 1u);
    advance(0.5 + frame());
    tipTo(s, offset, Vec2(400, 760));
    EXPECT_EQ(playsOf("Draw.mp3"), 2u);

    // A move of one unit or less stamps nothing.
    const Vec2 tip = tipOf(s->getCreamBag());
    tipTo(s, offset, tip + Vec2(0, -1));
    EXPECT_EQ(canvasAt(s, tip + Vec2(0, -6)).a, 255);

    upAt(s, tip + Vec2(0, -1) + offset);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_FALSE(s->isBagHeld());
    advance(0.42);
    EXPECT_EQ(playsOf("put tap.mp3"), 0u);
    advance(0.02 + 2 * frame());
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    advance(0.45);
    EXPECT_EQ(s->getCreamBag()->getPosition(), Vec2(720, 720));
}

// The check points are tested once per move, around its last stamp: one unit from where
// the tip was before the move.
TEST_F(Phase3_Part6CreamTest, AMoveCoversOnlyTheCheckPointsAroundItsLastStamp) {
    Phase3_Part6* s = toCream(1);
    pickCream(s, 1);
    const Vec2 offset = grabBag(s);
    const Vec2 point = checkPoint(s, 17);  // (145, 8.5), at the cream's bottom edge
    // A fast stroke right across the point, from 150 left of it to 150 right of it.
    tipTo(s, offset, point + Vec2(-150, -40));
    tipTo(s, offset, point + Vec2(150, 40));
    EXPECT_EQ(canvasAt(s, point).a, 0) << "drawn over";
    EXPECT_EQ(s->getCreamMarker(17)->getOpacity(), 255) << "but not covered";
    // The tip on the point, then away: the move away covers it.
    tipTo(s, offset, point);
    EXPECT_EQ(s->getCreamMarker(17)->getOpacity(), 255);
    tipTo(s, offset, point + Vec2(0, -150));
    EXPECT_EQ(s->getCreamMarker(17)->getOpacity(), 0);
    EXPECT_EQ(s->getCream()->getTag() == Phase3_Part6::kDone, false);
    upAt(s, point + Vec2(0, -150) + offset);
}

TEST_F(Phase3_Part6CreamTest, CoveringEveryCheckPointCompletesTheCreamOnce) {
    Phase3_Part6* s = toCream(1);
    pickCream(s, 1);
    audio()->clearEvents();
    pipeAll(s);
    EXPECT_EQ(markersLeft(s), 0);
    EXPECT_EQ(s->getCream()->getTag(), Phase3_Part6::kDone);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_EQ(playsOf("PARTICLE 1.mp3"), 1u);
    advance(0.15);
    EXPECT_LT(s->getNextButton()->getScaleX(), 1.0f) << "it pulses";

    // Later strokes still draw, without a second burst.
    const Vec2 offset = grabBag(s);
    const Vec2 from = tipOf(s->getCreamBag());
    tipTo(s, offset, from + Vec2(-40, 0));
    upAt(s, from + Vec2(-40, 0) + offset);
    EXPECT_EQ(canvasAt(s, from + Vec2(-20, 0)).a, 0);
    advance(0.5);
    EXPECT_EQ(playsOf("PARTICLE 1.mp3"), 1u);
    EXPECT_EQ(s->getStep(), 2);
}

// The glasses that scale the cream.
TEST_F(Phase3_Part6CreamTest, EachGlassHasItsCreamPlaceAndScale) {
    struct Row {
        int glass;
        Vec2 at;
        float scale;
    };
    const Row rows[] = {{2, {428, 733}, 1},
                        {3, {427, 698}, 1.2f},
                        {4, {425, 737}, 0.9f},
                        {5, {367, 701}, 0.9f},
                        {6, {425, 709}, 1.25f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.glass);
        Phase3_Part6* s = toCream(r.glass);
        pickCream(s, 1);
        for (eng::Sprite* cream : {s->getCream(), s->getCreamGuide()}) {
            EXPECT_EQ(cream->getPosition(), r.at);
            EXPECT_FLOAT_EQ(cream->getScaleX(), r.scale);
        }
    }
}

// The bake: the cream and the canvas as "savedIMG.png", the whole scene as "fullImage.png"
// (without the bag), and the piped cream cut along its outline as "MaskedIMG.png", which the
// cream then shows. The outline here keeps only the left half.
TEST_F(Phase3_Part6CreamTest, TheBakeCutsThePipedCreamAlongItsOutline) {
    Phase3_Part6* s = toCream(1);
    pickCream(s, 1);
    pipeAll(s);
    ASSERT_EQ(s->getCreamBag()->getPosition(), Vec2(720, 720));
    tapNode(s->getNextButton());
    advance(0.6 + frame());

    const PngPixels saved = readPng(written("savedIMG.png"));
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.width, 768);
    EXPECT_EQ(saved.height, 1024);
    const PngPixels full = readPng(written("fullImage.png"));
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.width, 768);
    EXPECT_EQ(full.height, 1024);
    EXPECT_EQ(full.at(720, 1023 - 720), kBackgroundColour) << "no bag";

    const PngPixels masked = readPng(written("MaskedIMG.png"));
    ASSERT_TRUE(masked.ok);
    EXPECT_EQ(masked.width, milkshake_test::kCreamW);
    EXPECT_EQ(masked.height, milkshake_test::kCreamH);
    // Check point 3 (96, 178.5) lies in the left half and was piped; the right half is cut.
    expectColour(masked.at(96, milkshake_test::kCreamH - 1 - 178), kCreamColour);
    expectColour(saved.at(424 - 125 + 96, 1023 - (742 - 105 + 178)), kCreamColour);
    EXPECT_EQ(masked.at(200, 100).a, 0);
    EXPECT_EQ(masked.at(2, 2).a, 255) << "unpiped, the canvas";

    EXPECT_EQ(pictureOf(s->getCream()), "MaskedIMG.png");
    EXPECT_EQ(s->getCream()->getContentSize().width, milkshake_test::kCreamW);
    EXPECT_EQ(s->getCreamGuide()->getPosition(), MilkshakeScene::parked());
    EXPECT_EQ(s->getCreamCanvas()->getPosition(), MilkshakeScene::parked());
    EXPECT_EQ(canvasAt(s, Vec2(600, 300)).a, 0);
    advance(0.5);
    EXPECT_EQ(s->getStep(), 3);
}

// A bake whose picture cannot be written keeps the live cream and goes on.
TEST_F(Phase3_Part6CreamTest, ABakeThatCannotBeSavedKeepsTheLiveCream) {
    ASSERT_EQ(::mkdir(written("MaskedIMG.png").c_str(), 0755), 0);
    Phase3_Part6* s = toCream(1);
    pickCream(s, 1);
    pipeAll(s);
    clearLog();
    tapNode(s->getNextButton());
    advance(0.6 + 0.5 + 2 * frame());
    EXPECT_EQ(pictureOf(s->getCream()), "used_rander_1.png");
    EXPECT_GE(logCount("MaskedIMG.png"), 1u);
    EXPECT_EQ(s->getStep(), 3);
    EXPECT_EQ(s->getPanelBack()->getTag(), Phase3_Part6::kDecorationPanel);
}

}  // namespace
