#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CupcakeKit.h"
#include "app/GameState.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/FileUtils.h"
#include "levels/gift_box/BoxView.h"
#include "shell/Level_screen.h"

namespace {

using namespace cupcake_test;
using Files = std::vector<std::string>;

class CupCakeFinishTest : public CupcakeFixture {
protected:
    void SetUp() override {
        CupcakeFixture::SetUp();
        eng::FileUtils::getInstance()->setWriteListener(
            [this](const std::string& path, bool ok) { writes.emplace_back(path, ok); });
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setWriteListener(nullptr);
        CupcakeFixture::TearDown();
    }
    std::string photoPath(int n) const {
        return writableDir() + "itemImage_" + std::to_string(n) + ".png";
    }
    int writesOf(const std::string& path) const {
        int n = 0;
        for (const auto& [p, ok] : writes) n += p == path && ok;
        return n;
    }
    // The photo's pixel at (x, y from the bottom), straight alpha.
    static eng::Color4B at(const PngPixels& photo, int x, int y) {
        return photo.at(x, photo.height - 1 - y);
    }
    bool finishedScene() {
        return stepUntil([this] { return screen<CupCakeView>() == nullptr; }, 4);
    }

    std::vector<std::pair<std::string, bool>> writes;
};

// Each cup is photographed alone into a 237 x 358 picture with alpha, its base anchored by
// its lower-left corner at (35, 0): what lies beyond the picture is cut off, what is not
// the cup stays transparent. Read back by pixels.
TEST_F(CupCakeFinishTest, EachCupIsPhotographedAloneIntoItsOwnPicture) {
    open();
    playToFinish();
    ASSERT_TRUE(view->isFinishingStarted());
    for (int n : {1, 2}) {
        SCOPED_TRACE("photo " + std::to_string(n));
        EXPECT_EQ(writesOf(photoPath(n)), 1);
        const PngPixels photo = readPng(photoPath(n));
        ASSERT_TRUE(photo.ok);
        EXPECT_EQ(photo.width, 237);
        EXPECT_EQ(photo.height, 358);
        // In the picture: the base from x 35 (260 wide, cut at 237), the mould's front over
        // the cake from y 25, the icing beside it higher up, nothing above the toppings.
        EXPECT_EQ(at(photo, 34, 10).a, 0);
        EXPECT_EQ(at(photo, 35, 10), kShadowColour);
        EXPECT_EQ(at(photo, 236, 10), kShadowColour);
        EXPECT_EQ(at(photo, 117, 100), kMouldFrontColour);
        EXPECT_EQ(at(photo, 222, 130), kIcingColour);
        EXPECT_EQ(at(photo, 117, 340).a, 0);
        EXPECT_EQ(at(photo, 5, 300).a, 0);
    }
    // The bases stay in the layer where they were seen, drawn over the plate.
    for (int c = 0; c < 2; ++c) {
        eng::Sprite* base = view->getCupPart(c, kShadow);
        EXPECT_EQ(base->getParent(), view);
        EXPECT_EQ(base->getLocalZOrder(), 10);
        EXPECT_EQ(base->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        expectNear(base->getPosition(),
                   toLayer(view->getTray(), eng::Vec2(c == 0 ? 237.62f : 474.23f, 154.64f)));
    }
}

// The finish: the popup at once, the two buttons rising 500 in 2 s and answering already;
// the level button does nothing any more.
TEST_F(CupCakeFinishTest, TheChoicesRiseAndTheLevelButtonNoLongerAnswers) {
    open();
    playToFinish();
    EXPECT_FLOAT_EQ(view->getCompletePopup()->getScale(), 2);
    EXPECT_FLOAT_EQ(view->getEatButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(view->getGiftButton()->getScale(), 1);
    const size_t before = playCount();
    tapNode(view->getLevelButton());
    advance(0.5);
    EXPECT_EQ(playedSince(before), Files{});
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    advance(1.5);
    expectNear(view->getEatButton()->getPosition(), eng::Vec2(356, 512));
    expectNear(view->getGiftButton()->getPosition(), eng::Vec2(710, 512));
}

// Eat, tapped while the buttons still rise: the phase burst, the voice, the panels out,
// the photos taken again, and 2 s after the tap the eating scene without a transition.
// Gift does not answer during the departure.
TEST_F(CupCakeFinishTest, EatTakesThePhotosAgainAndOpensTheEatingSceneTwoSecondsLater) {
    open();
    playToFinish();
    advance(0.5);
    const PngPixels finish = readPng(photoPath(1));
    const size_t before = playCount();
    const double tap = now();
    tapNode(view->getEatButton());
    EXPECT_EQ(view->getBackground()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(writesOf(photoPath(1)), 2);
    EXPECT_EQ(writesOf(photoPath(2)), 2);
    EXPECT_EQ(readPng(photoPath(1)).rgba, finish.rgba);  // the cups alone, as before
    tapNode(view->getGiftButton());
    advance(0.1 + 2 * frame());
    const Files heard = playedSince(before);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tool entry.mp3"), 0);  // panels only leave
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "other button.mp3"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "PARTICLE.mp3"), 1);
    advance(0.5);
    EXPECT_EQ(view->getToppingPanel(kDonut)->getPositionX(), -1000);

    ASSERT_TRUE(finishedScene());
    view = nullptr;
    EXPECT_NEAR(now() - tap, 2.0, 2.5 * frame());
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(running()), nullptr);
    expectOnlyRunningSceneAlive();
}

// Gift: eat and the popup leave, the gift button drops for 1 s, then a 0.5 s fade into the
// gift box, which reads the photo of the finish (cupcake_flag 2, counter 0: number 1).
TEST_F(CupCakeFinishTest, GiftLeavesThePhotosOfTheFinishForTheGiftBox) {
    open();
    playToFinish();
    advance(2.0);
    const double tap = now();
    tapNode(view->getGiftButton());
    tapNode(view->getEatButton());  // busy: nothing
    EXPECT_EQ(effectsOf(kEatVoice).size(), 0u);
    ASSERT_TRUE(stepUntil([this] { return dynamic_cast<eng::TransitionFade*>(running()); }, 2));
    EXPECT_NEAR(now() - tap, 1.0, 2.5 * frame());
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.5);
    view = nullptr;
    ASSERT_TRUE(settle());
    BoxView* box = screen<BoxView>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(cupcake_flag, 2);
    EXPECT_EQ(box->getTreatValues().number, 1);
    EXPECT_EQ(box->getTreat()->getContentSize(), eng::Size(237, 358));
    EXPECT_EQ(writesOf(photoPath(1)), 1);
    expectOnlyRunningSceneAlive();
}

// A photo that cannot be written is logged; the finish and the eat choice go on.
TEST_F(CupCakeFinishTest, APhotoThatCannotBeWrittenIsLoggedAndEatStillLeaves) {
    ASSERT_EQ(mkdir(photoPath(1).c_str(), 0755), 0);  // a folder where the file goes
    open();
    playToFinish();
    EXPECT_EQ(logCount("the photo could not be written: " + photoPath(1)), 1u);
    EXPECT_EQ(writesOf(photoPath(2)), 1);
    advance(0.5);
    tapNode(view->getEatButton());
    EXPECT_EQ(logCount("the photo could not be written"), 2u);
    ASSERT_TRUE(finishedScene());
    view = nullptr;
    expectOnlyRunningSceneAlive();
}

}  // namespace
