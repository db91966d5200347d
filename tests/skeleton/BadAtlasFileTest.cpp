// Atlas files that cannot be used, read through a node's file loading: a node without a
// skeleton and exactly one error line naming the reason, whatever is wrong with the file.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/skeleton/SkeletonTexts.h"
#include "tests/support/EngineFixture.h"

namespace {

using BadAtlasFileTest = EngineFixture;

TEST_F(BadAtlasFileTest, EachGivesANodeWithoutSkeletonAndOneErrorLine) {
    const std::string good = skeltest::heroAtlas();
    // The cut keeps 9 characters from here, "  size: 1", so the field ends inside its first number
    // and has one number instead of two. Should this text vanish from the hero atlas, find would
    // return npos, the sum would wrap to 8 and another kind of damage would be tested.
    const std::string cutAt = "  size: 10, 20";
    const struct {
        const char* what;
        // A std::string, not a pointer, because the binary case holds zero bytes and is built with
        // an explicit length of 16.
        std::string atlas;
        const char* reason;
    } cases[] = {
        {"truncated inside a field", good.substr(0, good.find(cutAt) + 9), "expected 2 numbers"},
        {"a number of the wrong type", "hero.png\nsize: 256,wide\n", "not a whole number"},
        {"fields before any page", "  xy: 2, 2\n", "page name expected"},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ""},
        {"a region the skeleton names is missing",
         "hero.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 10, 10\n", "region \"hand\" not found"},
    };
    // The skeleton file is good, so whatever goes wrong comes from the atlas.
    writeFile("hero.json", skeltest::heroJson());
    eng::Scene* scene = eng::Scene::create();
    runScene(scene);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("bad.atlas", c.atlas);
        clearLog();
        skel::SkeletonAnimation* node =
            skel::SkeletonAnimation::createWithJsonFile("hero.json", "bad.atlas", 1);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->hasSkeleton());
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0].priority, eng::LogPriority::Error);
        EXPECT_NE(logLines()[0].text.find(c.reason), std::string::npos) << logLines()[0].text;
        scene->addChild(node);
        EXPECT_EQ(node->setAnimation(0, "walk", true), nullptr);
        frames(2);
        // Using the node and playing frames must not report the failed load again.
        EXPECT_EQ(logLines().size(), 1u);
    }
}

}  // namespace
