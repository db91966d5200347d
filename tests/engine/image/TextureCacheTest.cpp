#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/image/TextureCache.h"
#include "tests/engine/image/ImageFixture.h"

using eng::Color4B;
using eng::Texture2D;
using eng::TextureCache;

namespace {

class TextureCacheTest : public ImageFixture {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, LoadsOnceKeyedByFullPath) {
    ASSERT_TRUE(writePng(asset("box.png"), 4, 3, Color4B(255, 0, 0, 128)));
    Texture2D* byName = cache()->addImage("box.png");
    ASSERT_FALSE(byName->isEmpty());
    EXPECT_EQ(byName->getPixelsWide(), 4);
    EXPECT_EQ(byName->getPixelsHigh(), 3);
    EXPECT_EQ(byName->getContentSize(), eng::Size(4, 3));
    EXPECT_EQ(byName->getPath(), asset("box.png"));
    // The last pixel of the 4 × 3 picture, so a wrong row length would show.
    EXPECT_EQ(byName->getPixel(3, 2), Color4B(128, 0, 0, 128));  // premultiplied

    // The short name and the full path must lead to the same entry; the count of 1 below confirms
    // that no second one was made.
    EXPECT_EQ(cache()->addImage(asset("box.png")), byName);
    EXPECT_EQ(cache()->getTextureForKey(asset("box.png")), byName);
    EXPECT_EQ(cache()->getTextureForKey("box.png"), byName);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    // Neither addImage nor getTextureForKey leaves a reference behind for the caller.
    EXPECT_EQ(byName->getReferenceCount(), 1u);  // the cache's own
}

TEST_F(TextureCacheTest, MissingOrBadPictureGivesAnEmptyTextureLoggedOncePerPath) {
    ASSERT_TRUE(writeBytes(asset("bad.png"), {'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    for (const char* name : {"absent.png", "bad.png"}) {
        SCOPED_TRACE(name);
        clearLog();
        // Repeated because the load fails anew on each call while the log must stay at one line.
        // The result is empty but not null, so callers can use it without a check.
        for (int i = 0; i < 3; ++i) {
            Texture2D* t = cache()->addImage(name);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isEmpty());
            EXPECT_EQ(t->getContentSize(), eng::Size(0, 0));
            EXPECT_EQ(t->getData(), nullptr);
        }
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_EQ(cache()->getTextureForKey(name), nullptr);
    }
}

TEST_F(TextureCacheTest, AStandInIsAskedForWithTheProblemAndNeverCached) {
    ASSERT_TRUE(writeBytes(asset("bad.png"), {'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    ASSERT_TRUE(writePng(asset("good.png"), 2, 2, Color4B(0, 255, 0, 255)));
    // The provider lambda refers to this local list, so it may be called only while the test body
    // runs.
    std::vector<std::pair<std::string, TextureCache::ImageProblem>> asked;
    cache()->setMissingImageProvider([&](const std::string& name, TextureCache::ImageProblem p) {
        asked.emplace_back(name, p);
        return eng::RefPtr<Texture2D>(Texture2D::createWithData(
            std::vector<uint8_t>(3 * 3 * 4, 255), 3, 3));
    });
    const struct {
        const char* name;
        int width;
        bool asked;
        TextureCache::ImageProblem problem;
        size_t logged;  // a missing picture with a stand-in is expected; a bad one is not
    } cases[] = {
        {"good.png", 2, false, {}, 0},
        {"absent.png", 3, true, TextureCache::ImageProblem::Missing, 0},
        {"bad.png", 3, true, TextureCache::ImageProblem::Undecodable, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // The second round shows the difference: good.png is served again without the provider,
        // while the other two must ask it afresh.
        for (int i = 0; i < 2; ++i) {
            asked.clear();
            EXPECT_EQ(cache()->addImage(c.name)->getPixelsWide(), c.width);
            // Asserted, not just expected, because asked[0] is read below.
            ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << "asked every time: nothing is cached";
            if (c.asked) {
                EXPECT_EQ(asked[0].first, c.name);
                EXPECT_EQ(asked[0].second, c.problem);
            }
        }
        EXPECT_EQ(logLines().size(), c.logged);
    }
    // Only good.png was stored, despite six calls.
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

// The failure must not be remembered as an answer: once the file exists, the same name has to load
// it.
TEST_F(TextureCacheTest, PictureWrittenAfterAFailedLoadIsFound) {
    EXPECT_TRUE(cache()->addImage("later.png")->isEmpty());
    ASSERT_TRUE(writePng(asset("later.png"), 2, 2, Color4B(0, 255, 0, 255)));
    Texture2D* t = cache()->addImage("later.png");
    EXPECT_FALSE(t->isEmpty());
    EXPECT_EQ(t->getPixel(0, 0), Color4B(0, 255, 0, 255));
}

// A holder stands for a sprite: it keeps its own reference.
TEST_F(TextureCacheTest, EmptyingTheCacheKeepsTexturesInUseAndReloadsRewrittenFiles) {
    ASSERT_TRUE(writePng(asset("photo.png"), 2, 2, Color4B(255, 0, 0, 255)));
    ASSERT_TRUE(writePng(asset("spare.png"), 1, 1, Color4B(0, 0, 0, 255)));
    // Adds a second reference to the cache's own. removeAllTextures gives up one of the two, which
    // leaves the count of 1 checked below.
    eng::RefPtr<Texture2D> held(cache()->addImage("photo.png"));
    cache()->addImage("spare.png");

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    ASSERT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixel(1, 1), Color4B(255, 0, 0, 255));

    // Size and colour both differ from the first version, so old pixels cannot pass for new ones.
    ASSERT_TRUE(writePng(asset("photo.png"), 3, 1, Color4B(0, 0, 255, 255)));
    Texture2D* fresh = cache()->addImage("photo.png");
    // A dependable comparison because `held` is still alive: the new texture cannot have been
    // given the same address.
    EXPECT_NE(fresh, held.get());
    EXPECT_EQ(fresh->getPixelsWide(), 3);
    EXPECT_EQ(fresh->getPixel(0, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(held->getPixel(0, 0), Color4B(255, 0, 0, 255));
}

// Being unused means that the cache holds the last reference: b.png has a count of 1 and goes,
// a.png has 2 and stays.
TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNothingElseHolds) {
    ASSERT_TRUE(writePng(asset("a.png"), 1, 1, Color4B(1, 1, 1, 255)));
    ASSERT_TRUE(writePng(asset("b.png"), 1, 1, Color4B(2, 2, 2, 255)));
    eng::RefPtr<Texture2D> held(cache()->addImage("a.png"));
    cache()->addImage("b.png");

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);

    // Removal by key, in contrast, drops the entry even while someone holds the texture; the
    // holder's reference keeps it alive.
    cache()->removeTextureForKey("a.png");
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    cache()->removeTextureForKey("a.png");  // absent: harmless
}

}  // namespace
