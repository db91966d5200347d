/*
 * Launches the game from prepared stores, views and context attributes, and checks what the launch
 * leaves in the store, the director and the program-wide values. A test sets up its input, calls
 * startGame() and then reads through reloadedStore(), which opens the file again, so that values
 * held only in memory do not count. Tests that launch in a loop call freshDirector() after each
 * round, because the next launch must find a director without a scene.
 */
#include <climits>
#include <fstream>
#include <map>
#include <string>

#include "AppFixture.h"
#include "app/GameApplication.h"
#include "engine/core/GLView.h"
#include "shell/SplashScreen.h"

namespace {

class Launch : public AppFixture {
  protected:
    // Replaces the store's file, as an earlier run would have left it.
    void writeStore(const std::map<std::string, std::string>& values) {
        // The path is fetched while the instance exists. The instance is then dropped before the
        // file is written, so that the next getInstance() reads this file and does not answer from
        // older values in memory.
        const std::string path = store()->getFilePath();
        eng::UserDefault::destroyInstance();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << eng::UserDefault::encode(values);
    }
};

std::string atlasOf(int n) {
    return "atlas" + std::to_string(n) + ".atlas";
}
// The flag's key is built from the atlas name, not from the bare number: 1003 gives
// "SpineDataFlag_atlas1003.atlas".
std::string flagOf(int n) {
    return "SpineDataFlag_" + atlasOf(n);
}

TEST_F(Launch, WithAnEmptyStoreWritesEveryKeyAndRunsTheSplash) {
    ASSERT_TRUE(startGame());
    EXPECT_EQ(LanguageID, 13);

    eng::UserDefault* ud = reloadedStore();
    for (const char* key : {"SpineResetData", "SpineIndex", "IsAppOpenFirsTime_Spine",
                            "AdScaleRatio", "Scale_Ratio", "Ad_Gravity_Bottom"}) {
        EXPECT_TRUE(ud->hasKey(key)) << key << " is not in the file";
    }
    EXPECT_EQ(ud->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(ud->getIntegerForKey("SpineIndex"), 1);
    // The default is the opposite of the expected value, so a missing key cannot pass for a stored
    // false.
    EXPECT_FALSE(ud->getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_FLOAT_EQ(ud->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FALSE(ud->getBoolForKey("Ad_Gravity_Bottom", true));
    // No reset number was visited, and the switches are not stored.
    EXPECT_FALSE(ud->hasKey("SpineDataFlag_"));
    EXPECT_FALSE(ud->hasKey("music"));
    EXPECT_FALSE(ud->hasKey("effects"));

    frames(1);
    EXPECT_NE(runningScreen<SplashScreen>(), nullptr);
}

// The launch reads names under the keys from 1000 up to the stored number and sets their flags to
// false. A stored 1003 visits 1000, 1001, 1002 and 1003; a number below 1000 visits none, and
// INT_MAX ends at 1200 instead of running on.
TEST_F(Launch, TheResetVisitsTheStoredNumbersInclusivelyAndStopsAt1200) {
    const struct {
        int stored;
        int lastVisited;  // below 1000: none
    } cases[] = {
        {0, 0}, {999, 0}, {1000, 1000}, {1003, 1003}, {1199, 1199}, {INT_MAX, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("SpineResetData " + std::to_string(c.stored));
        // The list a long earlier run left, written as one file.
        std::map<std::string, std::string> values;
        // The list goes ten numbers past 1200, so that the stop shows: with INT_MAX the flags of
        // 1201 to 1210 must still be true.
        for (int n = 1000; n <= 1210; ++n) {
            values[std::to_string(n)] = atlasOf(n);
            // Every flag starts as true, so a false one afterwards marks a number that was
            // visited.
            values[flagOf(n)] = "true";
        }
        values["SpineResetData"] = std::to_string(c.stored);
        values["SpineIndex"] = "7";
        writeStore(values);

        ASSERT_TRUE(startGame());

        eng::UserDefault* ud = reloadedStore();
        for (int n = 1000; n <= 1210; ++n) {
            const bool visited = n <= c.lastVisited;
            ASSERT_EQ(ud->getBoolForKey(flagOf(n).c_str()), !visited) << "number " << n;
        }
        // Both counters return to their starting values whatever was stored, so the long range is
        // not visited again by the next launch.
        EXPECT_EQ(ud->getIntegerForKey("SpineResetData"), 1000);
        EXPECT_EQ(ud->getIntegerForKey("SpineIndex"), 1);
        freshDirector();
    }
}

// With 1001 stored, the numbers 1000 and 1001 are visited. The second has no name, so its flag key
// is the prefix with nothing after it, and that key is set to false like any other.
TEST_F(Launch, AResetNumberWithoutAStoredNameClearsTheBareFlagKey) {
    store()->setStringForKey("1000", atlasOf(1000));
    store()->setBoolForKey(flagOf(1000).c_str(), true);
    store()->setBoolForKey("SpineDataFlag_", true);
    store()->setIntegerForKey("SpineResetData", 1001);  // "1001" holds nothing

    ASSERT_TRUE(startGame());

    eng::UserDefault* ud = reloadedStore();
    EXPECT_FALSE(ud->getBoolForKey(flagOf(1000).c_str(), true));
    EXPECT_TRUE(ud->hasKey("SpineDataFlag_"));
    EXPECT_FALSE(ud->getBoolForKey("SpineDataFlag_", true));
}

// The stored id counts only while the switch is on; otherwise the language is 13. With the switch
// on and no id the result is 0, not 13, so the fallback belongs to the switch and not to the id.
TEST_F(Launch, TheLanguageComesFromTheStoreOnlyWhenTheLocalChoiceIsOn) {
    const struct {
        const char* what;
        int localChoice;  // -1: not stored, else the bool
        int storedId;     // -1: not stored
        int expected;
    } cases[] = {
        {"nothing stored", -1, -1, 13},     {"an id without the switch", -1, 5, 13},
        {"the switch off", 0, 5, 13},       {"the switch on", 1, 5, 5},
        {"the switch on, no id", 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives each round, so both keys are removed before the case sets its own.
        store()->deleteValueForKey("IsLocalAppLanguage");
        store()->deleteValueForKey("MyMultiLanguageID");
        if (c.localChoice >= 0) store()->setBoolForKey("IsLocalAppLanguage", c.localChoice == 1);
        if (c.storedId >= 0) store()->setIntegerForKey("MyMultiLanguageID", c.storedId);
        // No case expects -1, so a right value must come from this launch and not from the round
        // before.
        LanguageID = -1;

        ASSERT_TRUE(startGame());
        EXPECT_EQ(LanguageID, c.expected);
        // Only read.
        EXPECT_EQ(reloadedStore()->hasKey("IsLocalAppLanguage"), c.localChoice >= 0);
        freshDirector();
    }
}

TEST_F(Launch, MakesTheNamedViewWhenNoneExists) {
    director()->setOpenGLView(nullptr);
    ASSERT_TRUE(startGame());

    eng::GLView* v = director()->getOpenGLView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getViewName(), "PlayfieldCanvasStage");
    EXPECT_EQ(v->getDesignResolutionSize(), eng::Size(768, 1024));
    EXPECT_EQ(v->getResolutionPolicy(), eng::ResolutionPolicy::EXACT_FIT);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    // The director and the application each report an interval of their own, and the launch has to
    // set both.
    EXPECT_DOUBLE_EQ(eng::Application::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director()->getProjection(), eng::Director::Projection::_2D);
}

TEST_F(Launch, KeepsAnExistingViewAndFitsTheDesignToAnyWindow) {
    const eng::Size windows[] = {{768, 1024},  {480, 800},   {1080, 1920},
                                 {1920, 1080}, {2048, 1536}, {320, 480}};
    for (const eng::Size& w : windows) {
        SCOPED_TRACE(std::to_string(int(w.width)) + " x " + std::to_string(int(w.height)));
        resetGameState();
        eng::GLView* v = eng::GLView::createWithRect("device", eng::Rect(0, 0, w.width, w.height));
        director()->setOpenGLView(v);
        // The statistics and the 1/30 s interval differ from what the launch should leave, so the
        // checks below fail if it does not set them.
        director()->setDisplayStats(true);
        director()->setAnimationInterval(1.0 / 30.0);

        ASSERT_TRUE(startGame());
        EXPECT_EQ(director()->getOpenGLView(), v);
        EXPECT_EQ(v->getViewName(), "device");
        EXPECT_EQ(v->getFrameSize(), w);
        // The design size stays the same for every window, and EXACT_FIT stretches each axis by
        // its own factor. A 480 x 800 window scales x by 480 / 768 = 0.625 and y by 800 / 1024 =
        // 0.78125.
        EXPECT_EQ(director()->getWinSize(), eng::Size(768, 1024));
        EXPECT_EQ(v->getResolutionPolicy(), eng::ResolutionPolicy::EXACT_FIT);
        EXPECT_FALSE(director()->isDisplayStats());
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
        EXPECT_TRUE(isIphone5);
        EXPECT_EQ(I5_Height, 44);
        EXPECT_EQ(I5_Width, 44);
        freshDirector();
    }
}

TEST_F(Launch, AsksForRgba8888Depth24Stencil8WithoutMultisampling) {
    // Each value here differs from the one expected below, so none can pass by being left as it
    // was.
    eng::GLContextAttrs odd;
    odd.red = 5;
    odd.green = 6;
    odd.blue = 5;
    odd.alpha = 0;
    odd.depth = 16;
    odd.stencil = 0;
    odd.multisamplingCount = 4;
    eng::GLView::setGLContextAttrs(odd);

    jvm().runLibraryLoadHook(&JNI_OnLoad);
    ASSERT_NE(eng::Application::getInstance(), nullptr);
    // The attributes are requested before any surface exists, so the launch itself is not run
    // here.
    eng::Application::getInstance()->initGLContextAttrs();

    const eng::GLContextAttrs a = eng::GLView::getGLContextAttrs();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

TEST_F(Launch, ASecondStartHookReplacesTheApplication) {
    jvm().runLibraryLoadHook(&JNI_OnLoad);
    eng::Application* first = eng::Application::getInstance();
    ASSERT_NE(dynamic_cast<GameApplication*>(first), nullptr);

    // The load hook has already called this function once; the direct call stands for a second
    // start in the same process.
    android_app_init(jvm().env());
    eng::Application* second = eng::Application::getInstance();
    // The old one is gone; the engine holds the new one, not null.
    ASSERT_NE(dynamic_cast<GameApplication*>(second), nullptr);
    // The old object no longer exists, so its address may be compared but not followed.
    EXPECT_NE(second, first);
    // Each start writes one line tagged "main", so two starts give two.
    size_t mainLines = 0;
    for (const eng::LogLine& l : logLines()) mainLines += l.tag == "main";
    EXPECT_EQ(mainLines, 2u);

    // The new application runs the game.
    ASSERT_TRUE(second->applicationDidFinishLaunching());
    frames(1);
    EXPECT_NE(runningScreen<SplashScreen>(), nullptr);
}

}  // namespace
