#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/Log.h"

// Problems with the game's files that the person running the host must hear of, not only
// the trace: a damaged or unreadable settings file, a file the game could not write, a
// picture that is there but cannot be decoded. One line each ("pg_host: ..."), a write or a
// picture once per file. Safe to call from any thread.
class ProblemLines {
  public:
    // Gets each line without its newline; the default writes it to stderr.
    using Sink = std::function<void(const std::string& line)>;

    ProblemLines();
    explicit ProblemLines(Sink sink) : sink_(std::move(sink)) {}

    // Whether undecodable pictures are drawn as damaged placeholder boxes (said in the line).
    void setPlaceholders(bool on) { placeholders_ = on; }

    // Picks the engine's log lines that tell of such a problem.
    void onLog(const eng::LogLine& line);
    // Every file the game writes (not the host's own screenshots).
    void onFileWrite(const std::string& fullPath, bool ok);

  private:
    bool firstTime(const std::string& problem);
    void say(const std::string& text);

    Sink sink_;
    bool placeholders_ = true;
    std::mutex mutex_;
    std::set<std::string> said_;
};
