#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one run of the host is asked to do, from the command line.
struct HostOptions {
    static constexpr double kDefaultSeconds = 5.0;

    // The view's frame in device pixels.
    int windowWidth = 768;
    int windowHeight = 1024;
    // The game's asset folder; "" for none (every picture is then a placeholder).
    std::string assets;
    // Given with --assets: then it must exist.
    bool assetsGiven = false;
    // Where the game writes; "" for a fresh temporary folder removed after the run.
    std::string writable;
    // Timed input; "" to run `seconds` without input.
    std::string script;
    // JSON Lines output; "" for none (the lines are kept in memory all the same).
    std::string trace;
    // Screenshots at every scene switch and at the end; "" for none.
    std::string shots;
    // Run length when there is no script, or when the script has no events.
    double seconds = kDefaultSeconds;
    // Given with --seconds.
    bool secondsGiven = false;
    uint64_t seed = 1;
    // The screen class the run starts on instead of the splash ("" for the splash), for a
    // screen that no other screen opens (see StartScene).
    std::string startScene;
    // Missing pictures drawn as labelled boxes.
    bool placeholders = true;
    // Start the embedded JVM (when a JDK is there); off runs the game with no Java side.
    bool java = true;
    // The JVM's checked JNI mode (decided when the process starts its JVM).
    bool checkJni = false;
    // --check-options: the options are read and checked, nothing is run.
    bool checkOnly = false;

    // The usage text printed for --help and after a bad option.
    static const char* usage();
    // Reads argv[1..]; false with a one-line reason for an unknown option, a missing or bad
    // value, or a value that is itself an option (it starts with "--"). `help` is set for
    // --help (the other options are then not checked).
    static bool parse(const std::vector<std::string>& args, HostOptions& out, std::string& error,
                      bool& help);
};
