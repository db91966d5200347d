#pragma once

// The serving scene's tests share this: its pictures at plausible sizes, in solid colours
// where a test reads pixels back (the brushes and masks opaque white, so that they erase or
// keep fully), and the child's moves step by step, each lock waited out.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "MilkshakeKit.h"
#include "engine/core/input/Device.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "tests/support/PngFixture.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/ScaleRotSprite.h"

namespace milkshake_test {

const eng::Color4B kBackgroundColour(90, 90, 90, 255);
const eng::Color4B kFrontColour(0, 160, 0, 255);
const eng::Color4B kGlassColour(0, 0, 255, 255);
const eng::Color4B kJuiceColour(250, 150, 0, 255);
const eng::Color4B kCreamColour(255, 100, 180, 255);
const eng::Color4B kFruitColour(0, 220, 220, 255);
const eng::Color4B kStickerColour(200, 0, 200, 255);
const eng::Color4B kStrawColour(240, 240, 0, 255);
const eng::Color4B kWhite(255, 255, 255, 255);

constexpr int kGlassW = 160, kGlassH = 260;
constexpr int kInsideW = 120, kInsideH = 200;
constexpr int kCreamW = 250, kCreamH = 210;
constexpr int kBagW = 80, kBagH = 120;

class ServingFixture : public MilkshakeFixture {
protected:
    void SetUp() override {
        MilkshakeFixture::SetUp();
        resetItemDone();
        usedJuice = 3;
        solid("Bowl_view_Bg.png", 768, 1024, kBackgroundColour);
        solid("Jug_Brush.png", 300, 400, kWhite);
        solid("brush1.png", 10, 10, kWhite);
        for (int n = 1; n <= serving::kGlasses; ++n) {
            framed(milkshake::formatName("Glass_%d_1.png", n), kGlassW, kGlassH, kGlassColour);
            solid(milkshake::formatName("Glass_%d_2.png", n), kGlassW, kGlassH, kFrontColour);
            solid(milkshake::formatName("Glass_%d_3.png", n), kInsideW, kInsideH, kWhite);
        }
        for (int j = 1; j <= 9; ++j)
            solid(milkshake::formatName("Juice_%d.png", j), 300, 300, kJuiceColour);
        for (int k = 1; k <= serving::kCreams; ++k) {
            solid(milkshake::formatName("used_rander_%d.png", k), kCreamW, kCreamH, kCreamColour);
            picture(milkshake::formatName("phase_4_cream_used_%d.png", k), 200, 200);
        }
        halfWhite("IceCeramBrush.png", kCreamW, kCreamH);
        picture("phase_4_package.png", kBagW, kBagH);
        picture("Indication1.png", 100, 100);
        for (int i = 1; i <= 10; ++i) {
            picture(milkshake::formatName("Pipe_%d.png", i), 40, 200);
            solid(milkshake::formatName("Pipe_%d copy.png", i), 20, 300, kStrawColour);
            solid(milkshake::formatName("Common_Decoration_fruit_%d.png", i), 40, 40, kFruitColour);
        }
        for (int i = 1; i <= 12; ++i)
            solid(milkshake::formatName("Common_Decoration_candy_%d.png", i), 40, 40, kFruitColour);
        for (int i = 1; i <= 8; ++i)
            solid(milkshake::formatName("Common_Decoration_stikers_%d.png", i), 40, 40,
                  kStickerColour);
        picture("stiker_frame.png", 60, 60);
        picture("setting_close.png", 20, 20);
        picture("setting_update.png", 20, 20);
        picture("img_eat.png", 100, 100);
        picture("img_gift.png", 100, 100);
        for (int b = 1; b <= 3; ++b) {
            solid(milkshake::formatName("eatBrush_%d.png", b), 40, 40, kWhite);
            picture(milkshake::formatName("eat_bite_%d.png", b), 40, 40);
        }
    }
    void TearDown() override {
        isStikerInUse = isStikerTap = false;
        MilkshakeFixture::TearDown();
    }

    // --- pictures ----------------------------------------------------------------------
    // Each picture is encoded once per program: the fixture writes many for every test.
    enum class Shape { Solid, Framed, HalfWhite };
    void shaped(const std::string& name, int w, int h, eng::Color4B colour, Shape shape) {
        static std::map<std::tuple<int, int, uint32_t, Shape>, std::vector<uint8_t>> encoded;
        const uint32_t rgba = uint32_t(colour.r) << 24 | colour.g << 16 | colour.b << 8 | colour.a;
        std::vector<uint8_t>& png = encoded[{w, h, rgba, shape}];
        if (png.empty()) png = encodePng(w, h, pixels(w, h, colour, shape));
        ASSERT_TRUE(writeBytes(assetDir() + name, png));
    }
    static std::vector<uint8_t> pixels(int w, int h, eng::Color4B colour, Shape shape) {
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool border = x < 4 || x >= w - 4 || y < 4 || y >= h - 4;
                if (shape == Shape::Framed && !border) continue;
                if (shape == Shape::HalfWhite && x >= w / 2) continue;
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
        return rgba;
    }
    void solid(const std::string& name, int w, int h, eng::Color4B colour) {
        shaped(name, w, h, colour, Shape::Solid);
    }
    // A border of 4 in the colour around a transparent inside.
    void framed(const std::string& name, int w, int h, eng::Color4B colour) {
        shaped(name, w, h, colour, Shape::Framed);
    }
    // Opaque white on the left half, transparent on the right.
    void halfWhite(const std::string& name, int w, int h) {
        shaped(name, w, h, kWhite, Shape::HalfWhite);
    }
    static void expectNear(const eng::Vec2& seen, const eng::Vec2& expected, float within = 0.01f) {
        EXPECT_NEAR(seen.x, expected.x, within);
        EXPECT_NEAR(seen.y, expected.y, within);
    }
    std::string written(const std::string& name) const { return writableDir() + name; }
    bool exists(const std::string& name) const { return readPng(written(name)).ok; }

    // --- the child's moves ---------------------------------------------------------------
    // Built; its opening voice has spoken.
    Phase3_Part6* openServing() {
        Phase3_Part6* s = open<Phase3_Part6>();
        advance(0.3 + 2 * frame());
        return s;
    }
    // The glass panel's next arrow, then the page's lock and the press waited out.
    void nextGlassPage(Phase3_Part6* s) {
        tapNode(s->getPanelNext());
        advance(0.5 + 2 * frame());
    }
    // Glass n picked (paging as needed); step 1 has been set up and the jar is in.
    void pickGlass(Phase3_Part6* s, int n) {
        for (int page = 0; page < (n - 1) / 2; ++page) nextGlassPage(s);
        tapNode(s->getGlass(n));
        advance(1.0 + 0.5 + 0.1 + 3 * frame());
    }
    // Tilt samples of y = `y` while the sensor is on (at most `max`); the samples given.
    int tiltUntilPoured(double y = -1, int max = 60) {
        int n = 0;
        while (eng::Device::isAccelerometerEnabled() && n < max) {
            tilt(0, y, -0.5);
            frames(1);
            ++n;
        }
        return n;
    }
    // From the poured jar to step 2's set-up and the end of its lock: the drink rises, the jar
    // leaves, the glass moves.
    void untilCreamStep() { advance(2.6 + 0.6 + 1.0 + 3 * frame()); }
    void pourByTap(Phase3_Part6* s) {
        tapNode(s->getJar());
        advance(1.0 + frame());
        untilCreamStep();
    }
    void pourByTilt() {
        advance(2.0 + 2 * frame());
        tiltUntilPoured();
        untilCreamStep();
    }
    // Glass n picked and poured by a tap: the cream panel is in.
    Phase3_Part6* toCream(int n = 1) {
        Phase3_Part6* s = openServing();
        pickGlass(s, n);
        pourByTap(s);
        return s;
    }
    void pickCream(Phase3_Part6* s, int k) {
        if (k > serving::kCreamsAPage) tapNode(s->getPanelNext());
        tapNode(s->getCreamTub(k));
        advance(0.5 + 2 * frame());
    }
    // The bag's tip: its lower left corner.
    static eng::Vec2 tipOf(const eng::Sprite* bag) {
        const eng::Size size = bag->getContentSize();
        return bag->getPosition() - eng::Vec2(size.width / 2, size.height / 2);
    }
    // Check point k in the layer's space.
    static eng::Vec2 checkPoint(Phase3_Part6* s, int k) { return inSpace(s->getCreamMarker(k), s); }
    // The bag held at its middle; returns the finger's offset from the tip.
    eng::Vec2 grabBag(Phase3_Part6* s) {
        eng::Sprite* bag = s->getCreamBag();
        downAt(s, bag->getPosition());
        return bag->getPosition() - tipOf(bag);
    }
    // The held bag's tip moved to `tip`.
    void tipTo(Phase3_Part6* s, const eng::Vec2& offset, const eng::Vec2& tip) {
        moveAt(s, tip + offset);
    }
    // The tip over every check point in turn, one move each (a move clears around where the
    // tip stood before it), then one more, and the bag let go.
    void pipeAll(Phase3_Part6* s) {
        const eng::Vec2 offset = grabBag(s);
        for (int k = 0; k < serving::kCheckPoints; ++k) tipTo(s, offset, checkPoint(s, k));
        const eng::Vec2 end = checkPoint(s, serving::kCheckPoints - 1) + eng::Vec2(30, 0);
        tipTo(s, offset, end);
        upAt(s, end + offset);
        advance(0.5 + frame());
    }
    // The next button's squash, the step change and the new step's set-up.
    void tapNext(Phase3_Part6* s) {
        tapNode(s->getNextButton());
        advance(0.6 + 0.5 + 3 * frame());
    }
    // Cream 1 piped and baked: the fruit panel is up and open to touches.
    Phase3_Part6* toDecoration(int glass = 1) {
        Phase3_Part6* s = toCream(glass);
        pickCream(s, 1);
        pipeAll(s);
        tapNext(s);
        advance(1.0 + frame());
        return s;
    }
    // Item `i` of the panel shown (its page shown), and the next button's 1 s wait.
    void pickSlot(Phase3_Part6* s, int i) {
        tapNode(s->getSlot(i - 1));
        advance(1.2 + 2 * frame());
    }
    // The next step's panel up and open.
    void nextPanel(Phase3_Part6* s) {
        tapNext(s);
        advance(1.0 + frame());
    }
    // A fruit, a topping, a straw, a sticker: the eat and gift buttons have risen.
    Phase3_Part6* toPopup(int glass = 1) {
        Phase3_Part6* s = toDecoration(glass);
        pickSlot(s, 1);
        nextPanel(s);
        pickSlot(s, 2);
        nextPanel(s);
        pickSlot(s, 3);
        nextPanel(s);
        pickSlot(s, 1);
        tapNext(s);
        advance(2.0 + frame());
        return s;
    }
    // Eat tapped and waited for until eat mode.
    Phase3_Part6* toEatMode(int glass = 1) {
        Phase3_Part6* s = toPopup(glass);
        tapNode(s->getEatButton());
        advance(2.0 + 3.0 + 3 * frame());
        return s;
    }
};

}  // namespace milkshake_test
