#pragma once

// What the tests of the snow cone's later scenes share (cone, shape, juice bands,
// decorating and finish): pictures of chosen sizes and solid colours for everything those
// scenes hit-test or photograph, endless particle files, a scene of a chosen class opened
// with the chain's choices set, input at layer points, and readers of sounds and of the
// written photos.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "levels/snow_cone/ChoicePanel.h"
#include "levels/snow_cone/SnowConeState.h"
#include "tests/game/shell/BaseScreenTestKit.h"
#include "tests/support/PngFixture.h"
#include "toolkit/FinishedItemStore.h"

namespace cone {

constexpr double kFrame = 1.0 / 60;

// Solid colours of the photo fixtures (straight RGBA).
constexpr eng::Color4B kIceBlue(0, 0, 255, 255);
constexpr eng::Color4B kJuice[10] = {
    {0, 0, 0, 0},       {255, 0, 0, 255},     {0, 255, 0, 255},   {255, 255, 0, 255},
    {255, 0, 255, 255}, {0, 255, 255, 255},   {255, 128, 0, 255}, {128, 0, 255, 255},
    {0, 128, 0, 255},   {128, 128, 128, 255},
};
// The ice, colour, band and mask pictures are all this size; the bands split its rows in
// three (band 1 at the top), and the photo mask is opaque but for a 10-unit border, with a
// half-transparent strip in rows 45 to 54.
constexpr int kIceW = 120;
constexpr int kIceH = 96;
constexpr int kBandRows = 32;
constexpr int kMaskBorder = 10;

class ChainFixture : public sh2::ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override {
        layer = nullptr;
        resetSnowConeState();
        resetItemDone();
        ScreenFixture::TearDown();
    }

    // A fresh scene of class T (its layer in `layer`); the dispatcher is switched on as the
    // real ways in (transitions) leave it.
    template <class T>
    T* open() {
        director()->getEventDispatcher()->setEnabled(true);
        runScene(T::createScene());
        T* screen = this->screen<T>();
        layer = screen;
        return screen;
    }

    // --- input at layer points of the open scene ------------------------------------------
    eng::Vec2 viewAt(const eng::Vec2& layerPoint) const {
        return director()->convertToUI(layer->convertToWorldSpace(layerPoint));
    }
    // The layer point of a node's centre (the node anywhere under the layer).
    eng::Vec2 layerPointOf(const eng::Node* node) const {
        const eng::Size size = node->getContentSize();
        return layer->convertToNodeSpace(
            node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }
    void tapAt(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        tap(v.x, v.y);
    }
    void beginAt(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        touchBegin(0, v.x, v.y);
    }
    void moveTo(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        touchMove(0, v.x, v.y);
    }
    void endAt(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        touchEnd(0, v.x, v.y);
    }
    void cancelAt(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        touchCancel(0, v.x, v.y);
    }

    // --- the two-a-page panels and the ways out -----------------------------------------
    // The items shown (opacity 255), in order.
    static std::vector<int> shownItems(const snowcone::ChoicePanel& panel);
    void tapArrow(const snowcone::ChoicePanel& panel, bool forward) {
        tapAt(layerPointOf(forward ? panel.nextArrow() : panel.previousArrow()));
    }
    // From the first page: turns the pages (0.5 s lock each) to item n and taps its slot.
    void pageToAndTap(const snowcone::ChoicePanel& panel, int n);
    // The next button tapped at once: its click, the 0.6 s squash, the 0.8 s fade into a T
    // screen, and nothing of the left scene alive.
    template <class T>
    void nextInto(const eng::Node* nextButton) {
        const double t = now();
        tapAt(nextButton->getPosition());
        EXPECT_NEAR(playedAt("other button.mp3", t), t, 1.5 / 60);
        advance(0.6 + 2 * kFrame);
        auto* fade = dynamic_cast<eng::TransitionFade*>(running());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->getDuration(), 0.8);
        layer = nullptr;
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<T>(), nullptr);
        expectOnlyRunningSceneAlive();
    }
    // After a level-button tap at `t`: the interstitial 0.3 s later, the banner first when
    // asked, a 0.1 s fade to the level select, nothing of the left scene alive.
    void expectLevelSelectAfter(double t, bool banner);

    // --- sound ------------------------------------------------------------------------
    // The time of the first play of the file since `from`; -1 when none.
    double playedAt(const std::string& file, double from = 0) const {
        for (const eng::AudioEvent& e : effectsOf(file))
            if (e.time >= from - 1e-9) return e.time;
        return -1;
    }
    size_t playsOf(const std::string& file) const { return effectsOf(file).size(); }
    // The id of the last play of the file; 0 when none.
    unsigned lastIdOf(const std::string& file) const {
        const std::vector<eng::AudioEvent> plays = effectsOf(file);
        return plays.empty() ? 0 : plays.back().id;
    }
    // Plays since `from` of any of the nine praise voices.
    std::vector<std::string> praisesSince(double from) const;

    // --- files ------------------------------------------------------------------------
    PngPixels photo(const std::string& name) const { return readPng(writableDir() + name); }
    bool written(const std::string& name) const;
    // A solid picture under the asset folder, or one from straight pixels.
    void solid(const std::string& name, int w, int h, eng::Color4B colour);
    void pixels(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba);
    // The ice-sized band outline n (1 to 3): white in its third of the rows, else clear.
    static std::vector<uint8_t> bandOutline(int n);
    // The ice-sized photo mask: white, clear 10-unit border, rows 45 to 54 half transparent.
    static std::vector<uint8_t> photoMask();

    eng::Node* layer = nullptr;  // the open scene's layer
};

}  // namespace cone
