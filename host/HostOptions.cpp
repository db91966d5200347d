/*
 * Turns the command line into a HostOptions, or into one line that says what is wrong. parse()
 * walks the arguments once, taking plain switches first and then options with a value, and hands
 * window, seconds and seed to helpers that accept the whole text or nothing. It fills a local copy
 * and assigns it to the caller's object only at the end, so bad input leaves that object
 * untouched. Only the form is checked here; whether folders and files exist is found out when the
 * host starts.
 */
#include "host/HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "host/Trace.h"

namespace {

bool parseWindow(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    // Needs at least one digit on both sides: "x1024" and "768x" are refused.
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the first x is exempt, so "768x1024x2" fails here, as do signs and spaces that
        // strtol() would accept.
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    const long lw = std::strtol(text.substr(0, x).c_str(), nullptr, 10);
    const long lh = std::strtol(text.substr(x + 1).c_str(), nullptr, 10);
    // Past a few thousand pixels only the screenshots would grow; the game doesn't care.
    if (lw < 1 || lh < 1 || lw > 16384 || lh > 16384) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod() sets errno on a range error but does not clear it, so a value left by an earlier
    // call would look like a failure.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // *end is the first character not read, which refuses "5s". strtod() also reads "inf" and
    // "nan", hence the isfinite() test. Zero is allowed.
    if (errno || *end || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

bool parseSeed(const std::string& text, uint64_t& out) {
    // strtoull() accepts a minus sign and wraps the result: "-1" would become 18446744073709551615
    // instead of an error.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // A number above the 64-bit range sets errno, so it is refused and not clamped.
    if (errno || *end) return false;
    out = v;
    return true;
}

}  // namespace

const char* HostOptions::usage() {
    // The defaults in brackets are plain text, so a changed default has to be changed here too.
    return "usage: pg_host [options]\n"
           "Plays the game library as the Android app does, in virtual time.\n"
           "  --window WxH       the view's frame in pixels (768x1024)\n"
           "  --assets DIR       the game's asset folder (pictures missing from it are boxes)\n"
           "  --writable DIR     where the game writes (a fresh temporary folder)\n"
           "  --script FILE      timed input, one 'TIME VERB ARGS' a line: tap|down|move|up X Y,\n"
           "                     cancel X Y (down, move, up and cancel take a finger 0-9 after\n"
           "                     X Y), back, tilt X Y Z, background, foreground,\n"
           "                     java METHOD ARGS..., end; without 'end' the run stops 1 s\n"
           "                     after the last event\n"
           "  --trace FILE       what the game does, as JSON Lines\n"
           "  --shots DIR        a PNG at every scene switch and at the end\n"
           "  --seconds S        the run's length without a script (5)\n"
           "  --seed N           the random source's seed (1)\n"
           "  --start-scene CLASS\n"
           "                     start on that screen instead of the splash (for a screen that\n"
           "                     no other screen opens; needs an unstripped game library)\n"
           "  --no-placeholders  missing pictures stay empty\n"
           "  --no-java          no embedded JVM: every call to Java finds no class\n"
           "  --check-jni        the JVM checks every JNI call\n"
           "  --check-options    check the options and stop (exit 0 when they are good)\n"
           "A script without events launches the game for its first frame, or for --seconds\n"
           "when given. Ctrl-C or SIGTERM stop the run at the next frame: the trace is kept\n"
           "whole and the exit code is 128 + the signal's number.\n";
}

bool HostOptions::parse(const std::vector<std::string>& args, HostOptions& out, std::string& error,
                        bool& help) {
    help = false;
    HostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Help wins at once: the arguments after it are not checked and `out` is not filled,
            // so the caller must test `help` before using the options.
            help = true;
            return true;
        }
        // The last switch of a pair wins, and so does the last value of a repeated option.
        if (a == "--placeholders") { o.placeholders = true; continue; }
        if (a == "--no-placeholders") { o.placeholders = false; continue; }
        if (a == "--no-java") { o.java = false; continue; }
        if (a == "--check-jni") { o.checkJni = true; continue; }
        if (a == "--check-options") { o.checkOnly = true; continue; }

        const bool takesValue = a == "--window" || a == "--assets" || a == "--writable" ||
                                a == "--script" || a == "--trace" || a == "--shots" ||
                                a == "--seconds" || a == "--seed" || a == "--start-scene";
        if (!takesValue) {
            error = "unknown option " + Trace::printable(a);
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The next option, not a value: "--script --trace t" must not read "--trace" as a file.
        if (args[i + 1].rfind("--", 0) == 0) {
            error = a + " needs a value, not the option " + Trace::printable(args[i + 1]);
            return false;
        }
        // Steps over the value, so the loop does not read it as an option.
        const std::string& v = args[++i];
        if (a == "--window") {
            if (!parseWindow(v, o.windowWidth, o.windowHeight)) {
                error = "--window wants WxH in pixels (e.g. 768x1024), got '" + Trace::printable(v) + "'";
                return false;
            }
        } else if (a == "--seconds") {
            if (!parseSeconds(v, o.seconds)) {
                error = "--seconds wants a number of seconds, got '" + Trace::printable(v) + "'";
                return false;
            }
            o.secondsGiven = true;
        } else if (a == "--seed") {
            if (!parseSeed(v, o.seed)) {
                error = "--seed wants a whole number, got '" + Trace::printable(v) + "'";
                return false;
            }
        } else if (v.empty()) {
            error = a + " needs a non-empty value";
            return false;
        } else if (a == "--assets") {
            o.assets = v;
            o.assetsGiven = true;
        } else if (a == "--writable") {
            o.writable = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--trace") {
            o.trace = v;
        } else if (a == "--start-scene") {
            o.startScene = v;
        } else {
            // Only --shots is left at this point. A new option with a value needs its name in
            // takesValue and its own branch above, or its value would land here.
            o.shots = v;
        }
    }
    out = o;
    return true;
}
