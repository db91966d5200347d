#pragma once

// Shared pieces of the host's tests: a temporary folder per test, files in it, the trace
// read back as JSON, and pg_host run as a child process.

#include <gtest/gtest.h>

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

// A run in this process on the folder: an empty asset folder (every picture a placeholder),
// a writable folder, seed 7 and the JVM's JNI checks.
HostOptions inProcessOptions(const TempFolder& dir);

// The trace lines parsed; a line that is not a JSON object fails the test.
std::vector<nlohmann::json> parseTrace(const std::vector<std::string>& lines);
// The lines whose "event" is one of `events`.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& trace,
                                 const std::vector<std::string>& events);
// The field that tells a line apart within its event: the layer of a scene, "kind duration"
// of a transition, the file of an effect or music, "method [args]" of a Java call,
// "method -> result" of a callback, the url opened, "key=value" of a store; else "".
std::string whatOf(const nlohmann::json& line);

struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    int signal = 0;      // the signal that ended it, if any
    std::string out;
    std::string err;
};

// Runs pg_host with the arguments, in `workDir`, and waits for it.
ChildResult runHost(const std::vector<std::string>& args, const std::string& workDir);
