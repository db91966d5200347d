#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/Script.h"

class JavaSide;
class PlaceholderArt;
class ProblemLines;
class SceneWatcher;
class Trace;
class TraceObservers;
struct ScriptEvent;

namespace eng {
class Application;
}

// Plays the game library as the Android app does: loads it through its library-load hook
// (from the embedded JVM, or with no Java side), asks the application for the GL context
// attributes, creates the view with the frame size, calls launch finished, then runs frames
// of the application's interval in virtual time as fast as it can, delivering the script's
// events between frames (each traced under its verb's name), and traces what the game does.
// Problems with the game's files also go to stderr, one line each (see ProblemLines). One run per object; a process can
// run several one after the other (the game's program-wide values then carry over, as
// when Android keeps the process).
class Host {
public:
    // What the engine held when the run ended, after the last frame (pool drained).
    struct EndState {
        int64_t liveNodes = 0;          // every node alive
        int64_t sceneNodes = 0;         // the running scene and the nodes under it
        int64_t liveAfterTeardown = 0;  // nodes still alive once the engine is torn down
        std::string runningLayer;       // the running scene's layer class ("" for none)
        double endTime = 0;             // virtual seconds
        uint64_t frames = 0;
    };

    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs the options' script file (or `seconds` of no input). 0 when the run completed;
    // 1 with error() for bad input (script, folders, trace file) or a start that failed.
    int run();
    // Runs the given script instead of the options' file (an empty one runs `seconds`).
    int run(const Script& script);

    // The same run in steps: start() checks the input and launches (false with error());
    // step() delivers the events due and runs one frame (the trace is flushed after it),
    // false once the run is over or a SIGINT or SIGTERM asked it to stop (see Interrupt);
    // stop() ends the run, tears the engine down and returns run()'s exit code.
    bool start(const Script& script);
    bool step();
    int stop();
    // Between steps: one more event for the script, for input that a caller decides while
    // the run goes (a test that watches the game and answers it). Its time may not be
    // before the script's last event nor before the frame that comes next; it is delivered
    // by the step whose frame starts at or after it. False, and nothing added, for such an
    // event or once the run is over. The run still ends when start() said (`end`, or the
    // options' seconds for a script without events), or at an added `end`.
    bool add(const ScriptEvent& event);

    // One line, no trailing newline; "" after a good run.
    const std::string& error() const { return error_; }
    // The signal that stopped the run; 0 when none did.
    int interruptedBy() const { return interruptedBy_; }
    // The trace, line by line (also when no trace file was asked for).
    std::vector<std::string> traceLines() const;
    // The trace from line `first` on (0-based), for a caller that reads it as the run goes.
    std::vector<std::string> traceLinesFrom(size_t first) const;
    const EndState& endState() const { return end_; }
    // The layer of every scene switch, in order.
    const std::vector<std::string>& layersSeen() const;
    // Whether the game ran with the embedded JVM, and why not when it did not.
    bool ranWithJava() const { return java_ != nullptr; }
    const std::string& whyNoJava() const { return whyNoJava_; }
    // What the JVM printed during the run (its warnings under -Xcheck:jni).
    const std::string& jvmMessages() const { return jvmMessages_; }

private:
    bool fail(const std::string& message);
    bool prepareFolders();
    bool launch();
    bool loadLibrary();
    void deliver(const ScriptEvent& event);
    void traceInput(const ScriptEvent& event);
    void endOfRun();
    static void resetEngine();

    HostOptions options_;
    std::string error_;
    std::string assetsDir_;    // absolute, ends with '/'; "" for none
    std::string writableDir_;  // absolute, ends with '/'
    std::string shotsDir_;
    bool ownWritable_ = false;
    bool started_ = false;
    bool launched_ = false;
    bool over_ = false;
    Script script_;
    size_t next_ = 0;
    double endTime_ = 0;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<TraceObservers> observers_;
    std::unique_ptr<SceneWatcher> watcher_;
    std::unique_ptr<PlaceholderArt> placeholders_;
    std::unique_ptr<ProblemLines> problems_;
    JavaSide* java_ = nullptr;
    std::string whyNoJava_;
    std::string jvmMessages_;
    EndState end_;
    int interruptedBy_ = 0;
};
