/*
 * Checks the exact JSON text that a trace gives, first for lines built by hand and then for lines
 * that observers write while engine services are called. The plain tests chain fields onto a
 * Trace::Line, add it to a Trace and read the result back through lines() or from a file. The
 * fixture's tests hook a TraceObservers onto the engine's process-wide singletons, move the
 * virtual clock by hand and look at what reached the trace. Since those singletons outlive a test,
 * setup and teardown have to bring them back to a known state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "host/Trace.h"
#include "host/TraceObservers.h"
#include "tests/host/HostTestKit.h"

TEST(TraceTest, LinesStartWithTheTimeAndTheEvent) {
    struct Case {
        Trace::Line line;
        const char* text;
    };
    // Fields come out in the order of the chained calls, and times have three decimals: 61 frames
    // of 1/60 s are 1.01666 s, written 1.017. A tiny negative time must not show as -0.000. The id
    // 4294967295 is the largest unsigned 32-bit value, so it needs a wider signed type, and the
    // float 0.3f must print as 0.3, without the digits that its conversion to double brings.
    const Case cases[] = {
        {Trace::Line(0, "music_stop"), R"({"t":0.000,"event":"music_stop"})"},
        {Trace::Line(1.0 / 60 * 61, "scene").str("layer", "MainScreen"),
         R"({"t":1.017,"event":"scene","layer":"MainScreen"})"},
        {Trace::Line(-1e-12, "scene").null("layer"), R"({"t":0.000,"event":"scene","layer":null})"},
        {Trace::Line(2.5, "effect").str("file", "a \"b\"\n.mp3").integer("id", 4294967295LL).boolean("loop", true),
         R"({"t":2.500,"event":"effect","file":"a \"b\"\n.mp3","id":4294967295,"loop":true})"},
        {Trace::Line(3, "transition").str("kind", "fade").num("duration", 0.1),
         R"({"t":3.000,"event":"transition","kind":"fade","duration":0.1})"},
        {Trace::Line(3, "music_volume").num("value", 1.0f), R"({"t":3.000,"event":"music_volume","value":1})"},
        {Trace::Line(3, "effects_volume").num("value", 0.3f),
         R"({"t":3.000,"event":"effects_volume","value":0.3})"},
        {Trace::Line(4, "java").raw("args", "[\"x\",1]"), R"({"t":4.000,"event":"java","args":["x",1]})"},
    };
    Trace trace;
    for (const Case& c : cases) trace.add(c.line);
    const auto lines = trace.lines();
    // Fatal on a mismatch, because the loop below uses the index of a line to read cases.
    ASSERT_EQ(lines.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].text);
}

TEST(TraceTest, BytesThatAreNotUtf8StayValidJson) {
    Trace trace;
    // The length 11 counts the literal's terminating zero, so besides the two bytes that UTF-8
    // never uses the text holds two control bytes, 0x01 and 0x00. Only the start of the text is
    // compared later; what replaces the bad bytes is left open.
    trace.add(Trace::Line(0, "log").str("text", std::string("ok \xff\xfe end\x01", 11)));
    const auto parsed = parseTrace(trace.lines());
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0]["text"].get<std::string>().substr(0, 3), "ok ");
}

TEST(TraceTest, TheFileHoldsTheSameLinesAndStandInsHidePaths) {
    TempFolder dir;
    Trace trace;
    ASSERT_TRUE(trace.open(dir.path() + "trace.jsonl"));
    // The longer prefix comes first. If the shorter one were replaced first,
    // /tmp/run42/writable/a.png would turn into $ASSETS/writable/a.png.
    trace.setPathStandIns({{"/tmp/run42/writable/", "$WRITABLE/"}, {"/tmp/run42/", "$ASSETS/"}});
    trace.add(Trace::Line(0, "log").str(
        "text", trace.withStandIns("cannot read /tmp/run42/writable/a.png or /tmp/run42/b.png")));
    // Closed before the file is read, so that no line is still waiting in a buffer.
    ASSERT_TRUE(trace.close());
    EXPECT_EQ(readFile(dir.path() + "trace.jsonl"),
              "{\"t\":0.000,\"event\":\"log\",\"text\":\"cannot read $WRITABLE/a.png or $ASSETS/b.png\"}\n");
    // A missing parent folder is reported as false, not created.
    EXPECT_FALSE(trace.open(dir.path() + "no/such/folder/trace.jsonl"));
}

// The observers on the bare engine: each engine call gives one line with the virtual time.
class TraceObserversTest : public ::testing::Test {
protected:
    // The observers go in last, after the clock is back at zero and the writable folder exists, so
    // the trace starts with the test's own calls. The writable path must be set before
    // installEngine, which is given it.
    void SetUp() override {
        eng::Clock::reset();
        eng::FileUtils::getInstance()->setWritablePath(dir.path() + "w");
        eng::FileUtils::getInstance()->createDirectory(dir.path() + "w");
        observers.installLog();
        observers.installEngine(eng::FileUtils::getInstance()->getWritablePath());
        observers.installJni();
    }
    // The observers leave first, so that nothing the singletons do while they are destroyed can
    // reach them.
    void TearDown() override {
        observers.uninstall();
        eng::SimpleAudioEngine::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
        eng::Application::resetOpenURL();
        eng::Clock::reset();
    }

    // The order of these members matters: observers is built from trace and, as members are
    // destroyed in reverse, is gone before it.
    TempFolder dir;
    Trace trace;
    TraceObservers observers{trace};
};

TEST_F(TraceObserversTest, EveryKindOfEngineEventBecomesALine) {
    auto* audio = eng::SimpleAudioEngine::getInstance();
    // The clock moves only here and once more below, so the expected times are 0.500 up to that
    // second step and 0.750 after it.
    eng::Clock::advance(0.5);
    const unsigned id = audio->playEffect("tap.mp3", true);
    audio->stopEffect(id);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->playBackgroundMusic("menu.mp3", true);
    audio->setBackgroundMusicVolume(0.0f);
    audio->setEffectsVolume(2.0f);  // clamped: the volume in force is traced
    audio->stopBackgroundMusic();
    // A preload plays nothing and has no line in the expected list.
    audio->preloadEffect("quiet.mp3");
    eng::Clock::advance(0.25);
    eng::UserDefault::getInstance()->setIntegerForKey("SpineIndex", 1);
    eng::UserDefault::getInstance()->deleteValueForKey("SpineIndex");
    eng::FileUtils::getInstance()->writeStringToFile("png", "photo.png");
    // This write fails because its folder doesn't exist. The line then carries "ok":false, and
    // since the path lies outside the writable folder "w" it is expected in full, unlike photo.png
    // above.
    eng::FileUtils::getInstance()->writeStringToFile("png", dir.path() + "no/folder/x.png");
    // Between these two calls a file write counts as the host's own, so shot.png must not appear
    // in the trace.
    observers.setHostWriting(true);
    eng::FileUtils::getInstance()->writeStringToFile("png", "shot.png");
    observers.setHostWriting(false);
    // The %s has to arrive as it stands: the message is text, not a format to be filled in.
    eng::logWrite(eng::LogPriority::Info, "Tag", "hello %s");
    struct App : eng::Application {} app;
    EXPECT_TRUE(app.openURL("https://example.org/privacy"));
    // The call record is filled in by hand and handed to the observer directly, so this needs no
    // JVM. With no arguments set, the line shows an empty array.
    eng::JniCall call;
    call.classPath = "org/ludora/game/AppActivity";
    call.method = "adshow";
    call.signature = "()V";
    eng::JniHelper::notifyCall(call);

    const std::vector<std::string> expected = {
        R"({"t":0.500,"event":"effect","file":"tap.mp3","id":1,"loop":true})",
        R"({"t":0.500,"event":"effect_stop","id":1})",
        R"({"t":0.500,"event":"effects_pause_all"})",
        R"({"t":0.500,"event":"effects_resume_all"})",
        R"({"t":0.500,"event":"effects_stop_all"})",
        R"({"t":0.500,"event":"music","file":"menu.mp3","loop":true})",
        R"({"t":0.500,"event":"music_volume","value":0})",
        R"({"t":0.500,"event":"effects_volume","value":1})",
        R"({"t":0.500,"event":"music_stop"})",
        R"({"t":0.750,"event":"store","key":"SpineIndex","value":"1"})",
        R"({"t":0.750,"event":"store","key":"SpineIndex","value":null})",
        R"({"t":0.750,"event":"file","path":"photo.png"})",
        R"({"t":0.750,"event":"file","path":")" + dir.path() + R"(no/folder/x.png","ok":false})",
        R"({"t":0.750,"event":"open_url","url":"https://example.org/privacy"})",
        R"({"t":0.750,"event":"java","class":"org/ludora/game/AppActivity","method":"adshow","signature":"()V","args":[]})",
    };
    // The engine's own log lines come and go with its versions; the one written here shows.
    std::vector<std::string> lines, logs;
    for (const std::string& line : trace.lines())
        (line.find(R"("event":"log")") != std::string::npos ? logs : lines).push_back(line);
    // Comparing the whole list also catches an extra line, a missing one or a changed order.
    EXPECT_EQ(lines, expected);
    EXPECT_NE(std::find(logs.begin(), logs.end(), R"({"t":0.750,"event":"log","tag":"Tag","text":"hello %s"})"),
              logs.end());
}

// TearDown calls uninstall again after this test, so a second call has to be harmless.
TEST_F(TraceObserversTest, NothingIsTracedOnceUninstalled) {
    observers.uninstall();
    eng::SimpleAudioEngine::getInstance()->playEffect("tap.mp3");
    eng::UserDefault::getInstance()->setBoolForKey("k", true);
    struct App : eng::Application {} app;
    // With the observers gone openURL returns false, where the test above gets true; the engine
    // still remembers the address.
    EXPECT_FALSE(app.openURL("https://example.org/"));
    EXPECT_EQ(eng::Application::getLastOpenedURL(), "https://example.org/");
    EXPECT_TRUE(trace.lines().empty());
}
