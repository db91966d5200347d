/*
 * Narrows the engine's log and the results of file writes down to a few problems and hands each to
 * the sink as one prefixed line. Both entry points end in say(); write failures and undecodable
 * pictures first pass through firstTime(), which remembers what has been said.
 */
#include "host/ProblemLines.h"

#include <cstdio>

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

ProblemLines::ProblemLines()
    : sink_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

void ProblemLines::onLog(const eng::LogLine& line) {
    if (line.priority != eng::LogPriority::Error) return;
    // Settings problems skip firstTime(), so a repeated one is said again.
    if (line.tag == "UserDefault" &&
        (startsWith(line.text, "damaged settings file") || startsWith(line.text, "cannot read"))) {
        say(line.text);
    } else if (line.tag == "TextureCache" && startsWith(line.text, "cannot decode picture") &&
               firstTime(line.text)) {
        say(line.text + (placeholders_ ? "; drawn as a damaged placeholder" : "; left empty"));
    }
}

void ProblemLines::onFileWrite(const std::string& fullPath, bool ok) {
    // A file that fails once mostly fails again (the settings are written at every change).
    if (!ok && firstTime("write " + fullPath)) say("the game could not write " + fullPath);
}

bool ProblemLines::firstTime(const std::string& problem) {
    // Released before say() runs, so a sink that comes back into this object cannot deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    return said_.insert(problem).second;
}

void ProblemLines::say(const std::string& text) {
    sink_("pg_host: " + text);
}
