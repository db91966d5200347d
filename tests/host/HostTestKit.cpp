/*
 * Gives the host tests their temporary folders, two ways to run the host, and the comparison of
 * its trace with expected lines. runScript drives a Host object inside the test process, while
 * HostChild starts the executable and collects its exit status and output. Either way the trace
 * comes back as lines of JSON, which parseTrace turns into objects, only filters by event, and
 * expectLines checks in order by time, event and the text whatOf makes of each.
 */
#include "tests/host/HostTestKit.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

// mkdtemp overwrites the six X in place, so the pattern has to be a writable string. An empty
// TMPDIR counts as unset. path_ ends with a slash, which lets callers append a relative name
// directly.
TempFolder::TempFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pg_host_test.XXXXXX";
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern + "/";
}

// The error code keeps a failed removal from throwing out of the destructor, which would end the
// test program.
TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Makes the parent folders as well. The temporary stream closes at the end of its statement, so
// the bytes are in the file before the path is returned.
std::string TempFolder::write(const std::string& relPath, const std::string& bytes) const {
    const std::string full = path_ + relPath;
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
}

// A file that cannot be opened gives an empty string, not a failure.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only text ended by a newline becomes a line: "a\n\nb" gives "a" and "", and the "b" is left out.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    return lines;
}

// A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, so the width
// is at byte 16 and the height at 20, both big-endian. The bytes 0 0 3 0 give 3 * 256 = 768. A
// short or different file gives {0, 0}.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&bytes](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

// The fixed seed makes runs repeatable. The options hold only paths, so the folder must outlive
// the run that uses them.
HostOptions inProcessOptions(const TempFolder& dir) {
    HostOptions options;
    options.assets = dir.path() + "assets";  // empty: every picture is a placeholder
    options.assetsGiven = true;
    options.writable = dir.path() + "writable";
    options.seed = 7;
    options.checkJni = true;
    dir.write("assets/.keep", "");
    return options;
}

std::string hostScript(const std::string& name) {
    return (fs::path(PG_TOUR_SCRIPT).parent_path() / name).string();
}

HostOptions placeholderRun(const TempFolder& dir) {
    dir.write("assets/.keep", "");
    HostOptions options;
    options.assets = dir.path() + "assets";
    options.assetsGiven = true;
    options.java = false;
    return options;
}

// If the script cannot be loaded, the failure is recorded and no host is made. Otherwise the
// results are read after the run and before the local host is destroyed.
ScriptRun runScript(const std::string& name, const HostOptions& options) {
    ScriptRun run;
    std::string error;
    if (!Script::load(hostScript(name), run.script, error)) {
        ADD_FAILURE() << error;
        run.error = error;
        return run;
    }
    Host host(options);
    run.exitCode = host.run(run.script);
    run.error = host.error();
    run.ranWithJava = host.ranWithJava();
    run.whyNoJava = host.whyNoJava();
    run.traceLines = host.traceLines();
    run.layersSeen = host.layersSeen();
    run.end = host.endState();
    run.jvmMessages = host.jvmMessages();
    return run;
}

// Uses EXPECT because ASSERT needs a function returning void; the caller gets the run even after a
// failure. Layers must match in order, repeated visits included.
ScriptRun runScriptThrough(const std::string& name, const TempFolder& dir,
                           const std::vector<std::string>& layers) {
    ScriptRun run = runScript(name, inProcessOptions(dir));
    EXPECT_EQ(run.exitCode, 0) << run.error;
    EXPECT_TRUE(run.ranWithJava) << run.whyNoJava;
    EXPECT_EQ(run.layersSeen, layers);
    return run;
}

// With exceptions turned off, a malformed line parses to a value that is not an object; it is
// reported and left out, so later steps can index every entry by key.
std::vector<nlohmann::json> parseTrace(const std::vector<std::string>& lines) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : lines) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line;
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

// The result keeps the order of the trace, whatever the order of the event names.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& trace,
                                 const std::vector<std::string>& events) {
    std::vector<nlohmann::json> out;
    for (const auto& j : trace) {
        for (const auto& e : events) {
            if (j.value("event", "") == e) out.push_back(j);
        }
    }
    return out;
}

// The text must match the expected lines character for character. dump keeps JSON quoting, so a
// java call with arguments reads sendScreen ["..."], while one without is the bare method name.
// Events with no detail, such as effects_stop_all, give an empty string.
std::string whatOf(const nlohmann::json& j) {
    const std::string event = j["event"];
    if (event == "scene") return j["layer"].is_null() ? "" : j["layer"].get<std::string>();
    if (event == "transition") return j["kind"].get<std::string>() + " " + j["duration"].dump();
    if (event == "effect" || event == "music") return j["file"];
    if (event == "java") {
        std::string what = j["method"];
        if (!j["args"].empty()) what += " " + j["args"].dump();
        return what;
    }
    if (event == "callback") return j["method"].get<std::string>() + " -> " + j["result"].dump();
    if (event == "open_url") return j["url"];
    if (event == "store") return j["key"].get<std::string>() + "=" + j["value"].get<std::string>();
    if (event == "file") return j["path"];
    if (event == "music_volume" || event == "effects_volume") return j["value"].dump();
    return "";
}

std::string whatWithLoop(const nlohmann::json& j) {
    if (j["event"] == "effect" && j["loop"].get<bool>()) return whatOf(j) + " (loop)";
    return whatOf(j);
}

namespace {

// Line by line against lines that may each tell themselves apart in several ways: the times
// within `tolerance`, the events equal and `what` among the line's; the first missing or
// unexpected line ends the comparison.
void compareLines(const std::vector<nlohmann::json>& seen,
                  const std::vector<ExpectedChoice>& expected,
                  const std::function<std::string(const nlohmann::json&)>& what, double tolerance) {
    // Runs to the longer length, so lines missing or left over at the end are noticed too.
    for (size_t i = 0; i < std::max(seen.size(), expected.size()); ++i) {
        if (i >= seen.size()) {
            std::string whats;
            for (const std::string& w : expected[i].whats) whats += " " + w;
            ADD_FAILURE() << "missing from " << i << ": " << expected[i].t << " "
                          << expected[i].event << whats;
            break;
        }
        if (i >= expected.size()) {
            ADD_FAILURE() << "unexpected from " << i << ": " << seen[i].dump();
            break;
        }
        SCOPED_TRACE("line " + std::to_string(i) + ": " + seen[i].dump());
        EXPECT_NEAR(seen[i]["t"].get<double>(), expected[i].t, tolerance);
        EXPECT_EQ(seen[i]["event"], expected[i].event);
        const std::string seenWhat = what(seen[i]);
        const std::vector<std::string>& whats = expected[i].whats;
        // A single text is compared directly so that a failure prints both sides.
        if (whats.size() == 1) {
            EXPECT_EQ(seenWhat, whats[0]);
        } else {
            const bool known = std::find(whats.begin(), whats.end(), seenWhat) != whats.end();
            EXPECT_TRUE(known) << seenWhat;
        }
    }
}

}  // namespace

void expectLines(const std::vector<nlohmann::json>& seen, const std::vector<ExpectedLine>& expected,
                 double tolerance) {
    expectLines(
        seen, expected, [](const nlohmann::json& j) { return whatOf(j); }, tolerance);
}

void expectLines(const std::vector<nlohmann::json>& seen, const std::vector<ExpectedLine>& expected,
                 const std::function<std::string(const nlohmann::json&)>& what, double tolerance) {
    std::vector<ExpectedChoice> lines;
    // Each line becomes a choice of one, so both kinds of expectation share compareLines.
    for (const ExpectedLine& l : expected) lines.push_back({l.t, l.event, {l.what}});
    compareLines(seen, lines, what, tolerance);
}

void expectLines(const std::vector<nlohmann::json>& seen,
                 const std::vector<ExpectedChoice>& expected, double tolerance) {
    compareLines(
        seen, expected, [](const nlohmann::json& j) { return whatOf(j); }, tolerance);
}

HostChild::HostChild(const std::vector<std::string>& args, const std::string& workDir,
                     const std::vector<std::string>& extraEnv)
    : HostChild(PG_HOST_EXECUTABLE, args, workDir, extraEnv) {}

// Starts the child without waiting for it. Output goes to files, so a full pipe cannot block it.
// The file names are appended to workDir, which therefore has to end with a slash.
HostChild::HostChild(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                     const std::vector<std::string>& extraEnv)
    : outFile_(workDir + ".child_out"), errFile_(workDir + ".child_err") {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers are taken only once argv is complete, since its growth could move the strings.
    // The closing null marks the end of the list.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added: opening the output files before the change of directory
    // keeps a relative workDir meaning the parent's.
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const int rc = posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << cargv[0];
        pid_ = 0;
    }
}

HostChild::~HostChild() {
    if (pid_ > 0) wait();
}

// Blocks until the child ends, so its output is complete when read. Clearing pid_ makes a second
// call return an empty result and stops the destructor from waiting again.
ChildResult HostChild::wait() {
    ChildResult result;
    if (pid_ <= 0) return result;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = readFile(outFile_);
    result.err = readFile(errFile_);
    std::error_code ec;
    fs::remove(outFile_, ec);
    fs::remove(errFile_, ec);
    return result;
}

ChildResult runHost(const std::vector<std::string>& args, const std::string& workDir) {
    return HostChild(args, workDir).wait();
}

// trace must be relative to dir: the child resolves it against its working directory, and it is
// read back from the same place.
ChildScriptRun runScriptInChild(const TempFolder& dir, const std::string& name,
                                const std::string& trace, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--script", hostScript(name), "--trace", trace};
    all.insert(all.end(), args.begin(), args.end());
    ChildScriptRun run;
    run.result = runHost(all, dir.path());
    run.traceText = readFile(dir.path() + trace);
    run.traceLines = splitLines(run.traceText);
    return run;
}
