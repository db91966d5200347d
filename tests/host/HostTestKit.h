#pragma once

// Shared pieces of the host's tests: a temporary folder per test, files in it, the trace
// read back as JSON, and pg_host run as a child process.

#include <gtest/gtest.h>

#include <functional>
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/HostOptions.h"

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

// An in-process run over an empty asset folder (every picture a placeholder), a writable
// folder in `dir`, seed 7 and the JNI checks on.
HostOptions inProcessOptions(const TempFolder& dir);
// A script of host/scripts by its file name.
std::string hostScript(const std::string& name);
// Options for a run of the host in this process: an empty asset folder in `dir` (every
// picture a placeholder) and no Java side.
HostOptions placeholderRun(const TempFolder& dir);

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
