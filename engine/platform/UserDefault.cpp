/*
 * Keeps settings as text in a map and converts them to and from typed values at the edges. The
 * first getInstance() reads the file into values_; after that the getters look the text up with
 * find(), and the numeric and bool ones parse it, falling back to the default when it does not
 * fit. The setters format their value and go through store(), which updates the map, writes if
 * needed and then tells the listener. dirty_ links these calls: it stays set after a failed write,
 * so the next set, delete or flush() tries again.
 */
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

const char* const kTag = "UserDefault";

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A real number from the whole text; false when it is not one.
bool parseReal(const std::string& text, double& out) {
    std::string t = trimmed(text);
    // The words setBoolForKey() stores count as numbers, so a stored "true" reads as 1 through the
    // integer and real getters too.
    if (t == "true" || t == "false") {
        out = t == "true" ? 1.0 : 0.0;
        return true;
    }
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    // Trailing characters make the text invalid, so "12px" is rejected, not read as 12. Overflow
    // is accepted: "1e999" becomes infinity.
    if (end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

// Tries a plain decimal first and falls back to parseReal(): "2.7" stops strtoll at the point and
// then gives 2, "-2.7" gives -2 and "true" gives 1.
bool parseInteger(const std::string& text, int& out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (end == t.c_str() + t.size()) {
        // On ERANGE strtoll has returned the nearest long long limit, so the sign of v tells which
        // int limit to use. "3000000000" fits a long long and gives 2147483647.
        if (errno == ERANGE || v > std::numeric_limits<int>::max()) {
            out = v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        } else if (v < std::numeric_limits<int>::min()) {
            out = std::numeric_limits<int>::min();
        } else {
            out = static_cast<int>(v);
        }
        return true;
    }
    double d = 0;
    if (!parseReal(t, d) || !std::isfinite(d)) return false;
    d = std::trunc(d);
    // The limits are compared before the cast, because converting an out-of-range double to int is
    // undefined.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        out = std::numeric_limits<int>::max();
    } else if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        out = std::numeric_limits<int>::min();
    } else {
        out = static_cast<int>(d);
    }
    return true;
}

std::string formatReal(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + fileName()));
        slot->load();
    }
    return slot.get();
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

const char* UserDefault::fileName() { return "UserDefault.xml"; }

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {}

void UserDefault::load() {
    values_.clear();
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path_)) return;  // a first run: nothing stored yet
    std::vector<uint8_t> bytes;
    if (!files->readFile(path_, bytes)) {
        logWrite(LogPriority::Error, kTag, "cannot read " + path_ + "; starting empty");
        return;
    }
    // decode() fills values_ directly, so the keys read before the damage are already in the store
    // when it returns false.
    if (!decode(std::string(bytes.begin(), bytes.end()), values_)) {
        // The next write would replace it: keep the damaged bytes beside it, for a person
        // to look at, rather than lose them.
        const std::string kept = path_ + ".damaged";
        const bool saved = files->writeDataToFile(bytes, kept);
        logWrite(LogPriority::Error, kTag,
                 "damaged settings file " + path_ + "; kept the " + std::to_string(values_.size()) +
                     (values_.size() == 1 ? " key" : " keys") + " read before the damage" +
                     (saved ? ", its bytes kept in " + kept : ""));
    }
}

bool UserDefault::write() {
    // Writes the whole map, not one key, so a success also saves whatever earlier failed writes
    // left out.
    dirty_ = !FileUtils::getInstance()->writeStringToFile(encode(values_), path_);
    if (dirty_) {
        logWrite(LogPriority::Error, kTag, "cannot save settings to " + path_);
    }
    return !dirty_;
}

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::store(const std::string& key, const std::string& text) {
    auto it = values_.find(key);
    // Storing the same text again skips the file write unless an earlier one failed, yet the
    // listener is still called, with written true when no write was needed.
    bool changed = it == values_.end() || it->second != text;
    if (changed) values_[key] = text;
    bool written = (changed || dirty_) ? write() : true;
    if (listener_) listener_(Change{key, text, false, written});
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* text = find(key);
    double v = 0;
    // A NaN is neither true nor false here, so it gives the default; 0.5 is true.
    if (!text || !parseReal(*text, v) || std::isnan(v)) return defaultValue;
    return v != 0;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* text = find(key);
    int v = 0;
    if (!text || !parseInteger(*text, v)) return defaultValue;
    return v;
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    const std::string* text = find(key);
    double v = 0;
    if (!text || !parseReal(*text, v)) return defaultValue;
    return static_cast<float>(v);
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const std::string* text = find(key);
    double v = 0;
    if (!text || !parseReal(*text, v)) return defaultValue;
    return v;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (key) store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (key) store(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    // Nine significant digits bring a finite float back exactly: 0.1f is stored as "0.100000001".
    if (key) store(key, formatReal("%.9g", value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    // A double needs 17 digits for the same.
    if (key) store(key, formatReal("%.17g", value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key) store(key, value);
}

void UserDefault::setValueForKey(const std::string& key, const std::string& text) {
    store(key, text);
}

bool UserDefault::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    bool written = true;
    // Deleting an absent key leaves the file alone unless a failed write is pending; the listener
    // hears of it either way.
    if (values_.erase(key) != 0 || dirty_) written = write();
    if (listener_) listener_(Change{key, "", true, written});
}

bool UserDefault::flush() { return dirty_ ? write() : true; }

void UserDefault::setListener(std::function<void(const Change&)> listener) {
    listener_ = std::move(listener);
}

}  // namespace eng
