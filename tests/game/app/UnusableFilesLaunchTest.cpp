#include <fstream>
#include <map>
#include <string>

#include "AppFixture.h"
#include "engine/platform/FileUtils.h"
#include "shell/MainScreen.h"
#include "shell/SplashScreen.h"

// Launch with files the game cannot use: a damaged settings file, a writable folder that
// cannot be written, no asset folder at all. Each is logged and the game plays on.
namespace {

class UnusableFilesLaunch : public AppFixture {
  protected:
    // Launch, the splash, and the main menu 1.0 s later.
    void expectTheGameToPlayOn() {
        ASSERT_TRUE(startGame());
        frames(1);
        EXPECT_NE(runningScreen<SplashScreen>(), nullptr);
        advance(1.0);
        frames(1);
        EXPECT_NE(runningScreen<MainScreen>(), nullptr);
        advance(3.0);
        EXPECT_NE(runningScreen<MainScreen>(), nullptr);
    }
    size_t errorsWith(const std::string& part) const {
        size_t n = 0;
        for (const eng::LogLine& l : logLines())
            n += l.priority == eng::LogPriority::Error && l.text.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(UnusableFilesLaunch, ADamagedSettingsFileKeepsWhatReadsBeforeTheDamageAndIsWrittenAfresh) {
    const std::map<std::string, std::string> earlier = {
        {"IsLocalAppLanguage", "true"}, {"MyMultiLanguageID", "5"}, {"SpineResetData", "1003"}};
    const std::string whole = eng::UserDefault::encode(earlier);
    const auto cutAfter = [&](const std::string& text) {
        return whole.substr(0, whole.find(text) + text.size());
    };
    const struct {
        const char* what;
        std::string bytes;
        int language;  // what launch reads from the keys that survive
    } cases[] = {
        {"cut after the language", cutAfter("<SpineResetData>10"), 5},
        {"cut inside the language number", cutAfter("<MyMultiLanguageID>"), 0},
        {"not a settings file", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), 13},
        {"a damaged first tag",
         [&] {
             std::string b = whole;
             b.replace(b.find("</IsLocalAppLanguage>"), 3, "</X");
             return b;
         }(),
         13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = store()->getFilePath();
        eng::UserDefault::destroyInstance();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        clearLog();

        expectTheGameToPlayOn();
        EXPECT_EQ(LanguageID, c.language);
        EXPECT_EQ(errorsWith("settings"), 1u);

        // The file holds what survived and what this launch wrote, readable again.
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::map<std::string, std::string> now;
        ASSERT_TRUE(eng::UserDefault::decode(text, now));
        EXPECT_EQ(now.at("SpineResetData"), "1000");
        EXPECT_EQ(now.count("IsLocalAppLanguage"), c.language == 13 ? 0u : 1u);
        freshDirector();
    }
}

TEST_F(UnusableFilesLaunch, AWritableFolderThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    // A plain file where the folder should be: nothing can be made inside it.
    const std::string blocker = writableDir() + "not_a_folder";
    std::ofstream(blocker) << "x";
    eng::FileUtils::getInstance()->setWritablePath(blocker + "/");

    expectTheGameToPlayOn();
    EXPECT_GE(errorsWith("cannot save settings"), 1u);
    // What launch set is still in force for this run.
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FLOAT_EQ(director()->getRunningScene()->getScaleY(), 1.0f);
    EXPECT_EQ(LanguageID, 13);
}

TEST_F(UnusableFilesLaunch, AMissingAssetFolderIsLoggedAndTheScreensStillRun) {
    eng::FileUtils::getInstance()->setSearchPaths({writableDir() + "no-such-assets/"});

    expectTheGameToPlayOn();
    EXPECT_GE(logCount("Splash.png"), 1u);
    EXPECT_GE(logCount("mainscreen_bg.png"), 1u);
    // The pictures are empty, so the buttons cannot be hit; the menu still takes taps.
    tap(384, 512);
    backKey();
    EXPECT_EQ(javaMethods().back(), "getInstance");
}

}  // namespace
