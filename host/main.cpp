// pg_host: plays the game library as the Android app would (see Host).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/HostOptions.h"
#include "host/Interrupt.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    bool help = false;
    if (!HostOptions::parse(args, options, error, help)) {
        std::fprintf(stderr, "pg_host: %s (pg_host --help lists the options)\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    if (options.checkOnly) return 0;
#ifdef PG_DEFAULT_ASSETS
    // The repository's asset folder when there is one; the game's art is not shipped with it.
    std::error_code ec;
    if (!options.assetsGiven && std::filesystem::is_directory(PG_DEFAULT_ASSETS, ec))
        options.assets = PG_DEFAULT_ASSETS;
#endif

    // Until here a signal ends the process as usual; from now on the run stops at a frame
    // boundary and cleans up after itself.
    Interrupt::install();
    Host host(options);
    const int code = host.run();
    if (code != 0) {
        std::fprintf(stderr, "pg_host: %s\n", host.error().c_str());
        return host.interruptedBy() ? 128 + host.interruptedBy() : code;
    }
    const Host::EndState& end = host.endState();
    std::printf("pg_host: %.3f s of virtual time in %llu frames, %zu scene switches, last %s%s%s\n",
                end.endTime, static_cast<unsigned long long>(end.frames), host.layersSeen().size(),
                end.runningLayer.empty() ? "(none)" : end.runningLayer.c_str(),
                options.trace.empty() ? "" : "; trace ", options.trace.c_str());
    return 0;
}
