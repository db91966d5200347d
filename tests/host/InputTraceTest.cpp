/*
 * Plays a script of input verbs in this process, then reads the host's trace back and checks that
 * the inputs stand there with their times, arguments and script lines, and that a tap's line
 * precedes the line of what the tap caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

// The script's own input is in the trace, named after its verbs, so that a trace reads on
// its own.
TEST(InputTraceTest, EveryVerbIsTracedWithItsArgumentsAndLineBeforeWhatItCauses) {
    TempFolder dir;
    HostOptions options = placeholderRun(dir);
    Script script;
    std::string error;
    ASSERT_TRUE(
        Script::parse("# the verbs\n"
                      "1.5 tap 110 416.5\n"
                      "1.6 down 10 20\n"
                      "1.7 move 11 -21\n"
                      "1.8 up 12 22\n"
                      "1.9 back\n"
                      "2.0 tilt 0.1 -0.25 1\n"
                      "2.1 background\n"
                      "2.2 foreground\n"
                      "2.5 end\n",
                      script, error))
        << error;
    Host host(options);
    ASSERT_EQ(host.run(script), 0) << host.error();

    const auto trace = parseTrace(host.traceLines());
    std::vector<std::string> seen;
    // "end" is asked for although no such line is expected below, so an end written to the trace
    // would fail the comparison.
    for (const auto& j : only(trace, {"tap", "down", "move", "up", "back", "tilt", "background",
                                      "foreground", "end"}))
        seen.push_back(j.dump());
    // dump() writes an object's keys sorted by name, whatever their order in the trace.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"event":"tap","line":2,"t":1.5,"x":110,"y":416.5})",
                        R"({"event":"down","line":3,"t":1.6,"x":10,"y":20})",
                        R"({"event":"move","line":4,"t":1.7,"x":11,"y":-21})",
                        R"({"event":"up","line":5,"t":1.8,"x":12,"y":22})",
                        R"({"event":"back","line":6,"t":1.9})",
                        R"({"event":"tilt","line":7,"t":2.0,"x":0.1,"y":-0.25,"z":1})",
                        R"({"event":"background","line":8,"t":2.1})",
                        R"({"event":"foreground","line":9,"t":2.2})",
                    }));
    // Each comes before what it causes: the tap on the main menu's privacy label opens the
    // page.
    size_t tap = 0, page = 0;
    // Both lines carry the time 1.5, so only their positions tell cause from effect. Without an
    // open_url line, page stays 0 and the check below fails.
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i]["event"] == "tap") tap = i;
        if (trace[i]["event"] == "open_url") page = i;
    }
    EXPECT_GT(page, tap);
    EXPECT_EQ(trace[page]["t"], 1.5);
}
