#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

// A test fixture that collects the log lines written during a test.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = eng::setLogSink([this](const eng::LogLine& l) { lines_.push_back(l); });
    }
    void TearDown() override { eng::setLogSink(previous_); }

    const std::vector<eng::LogLine>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

private:
    eng::LogSink previous_;
    std::vector<eng::LogLine> lines_;
};
