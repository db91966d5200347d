#include "host/Trace.h"

#include <cmath>

#include "engine/base/Utf8.h"
#include "engine/jni/JniCall.h"

// The object stays open so that more keys can follow, each bringing its own comma: time 1.5 and
// event "scene" give {"t":1.500,"event":"scene" until add() puts the brace.
Trace::Line::Line(double t, const char* event) {
    char buf[48];
    // Times below a millisecond are -0.000 otherwise.
    std::snprintf(buf, sizeof buf, "{\"t\":%.3f", std::fabs(t) < 0.0005 ? 0.0 : t);
    text_ = buf;
    str("event", event);
}

void Trace::Line::key(const char* k) {
    text_ += ',';
    text_ += quote(k);
    text_ += ':';
}

Trace::Line& Trace::Line::str(const char* k, const std::string& value) {
    key(k);
    text_ += quote(value);
    return *this;
}

Trace::Line& Trace::Line::num(const char* k, double value) {
    key(k);
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    // Negative zero equals 0 and so is written as "0". Six significant digits turn 1234567 into
    // 1.23457e+06, so large whole numbers belong in integer().
    std::snprintf(buf, sizeof buf, "%.6g", value == 0 ? 0.0 : value);
    text_ += buf;
    return *this;
}

Trace::Line& Trace::Line::integer(const char* k, int64_t value) {
    key(k);
    text_ += std::to_string(value);
    return *this;
}

Trace::Line& Trace::Line::boolean(const char* k, bool value) {
    key(k);
    text_ += value ? "true" : "false";
    return *this;
}

Trace::Line& Trace::Line::null(const char* k) {
    key(k);
    text_ += "null";
    return *this;
}

Trace::Line& Trace::Line::raw(const char* k, const std::string& json) {
    key(k);
    // The text goes in unchecked, so the caller must pass valid JSON on a single line; empty text
    // becomes null to keep the object well formed.
    text_ += json.empty() ? "null" : json;
    return *this;
}

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Opening again closes the earlier file and resets the failure flag, but the lines in memory
    // stay.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "wb");
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

void Trace::add(const Line& line) {
    // Held over both the write and the push, so the file and the memory have the same order.
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text = line.text() + "}";
    if (file_) {
        text += '\n';
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
        // The newline was added so that each line goes out in one write; the copy in memory does
        // without it.
        text.pop_back();
    }
    lines_.push_back(std::move(text));
}

bool Trace::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A failure sticks: once a write has failed, later calls give false until open() is called
    // again.
    if (file_ && std::fflush(file_) != 0) failed_ = true;
    return !failed_;
}

bool Trace::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        // Closing writes out what is still buffered, so a full disk may show up only here.
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    return !failed_;
}

void Trace::setPathStandIns(std::vector<std::pair<std::string, std::string>> standIns) {
    std::lock_guard<std::mutex> lock(mutex_);
    standIns_ = std::move(standIns);
}

std::string Trace::withStandIns(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out = text;
    // Prefixes apply in the order given, so a folder must come before its parent. With "/a/b" to
    // "B" ahead of "/a" to "A", "/a/b/x" becomes "B/x"; the other way round it becomes "A/b/x".
    for (const auto& [prefix, standIn] : standIns_) {
        if (prefix.empty()) continue;
        for (size_t at = out.find(prefix); at != std::string::npos;
             at = out.find(prefix, at + standIn.size())) {
            out.replace(at, prefix.size(), standIn);
        }
    }
    return out;
}

std::vector<std::string> Trace::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> Trace::linesFrom(size_t first) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (first >= lines_.size()) return {};
    return std::vector<std::string>(lines_.begin() + long(first), lines_.end());
}

std::string Trace::quote(const std::string& text) { return eng::JniCall::jsonString(text); }

std::string Trace::printable(const std::string& text) {
    std::string out;
    char buf[8];
    // decodeUtf8() sets `length` for good and bad bytes alike, and the loop advances by it.
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        char32_t cp = 0;
        if (!eng::decodeUtf8(text, i, cp, length)) {
            // Bytes that are not UTF-8 are shown one by one, as they are.
            for (size_t k = 0; k < length; ++k) {
                std::snprintf(buf, sizeof buf, "\\x%02X",
                              unsigned(static_cast<unsigned char>(text[i + k])));
                out += buf;
            }
        } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(cp));
            out += buf;
        } else if (cp == '\\') {
            out += "\\\\";
        } else {
            out.append(text, i, length);
        }
    }
    return out;
}
