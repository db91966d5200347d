/*
 * Replaces the log sink with one that stores each line, and puts the previous sink back on
 * destruction. Captures must therefore end in the reverse order of their creation.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

// Collects the layer's log lines for the length of a scope.
class LogCapture {
public:
    LogCapture() {
        previous_ = eng::setLogSink([this](const eng::LogLine& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { eng::setLogSink(previous_); }

    std::vector<eng::LogLine> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(eng::LogPriority priority, const std::string& text) const {
        // Searches the copy that lines() makes under the lock. Locking here as well would
        // deadlock, as std::mutex is not recursive.
        for (const auto& line : lines()) {
            if (line.priority == priority && line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    eng::LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<eng::LogLine> lines_;
};
