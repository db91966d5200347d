/*
 * Prepares the picture and particle files the snow cone scenes load and gives their tests shared
 * checks. Set-up resets the chain's state, then writes generated images into the asset directory,
 * where the pixel builders paint the bands and mask that photo tests can read back. The remaining
 * helpers drive a choice panel by taps, or compare recorded sounds and platform calls with the
 * test clock. Times passed to them are readings of that clock, not durations.
 */
#include "ConeChainKit.h"

#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "levels/chain/PartScene.h"
#include "levels/snow_cone/SnowConeTables.h"
#include "shell/Level_screen.h"
#include "toolkit/AssetName.h"
#include "toolkit/FinishedItemStore.h"

namespace cone {

namespace {

const eng::Color4B kGrey(150, 150, 150, 255);

// A duration of -1 keeps the emitter running until something stops it, so an effect cannot end by
// itself in the middle of a test.
const char* const kEndlessParticles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>duration</key><real>-1</real>"
    "<key>maxParticles</key><integer>20</integer>"
    "<key>particleLifespan</key><real>0.5</real>"
    "</dict></plist>";

// Builds a tightly packed RGBA buffer, row 0 first, by asking the callback for each pixel. The
// size_t casts keep the size and index arithmetic out of int.
std::vector<uint8_t> rows(int w, int h, const std::function<eng::Color4B(int x, int row)>& at) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = at(x, y);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return rgba;
}

}  // namespace

void ChainFixture::SetUp() {
    ScreenFixture::SetUp();
    resetSnowConeState();
    resetItemDone();
    const std::vector<std::pair<std::string, std::pair<int, int>>> sizes = {
        {"next.png", {100, 100}},
        {"CommonPanel_Next.png", {60, 60}},
        {"CommonPanel_Previous.png", {60, 60}},
        {"p2_s1_bowl_1.png", {200, 150}},
        {"spoon.png", {120, 60}},
        {"Spoon_In_ice.png", {40, 20}},
        {"Ph4_Knife new.png", {150, 60}},
    };
    for (const auto& [file, size] : sizes) picture(file, size.first, size.second);
    for (int k = 1; k <= 12; ++k) {
        solid(assetName("Choise_Cones_%d.png", k), 200, 300, kGrey);
        solid(assetName("Choise_Part_%d_%d.png", k, k), 200, 300, kGrey);
    }
    for (int i = 1; i <= 4; ++i) {
        picture(assetName("corn_ice%d.png", i), 100, 40);
        picture(assetName("Bowl_ice%d.png", i), 100, 50);
    }
    // Function statics: encoded in the first SetUp and reused by later tests. All five shapes
    // share the one mask.
    static const std::vector<uint8_t> mask = encodePng(kIceW, kIceH, photoMask());
    static const std::vector<uint8_t> outlines[3] = {encodePng(kIceW, kIceH, bandOutline(1)),
                                                     encodePng(kIceW, kIceH, bandOutline(2)),
                                                     encodePng(kIceW, kIceH, bandOutline(3))};
    for (int j = 1; j <= 5; ++j) {
        picture(assetName("Make_ice_patten_%d.png", j), 100, 80);
        solid(assetName("Choise_ice_%d_1.png", j), kIceW, kIceH, kIceBlue);
        writeBytes(assetDir() + assetName("Choise_Ice_Masking_%d.png", j), mask);
        // Juice colours are numbered from 1, so kJuice needs an entry at index 9.
        for (int k = 1; k <= 9; ++k)
            solid(assetName("Choise_Ice_Color_%d_%d.png", j, k), kIceW, kIceH, kJuice[k]);
    }
    // File numbers start at 0 but bands at 1: band 1 goes to cut_shadow0.png, band 3 to
    // cut_shadow2.png.
    for (int n = 1; n <= 3; ++n)
        writeBytes(assetDir() + assetName("cut_shadow%d.png", n - 1), outlines[n - 1]);
    for (int k = 1; k <= 9; ++k) {
        picture(assetName("L4_Color_%d_2.png", k), 360, 200);
        // Piece 2 is left out because it was just written at its larger size.
        for (int piece : {1, 3, 4, 5, 6, 7})
            picture(assetName("L4_Color_%d_%d.png", k, piece), 40, 40);
        for (int f = 1; f <= 4; ++f) picture(assetName("Pouring_%d_%d.png", k, f), 30, 150);
    }
    for (const char* plist : {"icePour.plist", "Kife_Partical.plist", "Kife_Partical1.plist"})
        writeFile(plist, kEndlessParticles);
}

// Each picture is encoded once per program; every test writes the bytes again.
void ChainFixture::solid(const std::string& name, int w, int h, eng::Color4B colour) {
    static std::map<std::tuple<int, int, uint32_t>, std::vector<uint8_t>> encoded;
    // Packs the colour into one key part, red highest: kGrey gives 0x969696FF. Red is cast first
    // so that its shift cannot reach a sign bit.
    const uint32_t rgba = uint32_t(colour.r) << 24 | colour.g << 16 | colour.b << 8 | colour.a;
    // A new key yields an empty vector, which marks a picture still to be encoded.
    auto& png = encoded[{w, h, rgba}];
    if (png.empty()) png = encodePng(w, h, solidPixels(w, h, colour));
    ASSERT_TRUE(writeBytes(assetDir() + name, png)) << name;
}

// Encodes on every call, without the cache; rgba must hold w * h * 4 bytes.
void ChainFixture::pixels(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
    ASSERT_TRUE(writeBytes(assetDir() + name, encodePng(w, h, rgba))) << name;
}

// White where the row falls in band n, counted from 1: n = 2 covers rows kBandRows to 2 *
// kBandRows - 1.
std::vector<uint8_t> ChainFixture::bandOutline(int n) {
    return rows(kIceW, kIceH, [n](int, int row) {
        return row / kBandRows == n - 1 ? eng::Color4B(255, 255, 255, 255) : eng::Color4B();
    });
}

std::vector<uint8_t> ChainFixture::photoMask() {
    return rows(kIceW, kIceH, [](int x, int row) {
        if (x < kMaskBorder || x >= kIceW - kMaskBorder || row < kMaskBorder ||
            row >= kIceH - kMaskBorder)
            return eng::Color4B();
        // A half-transparent strip, rows 45 to 54, lets a test tell blended alpha from a plain
        // cut-out. The border test comes first, so the strip stops at the border.
        if (row >= 45 && row < 55) return eng::Color4B(255, 255, 255, 128);
        return eng::Color4B(255, 255, 255, 255);
    });
}

// Keeps the order of the events and any repeats. The tiny tolerance admits a sound played at
// exactly `from` despite rounding.
std::vector<std::string> ChainFixture::praisesSince(double from) const {
    std::set<std::string> praise;
    for (uint32_t i = 0; i < 9; ++i) praise.insert(PartScene::kPraiseVoices[i]);
    std::vector<std::string> out;
    for (const eng::AudioEvent& e : events(eng::AudioEvent::Kind::PlayEffect))
        if (e.time >= from - 1e-9 && praise.count(e.file)) out.push_back(e.file);
    return out;
}

// Only full opacity counts, so an item still fading is left out.
std::vector<int> ChainFixture::shownItems(const snowcone::ChoicePanel& panel) {
    std::vector<int> out;
    for (int n = 1; n <= panel.count(); ++n)
        if (panel.item(n)->getOpacity() == 255) out.push_back(n);
    return out;
}

// Expects the panel on its first page, with two items to a page: n = 5 is on page 3, so the arrow
// is tapped twice; n = 1 or 2 needs no arrow.
void ChainFixture::pageToAndTap(const snowcone::ChoicePanel& panel, int n) {
    for (int page = 1; page < (n + 1) / 2; ++page) {
        tapArrow(panel, true);
        advance(0.55);
    }
    tapAt(snowcone::ChoicePanel::slot(n));
}

// Call within 0.35 s of t, with earlier platform calls cleared, since exactly one interstitial is
// accepted. The clock stops at t + 0.35, inside the 0.1 s fade that starts near t + 0.3, so the
// transition is still the running scene.
void ChainFixture::expectLevelSelectAfter(double t, bool banner) {
    advance(t + 0.35 - now());
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - t, 0.3, 1.5 / 60);
    EXPECT_EQ(callsOf("adshow").size(), banner ? 1u : 0u);
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.1);
    // The old scene is destroyed once the fade settles, so the fixture's pointer is dropped first.
    layer = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// True only if the file decodes as a PNG; mere existence is not enough.
bool ChainFixture::written(const std::string& name) const {
    return readPng(writableDir() + name).ok;
}

}  // namespace cone
