/*
 * Drives the closing stages of a chain scene through a small concrete subclass of FinalPart: stage
 * changes, panel paging, the eat and gift endings, and the picture files left in the writable
 * folder. The scene takes its settings from static members, so the order is fixed: SetUp fills
 * them, a test changes the fields it cares about, and open() then builds the scene. From there
 * toPopup() taps through the stages to the end popup, and toBites() goes on through the eat button
 * to the eat picture. Timed checks count from a t0 taken just before the tap, and pixel checks
 * rely on one-colour pictures written in SetUp.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "levels/chain/FinalPart.h"
#include "levels/gift_box/BoxView.h"
#include "shell/welldone.h"
#include "tests/game/levels/chain/ChainTestKit.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScaleRotSprite.h"

using eng::AudioEvent;
using eng::Color4B;
using eng::Vec2;

namespace {

// Opaque colours that tell which picture a pixel came from: red is the treat, blue a piece, grey
// the background, green a sticker or the bite brush. As the alpha is 255 in all four, an alpha of
// 0 in a result means that nothing was drawn there or that a bite erased it.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kGrey(90, 90, 90, 255);

// Bite points on a grid 60 apart, so a 30 x 30 brush takes one at a time.
std::vector<Vec2> gridPoints() {
    // Five points to a row: k = 18 gives column 3 and row 3, so (150 + 180, 500 + 180) = (330,
    // 680). The length follows kBitePoints, because the scene gets just a bare pointer to the
    // data.
    std::vector<Vec2> points;
    for (int k = 0; k < FinalPart::kBitePoints; ++k)
        points.emplace_back(150.0f + 60 * (k % 5), 500.0f + 60 * (k / 5));
    return points;
}

// A finish with three stages: a treat, three panels (8, 8 and 12 items) and a piece per tap
// that hits no item; the picks and the class taps are counted.
class FinalProbe : public FinalPart {
public:
    BASESCREEN_FACTORY(FinalProbe)
    static inline Values row;
    static inline Finish ending;
    // Static because ending.bitePoints points into this vector: it has to outlive the scene, and
    // resizing it after data() was taken would leave that pointer dangling.
    static inline std::vector<Vec2> points;

    // Item numbers count from 1, so tapping items[1] records 2.
    void PanelTapAction() override { picks.push_back(selectedItem); }
    // The count separates a tap that fell through to the class rules (a disabled arrow gives 1)
    // from one stopped before them (with the popup open it stays 0).
    bool classTap() override {
        ++classTaps;
        return false;
    }
    using FinalPart::addPiece;
    using FinalPart::addSticker;
    using FinalPart::forEachPiece;
    using FinalPart::forEachSticker;
    using FinalPart::hitPanelItem;
    using FinalPart::paintedLayer;

    eng::Sprite* treat = nullptr;
    std::vector<int> picks;
    int classTaps = 0;

protected:
    // Both statics are handed over at construction, so a test has to set their fields before
    // open().
    FinalProbe() : FinalPart(row, ending) {}
    eng::Sprite* createBackground() override {
        eng::Sprite* bg = eng::Sprite::create("final_bg.png");
        bg->setPosition(384, 512);
        addChild(bg);
        return bg;
    }
    void Create_PlayArea() override {
        treat = eng::Sprite::create("treat.png");
        treat->setPosition(200, 600);
        addChild(treat);
        // The background is left out of productNodes on purpose of the photo checks, which expect
        // red at the treat and transparent pixels at (384, 512).
        productNodes.push_back(treat);
        for (int s = 1; s <= 3; ++s) {
            std::vector<std::string> files;
            // A page holds four items, so 8 items make two pages and the 12 of panel 3 make three,
            // which gives a middle page with both arrows enabled.
            for (int n = 1; n <= (s == 3 ? 12 : 8); ++n)
                files.push_back("p" + std::to_string(s) + "_" + std::to_string(n) + ".png");
            addPanel(files, 253);
        }
    }
};

class FinalPartTest : public chain::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        // Tests that don't set itemDoneCTR themselves look for itemImage_0.png, so a number left
        // by a preceding test must not survive.
        resetItemDone();
        for (const char* f : {"next.png", "img_eat.png", "img_gift.png"}) picture(f, 100, 100);
        picture("CommonPanel.png", 700, 120);
        picture("CommonPanel_Next.png", 60, 60);
        picture("CommonPanel_Previous.png", 60, 60);
        picture("CommonSelectedItem.png", 20, 20);
        for (int s = 1; s <= 3; ++s)
            for (int n = 1; n <= 12; ++n)
                picture("p" + std::to_string(s) + "_" + std::to_string(n) + ".png", 80, 80);
        // As large as the whole 768 x 1024 layer, so a captured pixel that nothing else covers is
        // grey, even at (0, 0).
        solid("final_bg.png", 768, 1024, kGrey);
        solid("treat.png", 40, 40, kRed);
        solid("piece.png", 20, 20, kBlue);
        // Centred on the treat at (200, 600), the mask covers x 170 to 230 and y 570 to 630.
        solid("mask.png", 60, 60, Color4B(255, 255, 255, 255));
        for (int b = 1; b <= 3; ++b)
            solid("ph2_eatBrush_" + std::to_string(b) + ".png", 30, 30, kGreen);

        // The statics outlive a test, so both are replaced by fresh objects before their fields
        // are set; a field changed by one test then can't leak into the next.
        FinalProbe::row = PartScene::Values();
        FinalProbe::row.className = "FinalProbe";
        FinalProbe::row.updateAtInit = true;
        FinalProbe::ending = FinalPart::Finish();
        FinalProbe::ending.lastStage = 3;
        FinalProbe::ending.wellDoneLevel = 3;
        // One entry per stage being left; the null entry makes leaving stage 2 silent.
        FinalProbe::ending.stageVoices = {"leave 1.mp3", nullptr, "leave 3.mp3"};
        // The stage reached after the last next tap: three taps take it from 1 to 4.
        FinalProbe::ending.biteStage = 4;
        // Has to come before data() on the next line, since the assignment may move the vector's
        // storage.
        FinalProbe::points = gridPoints();
        FinalProbe::ending.bitePoints = FinalProbe::points.data();
        FinalProbe::ending.biteYOffset = 0;
        FinalProbe::ending.maskFile = "mask.png";
        FinalProbe::ending.maskPosition = Vec2(200, 600);
    }
    // The scene belongs to the director, so the returned pointer must not be used once a fade to
    // another screen has settled.
    FinalProbe* open() {
        runScene(FinalProbe::createScene());
        return screen<FinalProbe>();
    }
    // Next tapped through every stage; the popup is up and its buttons have risen.
    void toPopup(FinalProbe* s) {
        // The 0.6 s wait outlasts the 0.5 s touch lock that a next tap sets; a quicker second tap
        // would be ignored and the stage count would fall short.
        for (int i = 0; i < FinalProbe::ending.lastStage; ++i) {
            tapNode(s->getNextButton());
            advance(0.6);
        }
        // Time for the two buttons to rise from y 12 to 512. A failed ASSERT_ returns without a
        // value, so a helper that uses one must be void.
        advance(2.0);
        ASSERT_TRUE(s->isEndPopupShown());
    }
    // Eat tapped and waited for until bites count.
    void toBites(FinalProbe* s, double wait) {
        // The wait counts from the eat tap. With the default timings 9.7 s finds the eat picture
        // while the guard still runs, and 11.2 s is past the 11 s guard.
        toPopup(s);
        tapNode(s->getEatButton());
        advance(wait);
        ASSERT_NE(s->getEatPicture(), nullptr);
    }
    // True for a folder as well as a file, so it can't show whether a photo was written where a
    // test has put a folder of that name.
    bool exists(const std::string& name) const {
        struct stat st;
        return ::stat(written(name).c_str(), &st) == 0;
    }
};

TEST_F(FinalPartTest, TheBuildStartsAtStageOneWithThePopupHidden) {
    isStikerInUse = true;  // left over from an earlier finish's confetti
    isStikerTap = true;
    FinalProbe* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(isStikerInUse);
    EXPECT_FALSE(isStikerTap);
    EXPECT_EQ(s->stage(), 1);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    // The counters hold the next free tag. Stickers and pieces start far apart so that their tags
    // don't meet; two added stickers move the first one to 1002.
    EXPECT_EQ(s->getStickerCounter(), 1000);
    EXPECT_EQ(s->getPieceCounter(), 4000);
    EXPECT_FALSE(s->isEndPopupShown());

    // The visible height is -114.4; the panel of stage 2 waits 800 lower, at -914.4, until its
    // stage begins.
    const float shown = -2.6f * 44;
    EXPECT_FLOAT_EQ(s->panel(1)->layer->getPositionY(), shown);
    EXPECT_FLOAT_EQ(s->panel(2)->layer->getPositionY(), shown - 800);
    EXPECT_EQ(s->panel(1)->layer->getLocalZOrder(), 2);
    const FinalPart::Panel& p = *s->panel(1);
    EXPECT_EQ(p.nextArrow->getOpacity(), 255);
    EXPECT_EQ(p.prevArrow->getOpacity(), 150);
    // Item 8 already stands in the fourth slot, at 627, although its page is not showing: pages
    // differ in scale, not in position.
    EXPECT_FLOAT_EQ(p.items[0]->getPositionX(), 196 - 53);
    EXPECT_FLOAT_EQ(p.items[7]->getPositionX(), 680 - 53);
    for (int n = 1; n <= 8; ++n) EXPECT_FLOAT_EQ(p.items[n - 1]->getScale(), n <= 4 ? 1 : 0) << n;

    struct Button {
        eng::Sprite* sprite;
        Vec2 at;
        int z;
    };
    // The buttons wait at y 12 with scale 0 and lie above the popup background, 1000 against 950.
    for (const Button& b :
         {Button{s->getEatButton(), {198, 12}, 1000}, Button{s->getGiftButton(), {551, 12}, 1000},
          Button{s->getPopupBackground(), {384, 512}, 950}}) {
        EXPECT_EQ(b.sprite->getPosition(), b.at);
        EXPECT_EQ(b.sprite->getLocalZOrder(), b.z);
        EXPECT_FLOAT_EQ(b.sprite->getScale(), 0);
    }
    // The far position (100000, 100000) parks a node out of sight without removing it; a panel
    // that has been left and the finished eat picture go there too.
    eng::Label* label = s->getEatLabel();
    EXPECT_EQ(label->getString(), "Tap To Eat.....");
    EXPECT_EQ(label->getLocalZOrder(), 98);
    EXPECT_EQ(label->getOutlineSize(), 5);
    EXPECT_EQ(label->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(s->getBitePoints(), FinalProbe::points);

    // Taps on the popup's buttons before it opens do nothing (scale 0).
    tapNode(s->getEatButton());
    tapNode(s->getGiftButton());
    advance(0.5);
    EXPECT_TRUE(effectsOf("other button.mp3").empty());
}

TEST_F(FinalPartTest, EachNextTapAdvancesOneStageWithItsVoiceAndPanel) {
    FinalProbe* s = open();
    struct Case {
        int leaving;
        const char* voice;  // null: none
    };
    // Both cases run on one scene, so their order matters: the second starts from the stage that
    // the first one reached.
    const Case cases[] = {{1, "leave 1.mp3"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        // Picks an item first, so that the later check for 0 shows that the next tap clears the
        // selection.
        tapNode(s->panel(c.leaving)->items[0]);
        EXPECT_EQ(s->getSelectedItem(), 1);
        advance(0.6);
        // The pick has played a sound too; without clearing, it would show up in the exact list of
        // sounds below.
        audio()->clearEvents();
        const double t0 = now();
        tapNode(s->getNextButton());
        EXPECT_EQ(s->stage(), c.leaving + 1);
        EXPECT_EQ(s->getSelectedItem(), 0);
        EXPECT_EQ(s->panel(c.leaving)->layer->getPosition(), Vec2(100000, 100000));
        EXPECT_EQ(s->getPanelIndex(), c.leaving + 1);
        EXPECT_FALSE(s->getTouchListener()->isEnabled()) << "0.5 s lock";
        std::vector<std::string> played;
        for (const AudioEvent& e : events(AudioEvent::Kind::PlayEffect)) played.push_back(e.file);
        std::vector<std::string> expected = {"other button.mp3"};
        // The voice goes in front because it starts before the button sound, and the comparison is
        // sensitive to order.
        if (c.voice) expected.insert(expected.begin(), c.voice);
        EXPECT_EQ(played, expected);

        // The entry sound is due 0.25 s after the tap, so the checks at 0.2 s and 0.3 s enclose
        // it.
        advance(0.2);
        EXPECT_TRUE(effectsOf("object entry.mp3").empty());
        advance(0.1);
        ASSERT_EQ(effectsOf("object entry.mp3").size(), 1u);
        EXPECT_NEAR(effectsOf("object entry.mp3")[0].time - t0, 0.25, 1.5 * frame());
        // At 0.6 s the panel has arrived and the 0.5 s lock has ended, which also lets the next
        // case tap.
        advance(0.3);
        EXPECT_FLOAT_EQ(s->panel(c.leaving + 1)->layer->getPositionY(), -2.6f * 44);
        EXPECT_TRUE(s->getTouchListener()->isEnabled());
    }
}

TEST_F(FinalPartTest, PastTheLastStageOnlyEatAndGiftReact) {
    FinalProbe* s = open();
    // Added while stickers can still be handled, to show that the last next tap disables its
    // touch.
    ScaleRotSprite* sticker = s->addSticker("p2_1.png", Vec2(384, 512), 1);
    tapNode(s->getNextButton());
    advance(0.6);
    tapNode(s->getNextButton());
    advance(0.6);
    audio()->clearEvents();
    tapNode(s->getNextButton());
    EXPECT_EQ(s->stage(), 4);
    EXPECT_TRUE(s->isEndPopupShown());
    EXPECT_EQ(s->getPanelIndex(), 3) << "the panel index stops at the last stage";
    EXPECT_EQ(effectsOf("leave 3.mp3").size(), 1u);
    EXPECT_TRUE(sticker->touchDisabled);
    EXPECT_TRUE(effectsOf("object entry.mp3").empty());
    frames(2);
    EXPECT_FLOAT_EQ(s->getEatButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(s->getGiftButton()->getScale(), 1);
    EXPECT_FLOAT_EQ(s->getPopupBackground()->getScale(), 1.26f);
    // The rise is slower than the scaling: after two frames the buttons have full size, but they
    // need this time to reach y 512.
    advance(2.0);
    EXPECT_FLOAT_EQ(s->getEatButton()->getPositionY(), 512);
    EXPECT_FLOAT_EQ(s->getGiftButton()->getPositionY(), 512);

    // The next button, the level button and the panels are all blocked now.
    audio()->clearEvents();
    tapNode(s->getNextButton());
    tapNode(s->getLevelButton());
    tapNode(s->panel(3)->items[0]);
    advance(0.5);
    EXPECT_EQ(s->stage(), 4);
    EXPECT_FALSE(s->isLeaving());
    EXPECT_TRUE(events(AudioEvent::Kind::PlayEffect).empty());
    EXPECT_EQ(s->classTaps, 0);
}

TEST_F(FinalPartTest, PageArrowsShowTheOtherPageAndTheMarkerFollowsThePick) {
    FinalProbe* s = open();
    // Two next taps lead to panel 3, the one with three pages.
    tapNode(s->getNextButton());
    advance(0.6);
    tapNode(s->getNextButton());
    advance(0.6);
    FinalPart::Panel* p = s->panel(3);  // 12 items on three pages
    tapNode(p->items[1]);
    EXPECT_EQ(s->picks, std::vector<int>{2});
    EXPECT_EQ(effectsOf("tap selection from panel.mp3").size(), 1u);
    // The probe marks nothing itself; mark item 2 as a chain's pick would.
    p->items[1]->setTag(1);

    struct Step {
        bool next;
        int page;
        uint8_t nextOpacity, prevOpacity;
        bool markerShown;
    };
    // Goes to the last page and back. Opacity 150 marks the arrow that has no further page, and
    // the marker returns only on page 0, where item 2 is.
    const Step steps[] = {
        {true, 1, 255, 255, false},
        {true, 2, 150, 255, false},
        {false, 1, 255, 255, false},
        {false, 0, 255, 150, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.page);
        // A page turn locks touches for a moment, so without this wait the next arrow tap would be
        // lost.
        advance(0.6);
        audio()->clearEvents();
        tapNode(st.next ? p->nextArrow : p->prevArrow);
        EXPECT_EQ(p->page, st.page);
        EXPECT_EQ(p->nextArrow->getOpacity(), st.nextOpacity);
        EXPECT_EQ(p->prevArrow->getOpacity(), st.prevOpacity);
        // Items 1 to 4 give 0, 5 to 8 give 1 and 9 to 12 give 2, by integer division.
        for (int n = 1; n <= 12; ++n)
            EXPECT_FLOAT_EQ(p->items[n - 1]->getScale(), (n - 1) / 4 == st.page ? 1 : 0) << n;
        EXPECT_EQ(p->marker->getPosition() == p->items[1]->getPosition(), st.markerShown);
        EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
        EXPECT_FALSE(s->getTouchListener()->isEnabled());
    }
    // A disabled arrow takes no tap; it reaches the class rules instead.
    advance(0.6);
    tapNode(p->prevArrow);
    EXPECT_EQ(p->page, 0);
    EXPECT_EQ(s->classTaps, 1);
    // Items of a hidden page cannot be hit (scale 0): at item 5's slot item 1 is picked.
    tapNode(p->items[4]);
    EXPECT_EQ(s->picks, (std::vector<int>{2, 1}));
}

TEST_F(FinalPartTest, TheBusyGuardStopsThePanelRulesWhereTheChainSaysSo) {
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks);
        // Set before open(), which builds a new scene for each value.
        FinalProbe::ending.guardBlocksPanels = blocks;
        FinalProbe* s = open();
        // An action running on the background is what makes the scene count as busy; 5 s is far
        // longer than the two taps need.
        s->getBackground()->runAction(eng::DelayTime::create(5));
        frames(1);
        tapNode(s->panel(1)->items[0]);
        // No wait after the pick: unlike a page turn, it doesn't lock touches, so in the unguarded
        // case the arrow still works.
        tapNode(s->panel(1)->nextArrow);
        EXPECT_EQ(s->picks.size(), blocks ? 0u : 1u);
        EXPECT_EQ(s->panel(1)->page, blocks ? 0 : 1);
    }
}

TEST_F(FinalPartTest, EatWithTheCelebrationWaitsNineAndAHalfSecondsForTheEatPicture) {
    // The number ends up in the file name, so this run must write itemImage_1.png and not
    // itemImage_2.png.
    itemDoneCTR = 1;
    FinalProbe* s = open();
    toPopup(s);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getEatButton());
    EXPECT_FALSE(s->isEndPopupShown());
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    EXPECT_TRUE(events(AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_FALSE(s->getTouchListener()->isEnabled());

    // The confetti: 51 pieces, 0.1 s apart, the first after 0.5 s, each gone after 5 s.
    auto confetti = [s]() {
        // The pieces are recognised by layer 100, a height above -576 and a rotation other than 0,
        // which keeps unrotated children of the same layer out of the count.
        int n = 0;
        for (eng::Node* child : s->getChildren())
            if (child->getLocalZOrder() == 100 && child->getPositionY() > 1024 - 1600 &&
                child->getRotation() != 0)
                ++n;
        return n;
    };
    // The waits add up from t0: 0.45 and 0.55 s enclose the start of the particle sound, and 5.05
    // s lies just after its end.
    advance(0.45);
    EXPECT_TRUE(effectsOf("Level Complete particle.mp3").empty());
    advance(0.1);
    const auto particle = effectsOf("Level Complete particle.mp3");
    ASSERT_EQ(particle.size(), 1u);
    EXPECT_NEAR(particle[0].time - t0, 0.5, 1.5 * frame());
    EXPECT_TRUE(isStikerInUse) << "the confetti marks a sticker in use";
    advance(4.5);
    EXPECT_NEAR(stopTimeOf(particle[0].id) - t0, 5.0, 1.5 * frame());
    // (5.0 - 0.5) / 0.1 + 1 = 46. None has gone yet, since the first piece, made at 0.5 s, lasts
    // until 5.5 s.
    EXPECT_EQ(confetti(), 46) << "pieces from 0.5 s to 5.0 s, 0.1 s apart";
    EXPECT_TRUE(s->getTouchListener()->isEnabled()) << "the 4 s lock is over";

    advance(4.3);  // 9.35 s
    EXPECT_EQ(s->getEatPicture(), nullptr);
    EXPECT_FALSE(exists("itemImage_1.png"));
    // 9.55 s, just past the 9.5 s at which the photo files and the eat picture are made together.
    advance(0.2);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_EQ(s->getEatPicture()->getLocalZOrder(), 50);
    // The eat picture now shows the treat; were the real one still visible, it would remain behind
    // the bitten holes.
    EXPECT_FALSE(s->treat->isVisible());
    for (const char* f : {"savedIMG1.png", "FinalfullImage.png", "itemImage_1.png"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_FALSE(exists("itemImage_2.png")) << "the counter is read, never advanced";
    EXPECT_EQ(itemDoneCTR, 1);
    EXPECT_EQ(effectsOf("Are you hungry than tap on it.mp3").size(), 1u);
    EXPECT_EQ(effectsOf("object entry.mp3").size(), 1u);

    // The label slides in (0.7 s), waits 3.5 s, and slides out to the right.
    advance(0.8);
    EXPECT_NEAR(s->getEatLabel()->getPositionX(), 384, 0.01);
    EXPECT_FLOAT_EQ(s->getEatLabel()->getPositionY(), 900);
    advance(3.5);
    EXPECT_EQ(effectsOf("object entry.mp3").size(), 2u) << "ToolExit as it leaves";
    EXPECT_EQ(confetti(), 0) << "the last piece, made at 5.5 s, has fallen by 10.5 s";
}

TEST_F(FinalPartTest, UnderTheCelebrationBitesCountOnlyAfterTheGuard) {
    FinalProbe* s = open();
    toBites(s, 9.7);  // the eat picture is there, the 11 s guard still runs
    tapAt(s, FinalProbe::points[0]);
    EXPECT_EQ(s->getEatenCount(), 0);
    EXPECT_TRUE(effectsOf("Tap to eat.mp3").empty());
    // 9.7 + 1.4 = 11.1 s, just past the 11 s guard, so the same tap now counts.
    advance(1.4);
    tapAt(s, FinalProbe::points[0]);
    EXPECT_EQ(s->getEatenCount(), 1);
}

TEST_F(FinalPartTest, EatWithTheLabelAtOnceMakesTheEatPictureAfterThreeSeconds) {
    FinalProbe::ending.eatForm = FinalPart::EatForm::LabelAtOnce;
    FinalProbe::ending.eatGuard = 4;
    FinalProbe::ending.eatLock = 3.1;
    FinalProbe::ending.eatOutEat = FinalProbe::ending.eatOutGift = 2;
    FinalProbe::ending.eatStopsSounds = true;
    // This flag governs bites as well as panels: the guard is set to 4 s, yet the bite at about
    // 3.1 s is expected to count.
    FinalProbe::ending.guardBlocksPanels = false;
    FinalProbe* s = open();
    toPopup(s);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getEatButton());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u);
    std::vector<std::string> played;
    for (const AudioEvent& e : events(AudioEvent::Kind::PlayEffect)) played.push_back(e.file);
    // Here the label's sound and the voice come with the tap itself, about 3 s before there is an
    // eat picture.
    EXPECT_EQ(played, (std::vector<std::string>{"other button.mp3", "object entry.mp3",
                                                "Are you hungry than tap on it.mp3"}));
    advance(1.0);
    // Halfway through the 2 s move the button has gone down by 750, to about -238.
    EXPECT_NEAR(s->getEatButton()->getPositionY(), 512 - 750, 20) << "all three move for 2 s";
    while (!s->getEatPicture() && now() - t0 < 4) frames(1);
    ASSERT_NE(s->getEatPicture(), nullptr);
    EXPECT_NEAR(now() - t0, 3.0, 3 * frame());
    EXPECT_TRUE(exists("itemImage_0.png"));
    EXPECT_FALSE(s->getTouchListener()->isEnabled()) << "touch comes back at 3.1 s";
    advance(0.1);
    tapAt(s, FinalProbe::points[3]);
    EXPECT_EQ(s->getEatenCount(), 1) << "no guard rule: bites from 3.1 s";
}

TEST_F(FinalPartTest, TheNineteenthDistinctPointBringsTheWellDoneOverlay) {
    FinalProbe* s = open();
    toBites(s, 11.2);
    // A bite twice on one spot counts once; a bite on no point erases but counts nothing.
    tapAt(s, FinalProbe::points[0]);
    tapAt(s, FinalProbe::points[0]);
    EXPECT_EQ(s->getEatenCount(), 1);
    tapAt(s, Vec2(600, 300));
    EXPECT_EQ(s->getEatenCount(), 1);
    // The sound belongs to the bite, not to the count: two taps on the first point and one beside
    // the grid make three.
    EXPECT_EQ(effectsOf("Tap to eat.mp3").size(), 3u);
    EXPECT_EQ(s->getEatPicture()->getPixel(600, 300).a, 0) << "the bite still erases";
    EXPECT_EQ(s->getEatPicture()->getPixel(600, 400).a, 255);

    // Point 0 is already eaten, so 17 more taps bring the count to 18, one short of the end.
    for (int k = 1; k < 18; ++k) tapAt(s, FinalProbe::points[k]);
    EXPECT_EQ(s->getEatenCount(), 18);
    EXPECT_EQ(s->getWellDone(), nullptr);
    tapAt(s, FinalProbe::points[18]);
    EXPECT_EQ(s->getEatenCount(), 19);
    // isEaten() counts from 1, so 19 stands for points[18].
    EXPECT_TRUE(s->isEaten(19));
    EXPECT_FALSE(s->isEaten(20)) << "the twentieth point is never needed";
    EXPECT_EQ(RunningLevel, 3);
    ASSERT_NE(s->getWellDone(), nullptr);
    EXPECT_EQ(s->getWellDone()->getLocalZOrder(), 10000);
    EXPECT_EQ(s->getEatPicture()->getPosition(), Vec2(100000, 100000));
}

TEST_F(FinalPartTest, TheEatPictureHoldsTheWholeLayerAndABiteClearsUnderTheBrush) {
    FinalProbe* s = open();
    toBites(s, 11.2);
    eng::RenderTexture* eat = s->getEatPicture();
    // Captured at the layer's scale 1: the treat at its own place, the background around it.
    EXPECT_EQ(eat->getPixel(200, 600), kRed);
    EXPECT_EQ(eat->getPixel(200, 650), kGrey);
    EXPECT_EQ(eat->getPixel(0, 0), kGrey);
    // The layer is squeezed to 0.8 in height on screen, but the capture is not, so layer
    // coordinates can be used directly as pixel coordinates.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    tapAt(s, Vec2(200, 600));
    // The brush covers 15 to each side, x 185 to 215 and y 585 to 615; the second and third points
    // lie just inside two opposite corners.
    for (const Vec2& p : {Vec2(200, 600), Vec2(186, 586), Vec2(213, 613)})
        EXPECT_EQ(eat->getPixel(int(p.x), int(p.y)).a, 0) << p.x << "," << p.y;
    EXPECT_EQ(eat->getPixel(200, 630), kGrey) << "just outside the 30 x 30 brush";
}

TEST_F(FinalPartTest, GiftPhotographsAndFadesIntoTheGiftBox) {
    FinalProbe* s = open();
    toPopup(s);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getGiftButton());
    // Checked without advancing the clock: the files are written during the tap, a full second
    // before the fade starts.
    for (const char* f : {"savedIMG1.png", "FinalfullImage.png", "itemImage_0.png"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_TRUE(s->isEndPopupShown()) << "nothing else reacts until the scene goes";
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    // Eat while the gift is moving does nothing (busy guard).
    tapNode(s->getEatButton());
    // An accepted eat tap would have set this opacity to 0.
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    expectFadeInto<BoxView>(t0, 1.0, 0.5);
}

// A chain that photographs earlier and numbers its widgets from 1000 and 5000: the walks start
// at its first tags and the gift only leaves.
TEST_F(FinalPartTest, AChainsOwnNumberingAndAGiftWithoutAPhoto) {
    FinalProbe::ending.firstStickerTag = 1000;
    FinalProbe::ending.firstPieceTag = 5000;
    FinalProbe::ending.photoAtGift = false;
    FinalProbe* s = open();
    EXPECT_EQ(s->addSticker("sticker.png", Vec2(100, 100), 3)->getTag(), 1000);
    EXPECT_EQ(s->addPiece("piece.png", Vec2(210, 610), 1)->getTag(), 5000);
    EXPECT_EQ(s->addPiece("piece.png", Vec2(500, 800), 1)->getTag(), 5001);
    // Leaves a gap at the very first tag; the walk has to step over it and still find 5001.
    s->getChildByTag(5000)->removeFromParent();
    std::vector<int> pieces;
    s->forEachPiece([&pieces](eng::Node* piece) { pieces.push_back(piece->getTag()); });
    EXPECT_EQ(pieces, std::vector<int>{5001});
    int stickers = 0;
    s->forEachSticker([&stickers](ScaleRotSprite*) { ++stickers; });
    EXPECT_EQ(stickers, 1);

    toPopup(s);
    const double t0 = now();
    tapNode(s->getGiftButton());
    for (const char* f : {"savedIMG1.png", "FinalfullImage.png", "itemImage_0.png"})
        EXPECT_FALSE(exists(f)) << f;
    expectFadeInto<BoxView>(t0, 1.0, 0.5);
}

TEST_F(FinalPartTest, ThePhotoHoldsTheTreatStickersAndPiecesAndTheItemPictureTheMaskArea) {
    itemDoneCTR = 2;
    FinalProbe* s = open();
    s->addPiece("piece.png", Vec2(210, 610), 1);
    s->addPiece("piece.png", Vec2(500, 800), 1);
    // Called directly, since the photo needs neither the popup nor a particular stage.
    s->TakeFinalPhoto();

    const PngPixels photo = readPng(written("savedIMG1.png"));
    ASSERT_TRUE(photo.ok);
    EXPECT_EQ(photo.width, 768);
    EXPECT_EQ(photo.height, 1024);
    // Rows from the top: layer y 600 is row 1024 - 1 - 600.
    EXPECT_EQ(photo.at(190, 1023 - 600), kRed);
    EXPECT_EQ(photo.at(210, 1023 - 610), kBlue) << "a piece over the treat";
    EXPECT_EQ(photo.at(500, 1023 - 800), kBlue);
    EXPECT_EQ(photo.at(384, 1023 - 512).a, 0) << "no background, no buttons";

    const PngPixels full = readPng(written("FinalfullImage.png"));
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.width, 768);
    EXPECT_EQ(full.height, 1024);
    EXPECT_EQ(full.at(190, 1023 - 600), kRed);

    // The 60 x 60 mask centred on the treat: the treat in the middle, upright, the piece
    // at its place, transparent around them.
    const PngPixels item = readPng(written("itemImage_2.png"));
    ASSERT_TRUE(item.ok);
    EXPECT_EQ(item.width, 60);
    EXPECT_EQ(item.height, 60);
    // Row 30 from the top is layer y 599, one below the piece's lower edge at 600, so the treat
    // shows here.
    EXPECT_EQ(item.at(30, 30), kRed);
    // This is layer point (175, 624), inside the mask but outside the 40 x 40 treat.
    EXPECT_EQ(item.at(5, 5).a, 0);
    EXPECT_EQ(item.at(40, 60 - 1 - 40), kBlue) << "(210, 610) lies 10 up and right of the centre";
    EXPECT_EQ(itemDoneCTR, 2);

    // A second photo overwrites the same files.
    s->treat->setVisible(false);
    // With the treat hidden the new picture is empty at its centre, so a file left from the first
    // call would show red instead.
    s->TakeFinalPhoto();
    EXPECT_EQ(readPng(written("itemImage_2.png")).at(30, 30).a, 0);
}

TEST_F(FinalPartTest, TheFullPictureIsDrawnAnewWhereThePhotoDiffers) {
    struct Case {
        eng::Size photo;
        bool sameDrawing;
    };
    // The first case changes the photo's size, the second the flag. The full picture must come out
    // at 768 x 1024 in both, whatever size the photo has.
    const Case cases[] = {{{400, 700}, true}, {{768, 1024}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo.width);
        FinalProbe::ending.photoSize = c.photo;
        FinalProbe::ending.fullPictureIsPhoto = c.sameDrawing;
        FinalProbe* s = open();
        s->TakeFinalPhoto();
        const PngPixels photo = readPng(written("savedIMG1.png"));
        const PngPixels full = readPng(written("FinalfullImage.png"));
        EXPECT_EQ(photo.width, int(c.photo.width));
        EXPECT_EQ(photo.height, int(c.photo.height));
        ASSERT_TRUE(full.ok);
        EXPECT_EQ(full.width, 768);
        EXPECT_EQ(full.height, 1024);
        EXPECT_EQ(full.at(190, 1023 - 600), kRed);
    }
}

TEST_F(FinalPartTest, StickersAreDrawnWithoutTheirControlsInTagOrder) {
    // The sticker's frame and buttons get real pictures, so that they would leave visible pixels
    // if they were drawn into the photo.
    picture("stiker_frame.png", 120, 120);
    picture("setting_close.png", 30, 30);
    picture("setting_update.png", 30, 30);
    solid("sticker.png", 50, 50, kGreen);
    FinalProbe* s = open();
    s->addSticker("sticker.png", Vec2(600, 300), 3);
    ScaleRotSprite* closed = s->addSticker("sticker.png", Vec2(100, 100), 3);
    closed->removeFromParent();  // closed by its own button: skipped
    // Removing a sticker doesn't lower the counter, so a used tag isn't given out again.
    EXPECT_EQ(s->getStickerCounter(), 1002);
    s->TakeFinalPhoto();
    const PngPixels photo = readPng(written("savedIMG1.png"));
    EXPECT_EQ(photo.at(600, 1023 - 300), kGreen);
    // 40 to the right lies outside the 50 wide sticker, which ends at 625, but inside its 120 wide
    // frame, which would reach 660.
    EXPECT_EQ(photo.at(600 + 40, 1023 - 300).a, 0) << "no frame";
    EXPECT_EQ(photo.at(100, 1023 - 100).a, 0);
}

TEST_F(FinalPartTest, APhotoThatCannotBeWrittenIsLoggedOnceAndTheGiftGoesOn) {
    // A folder where the photo should go makes the write fail.
    ASSERT_EQ(::mkdir(written("savedIMG1.png").c_str(), 0755), 0);
    // A second, separate failure: the mask has no picture, so there is no area to cut out.
    FinalProbe::ending.maskFile = "missing mask.png";
    FinalProbe* s = open();
    toPopup(s);
    // Drops messages from building the scene, so the count covers the gift tap alone.
    clearLog();
    tapNode(s->getGiftButton());
    EXPECT_EQ(logCount("savedIMG1.png"), 1u);
    // The failed first write doesn't stop the next picture.
    EXPECT_TRUE(exists("FinalfullImage.png"));
    EXPECT_FALSE(exists("itemImage_0.png")) << "a mask of size 0 gives no item picture";
    // The fade starts after 1.0 s and lasts 0.5 s, so it should be over by now.
    advance(1.6);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<BoxView>(), nullptr);
}

TEST_F(FinalPartTest, WhileAStickerIsHandledTheLevelButtonFollowsIt) {
    FinalProbe* s = open();
    struct Case {
        bool tap, inUse, visible;
    };
    // The button hides only while both flags are set; either one alone leaves it visible.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        // Undoes the hiding of the preceding case, so that each case starts from a visible button.
        s->getLevelButton()->setVisible(true);
        isStikerTap = c.tap;
        isStikerInUse = c.inUse;
        frames(1);
        EXPECT_EQ(s->getLevelButton()->isVisible(), c.visible) << c.tap << c.inUse;
    }
    // The flags are globals and would otherwise carry over into later tests.
    isStikerTap = isStikerInUse = false;
}

TEST_F(FinalPartTest, TheLevelButtonKeepsTheSoundsAndShowsTheBannerFirst) {
    FinalProbe* s = open();
    // A looping effect is still playing when the button is tapped, so there is a sound to keep.
    audio()->playEffect("loop.mp3", true);
    audio()->clearEvents();
    clearCalls();
    tapNode(s->getLevelButton());
    EXPECT_TRUE(events(AudioEvent::Kind::StopAllEffects).empty());
    advance(0.35);
    const auto& calls = javaCalls();
    // Guards the indexing below: with fewer than two calls the test ends here instead of reading
    // past the end.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "adshow");
    EXPECT_EQ(calls[1].method, "showInterstitialAd");
}

}  // namespace
