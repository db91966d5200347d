#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"

// A fresh temporary asset folder and writable folder per test, clean platform singletons,
// the virtual clock at 0 and the log captured.
class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pg-platform-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = name.data();
        std::filesystem::create_directories(assets());
        std::filesystem::create_directories(writable());
        resetSingletons();
        eng::Clock::reset();
        eng::Random::seed(1);
        previousSink_ = eng::setLogSink([this](const eng::LogLine& l) { log_.push_back(l); });
        eng::FileUtils::getInstance()->setSearchPaths({assets()});
        eng::FileUtils::getInstance()->setWritablePath(writable());
    }

    void TearDown() override {
        resetSingletons();
        eng::setLogSink(previousSink_);
        eng::Clock::reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static void resetSingletons() {
        eng::SimpleAudioEngine::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    std::string assets() const { return root_ + "/assets/"; }
    std::string writable() const { return root_ + "/writable/"; }

    // Writes a fixture file; relative paths go under the asset folder.
    std::string writeFile(const std::string& path, const std::string& bytes) const {
        std::string full = path.size() && path[0] == '/' ? path : assets() + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary).write(bytes.data(), bytes.size());
        return full;
    }

    static std::string readFile(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Names in a folder, to see that no temporary file was left behind.
    static std::vector<std::string> listFolder(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    int errorCount() const {
        int n = 0;
        for (const auto& l : log_) n += l.priority == eng::LogPriority::Error;
        return n;
    }

    std::string root_;
    std::vector<eng::LogLine> log_;
    eng::LogSink previousSink_;
};

// Caps the size of files this process may write, so that a write fails part way, whoever
// runs the tests (the root user ignores folder permissions).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
