/*
 * Binds the game's JNI functions to their Java declarations and checks what they do to the
 * bridge's globals, its log, the director and the calls sent back to Java. Arguments go in as a
 * JSON array and the result comes back as JSON text. On the engine thread an effect applies at
 * once; from a Java thread it waits for the next frame, while the sound file lookup answers
 * immediately on both. Log lines and recorded Java calls pile up until clearLog() and drainCalls()
 * empty them, so an exact comparison needs an empty record beforehand.
 */
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/AndroidJNI.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// JNI writes class names with slashes. The same path is compared with the class of recorded
// outgoing calls.
const char* const kBridge = "com/vostremlink/ludora/jni/AndroidJNI";

// The const_casts let string literals fill the struct whether the JNI header declares its fields
// char* or const char*. The struct holds bare pointers, so both strings must stay alive until
// registration is done.
JNINativeMethod native(const char* name, const char* signature, void* fn) {
    return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), fn};
}

// One spelling gives both the Java name and the symbol: GAME_NATIVE(PauseView, "()V") pairs
// "PauseView" with Java_com_vostremlink_ludora_jni_AndroidJNI_PauseView. A misspelt name does not
// compile, but the cast erases the function's type, so the compiler cannot compare it with the
// signature text.
#define GAME_NATIVE(name, signature) \
    native(#name, signature,         \
           reinterpret_cast<void*>(&Java_com_vostremlink_ludora_jni_AndroidJNI_##name))

// Java calls the game's callbacks: they are bound to the Java declarations by name and
// signature (a mismatch fails the registration).
class NativeCallbacks : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(jvm().registerNatives(
            kBridge,
            {
                GAME_NATIVE(isSoundFIleExist, "(Ljava/lang/String;)Z"),
                GAME_NATIVE(getMorePath, "(Ljava/lang/String;)V"),
                GAME_NATIVE(isMoreAppShowFromService, "(Z)V"),
                GAME_NATIVE(isshowFullAdAtLevelScreenFromService, "(Z)V"),
                GAME_NATIVE(PauseView, "()V"),
                GAME_NATIVE(ResumeView, "()V"),
                GAME_NATIVE(FullAdClosedCallback, "(Z)V"),
                GAME_NATIVE(getMoreAppImgPath, "([Ljava/lang/String;[Ljava/lang/String;)V"),
                GAME_NATIVE(getMoreAppBtnImgPath, "([Ljava/lang/String;[Ljava/lang/String;)V"),
                GAME_NATIVE(getMoreAppExtras, "([I)V"),
                GAME_NATIVE(ScaleMyView, "(Ljava/lang/String;)V"),
                GAME_NATIVE(InternetTrueCallback, "()V"),
                GAME_NATIVE(InternetFalseCallback, "()V"),
                GAME_NATIVE(SignInSuccessfully, "()V"),
                GAME_NATIVE(SignOutSuccessfully, "()V"),
            }));
    }

    // args holds one element per Java parameter: ["btn.png"] for getMorePath, [] for PauseView. A
    // parameter that is itself an array is nested once more, as in [[7, 8]] for getMoreAppExtras.
    std::string call(const std::string& name, const json& args) {
        return jvm().callNative(name, args.dump());
    }
    // Takes the same arguments as call(). When it returns, the native has answered but its effects
    // may still be queued, so run a frame before checking globals.
    std::string callFromJavaThread(const std::string& name, const json& args) {
        return jvm().callNativeOnJavaThread(name, args.dump());
    }

    // The texts of the bridge's debug lines since the last clearLog().
    Strings bridgeLines() const {
        Strings out;
        // Log order is kept, so comparing the result checks the sequence as well as the texts, and
        // lines under other tags cannot disturb it.
        for (const eng::LogLine& l : logLines())
            if (l.tag == "AndroidJNI") out.push_back(l.text);
        return out;
    }
};

// The global is set to "old" before each case, so the null case proves that null stores an empty
// string instead of leaving the previous path. The percent signs show that the path is logged as
// data: read as a format, %s and %n would ask for arguments that are not there. The literals are
// split after \x9F because the following "e" would otherwise count as part of the hex escape.
TEST_F(NativeCallbacks, TheMorePathIsStoredAndLoggedAsText) {
    const struct {
        json arg;
        std::string stored;
    } cases[] = {
        {"/data/more/btn.png", "/data/more/btn.png"},
        {nullptr, ""},
        {"%s%n %d \"x\"", "%s%n %d \"x\""},
        {"Gr\xC3\xBC\xC3\x9F"
         "e.png",
         "Gr\xC3\xBC\xC3\x9F"
         "e.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg.dump());
        MoreAppPath = "old";
        clearLog();
        EXPECT_EQ(call("getMorePath", json::array({c.arg})), "null");
        EXPECT_EQ(MoreAppPath, c.stored);
        EXPECT_EQ(bridgeLines(), Strings{"MoreAppBTNImgPath : " + c.stored});
    }
}

// Going true, false, true checks both directions of change, so a native that only ever switched
// its flag on would fail at false.
TEST_F(NativeCallbacks, TheSwitchesTakeTheValueHandedIn) {
    const struct {
        const char* name;
        bool* global;
    } switches[] = {
        {"isMoreAppShowFromService", &isMoreAppShowFromService},
        {"isshowFullAdAtLevelScreenFromService", &isshowFullAdAtLevelScreenFromService},
        {"FullAdClosedCallback", &FullAdClosed},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        for (bool value : {true, false, true}) {
            call(s.name, json::array({value}));
            EXPECT_EQ(*s.global, value);
        }
    }
}

// The stale entries show that the lists are replaced, not appended to: two old links become the
// single "l1". The two arrays are independent and may differ in length, here 3 and 1.
TEST_F(NativeCallbacks, PicturePathsReplaceTheListsWithNullsTakenAsEmpty) {
    MoreAppImgPath = {"stale"};
    MoreAppImgUrl = {"stale", "stale"};
    call("getMoreAppImgPath",
         json::array({json::array({"p1", nullptr, "p3"}), json::array({"l1"})}));
    EXPECT_EQ(MoreAppImgPath, (Strings{"p1", "", "p3"}));
    EXPECT_EQ(MoreAppImgUrl, (Strings{"l1"}));
    // The log pins the order of work: the first array lies between "img Path" and "img Path 1",
    // the second between that and "img Path over". A null element keeps its place as an empty
    // text.
    EXPECT_EQ(bridgeLines(), (Strings{"img Path", "MoreAppImgPath : p1",
                                      "MoreAppImgPath : ", "MoreAppImgPath : p3", "img Path 1",
                                      "MoreAppImgPath : l1", "img Path over"}));

    // A null array and an empty one both clear their list, so nothing from the first call may
    // survive.
    call("getMoreAppImgPath", json::array({nullptr, json::array()}));
    EXPECT_TRUE(MoreAppImgPath.empty());
    EXPECT_TRUE(MoreAppImgUrl.empty());
}

TEST_F(NativeCallbacks, ButtonPicturePathsReplaceTheirListsToo) {
    MoreAppBTNImgPath = {"stale"};
    MoreAppBTNImgUrl = {"stale"};
    call("getMoreAppBtnImgPath",
         json::array({json::array({"b1", "b2"}), json::array({nullptr, "u2"})}));
    EXPECT_EQ(MoreAppBTNImgPath, (Strings{"b1", "b2"}));
    EXPECT_EQ(MoreAppBTNImgUrl, (Strings{"", "u2"}));
    // Here the second array is logged under its own label, and an extra "img Path 2" line precedes
    // the end marker.
    EXPECT_EQ(
        bridgeLines(),
        (Strings{"img Path", "MoreAppBTNImgPath : b1", "MoreAppBTNImgPath : b2", "img Path 1",
                 "MoreAppBTNImgUrl : ", "MoreAppBTNImgUrl : u2", "img Path 2", "img Path over"}));

    // Null and empty array have swapped places against the test above, with the same result: both
    // lists end up empty.
    call("getMoreAppBtnImgPath", json::array({json::array(), nullptr}));
    EXPECT_TRUE(MoreAppBTNImgPath.empty());
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
}

// JNI's GetObjectArrayElement hands out a new local reference for each element, which lives until
// the native returns unless it is deleted. With two arrays of 3000, a loop that kept them would
// end up holding 6000.
TEST_F(NativeCallbacks, LongArraysAreReadWithoutPilingUpLocalReferences) {
    // -Xcheck:jni warns (and the fixture fails) when a native holds too many local references.
    json paths = json::array();
    for (int i = 0; i < 3000; ++i) paths.push_back("p" + std::to_string(i));
    call("getMoreAppImgPath", json::array({paths, paths}));
    call("getMoreAppBtnImgPath", json::array({paths, paths}));
    // The sizes and the last entry show that the arrays were also stored whole, from p0 to p2999.
    ASSERT_EQ(MoreAppImgPath.size(), 3000u);
    EXPECT_EQ(MoreAppImgPath.back(), "p2999");
    EXPECT_EQ(MoreAppBTNImgUrl.size(), 3000u);
}

// The first three values set the display, refresh and button rates in that order, and later ones
// only enter the list. For [7, 8] the button rate stays at 3, its value after resetBridgeState().
// INT_MIN and INT_MAX pass through without clamping.
TEST_F(NativeCallbacks, ExtrasSetOnlyTheRatesTheyReach) {
    const struct {
        json values;
        std::vector<int> list;
        int display, refresh, button;
    } cases[] = {
        {json::array(), {}, 3, 3, 3},
        {nullptr, {}, 3, 3, 3},
        {json::array({7}), {7}, 7, 3, 3},
        {json::array({7, 8}), {7, 8}, 7, 8, 3},
        {json::array({1, 2, 9, 4}), {1, 2, 9, 4}, 1, 2, 9},
        {json::array({INT_MIN, 0, INT_MAX}), {INT_MIN, 0, INT_MAX}, INT_MIN, 0, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.dump());
        // Without the reset, rates set by one case would carry over into the next. The five old
        // list entries are longer than any case, so leftovers from a partial overwrite would show.
        resetBridgeState();
        MoreAppExtras = {5, 5, 5, 5, 5};
        clearLog();
        call("getMoreAppExtras", json::array({c.values}));
        EXPECT_EQ(MoreAppExtras, c.list);
        EXPECT_EQ(MoreInterstitialDisplayRate, c.display);
        EXPECT_EQ(MoreInterstitialRefreshRate, c.refresh);
        EXPECT_EQ(MoreBTNRefreshRate, c.button);
        // The three marker lines appear even for an empty or null array; the values come between
        // the first and the second marker, one line each.
        Strings lines{"img Path"};
        for (int v : c.list) lines.push_back("MoreAppExtras : " + std::to_string(v));
        lines.push_back("img Path 2");
        lines.push_back("img Path over");
        EXPECT_EQ(bridgeLines(), lines);
    }
    // A shorter list later leaves the rates it does not reach as they were.
    call("getMoreAppExtras", json::array({json::array({4, 5, 6})}));
    call("getMoreAppExtras", json::array({json::array({1})}));
    EXPECT_EQ(MoreInterstitialDisplayRate, 1);
    EXPECT_EQ(MoreInterstitialRefreshRate, 5);
    EXPECT_EQ(MoreBTNRefreshRate, 6);
}

// Leading spaces are skipped, digits are read up to the first other character, and text without a
// number counts as 0: "  12px" gives 12 + 1 = 13, "abc" gives 1. The one must not be added in int,
// where 2147483647 + 1 would overflow. Floats of this size cannot tell neighbouring integers
// apart, so the extreme cases check the clamp and the sign rather than the added one.
TEST_F(NativeCallbacks, TheViewScaleIsTheNumberInTheTextPlusOne) {
    const struct {
        json text;
        float stored;
    } cases[] = {
        {"24", 25.0f},
        {"0", 1.0f},
        {"abc", 1.0f},
        {"", 1.0f},
        {nullptr, 1.0f},
        {"-5", -4.0f},
        {"  12px", 13.0f},
        {"99999999999", 2147483648.0f},  // clamped to the int range, then one more
        {"-99999999999", -2147483647.0f},
        {"2147483647", 2147483648.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.dump());
        resetBridgeState();
        call("ScaleMyView", json::array({c.text}));
        EXPECT_FLOAT_EQ(ScalePixels, c.stored);
        EXPECT_TRUE(IsScaleWithAnimation);
    }
}

// With no scene running, the native stores the scale and also calls Java once. After runScene() it
// only stores. drainCalls() empties the record, so the last check does not see the first call
// again.
TEST_F(NativeCallbacks, TheViewScaleTellsJavaOnlyBeforeTheFirstScene) {
    call("ScaleMyView", json::array({"24"}));
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, kBridge);
    EXPECT_EQ(calls[0].method, "taskbarRemoveCallback");

    runScene(eng::Scene::create());
    call("ScaleMyView", json::array({"30"}));
    EXPECT_FLOAT_EQ(ScalePixels, 31.0f);
    EXPECT_TRUE(jvm().drainCalls().empty());
}

// A relative and an absolute path to the same file are both found. A folder, an empty path and
// null all answer false, so true means a real file.
TEST_F(NativeCallbacks, SoundFilesAreLookedUpThroughTheFileUtilities) {
    const std::string absolute = writeFile("sounds/click.mp3", "ID3");
    const struct {
        json path;
        bool exists;
    } cases[] = {
        {"sounds/click.mp3", true}, {absolute, true}, {"sounds/none.mp3", false},
        {"sounds", false},          {"", false},      {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.dump());
        EXPECT_EQ(call("isSoundFIleExist", json::array({c.path})), c.exists ? "true" : "false");
    }
}

// The pause is confirmed before ResumeView is called, because a director that had never paused
// would pass the last check by itself.
TEST_F(NativeCallbacks, PauseAndResumeDriveTheDirector) {
    call("PauseView", json::array());
    EXPECT_TRUE(director()->isPaused());
    call("ResumeView", json::array());
    EXPECT_FALSE(director()->isPaused());
}

// The log check covers all tags, not just the bridge's. 100 and false are the starting values of
// ScalePixels and the flag, so finding them again means that nothing was written.
TEST_F(NativeCallbacks, TheStatusCallbacksChangeNothing) {
    for (const char* name : {"InternetTrueCallback", "InternetFalseCallback", "SignInSuccessfully",
                             "SignOutSuccessfully"}) {
        SCOPED_TRACE(name);
        clearLog();
        EXPECT_EQ(call(name, json::array()), "null");
        EXPECT_TRUE(logLines().empty());
        EXPECT_TRUE(jvm().drainCalls().empty());
        EXPECT_FALSE(director()->isPaused());
        EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
        EXPECT_FALSE(isMoreAppShowFromService);
    }
}

// Starts each test from a launched game whose first scene is running. Launch may log and call Java
// by itself, so both records are emptied last; otherwise the checks for empty records would count
// start-up output.
class NativeCallbacksOnAnotherThread : public NativeCallbacks {
  protected:
    void SetUp() override {
        NativeCallbacks::SetUp();
        writeFile("sounds/click.mp3", "ID3");
        ASSERT_TRUE(startGame());
        frames(1);
        jvm().drainCalls();
        clearLog();
    }
};

// Each native gets its own value, so a mix-up between globals would show. The checks before the
// frame prove that nothing was applied on the Java thread, and those after it that a single frame
// works off all nine queued effects, the pause included.
TEST_F(NativeCallbacksOnAnotherThread, EffectsWaitForTheNextFrame) {
    callFromJavaThread("getMorePath", json::array({"btn.png"}));
    callFromJavaThread("isMoreAppShowFromService", json::array({true}));
    callFromJavaThread("isshowFullAdAtLevelScreenFromService", json::array({true}));
    callFromJavaThread("FullAdClosedCallback", json::array({true}));
    callFromJavaThread("getMoreAppImgPath",
                       json::array({json::array({"i1"}), json::array({"u1"})}));
    callFromJavaThread("getMoreAppBtnImgPath",
                       json::array({json::array({"b1"}), json::array({"v1"})}));
    callFromJavaThread("getMoreAppExtras", json::array({json::array({4, 5, 6})}));
    callFromJavaThread("ScaleMyView", json::array({"24"}));
    callFromJavaThread("PauseView", json::array());

    // Nothing has changed on the engine's side yet.
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
    EXPECT_FALSE(FullAdClosed);
    EXPECT_TRUE(MoreAppImgPath.empty());
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(bridgeLines().empty());

    frames(1);
    EXPECT_EQ(MoreAppPath, "btn.png");
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    EXPECT_EQ(MoreAppImgPath, Strings{"i1"});
    EXPECT_EQ(MoreAppImgUrl, Strings{"u1"});
    EXPECT_EQ(MoreAppBTNImgPath, Strings{"b1"});
    EXPECT_EQ(MoreAppBTNImgUrl, Strings{"v1"});
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(MoreBTNRefreshRate, 6);
    EXPECT_FLOAT_EQ(ScalePixels, 25.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(bridgeLines().empty());
    // A scene was running by then: Java is not told.
    EXPECT_TRUE(jvm().drainCalls().empty());
}

// Java is told in the very frame that brings up the splash, so the check for a running scene has
// to come before that frame's scene switch. In the other order the scale would be stored but Java
// never told.
TEST_F(NativeCallbacks, TheViewScaleFromAJavaThreadBeforeTheFirstFrameTellsJavaOnce) {
    // Launched: the splash is asked for, but no frame has switched it in yet.
    ASSERT_TRUE(startGame());
    // Drops whatever the launch itself sent to Java, so that the count of 1 below belongs to
    // ScaleMyView alone.
    jvm().drainCalls();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    callFromJavaThread("ScaleMyView", json::array({"24"}));
    EXPECT_TRUE(jvm().drainCalls().empty()) << "the effect waits for the engine thread";

    frames(1);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_FLOAT_EQ(ScalePixels, 25.0f);
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, kBridge);
    EXPECT_EQ(calls[0].method, "taskbarRemoveCallback");

    // Once a scene runs, a later value is stored and Java is not told again.
    callFromJavaThread("ScaleMyView", json::array({"30"}));
    frames(1);
    EXPECT_FLOAT_EQ(ScalePixels, 31.0f);
    EXPECT_TRUE(jvm().drainCalls().empty());
}

// This native has to return a value, so it cannot be put off like the others. No frame runs
// between the call and the check.
TEST_F(NativeCallbacksOnAnotherThread, TheSoundFileAnswerComesAtOnce) {
    EXPECT_EQ(callFromJavaThread("isSoundFIleExist", json::array({"sounds/click.mp3"})), "true");
    EXPECT_EQ(callFromJavaThread("isSoundFIleExist", json::array({"sounds/none.mp3"})), "false");
}

// ResumeView is queued too, so if queued work stopped along with the director, no call from a Java
// thread could lift the pause.
TEST_F(NativeCallbacksOnAnotherThread, AResumeReachesAPausedGame) {
    callFromJavaThread("PauseView", json::array());
    frames(1);
    ASSERT_TRUE(director()->isPaused());
    callFromJavaThread("ResumeView", json::array());
    frames(1);
    EXPECT_FALSE(director()->isPaused())
        << "the engine-thread queue must run while the director is paused";
}

// No frames() call stands between the natives and the checks, even though the game is already
// running: on this thread there is no wait.
TEST_F(NativeCallbacksOnAnotherThread, OnTheEngineThreadEffectsApplyAtOnce) {
    call("getMorePath", json::array({"now.png"}));
    call("PauseView", json::array());
    EXPECT_EQ(MoreAppPath, "now.png");
    EXPECT_TRUE(director()->isPaused());
    call("ResumeView", json::array());
    EXPECT_FALSE(director()->isPaused());
}

}  // namespace
