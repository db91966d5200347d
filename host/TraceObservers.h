#pragma once

#include <atomic>
#include <string>

#include "engine/base/Log.h"

class ProblemLines;
class Trace;

namespace eng {
struct AudioEvent;
struct JniCall;
}  // namespace eng

// Connects the engine's observation points to the trace: the log sink, the audio player's
// listener, the settings store's listener, the file utilities' write listener, the JNI
// utility's call observer and the open-URL listener. Each line carries the virtual time.
class TraceObservers {
public:
    explicit TraceObservers(Trace& trace) : trace_(trace) {}
    ~TraceObservers() { uninstall(); }
    TraceObservers(const TraceObservers&) = delete;
    TraceObservers& operator=(const TraceObservers&) = delete;

    // The log sink first, so that the library's load is traced too. Keeps the sink it
    // replaced for uninstall().
    void installLog();
    // The rest; the writable folder must be set (the store lives there). Files written under
    // `writableDir` are traced relative to it.
    void installEngine(const std::string& writableDir);
    // The JNI utility's observer; after the library load, which resets the utility.
    void installJni();
    // Takes every observer off again (and restores the log sink); harmless twice.
    void uninstall();

    // While set, file writes are the host's own (screenshots) and are not traced.
    void setHostWriting(bool on) { hostWriting_ = on; }
    // Also told of every log line and of the game's file writes (its settings file's
    // included); not owned, null for none. Set before installing.
    void setProblems(ProblemLines* problems) { problems_ = problems; }

    // The trace's name for an audio call ("effect", "music_stop"...); null for the calls
    // that it leaves out (preloads and unloads).
    static const char* audioEventName(const eng::AudioEvent& event);

private:
    void onLog(const eng::LogLine& line);
    void onAudio(const eng::AudioEvent& event);
    void onFile(const std::string& fullPath, bool ok);
    void onJni(const eng::JniCall& call);

    Trace& trace_;
    ProblemLines* problems_ = nullptr;
    std::string writableDir_;
    std::string storeFile_;
    eng::LogSink previousSink_;
    bool logInstalled_ = false;
    bool engineInstalled_ = false;
    std::atomic<bool> hostWriting_{false};
};
