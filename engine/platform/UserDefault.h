#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

// The key-value settings store. Values live as text in one XML file, "UserDefault.xml" in
// the writable folder at the time the store is first used: a declaration, the root element
// and one element per key holding its text. Every set or delete writes the whole file
// through at once, atomically, so a value survives a crash right after it was set;
// flush() only retries a write that failed. A missing file is an empty store. A damaged or
// truncated one keeps every key that reads before the damage, with one logged error, and
// its bytes are copied beside it (".damaged") before the next write replaces it. A failed
// write keeps the previous file and is logged. Not thread-safe: engine thread only.
class UserDefault {
public:
    // What one set or delete changed, for observers such as a trace.
    struct Change {
        std::string key;
        std::string value;  // the stored text; empty for a delete
        bool deleted = false;
        bool written = false;  // false when the file write failed
    };

    // The one store, loading its file on first use.
    static UserDefault* getInstance();
    // Forgets the store without writing; the next getInstance() reads the file again.
    static void destroyInstance();
    // The file name inside the writable folder.
    static const char* fileName();

    // Typed reads. A missing key, or a stored text that is not of the type, gives the
    // default. Integers read a decimal (or a finite real, truncated toward zero, clamped
    // to the int range); bools read "true"/"false" or a number (non-zero is true).
    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    // Typed writes, each written through to the file. A null key is ignored.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    // Byte-exact keys (may hold NUL); the const char* forms above forward here.
    void setValueForKey(const std::string& key, const std::string& text);
    bool hasKey(const std::string& key) const;
    // Removes the key and writes the file; an absent key changes nothing.
    void deleteValueForKey(const char* key);

    // Writes the file again if the last write failed; true when the file is up to date.
    bool flush();
    // The full path of the file this store reads and writes.
    const std::string& getFilePath() const { return path_; }

    // Called after every set and delete (on the engine thread). Empty to remove.
    void setListener(std::function<void(const Change&)> listener);

    // The file format, exposed for tests and tools: encode a map; decode text, false on any
    // damage, `out` then holding the keys read before it (any key text round-trips).
    static std::string encode(const std::map<std::string, std::string>& values);
    static bool decode(const std::string& text, std::map<std::string, std::string>& out);

private:
    explicit UserDefault(std::string path);
    void load();
    bool write();
    const std::string* find(const char* key) const;
    void store(const std::string& key, const std::string& text);

    std::string path_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
    std::function<void(const Change&)> listener_;
};

}  // namespace eng
