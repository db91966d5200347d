#pragma once

// Shared pieces of the host's tests: a temporary folder per test, files in it, the trace
// read back as JSON, and pg_host run as a child process.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The trace lines parsed; a line that is not a JSON object fails the test.
std::vector<nlohmann::json> parseTrace(const std::vector<std::string>& lines);
// The lines whose "event" is one of `events`.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& trace,
                                 const std::vector<std::string>& events);

// One expected trace line: its time, its event and the field that tells it apart.
struct ExpectedLine {
    double t;
    const char* event;
    std::string what;
};
// What tells a line apart: the layer of a scene, kind and length of a transition, the file of
// a sound, method and arguments of a Java call, ...; "" for other events.
std::string traceWhat(const nlohmann::json& line);
// The lines, one by one, at their times (to 1e-9 s) with their events and fields.
void expectTraceLines(const std::vector<nlohmann::json>& seen, const std::vector<ExpectedLine>& expected);

struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    int signal = 0;      // the signal that ended it, if any
    std::string out;
    std::string err;
};

// Runs pg_host with the arguments, in `workDir`, and waits for it.
ChildResult runHost(const std::vector<std::string>& args, const std::string& workDir);
