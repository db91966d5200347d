// The whole gift box played as a child would, from the end of each kind of cooking level to
// the level select: every step, its sounds in order, nothing stored, nothing left alive.

#include <filesystem>
#include <string>
#include <vector>

#include "GiftBoxKit.h"
#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/TransitionFade.h"
#include "shell/Level_screen.h"

namespace {

using giftbox_test::GiftBoxFixture;

struct Caller {
    const char* name;
    int cupcake, popcorn, counter;
    int number;  // the photo the caller wrote
};

const Caller kCallers[] = {
    {"cotton candy, counter 1", 0, 0, 1, 1},
    {"popcorn", 0, 2, 0, 0},
    {"cupcakes", 2, 0, 0, 1},
};

// What one play leaves to compare: every sound call and every Java call, with their times.
struct Record {
    std::vector<std::string> lines;
    bool operator==(const Record& o) const { return lines == o.lines; }
};

class BoxViewPlaythroughTest : public GiftBoxFixture {
  protected:
    // A child's pause between two moves, longer than a step's squash and lock (1.6 s).
    void pause() { advance(2.0); }

    // The caller's last scene fades into the gift box in 0.5 s, as the cooking levels do.
    BoxView* arriveFrom(const Caller& c) {
        cupcake_flag = c.cupcake;
        popcorn_flag = c.popcorn;
        itemDoneCTR = c.counter;
        writeTreat(c.number, eng::Color4B(230, 120, 160, 255));
        runScene(eng::Scene::create());
        director()->replaceScene(eng::TransitionFade::create(0.5, BoxView::createScene()));
        EXPECT_TRUE(settle());
        return screen<BoxView>();
    }

    void drag(const eng::Node* from, const eng::Vec2& toView) {
        touchNode(from);
        for (int i = 1; i <= 5; ++i) {
            const eng::Vec2 a = viewPointOf(from);
            frames(1);
            touchMove(0, a.x + (toView.x - a.x) * i / 5, a.y + (toView.y - a.y) * i / 5);
        }
        touchEnd(0, toView.x, toView.y);
    }

    // A bow or clip-art step: choice `n` from the panel, the piece carried to `place`, next.
    void decorate(BoxView* b, int n, const eng::Sprite* piece, const eng::Vec2& place) {
        tapNode(b->getDesign(n));
        pause();
        drag(piece, viewOf(b, place));
        pause();
        tapNode(b->getNextButton());
        pause();
    }

    // Plays every step at a child's pace and leaves through the level-done button.
    void playAsAChild(BoxView* b) {
        pause();
        drag(b->getTreat(), viewOf(b, b->getBox()->getPosition() - eng::Vec2(0, 150)));
        advance(3.0);
        ASSERT_EQ(b->getToolStep(), 2);

        tapNode(b->getForwardArrow());
        pause();
        tapNode(b->getDesign(6));
        pause();
        tapNode(b->getNextButton());
        pause();
        ASSERT_EQ(b->getToolStep(), 3);

        for (int tap = 0; tap < BoxView::kWrapTaps; ++tap) {
            tapNode(b->getWrap());
            advance(1.0);
        }
        pause();
        tapNode(b->getNextButton());
        pause();
        ASSERT_EQ(b->getToolStep(), 4);

        decorate(b, 4, b->getBow(), eng::Vec2(520, 700));
        ASSERT_EQ(b->getToolStep(), 5);
        decorate(b, 1, b->getClipArt(), eng::Vec2(300, 600));
        ASSERT_TRUE(b->isGiftComplete());
        // The gift as packed: design 6's wrap, bow 4 and clip art 1 inside it.
        EXPECT_EQ(textureOf(b->getWrap()), asset("LV_box_6_7.png"));
        EXPECT_EQ(textureOf(b->getBow()), asset("LV_bow_4.png"));
        EXPECT_EQ(textureOf(b->getClipArt()), asset("LV_clip_Art_1.png"));
        EXPECT_EQ(b->getBow()->getParent(), b->getWrap());
        EXPECT_EQ(b->getClipArt()->getParent(), b->getWrap());

        tapNode(b->getLevelDoneButton());
        ASSERT_TRUE(settle());
        ASSERT_NE(screen<Level_screen>(), nullptr);
    }

    // Times from `t0`; effect ids are left out (they are never reused in a run).
    Record record(double t0) const {
        Record r;
        for (const eng::AudioEvent& e : audio()->getEvents())
            r.lines.push_back(std::to_string(e.time - t0) + " " +
                              eng::AudioEvent::kindName(e.kind) + " " + e.file);
        for (const sh2::JavaCall& c : javaCalls())
            r.lines.push_back(std::to_string(c.time - t0) + " " + c.method + " " + c.args);
        return r;
    }
};

TEST_F(BoxViewPlaythroughTest, EachCallersGiftIsPackedToTheEndAndLeavesForTheLevelSelect) {
    for (const Caller& c : kCallers) {
        SCOPED_TRACE(c.name);
        audio()->clearEvents();
        BoxView* b = arriveFrom(c);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(textureOf(b->getTreat()), treatPath(c.number));
        ASSERT_NO_FATAL_FAILURE(playAsAChild(b));
        const std::vector<std::string> heard = playedSince(0);
        const std::vector<std::string> expected = {
            // step 1, then packing
            "tool entry.mp3", "Let's put it in a Gift Box.mp3", "Tap button.mp3", "put tap.mp3",
            "PARTICLE 1.mp3",
            // step 2: page 2, design 6, next
            "tool entry.mp3", "other button.mp3", "Tap button.mp3", "PARTICLE 1.mp3",
            "other button.mp3",
            // step 3: four taps of wrap, next
            "tool entry.mp3", "Let's wrape it up for her.mp3", "Tap button.mp3", "PARTICLE 1.mp3",
            "Tap button.mp3", "PARTICLE 1.mp3", "Tap button.mp3", "PARTICLE 1.mp3",
            "Tap button.mp3", "PARTICLE 1.mp3", "other button.mp3",
            // step 4: bow 4, carried, next
            "tool entry.mp3", "Tap button.mp3", "PARTICLE 1.mp3", "Tap button.mp3", "put tap.mp3",
            "other button.mp3",
            // step 5: clip art 1, carried, next (the finish cuts every effect)
            "tool entry.mp3", "Tap button.mp3", "Yup,She liked that.mp3", "PARTICLE 1.mp3",
            "Tap button.mp3", "put tap.mp3", "other button.mp3"};
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);

        // Nothing stored: the photo is the only file in the writable folder; the counter and
        // the flags are as the caller left them.
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(writableDir()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files,
                  std::vector<std::string>{"itemImage_" + std::to_string(c.number) + ".png"});
        EXPECT_EQ(itemDoneCTR, c.counter);
        EXPECT_EQ(cupcake_flag, c.cupcake);
        EXPECT_EQ(popcorn_flag, c.popcorn);
        std::filesystem::remove(treatPath(c.number));
        clearCalls();
    }
    expectOnlyRunningSceneAlive();
}

// Two plays with one seed hear and call the same things at the same times.
TEST_F(BoxViewPlaythroughTest, TwoPlaysWithOneSeedAreTheSame) {
    Record runs[2];
    for (Record& run : runs) {
        eng::Random::seed(kSeed);
        audio()->clearEvents();
        clearCalls();
        const double t0 = now();
        BoxView* b = arriveFrom(kCallers[0]);
        ASSERT_NE(b, nullptr);
        ASSERT_NO_FATAL_FAILURE(playAsAChild(b));
        run = record(t0);
        std::filesystem::remove(treatPath(kCallers[0].number));
    }
    EXPECT_FALSE(runs[0].lines.empty());
    EXPECT_EQ(runs[0].lines, runs[1].lines);
}

}  // namespace
