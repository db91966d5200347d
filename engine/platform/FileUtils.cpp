/*
 * Turns file names into full paths and reads, writes and removes files there. Reads go through
 * fullPathForFilename(), which tries the search paths in order; writes, removals and new folders
 * go through resolveForWrite(), which puts relative names under the writable folder. A file
 * written under a relative name is therefore found again by that name only when a search path
 * leads to the same folder. One mutex guards the paths and the listener; it is held just to copy
 * or change them, not during file access or the listener call.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"

namespace eng {

namespace {

const char* const kTag = "FileUtils";

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty path stays empty; adding the slash would turn it into "/", the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat() follows symbolic links, so a link to a regular file counts, while a dangling link does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Used for the error text of a failed write: "/data/a.txt" gives "/data", "/a.txt" gives "/", and
// a bare "a.txt" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FileUtils::FileUtils() {
    // The error_code form does not throw when the working folder cannot be read, for instance
    // because it was deleted; the root is used then.
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    writablePath_ = withSlash(ec || cwd.empty() ? std::string("/") : cwd);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared and refilled under one lock, so a lookup on another thread copies either the old
    // list or the new one.
    searchPaths_.clear();
    for (const std::string& p : paths) {
        if (!p.empty()) searchPaths_.push_back(withSlash(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string p = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    // Works on a copy, so the file checks below run without the lock. With paths "hd/" and "sd/",
    // "a.png" is tried as "hd/a.png", then "sd/a.png".
    std::vector<std::string> paths = getSearchPaths();
    for (const std::string& dir : paths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // The check is needed for absolute names, which come back from the lookup untested. An
    // unresolved name gives "", which isRegularFile() refuses.
    return isRegularFile(fullPathForFilename(filename));
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return isFolder(path);
    for (const std::string& dir : getSearchPaths()) {
        if (isFolder(dir + path)) return true;
    }
    return false;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Kept absolute, so that paths built on it never go through the search paths.
    std::string p = path;
    if (!isAbsolutePath(p)) {
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        // With the working folder "/home/app", "save" becomes "/home/app/save" here and gets its
        // final slash below. An empty path selects the working folder itself.
        p = withSlash(ec ? std::string("/") : cwd) + p;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withSlash(p);
}

bool FileUtils::readFile(const std::string& filename, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = fullPathForFilename(filename);
    // Folders are turned away here because fopen() can succeed on one in read mode and fail only
    // at the first read.
    if (!isRegularFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        out.insert(out.end(), buffer, buffer + n);
        // A short count means end of file or an error, and ferror() tells which. A file of exactly
        // 65536 bytes fills the first read, then ends on a second read of 0 bytes.
        if (n < sizeof buffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    // Bytes read before the error are dropped, so callers never get part of a file.
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    if (!readFile(filename, data)) return "";
    return std::string(data.begin(), data.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    // The result can be ignored because readFile() leaves `data` empty on failure.
    readFile(filename, data);
    return data;
}

std::string FileUtils::resolveForWrite(const std::string& path) const {
    // An empty path passes through unchanged so that callers can refuse it; with the prefix it
    // would name the writable folder itself.
    if (path.empty() || isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& target) const {
    if (target.empty() || target.back() == '/') {
        logWrite(LogPriority::Error, kTag, "write refused, not a file path: " + target);
        return false;
    }
    // The temporary sits next to the target so that the rename never crosses a file system.
    std::string temp = target + ".tmpXXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    // mkstemp() replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer; afterwards `name` holds the real temporary path.
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        logWrite(LogPriority::Error, kTag,
                 "cannot create a file in " + folderOf(target) + ": " + std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        // write() may take fewer bytes than asked: of 10 bytes it may take 6, and the next round
        // sends the other 4 from offset 6. Zero bytes skip the loop and give an empty file.
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Keep the usual 0644-style mode rather than mkstemp's 0600.
    if (ok) ::fchmod(fd, 0644);
    // Closed before the rename because some file systems report a failed write only at close; the
    // old target must still be in place then.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(name.data(), target.c_str()) != 0) ok = false;
    if (!ok) {
        // Saved first, since unlink() may overwrite errno before the message is built.
        int err = errno;
        ::unlink(name.data());
        logWrite(LogPriority::Error, kTag, "cannot write " + target + ": " + std::strerror(err));
    }
    return ok;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    std::string target = resolveForWrite(fullPath);
    bool ok = writeBytes(data.data(), data.size(), target);
    // Refused and failed writes are reported as well, with the resolved path rather than the one
    // the caller gave.
    notifyWrite(target, ok);
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string target = resolveForWrite(fullPath);
    bool ok = writeBytes(data.data(), data.size(), target);
    notifyWrite(target, ok);
    return ok;
}

void FileUtils::notifyWrite(const std::string& fullPath, bool ok) const {
    std::function<void(const std::string&, bool)> listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and called after it, so the listener may use this object; the
        // mutex is not recursive.
        listener = writeListener_;
    }
    if (listener) listener(fullPath, ok);
}

void FileUtils::setWriteListener(std::function<void(const std::string&, bool)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    writeListener_ = std::move(listener);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::string path = resolveForWrite(fullPath);
    // For a symbolic link to a file, unlink() removes the link and leaves the file it points to.
    return !path.empty() && isRegularFile(path) && ::unlink(path.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::string dir = resolveForWrite(path);
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder is checked instead of the call's result, because create_directories() returns
    // false when the folder already exists.
    return isFolder(dir);
}

}  // namespace eng
