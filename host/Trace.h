#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The run's observable output as JSON Lines: every line an object that starts with "t"
// (virtual seconds, 3 decimals) and "event", in the order things happen. Lines are kept in
// memory and, when a file is open, written to it. Safe to add from any thread.
class Trace {
public:
    // One line being built: Trace::Line(t, "effect").str("file", f).num("id", 3)...
    class Line {
    public:
        Line(double t, const char* event);
        Line& str(const char* key, const std::string& value);
        // An integer as it is; a real in the shortest form that reads back ("%.6g").
        Line& num(const char* key, double value);
        Line& integer(const char* key, int64_t value);
        Line& boolean(const char* key, bool value);
        Line& null(const char* key);
        // A value that is already JSON text (an array from the Java side).
        Line& raw(const char* key, const std::string& json);
        const std::string& text() const { return text_; }

    private:
        void key(const char* k);
        std::string text_;
    };

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Creates or empties the file; false when it can't be written.
    bool open(const std::string& path);
    void add(const Line& line);
    // Hands what is buffered to the file now; false when a write failed.
    bool flush();
    // Writes what is buffered; false when a write failed.
    bool close();

    // Replaces each prefix (an absolute folder of this run) by its stand-in in text that
    // may name files, so that the trace holds no paths of the machine.
    void setPathStandIns(std::vector<std::pair<std::string, std::string>> standIns);
    std::string withStandIns(const std::string& text) const;

    // Every line added so far, without the newline.
    std::vector<std::string> lines() const;
    // The lines from the `first` one on (none when there are no more).
    std::vector<std::string> linesFrom(size_t first) const;

    // A JSON string literal of any bytes (invalid UTF-8 is escaped, never dropped).
    static std::string quote(const std::string& text);
    // Any bytes as printable text for a message, so that outside text (a script's words, an
    // option's value) never puts raw bytes on a terminal: UTF-8 as it is, control characters
    // as \u00XX, a backslash doubled, bytes that are not UTF-8 as \xNN.
    static std::string printable(const std::string& text);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, std::string>> standIns_;
    FILE* file_ = nullptr;
    bool failed_ = false;
};
