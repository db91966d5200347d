/*
 * Formats log lines and hands them to one replaceable sink, stderr by default. logPrint builds the
 * text and passes it to logWrite, which calls the sink while holding the mutex that setLogSink
 * also takes, so a swap from another thread waits until the line is out.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {

const char* priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return "V";
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
        case LogPriority::Fatal: return "F";
    }
    return "?";
}

void defaultSink(const LogLine& line) {
    std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(line.priority), line.tag.c_str(),
                 line.text.c_str());
}

// Built on first use, so that static initializers in other sources can already log.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}

LogSink& sink() {
    static LogSink s = defaultSink;
    return s;
}

}  // namespace

void logWrite(LogPriority priority, const std::string& tag, const std::string& text) {
    // One line at a time across threads; recursive, so that a sink may log in its turn.
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink current = sink();  // a copy: the sink may replace itself
    current(LogLine{priority, tag, text});
}

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its list, so the writing pass needs another.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty or failed format leaves the text empty, but the line is still written.
    if (n > 0) {
        // The count leaves out the closing zero: "abc" gives n = 3 and needs 4 bytes.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    logWrite(priority, tag ? tag : "", text);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink old = sink();
    // An empty sink brings back the default, so that logWrite has something to call.
    sink() = s ? std::move(s) : LogSink(defaultSink);
    return old;
}

}  // namespace eng
