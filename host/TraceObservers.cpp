/*
 * Turns engine callbacks into trace lines: each observer builds one Trace::Line and hands it to
 * trace_. Log lines and file writes go to problems_ first, when it is set, and are only then cut
 * down or filtered for the trace. The installed lambdas capture `this`, so they have to be taken
 * off before the object goes away; the destructor does this through uninstall(). The two installed
 * flags record what there is to undo.
 */
#include "host/TraceObservers.h"

#include "engine/base/Clock.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEvent.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "host/ProblemLines.h"
#include "host/Trace.h"

using Kind = eng::AudioEvent::Kind;

// The null result doubles as the filter: onAudio() drops an event that has no name here. The
// return after the switch covers a value outside the listed kinds.
const char* TraceObservers::audioEventName(const eng::AudioEvent& event) {
    switch (event.kind) {
        case Kind::PlayEffect: return "effect";
        case Kind::StopEffect: return "effect_stop";
        case Kind::PauseEffect: return "effect_pause";
        case Kind::ResumeEffect: return "effect_resume";
        case Kind::StopAllEffects: return "effects_stop_all";
        case Kind::PauseAllEffects: return "effects_pause_all";
        case Kind::ResumeAllEffects: return "effects_resume_all";
        case Kind::EffectsVolume: return "effects_volume";
        case Kind::PlayMusic: return "music";
        case Kind::StopMusic: return "music_stop";
        case Kind::PauseMusic: return "music_pause";
        case Kind::ResumeMusic: return "music_resume";
        case Kind::RewindMusic: return "music_rewind";
        case Kind::MusicVolume: return "music_volume";
        case Kind::PreloadMusic:
        case Kind::PreloadEffect:
        case Kind::UnloadEffect: return nullptr;
    }
    return nullptr;
}

void TraceObservers::installLog() {
    // A second call would otherwise save this object's own lambda as the previous sink, and
    // uninstall() would put that back.
    if (logInstalled_) return;
    previousSink_ = eng::setLogSink([this](const eng::LogLine& line) { onLog(line); });
    logInstalled_ = true;
}

void TraceObservers::installEngine(const std::string& writableDir) {
    writableDir_ = writableDir;
    // onFile() compares whole paths with this string to recognise the store's own file.
    storeFile_ = eng::UserDefault::getInstance()->getFilePath();
    eng::SimpleAudioEngine::getInstance()->setListener([this](const eng::AudioEvent& e) { onAudio(e); });
    eng::UserDefault::getInstance()->setListener([this](const eng::UserDefault::Change& c) {
        Trace::Line line(eng::Clock::now(), "store");
        line.str("key", c.key);
        // A null value keeps a deleted key apart from one that was set to an empty string.
        if (c.deleted) line.null("value");
        else line.str("value", c.value);
        // Present only when false, so a store line without this field stands for a change that was
        // written.
        if (!c.written) line.boolean("written", false);
        trace_.add(line);
    });
    eng::FileUtils::getInstance()->setWriteListener(
        [this](const std::string& path, bool ok) { onFile(path, ok); });
    eng::Application::setOpenURLListener([this](const std::string& url) {
        trace_.add(Trace::Line(eng::Clock::now(), "open_url").str("url", url));
    });
    engineInstalled_ = true;
}

void TraceObservers::installJni() {
    eng::JniHelper::setCallObserver([this](const eng::JniCall& call) { onJni(call); });
}

void TraceObservers::uninstall() {
    if (engineInstalled_) {
        eng::SimpleAudioEngine::getInstance()->setListener(nullptr);
        eng::UserDefault::getInstance()->setListener(nullptr);
        eng::FileUtils::getInstance()->setWriteListener(nullptr);
        eng::Application::setOpenURLListener(nullptr);
        engineInstalled_ = false;
    }
    // installJni() keeps no flag, so this observer is cleared on every call.
    eng::JniHelper::setCallObserver(nullptr);
    if (logInstalled_) {
        eng::setLogSink(previousSink_);
        // Lets go of whatever the saved sink holds; the log is using it again by now.
        previousSink_ = nullptr;
        logInstalled_ = false;
    }
}

void TraceObservers::onLog(const eng::LogLine& line) {
    // Gets the line as logged, before withStandIns() changes the text for the trace.
    if (problems_) problems_->onLog(line);
    trace_.add(Trace::Line(eng::Clock::now(), "log")
                   .str("tag", line.tag)
                   .str("text", trace_.withStandIns(line.text)));
}

void TraceObservers::onAudio(const eng::AudioEvent& event) {
    const char* name = audioEventName(event);
    if (!name) return;
    // Uses the time carried by the event, where the other observers read the clock themselves.
    Trace::Line line(event.time, name);
    switch (event.kind) {
        case Kind::PlayEffect:
            line.str("file", event.file).integer("id", event.id).boolean("loop", event.loop);
            break;
        case Kind::StopEffect:
        case Kind::PauseEffect:
        case Kind::ResumeEffect:
            line.integer("id", event.id);
            break;
        case Kind::PlayMusic:
            line.str("file", event.file).boolean("loop", event.loop);
            break;
        case Kind::MusicVolume:
        case Kind::EffectsVolume:
            line.num("value", event.volume);
            break;
        // Kinds without arguments, such as StopMusic or PauseAllEffects, are traced with time and
        // name alone.
        default:
            break;
    }
    trace_.add(line);
}

void TraceObservers::onFile(const std::string& fullPath, bool ok) {
    // The store's own file is traced as its settings; the host's screenshots are not output.
    if (hostWriting_) return;
    // Has to come before the store check below, which returns early and would hide writes of the
    // settings file.
    if (problems_) problems_->onFileWrite(fullPath, ok);
    if (fullPath == storeFile_) return;
    std::string path = fullPath;
    // A plain prefix test: with "/w/" as the folder, "/w/a.txt" becomes "a.txt", while with "/w"
    // it becomes "/a.txt". An empty folder would match every path and so bypass withStandIns(),
    // hence the first condition.
    if (!writableDir_.empty() && path.compare(0, writableDir_.size(), writableDir_) == 0)
        path = path.substr(writableDir_.size());
    else
        path = trace_.withStandIns(path);
    Trace::Line line(eng::Clock::now(), "file");
    line.str("path", path);
    if (!ok) line.boolean("ok", false);
    trace_.add(line);
}

void TraceObservers::onJni(const eng::JniCall& call) {
    Trace::Line line(eng::Clock::now(), "java");
    line.str("class", call.classPath)
        .str("method", call.method)
        .str("signature", call.signature)
        .raw("args", call.argsJson());
    if (call.threw) line.str("exception", call.exception);
    trace_.add(line);
}
