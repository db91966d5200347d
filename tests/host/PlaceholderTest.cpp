#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "host/PlaceholderArt.h"
#include "tests/host/HostTestKit.h"

namespace {

std::string solidPng(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_TRUE(eng::Image::encodePng(px.data(), w, h, true, png, &error)) << error;
    return std::string(png.begin(), png.end());
}

// A texture cache over a temporary asset folder that holds "real.png" (8 x 4) and a file
// that is not a picture, with the log captured.
class MissingImageProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("real.png", solidPng(8, 4));
        assets.write("broken.png", "not a picture");
        eng::FileUtils::getInstance()->setSearchPaths({assets.path()});
        previous = eng::setLogSink([this](const eng::LogLine& line) { log.push_back(line.text); });
    }
    void TearDown() override {
        eng::TextureCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
        art.clear();
        eng::FileUtils::destroyInstance();
        eng::setLogSink(previous);
    }
    eng::TextureCache* cache() { return eng::TextureCache::getInstance(); }
    void useArt() {
        cache()->setMissingImageProvider([this](const std::string& name, eng::TextureCache::ImageProblem p) {
            asked.push_back(name);
            return art.textureFor(name, p == eng::TextureCache::ImageProblem::Undecodable);
        });
    }

    TempFolder assets;
    PlaceholderArt art;
    std::vector<std::string> asked;
    std::vector<std::string> log;
    eng::LogSink previous;
};

}  // namespace

TEST_F(MissingImageProviderTest, AMissingOrBrokenPictureIsABoxAndOnlyTheBrokenOneIsMarked) {
    useArt();
    struct Case {
        const char* name;
        int width;          // of the texture given
        bool providerAsked;
        bool logged;
        bool damaged;       // the box drawn for a picture that is there but unreadable
    };
    const Case cases[] = {
        {"real.png", 8, false, false, false},
        {"missing.png", PlaceholderArt::kSide, true, false, false},
        {"broken.png", PlaceholderArt::kSide, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        log.clear();
        eng::Texture2D* texture = cache()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(!asked.empty(), c.providerAsked);
        EXPECT_EQ(!log.empty(), c.logged);
        if (c.providerAsked) {
            EXPECT_EQ(texture, art.textureFor(c.name, c.damaged).get());
        }
    }
    // A placeholder is never cached, so a picture that appears later is found.
    assets.write("missing.png", solidPng(2, 2));
    EXPECT_EQ(cache()->addImage("missing.png")->getPixelsWide(), 2);
}

TEST_F(MissingImageProviderTest, ASpriteOfAMissingPictureHasTheBoxSize) {
    useArt();
    eng::Sprite* sprite = eng::Sprite::create("level_1.png");
    EXPECT_EQ(sprite->getContentSize().width, PlaceholderArt::kSide);
    EXPECT_EQ(sprite->getContentSize().height, PlaceholderArt::kSide);
    EXPECT_EQ(asked, std::vector<std::string>{"level_1.png"});
    eng::AutoreleasePool::current().drain();
}

TEST_F(MissingImageProviderTest, WithoutAStandInTheEngineKeepsItsEmptyTexture) {
    // No provider, and a provider that gives nothing: empty texture, logged once per path.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            eng::TextureCache::destroyInstance();
            cache()->setMissingImageProvider([](const std::string&, eng::TextureCache::ImageProblem) {
                return eng::RefPtr<eng::Texture2D>();
            });
        }
        log.clear();
        EXPECT_TRUE(cache()->addImage("missing.png")->isEmpty());
        EXPECT_TRUE(cache()->addImage("missing.png")->isEmpty());
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST(PlaceholderArtTest, TheBoxIsAFunctionOfTheName) {
    const auto a = PlaceholderArt::draw("mainscreen_playbtn.png");
    EXPECT_EQ(a.size(), size_t(PlaceholderArt::kSide) * PlaceholderArt::kSide * 4);
    EXPECT_EQ(a, PlaceholderArt::draw("mainscreen_playbtn.png"));
    EXPECT_NE(a, PlaceholderArt::draw("mainscreen_playbtn2.png"));
    // Opaque everywhere, so the boxes hide what is under them as the art would.
    for (size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], 255);

    const eng::Color3B c = PlaceholderArt::colourFor("level_1.png");
    const auto b = PlaceholderArt::draw("level_1.png");
    const size_t inside = (size_t(10) * PlaceholderArt::kSide + 10) * 4;  // above the band
    EXPECT_EQ(b[inside], c.r);
    EXPECT_EQ(b[inside + 1], c.g);
    EXPECT_EQ(b[inside + 2], c.b);
    EXPECT_EQ(PlaceholderArt::label("Sprites/level_1.png"), "level_1");
    EXPECT_EQ(PlaceholderArt::label("noext"), "noext");
}

TEST(PlaceholderArtTest, ADamagedBoxIsFramedAndCrossedInRedAndKeepsItsName) {
    const std::string name = "mainscreen_playbtn.png";
    const auto plain = PlaceholderArt::draw(name);
    const auto damaged = PlaceholderArt::draw(name, true);
    ASSERT_EQ(damaged.size(), plain.size());
    const eng::Color3B red = PlaceholderArt::damageColour();
    auto at = [](const std::vector<uint8_t>& px, int x, int y) {
        const size_t i = (size_t(y) * PlaceholderArt::kSide + x) * 4;
        return eng::Color3B(px[i], px[i + 1], px[i + 2]);
    };
    const int last = PlaceholderArt::kSide - 1;
    for (auto [x, y] : {std::pair{0, 0}, {3, 50}, {last, last}, {20, 20}, {79, 20}, {last - 20, 80}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(at(damaged, x, y), red);
        EXPECT_NE(at(plain, x, y), red);
    }
    // The band with the name is drawn over the cross, as in the plain box.
    const int mid = PlaceholderArt::kSide / 2;
    for (int x = 10; x < 90; ++x) EXPECT_EQ(at(damaged, x, mid), at(plain, x, mid)) << x;
    for (size_t i = 3; i < damaged.size(); i += 4) ASSERT_EQ(damaged[i], 255);

    {
        PlaceholderArt art;
        EXPECT_NE(art.textureFor(name, true).get(), art.textureFor(name).get());
        EXPECT_EQ(art.textureFor(name, true).get(), art.textureFor(name, true).get());
    }
    // The boxes were made autoreleased, as the engine makes textures: they go with the pool.
    eng::AutoreleasePool::current().drain();
}

TEST(PlaceholderArtTest, TheNameIsWrittenInTheBand) {
    // White text pixels exist only when there is text; the band itself is darker.
    auto whitePixels = [](const std::vector<uint8_t>& px) {
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
        return n;
    };
    EXPECT_EQ(whitePixels(PlaceholderArt::draw("")), 0);
    EXPECT_GT(whitePixels(PlaceholderArt::draw("IS_OK.png")), 0);
    EXPECT_GT(whitePixels(PlaceholderArt::draw("IS_OK.png")), whitePixels(PlaceholderArt::draw("I.png")));
}
