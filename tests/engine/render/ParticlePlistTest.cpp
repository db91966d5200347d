/*
 * Checks the path from property list text to a particle configuration. PlistReader turns text into
 * a tree of PlistValue objects or refuses it with an error, PlistValue converts its text into
 * numbers on request, and ParticleConfig::fromPlist picks the emitter fields out of the tree. A
 * refused text stops at the reader, whereas a bad field only adds its name to a list of problems
 * and keeps its default. The tests follow the same order, from reader to value to configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleConfig.h"
#include "engine/render/PlistReader.h"

namespace eng {
namespace {

// Wraps the entries in the XML header, document type and root dictionary of a property list, so a
// test writes only the keys and values it is about.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           dictBody + "</dict></plist>";
}

TEST(PlistReaderTest, ReadsEveryValueKindOfADictionary) {
    PlistValue root;
    std::string error;
    // Covers the scalar kinds, both containers, an escaped character and a comment between
    // entries, which must not upset the pairing of keys with values.
    ASSERT_TRUE(PlistReader::parse(plist("<key>r</key><real>1.5</real>"
                                         "<key>i</key><integer>-7</integer>"
                                         "<key>s</key><string>a &amp; b</string>"
                                         "<key>t</key><true/><key>f</key><false/>"
                                         "<!-- a comment between entries -->"
                                         "<key>a</key><array><integer>1</integer><string>x</string></array>"
                                         "<key>d</key><dict><key>inner</key><real>2</real></dict>"),
                                   root, error))
        << error;
    ASSERT_TRUE(root.isDict());
    // Integers and reals are both read through asNumber(), which returns an optional.
    // Dereferencing it relies on the entry being present and numeric.
    EXPECT_EQ(*root.find("r")->asNumber(), 1.5);
    EXPECT_EQ(*root.find("i")->asNumber(), -7);
    EXPECT_EQ(*root.find("s")->asString(), "a & b");
    EXPECT_EQ(*root.find("t")->asBool(), true);
    EXPECT_EQ(*root.find("f")->asBool(), false);
    ASSERT_EQ(root.find("a")->elements().size(), 2u);
    EXPECT_EQ(root.find("a")->elements()[1].text(), "x");
    EXPECT_EQ(*root.find("d")->find("inner")->asNumber(), 2);
    // A missing key gives a null pointer, so a caller has to check before using the result.
    EXPECT_EQ(root.find("absent"), nullptr);
}

TEST(PlistReaderTest, RefusesWhatIsNotAPropertyList) {
    // Both loops run kMaxDepth + 2 times, so the arrays are balanced and well formed and can be
    // refused only for their depth.
    std::string deep;
    for (int i = 0; i <= PlistReader::kMaxDepth + 1; ++i) deep += "<array>";
    for (int i = 0; i <= PlistReader::kMaxDepth + 1; ++i) deep += "</array>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not XML", "this is not xml at all {"},
        {"truncated", "<plist><dict><key>a</key><real>1</re"},
        {"empty input", ""},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"key without value", plist("<key>lonely</key>")},
        {"value where a key belongs", plist("<real>1</real><real>2</real>")},
        {"nesting too deep", "<plist>" + deep + "</plist>"},
    };
    for (const auto& [name, text] : cases) {
        // The root starts as a dictionary, so finding it as None afterwards proves that a failed
        // parse clears the old value instead of leaving it in place.
        PlistValue root = PlistValue::dict();
        std::string error;
        EXPECT_FALSE(PlistReader::parse(text, root, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(root.type(), PlistValue::Type::None) << name;
    }
}

TEST(PlistReaderTest, NeverResolvesDeclaredEntities) {
    PlistValue root;
    std::string error;
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY leak SYSTEM \"file:///etc/passwd\">]>"
        "<plist><dict><key>k</key><string>&leak;</string></dict></plist>";
    // Either outcome is accepted: the reader may refuse the text or parse it. If it parses, the
    // value must not hold the contents of the file that the entity names, which the text "root:"
    // would reveal.
    if (PlistReader::parse(text, root, error)) {
        EXPECT_EQ(root.find("k")->text().find("root:"), std::string::npos);
    }
}

TEST(PlistValueTest, NumbersAreReadWhollyOrNotAtAll) {
    // Spaces around the number, a leading plus sign and an exponent are accepted. Trailing
    // characters, a decimal comma, the words nan and inf, and 1e999, which exceeds the range of a
    // double, give no value instead of a partial one.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"1.5", 1.5},       {" 2 ", 2.0},         {"+3", 3.0},         {"-0.25", -0.25}, {"1e3", 1000.0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"1e999", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PlistValue::scalar(PlistValue::Type::Real, text).asNumber(), expected) << "'" << text << "'";
    }
    // The conversion looks at the text, not at the declared kind, so a number stored as a string
    // still counts. A dictionary has no such text and gives no value.
    EXPECT_EQ(PlistValue::scalar(PlistValue::Type::String, "12").asNumber(), 12.0);
    EXPECT_EQ(PlistValue::dict().asNumber(), std::nullopt);
}

TEST(ParticleConfigTest, ReadsTheEmitterFields) {
    PlistValue root;
    std::string error;
    // The key names differ from the field names: finishColor becomes endColor, maxParticles
    // becomes totalParticles, and the axis is a lower case letter at the end, as in gravityy. The
    // speed is given as a string on purpose.
    ASSERT_TRUE(PlistReader::parse(plist("<key>duration</key><real>0.5</real>"
                                         "<key>maxParticles</key><integer>80</integer>"
                                         "<key>particleLifespan</key><real>2</real>"
                                         "<key>particleLifespanVariance</key><real>0.5</real>"
                                         "<key>emissionRate</key><real>40</real>"
                                         "<key>textureFileName</key><string>star.png</string>"
                                         "<key>startColorRed</key><real>0.25</real>"
                                         "<key>finishColorAlpha</key><real>1.7</real>"
                                         "<key>sourcePositionVariancex</key><real>30</real>"
                                         "<key>angle</key><real>270</real>"
                                         "<key>speed</key><string>120</string>"
                                         "<key>gravityy</key><real>-300</real>"
                                         "<key>emitterType</key><integer>1</integer>"
                                         "<key>someEditorOnlyKey</key><string>skipped</string>"),
                                   root, error));
    std::vector<std::string> problems;
    ParticleConfig c = ParticleConfig::fromPlist(root, problems);
    // Neither the unknown editor key nor the colour value above 1 counts as a problem: the first
    // is skipped and the second is clamped.
    EXPECT_TRUE(problems.empty());
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.totalParticles, 80);
    EXPECT_FLOAT_EQ(c.life, 2.0f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 40.0f);
    EXPECT_EQ(c.textureFileName, "star.png");
    EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(c.endColor.a, 1.0f);  // clamped into 0..1
    EXPECT_FLOAT_EQ(c.posVar.x, 30.0f);
    EXPECT_FLOAT_EQ(c.angle, 270.0f);
    EXPECT_FLOAT_EQ(c.speed, 120.0f);
    EXPECT_FLOAT_EQ(c.gravity.y, -300.0f);
    EXPECT_EQ(c.mode, ParticleConfig::EmitterMode::RADIUS);
}

TEST(ParticleConfigTest, EmissionRateDefaultsToPoolOverLife) {
    struct Case {
        const char* body;
        float rate;
    };
    // The default rate is the pool divided by the life: 60 / 1.5 = 40 per second. A life of 0
    // cannot be divided by, and the rate is then the pool size, 60. A rate that is not a number is
    // treated like a missing one, so the last case gives 40 again.
    const Case cases[] = {
        {"<key>maxParticles</key><integer>60</integer><key>particleLifespan</key><real>1.5</real>", 40.0f},
        {"<key>maxParticles</key><integer>60</integer><key>particleLifespan</key><real>0</real>", 60.0f},
        {"<key>maxParticles</key><integer>60</integer><key>particleLifespan</key><real>1.5</real>"
         "<key>emissionRate</key><string>oops</string>",
         40.0f},
    };
    for (const Case& k : cases) {
        PlistValue root;
        std::string error;
        ASSERT_TRUE(PlistReader::parse(plist(std::string(k.body) + "<key>duration</key><real>-1</real>"), root, error));
        // The problems are collected because fromPlist() asks for a list, but this test looks only
        // at the rate.
        std::vector<std::string> problems;
        EXPECT_FLOAT_EQ(ParticleConfig::fromPlist(root, problems).emissionRate, k.rate) << k.body;
    }
}

TEST(ParticleConfigTest, MissingOrBadFieldsKeepTheirDefaultsAndAreNamed) {
    const ParticleConfig defaults;
    // These three fields are enough for a configuration without problems; other absent fields keep
    // their defaults and are not named.
    const std::string good = "<key>duration</key><real>2</real>"
                             "<key>maxParticles</key><integer>30</integer>"
                             "<key>particleLifespan</key><real>1</real>";
    struct Case {
        const char* field;
        std::string body;
    };
    // A case that repeats a key from the good entries relies on the later value replacing the
    // earlier one, otherwise the bad value would go unseen. The range limits show too: 1e9 is too
    // many particles, and 1e300 does not fit in a float.
    const Case cases[] = {
        {"maxParticles", "<key>duration</key><real>2</real><key>particleLifespan</key><real>1</real>"},
        {"maxParticles", good + "<key>maxParticles</key><integer>-5</integer>"},
        {"maxParticles", good + "<key>maxParticles</key><real>1e9</real>"},
        {"duration", good + "<key>duration</key><string>soon</string>"},
        {"duration", good + "<key>duration</key><real>-3</real>"},
        {"particleLifespan", good + "<key>particleLifespan</key><real>-1</real>"},
        {"speed", good + "<key>speed</key><dict/>"},
        {"angle", good + "<key>angle</key><real>1e300</real>"},
    };
    for (const Case& k : cases) {
        PlistValue root;
        std::string error;
        ASSERT_TRUE(PlistReader::parse(plist(k.body), root, error)) << k.field;
        std::vector<std::string> problems;
        ParticleConfig c = ParticleConfig::fromPlist(root, problems);
        // The list must hold exactly this one name, so a bad field is reported once and does not
        // drag others in with it.
        ASSERT_EQ(problems, std::vector<std::string>{k.field}) << k.body;
        const std::string f = k.field;
        // The field falls back to the default of a fresh configuration, not to the valid value
        // that the good entries gave earlier in the same dictionary.
        if (f == "maxParticles") {
            EXPECT_EQ(c.totalParticles, defaults.totalParticles);
        } else if (f == "duration") {
            EXPECT_EQ(c.duration, defaults.duration);
        } else if (f == "particleLifespan") {
            EXPECT_EQ(c.life, defaults.life);
        } else if (f == "speed") {
            EXPECT_EQ(c.speed, defaults.speed);
        } else if (f == "angle") {
            EXPECT_EQ(c.angle, defaults.angle);
        }
    }
}

}  // namespace
}  // namespace eng
