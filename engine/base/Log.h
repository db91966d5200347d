#pragma once

#include <functional>
#include <string>

namespace eng {

// Android's log priorities.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Fatal = 7 };

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Writes one line. The text is taken as it is, never as a format.
void logWrite(LogPriority priority, const std::string& tag, const std::string& text);

// printf-style; the format must be the caller's own literal.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces the sink (the default prints to stderr); an empty sink restores the default.
// Returns the previous sink. Lines are delivered one at a time; a sink may log itself.
LogSink setLogSink(LogSink sink);

}  // namespace eng
