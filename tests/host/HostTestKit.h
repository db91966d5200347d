#pragma once

// Shared pieces of the host's tests: a temporary folder per test, files in it, the trace
// read back as JSON, and the scripts of host/scripts played in this process or by pg_host
// as a child process.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"
#include "host/HostOptions.h"
#include "host/Script.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    // Writes a file under the folder (folders made as needed); returns its full path.
    std::string write(const std::string& relPath, const std::string& bytes) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);
// The lines of a text, each without its newline; a last line without one is left out.
std::vector<std::string> splitLines(const std::string& text);
// The width and height in a PNG file's header; {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const std::string& path);

// An in-process run over an empty asset folder (every picture a placeholder), a writable
// folder in `dir`, seed 7 and the JNI checks on.
HostOptions inProcessOptions(const TempFolder& dir);
// A script of host/scripts by its file name.
std::string hostScript(const std::string& name);
// Options for a run of the host in this process: an empty asset folder in `dir` (every
// picture a placeholder) and no Java side.
HostOptions placeholderRun(const TempFolder& dir);

// What a script played in this process leaves for the checks after the run.
struct ScriptRun {
    Script script;      // as loaded; empty when it did not load
    int exitCode = -1;  // Host::run's; -1 when the script did not load (and was not played)
    std::string error;  // the host's error, or why the script did not load
    bool ranWithJava = false;
    std::string whyNoJava;
    std::vector<std::string> traceLines;
    std::vector<std::string> layersSeen;
    Host::EndState end;
    std::string jvmMessages;
};
// Loads host/scripts/<name> and plays it in a Host made with `options`; a script that does
// not load fails the test.
ScriptRun runScript(const std::string& name, const HostOptions& options);
// The same over inProcessOptions(dir), expected to end with 0, with the Java side, having
// switched through `layers` in order.
ScriptRun runScriptThrough(const std::string& name, const TempFolder& dir,
                           const std::vector<std::string>& layers);

// The trace lines parsed; a line that is not a JSON object fails the test.
std::vector<nlohmann::json> parseTrace(const std::vector<std::string>& lines);
// The lines whose "event" is one of `events`.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& trace,
                                 const std::vector<std::string>& events);

// One expected trace line: its time, its event and what tells it apart (whatOf).
struct ExpectedLine {
    double t;
    std::string event;
    std::string what;
};
// The field that tells a line apart: the layer of a scene, the kind and duration of a
// transition, the file of an effect or music, the method and arguments of a Java call, the
// result of a callback, the URL opened, key=value of a store write, the path of a file
// written, the value of a volume; "" for the rest.
std::string whatOf(const nlohmann::json& line);
// Line by line: the times within `tolerance`, the events and whatOf equal; the first missing
// or unexpected line ends the comparison.
void expectLines(const std::vector<nlohmann::json>& seen,
                 const std::vector<ExpectedLine>& expected, double tolerance = 1e-9);
// The same with the test's own field for what tells a line apart.
void expectLines(const std::vector<nlohmann::json>& seen, const std::vector<ExpectedLine>& expected,
                 const std::function<std::string(const nlohmann::json&)>& what,
                 double tolerance = 1e-9);
// whatOf, with " (loop)" after the file of an effect that loops.
std::string whatWithLoop(const nlohmann::json& line);

// An expected line that may tell itself apart in any of several ways (a voice drawn at
// random from a few).
struct ExpectedChoice {
    double t;
    std::string event;
    std::vector<std::string> whats;
};
// As expectLines, with whatOf among the line's `whats`.
void expectLines(const std::vector<nlohmann::json>& seen,
                 const std::vector<ExpectedChoice>& expected, double tolerance);

struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    int signal = 0;      // the signal that ended it, if any
    std::string out;
    std::string err;
};

// pg_host started with the arguments in `workDir`, with extra environment entries
// ("NAME=value"); its output goes to files next to `workDir` until wait() collects it.
class HostChild {
public:
    HostChild(const std::vector<std::string>& args, const std::string& workDir,
              const std::vector<std::string>& extraEnv = {});
    // The same for another program (this test program itself, for a run in a fresh process).
    HostChild(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
              const std::vector<std::string>& extraEnv);
    // Waits for the child if nobody has.
    ~HostChild();
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;

    // 0 when it could not be started.
    pid_t pid() const { return pid_; }
    ChildResult wait();

private:
    pid_t pid_ = 0;
    std::string outFile_;
    std::string errFile_;
};

// Runs pg_host with the arguments, in `workDir`, and waits for it.
ChildResult runHost(const std::vector<std::string>& args, const std::string& workDir);

// What pg_host left after playing a script as a child process.
struct ChildScriptRun {
    ChildResult result;
    std::string traceText;                // the trace file as written
    std::vector<std::string> traceLines;  // its lines
};
// pg_host run in `dir` on host/scripts/<name> with "--trace <trace>" (a file in `dir`) and
// the other arguments; waits for it and reads the trace back.
ChildScriptRun runScriptInChild(const TempFolder& dir, const std::string& name,
                                const std::string& trace, const std::vector<std::string>& args);
