#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

namespace fs = std::filesystem;

namespace {

// Splits text into its lines; false when the last one has no newline.
bool wholeLines(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return start == text.size();
}

// The reading end of a named pipe that pg_host writes its trace into. The test keeps a
// writing end of its own until the host has written, so that no read sees an early end.
class TracePipe {
  public:
    explicit TracePipe(const std::string& path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        read_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        write_ = open(path.c_str(), O_WRONLY);
        fcntl(read_, F_SETFL, fcntl(read_, F_GETFL) & ~O_NONBLOCK);
    }
    ~TracePipe() {
        if (write_ >= 0) close(write_);
        if (read_ >= 0) close(read_);
    }
    // Reads until the text holds a whole line; false if nothing came for a minute (the
    // guard against a host that died before writing, never a timing of the run).
    bool readFirstLine() {
        while (text.find('\n') == std::string::npos) {
            pollfd p = {read_, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0 || !readSome()) return false;
        }
        close(write_);
        write_ = -1;
        return true;
    }
    // Reads the rest, up to the end the host's exit gives.
    void readToEnd() {
        while (readSome()) {
        }
    }

    std::string text;

  private:
    bool readSome() {
        char buf[4096];
        const ssize_t n = read(read_, buf, sizeof buf);
        if (n > 0) text.append(buf, size_t(n));
        return n > 0;
    }
    int read_ = -1;
    int write_ = -1;
};

}  // namespace

TEST(InterruptTest, ASignalEndsTheRunAtAFrameWithTheTraceWholeAndTheTemporaryFolderGone) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directories(dir.path() + "tmp");
        TracePipe trace(dir.path() + "trace.fifo");
        // Long enough that only the signal ends it.
        HostChild host({"--seconds", "100000", "--trace", dir.path() + "trace.fifo"}, dir.path(),
                       {"TMPDIR=" + dir.path() + "tmp"});
        ASSERT_GT(host.pid(), 0);
        ASSERT_TRUE(trace.readFirstLine()) << "no trace from the host";
        ASSERT_EQ(kill(host.pid(), c.signal), 0);
        trace.readToEnd();
        const ChildResult r = host.wait();

        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 128 + c.signal);
        EXPECT_EQ(r.err.find(std::string("pg_host: interrupted by ") + c.name + " at "), 0u)
            << r.err;
        std::vector<std::string> lines;
        EXPECT_TRUE(wholeLines(trace.text, lines)) << "the last line is cut";
        const auto parsed = parseTrace(lines);
        ASSERT_FALSE(parsed.empty());
        EXPECT_EQ(parsed.back()["event"], "interrupted");
        EXPECT_EQ(parsed.back()["signal"], c.name);
        EXPECT_TRUE(fs::is_empty(dir.path() + "tmp")) << "the temporary writable folder is left";
    }
}

TEST(InterruptTest, EveryFrameLeavesItsLinesInTheTraceFile) {
    TempFolder dir;
    HostOptions options = placeholderRun(dir);
    options.trace = dir.path() + "trace.jsonl";
    Script script;
    std::string error;
    ASSERT_TRUE(Script::parse("0.5 tap 384 512\n3 end\n", script, error)) << error;
    Host host(options);
    ASSERT_TRUE(host.start(script)) << host.error();
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_TRUE(host.step());
        std::vector<std::string> inFile;
        ASSERT_TRUE(wholeLines(readFile(options.trace), inFile)) << "frame " << frame;
        ASSERT_EQ(inFile, host.traceLines()) << "frame " << frame;
    }
    EXPECT_EQ(host.stop(), 0);
}
