#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// Finds asset files through an ordered list of search paths and reads and writes files.
// Relative names are looked up in the search paths (first hit wins); absolute names are
// used as they are. Writes go to a temporary file in the target's folder, then a rename,
// so a reader never sees half a file. Safe to call from any thread.
class FileUtils {
public:
    // The one instance, created on first use. Not allowed after destroyInstance() without
    // a new getInstance().
    static FileUtils* getInstance();
    // Deletes the instance (search paths and writable path back to their defaults).
    static void destroyInstance();

    // Replaces the search paths; each is kept with a trailing '/'. Empty entries are dropped.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one search path at the end, or at the front when `front` is true.
    void addSearchPath(const std::string& path, bool front = false);
    // A copy of the search paths, in lookup order.
    std::vector<std::string> getSearchPaths() const;

    // An absolute name is returned as it is (whether or not it exists); a relative name
    // gives the first search path holding it, or "" when none does (or the name is empty).
    std::string fullPathForFilename(const std::string& filename) const;
    // True when the name resolves to an existing regular file.
    bool isFileExist(const std::string& filename) const;
    // True when the path (absolute, or relative to a search path) is an existing folder.
    bool isDirectoryExist(const std::string& path) const;
    // True for a path starting with '/'.
    static bool isAbsolutePath(const std::string& path);

    // The folder for files the program writes; always ends with '/'. Defaults to the
    // process's working folder.
    std::string getWritablePath() const;
    // Sets the writable folder (made absolute, a '/' appended if missing); not created.
    void setWritablePath(const std::string& path);

    // The file's bytes; "" when it cannot be read (missing or empty look the same here).
    std::string getStringFromFile(const std::string& filename) const;
    // The file's bytes; empty when it cannot be read.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Reads the whole file into `out`; false (and `out` cleared) when it cannot be read.
    bool readFile(const std::string& filename, std::vector<uint8_t>& out) const;

    // Atomic replace: false on failure, and then neither a partial file nor a temporary
    // is left and any previous file is unchanged. A relative path is taken under the
    // writable folder. The folder must exist.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    // As writeDataToFile, with the string's bytes.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // Deletes a file (relative: under the writable folder); false if it was not removed.
    bool removeFile(const std::string& fullPath) const;
    // Creates the folder and any missing parents (relative: under the writable folder);
    // true if it exists afterwards.
    bool createDirectory(const std::string& path) const;

    // Told of every write attempt (full path, success), for a host's trace. Called on the
    // writing thread; empty to remove.
    void setWriteListener(std::function<void(const std::string& fullPath, bool ok)> listener);

private:
    FileUtils();
    std::string resolveForWrite(const std::string& path) const;
    bool writeBytes(const void* data, size_t size, const std::string& fullPath) const;
    void notifyWrite(const std::string& fullPath, bool ok) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::function<void(const std::string&, bool)> writeListener_;
};

}  // namespace eng
