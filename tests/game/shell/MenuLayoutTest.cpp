/*
 * Builds the main menu and the level select, then compares the live node tree with fixed numbers.
 * Pieces are found by the file name of their texture or by their type, and tables of expected
 * placements are checked against what is found. The title's animation is sampled on the fixture's
 * clock, so those steps must run in rising time order. Scenes are started with runScene and the
 * screen fetched afterwards, with a null check before its pieces are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Label.h"
#include "shell/Level_screen.h"
#include "shell/MainScreen.h"
#include "shell/MoreAppBTNCommon.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/game/shell/BaseScreenTestKit.h"
#include "toolkit/ParticleSetup.h"

// Where the main menu and the level select put their pieces: positions in design units,
// z-orders, scales and the drawing order, and the title's way in.
namespace {

// Comes to 123.2 units: the menu's top piece moves up by it (932 to 1055.2), and the bottom ones
// move down (193 to 69.8).
constexpr float kT = 2.8f * 44;  // the menu's tall offset

// Matches on the end of the texture's path, so the folder in front of the name doesn't matter. A
// null node, a node that is no sprite and a sprite without a texture all give false.
bool shows(const eng::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& path = sprite->getTexture()->getPath();
    // The length test must come first: the subtraction is unsigned, so a path shorter than `file`
    // would wrap to a huge start index and compare would throw.
    return path.size() >= file.size() &&
           path.compare(path.size() - file.size(), file.size(), file) == 0;
}

// The layer's child showing `file`; null when none.
eng::Node* childShowing(const eng::Node* layer, const std::string& file) {
    // With two children showing the same file, the first in the list wins. Grandchildren are not
    // searched.
    for (eng::Node* child : layer->getChildren())
        if (shows(child, file)) return child;
    return nullptr;
}

// Finds the first direct child that is a T or derives from it, or null; for pieces the screen has
// no getter for.
template <class T>
T* childOfType(const eng::Node* layer) {
    for (eng::Node* child : layer->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

struct Placement {
    const char* file;
    eng::Vec2 position;
    int z;
};

class MenuLayoutTest : public sh2::ScreenFixture {
  protected:
    // The base set-up runs first, so the picture calls work on a prepared fixture.
    void SetUp() override {
        ScreenFixture::SetUp();
        picture("mainscreen_cartian.png", 768, 200);
        picture("mainscreen_table.png", 768, 300);
        picture("mainscreen_machine.png", 200, 300);
    }
    // A missing piece ends this helper at once and skips the placements after it, but the calling
    // test carries on, because ASSERT returns from the current function alone.
    void expectPlacements(const eng::Node* layer, const std::vector<Placement>& placements) {
        for (const Placement& p : placements) {
            SCOPED_TRACE(p.file);
            eng::Node* node = childShowing(layer, p.file);
            ASSERT_NE(node, nullptr);
            // Compared with a small tolerance, since expected values such as 932 + kT carry float
            // rounding.
            EXPECT_NEAR(node->getPositionX(), p.position.x, 1e-3);
            EXPECT_NEAR(node->getPositionY(), p.position.y, 1e-3);
            EXPECT_EQ(node->getLocalZOrder(), p.z);
        }
    }
};

TEST_F(MenuLayoutTest, TheMainMenuPlacesItsPiecesInItsDrawingOrder) {
    runScene(MainScreen::createScene());
    MainScreen* s = screen<MainScreen>();
    ASSERT_NE(s, nullptr);
    expectPlacements(s, {
                            {"mainscreen_bg.png", {384, 512}, 0},
                            {"mainscreen_cartian.png", {384, 932 + kT}, 0},
                            {"mainscreen_table.png", {384, 193 - kT}, 0},
                            {"mainscreen_machine.png", {682, 240 - kT}, 0},
                            {"mainscreen_title.png", {426, 810}, 0},
                            {"mainscreen_playbtn.png", {375, 586}, 0},
                        });
    EXPECT_EQ(s->getCharacter()->getPosition(), eng::Vec2(458, -kT));
    EXPECT_FLOAT_EQ(s->getCharacter()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(s->getTitle()->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(s->getTitle()->getScaleY(), 0.95f);
    EXPECT_FLOAT_EQ(s->getPlayButton()->getScale(), 1.0f);

    // Drawn in the order built: the pieces at z 0 as listed, the character between the
    // table and the machine, the switches last.
    std::vector<const eng::Node*> zeroes;
    // Children at other z-orders, such as the privacy label at 20 and the celebration at 100, are
    // left out, because z already settles their place.
    for (const eng::Node* child : s->getChildren())
        if (child->getLocalZOrder() == 0) zeroes.push_back(child);
    // Whole lists of pointers are compared, so an extra, missing or swapped child at z 0 fails the
    // test even when every position is right.
    const std::vector<const eng::Node*> expected = {
        s->getBackground(),
        childShowing(s, "mainscreen_cartian.png"),
        childShowing(s, "mainscreen_table.png"),
        s->getCharacter(),
        childShowing(s, "mainscreen_machine.png"),
        s->getTitle(),
        s->getPlayButton(),
        s->getVoiceSwitch(),
        s->getMusicSwitch(),
    };
    EXPECT_EQ(zeroes, expected);

    eng::Label* privacy = s->getPrivacyLabel();
    EXPECT_EQ(privacy->getString(), "Privacy Policy");
    EXPECT_EQ(privacy->getTTFConfig().fontFilePath, "GROBOLD.ttf");
    EXPECT_FLOAT_EQ(privacy->getSystemFontSize(), 28);
    EXPECT_EQ(privacy->getTextColor(), eng::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(privacy->isBold());
    EXPECT_EQ(privacy->getPosition(), eng::Vec2(110, 512 + 120));
    EXPECT_EQ(privacy->getLocalZOrder(), 20);

    ASSERT_NE(s->getCelebration(), nullptr);
    EXPECT_EQ(s->getCelebration()->getLocalZOrder(), 100);
    auto* more = childOfType<MoreAppBTNCommon>(s);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getLocalZOrder(), 1);
    // That is (703, 170).
    EXPECT_EQ(more->getButton()->getPosition(), eng::Vec2(768 - 65, 170));
}

// The title drops in with a bounce after 1 s, lands 2 units up at 2.2 s and jumps down to
// 1 unit up by 2.7 s; meanwhile it breathes, wider-flat and back, every 7 s.
TEST_F(MenuLayoutTest, TheTitleDropsInJumpsAndBreathes) {
    // Taken before the scene starts, so the times below count from the scene's launch.
    const double t0 = now();
    runScene(MainScreen::createScene());
    MainScreen* s = screen<MainScreen>();
    ASSERT_NE(s, nullptr);
    eng::Sprite* title = s->getTitle();
    // One and a half frames at 60 per second, 0.025 s.
    const double tol = 1.5 / 60;
    // Turns a time since launch into the wait still left: at(2.225) after at(0.95) advances about
    // 1.275 s. Times must not go backwards, or the wait would be negative.
    auto at = [&](double t) { advance(t - (now() - t0)); };

    at(0.95);
    EXPECT_EQ(title->getPosition(), eng::Vec2(426, 810));
    at(2.2 + tol);
    EXPECT_NEAR(title->getPositionY(), 810 + 2 * 44, 1e-3);
    at(2.7 + tol);
    EXPECT_NEAR(title->getPositionX(), 426, 1e-3);
    EXPECT_NEAR(title->getPositionY(), 810 + 44, 1e-3);

    // The narrowest point of each breath, and when it comes.
    auto narrowest = [&](double from, double to, float& scaleY) {
        at(from);
        float minX = title->getScaleX();
        double when = now() - t0;
        scaleY = title->getScaleY();
        while (now() - t0 < to) {
            frames(1);
            if (title->getScaleX() < minX) {
                minX = title->getScaleX();
                scaleY = title->getScaleY();
                when = now() - t0;
            }
        }
        EXPECT_FLOAT_EQ(minX, 0.85f);
        return when;
    };
    float sy = 0;
    // At its narrowest the title is also at its tallest: 0.85 wide and 1.05 high, against 0.95
    // both ways at rest.
    EXPECT_NEAR(narrowest(3.0, 4.0, sy), 3.5, 3 * tol);
    EXPECT_FLOAT_EQ(sy, 1.05f);
    at(5.0 + 3 * tol);
    EXPECT_FLOAT_EQ(title->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.95f);
    at(7.0 - 3 * tol);
    EXPECT_FLOAT_EQ(title->getScaleX(), 0.95f) << "it rests 2 s at either end";
    // One 7 s period after the first: 3.5 + 7 = 10.5. The slack is twice as wide here, 0.15 s
    // instead of 0.075 s.
    EXPECT_NEAR(narrowest(10.0, 11.0, sy), 10.5, 6 * tol) << "and breathes again";
    EXPECT_FLOAT_EQ(sy, 1.05f);
}

TEST_F(MenuLayoutTest, TheLevelSelectPlacesItsButtonsArrowsAndHome) {
    // Cleared before the scene is built, so that flags left by another test can't open the screen
    // on a later page.
    lvl_next[1] = false;
    lvl_next[2] = false;
    runScene(Level_screen::createScene());
    Level_screen* s = screen<Level_screen>();
    ASSERT_NE(s, nullptr);
    // Indexed by level - 1, four buttons to a row. Rows nearly repeat, but not quite: level 2
    // stands at x 537, level 6 at 547 and level 12 at 546. The table must hold at least kLevels
    // entries.
    const eng::Vec2 buttons[] = {
        {205, 748}, {537, 746}, {199, 305}, {526, 305},  //
        {205, 748}, {547, 746}, {199, 305}, {526, 305},  //
        {205, 748}, {537, 746}, {199, 305}, {546, 305},
    };
    for (int level = 1; level <= Level_screen::kLevels; ++level) {
        SCOPED_TRACE(level);
        eng::Sprite* b = s->getLevelButton(level);
        // The "level_" prefix keeps numbers apart: "level_1.png" is not the end of "level_11.png".
        EXPECT_TRUE(shows(b, "level_" + std::to_string(level) + ".png"));
        EXPECT_EQ(b->getPosition(), buttons[level - 1]);
    }
    expectPlacements(s, {
                            {"level_bg.png", {384, 512}, 0},
                            {"Complete_PopupBg.png", {384, 512}, 0},
                            {"inner_next.png", {715, 535}, 0},
                            {"inner_prev.png", {56, 531}, 0},
                            {"level_home.png", {56, 960 + 2.6f * 44}, 0},
                        });
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleX(), 1.0f);
    // The layer itself is squeezed to 0.8 in height, so the stretched backgrounds end up at 1.26 *
    // 0.8 = 1.008, close to their natural height.
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.26f);
    EXPECT_FLOAT_EQ(childShowing(s, "Complete_PopupBg.png")->getScaleY(), 1.26f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);

    ASSERT_NE(s->getCelebration(), nullptr);
    EXPECT_EQ(s->getCelebration()->getLocalZOrder(), 100);
    auto* more = childOfType<MoreAppBTNCommon>(s);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getLocalZOrder(), 1);
    EXPECT_EQ(more->getButton()->getPosition(), eng::Vec2(768 - 65, 1024 - 10));
}

}  // namespace
