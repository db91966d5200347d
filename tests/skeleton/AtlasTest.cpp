/*
 * Parses atlas texts held in memory and checks both outcomes: regions with the right fields, or
 * null with a reason in the error string. The shared hero text uses the older field form and
 * kNewForm describes the same four regions in the newer one, so a change to a region in one text
 * must be made in the other too.
 */
#include <gtest/gtest.h>

#include "skeleton/Atlas.h"
#include "tests/skeleton/SkeletonTexts.h"

using skel::Atlas;
using skel::AtlasRegion;

namespace {

// The newer field form, with a second page.
const char* const kNewForm =
    "hero.png\n"
    "size:256,128\n"
    "filter:Linear,MipMapLinearLinear\n"
    "pma:true\n"
    "body\n"
    "bounds:2,2,100,100\n"
    "hand\n"
    "bounds:104,2,10,20\n"
    "offsets:1,2,12,22\n"
    "rotate:90\n"
    "hand_open\n"
    "bounds:130,2,30,30\n"
    "cloth\n"
    "bounds:170,2,10,10\n"
    "\n"
    "hero2.png\n"
    "size:64,64\n"
    "extra\n"
    "bounds:0,0,8,8\n"
    "split:1,1,1,1\n";

TEST(AtlasTest, OldAndNewFieldFormsGiveTheSameRegions) {
    std::string error;
    auto oldForm = Atlas::parse(skeltest::heroAtlas(), &error);
    ASSERT_NE(oldForm, nullptr) << error;
    auto newForm = Atlas::parse(kNewForm, &error);
    ASSERT_NE(newForm, nullptr) << error;

    ASSERT_EQ(oldForm->getPages().size(), 1u);
    const skel::AtlasPage& page = oldForm->getPages()[0];
    EXPECT_EQ(page.name, "hero.png");
    EXPECT_EQ(page.width, 256);
    EXPECT_EQ(page.height, 128);
    EXPECT_EQ(page.format, "RGBA8888");
    EXPECT_EQ(page.minFilter, "Linear");
    // The filter field names the minifying filter first and the magnifying one second.
    EXPECT_EQ(page.magFilter, "MipMapLinearLinear");
    EXPECT_EQ(page.repeat, "none");
    EXPECT_TRUE(newForm->getPages()[0].premultipliedAlpha);

    // Only the regions present in both texts are compared; "extra" exists in the new form alone.
    for (const char* name : {"body", "hand", "hand_open", "cloth"}) {
        const AtlasRegion* a = oldForm->findRegion(name);
        const AtlasRegion* b = newForm->findRegion(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->page, b->page) << name;
        EXPECT_EQ(a->x, b->x) << name;
        EXPECT_EQ(a->y, b->y) << name;
        EXPECT_EQ(a->width, b->width) << name;
        EXPECT_EQ(a->height, b->height) << name;
        EXPECT_EQ(a->originalWidth, b->originalWidth) << name;
        EXPECT_EQ(a->originalHeight, b->originalHeight) << name;
        EXPECT_EQ(a->offsetX, b->offsetX) << name;
        EXPECT_EQ(a->degrees, b->degrees) << name;
    }
    const AtlasRegion* hand = oldForm->findRegion("hand");
    EXPECT_EQ(hand->degrees, 90);
    // The packed hand is 10 x 20, and the new form's "offsets:1,2,12,22" gives offset 1, 2 and
    // then original size 12 x 22.
    EXPECT_EQ(hand->originalWidth, 12);
    EXPECT_EQ(hand->offsetY, 2);
    // Without "orig", the original size is the packed size.
    EXPECT_EQ(oldForm->findRegion("cloth")->originalWidth, 10);

    ASSERT_EQ(newForm->getPages().size(), 2u);
    // A region refers to its page by index in order of appearance, so the second page is 1.
    EXPECT_EQ(newForm->findRegion("extra")->page, 1);
    EXPECT_EQ(newForm->findRegion("nothing"), nullptr);
}

TEST(AtlasTest, MalformedTextIsRefusedWithAReason) {
    // The reason is only a part of the expected message. 99999999999 does not fit a 32-bit int and
    // must be refused, not wrapped.
    const struct {
        const char* what;
        const char* text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no pages"},
        {"blank lines only", "\n\n  \n", "no pages"},
        {"field before any page", "size: 2,2\n", "page name expected"},
        {"bad number", "p.png\nsize: 2,x\n", "not a whole number"},
        {"too few numbers", "p.png\nr\n  xy: 3\n", "expected 2 numbers"},
        {"number too large", "p.png\nr\n  index: 99999999999\n", "not a whole number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
