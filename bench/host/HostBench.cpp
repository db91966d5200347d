// The host over the real game library: start-up to the main menu, the cost of a frame on
// the busiest shell screens, and the peak memory of the process over the tour.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "host/Host.h"
#include "host/Script.h"

namespace {

// A fresh asset folder (empty: placeholders) and writable folder per run.
struct Folders {
    Folders() {
        char pattern[] = "/tmp/pg_host_bench.XXXXXX";
        root = mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::create_directories(root + "/assets");
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    HostOptions options(double seconds) const {
        HostOptions o;
        o.assets = root + "/assets";
        o.assetsGiven = true;
        o.writable = root + "/writable";
        o.seconds = seconds;
        return o;
    }
    std::string root;
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The JVM starts once per process, before anything is timed.
void startJvmOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    Folders folders;
    Host host(folders.options(0.1));
    host.run();
}

Script noInput() { return Script(); }

// Runs until the main menu (or, after a tap on play, the level select) has drawn a frame.
bool reach(Host& host, const std::string& layer) {
    while (host.step()) {
        if (!host.layersSeen().empty() && host.layersSeen().back() == layer) return true;
    }
    return false;
}

}  // namespace

// From the library-load hook (the game's JNI_OnLoad) to the main menu's first frame: the
// 1 s splash in 62 frames included, the JVM's own start not.
static void BM_LoadToMainMenu(benchmark::State& state) {
    startJvmOnce();
    Folders folders;
    for (auto _ : state) {
        Host host(folders.options(1e9));
        if (!host.start(noInput()) || !reach(host, "MainScreen")) state.SkipWithError("no main menu");
        state.PauseTiming();
        host.stop();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_LoadToMainMenu)->Unit(benchmark::kMillisecond);

// One frame of the main menu with its title, switches, pulses and character running.
static void BM_FrameMainMenu(benchmark::State& state) {
    startJvmOnce();
    Folders folders;
    Host host(folders.options(1e9));
    if (!host.start(noInput()) || !reach(host, "MainScreen")) state.SkipWithError("no main menu");
    // The drop-ins and the first pulses are under way.
    while (eng::Clock::now() < 4.0 && host.step()) {
    }
    for (auto _ : state) host.step();
    host.stop();
}
BENCHMARK(BM_FrameMainMenu)->Unit(benchmark::kMicrosecond);

// One frame of the level select, paged once so that its buttons' animations run.
static void BM_FrameLevelSelect(benchmark::State& state) {
    startJvmOnce();
    Folders folders;
    Script script;
    std::string error;
    Script::parse("3 tap 375 452.8\n7 tap 715 493.6\n1e6 end\n", script, error);
    Host host(folders.options(1e9));
    if (!host.start(script) || !reach(host, "Level_screen")) state.SkipWithError("no level select");
    // Past the page turn at 7 s, while the new page's buttons rotate and grow.
    while (eng::Clock::now() < 7.1 && host.step()) {
    }
    for (auto _ : state) host.step();
    host.stop();
}
BENCHMARK(BM_FrameLevelSelect)->Unit(benchmark::kMicrosecond);

// The whole tour; the counter is the process's peak resident memory (JVM included).
static void BM_TourPeakMemory(benchmark::State& state) {
    startJvmOnce();
    Folders folders;
    for (auto _ : state) {
        HostOptions options = folders.options(0);
        options.script = PG_TOUR_SCRIPT;
        Host host(options);
        if (host.run() != 0) state.SkipWithError(host.error().c_str());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_TourPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
