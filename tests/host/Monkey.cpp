/*
 * Hands a plan and a seed to a fresh Runner, and turns the Result it returns into two texts. One
 * is a table for people, which lists known scenes even when the run missed them; the other is a
 * script that repeats the run's events. Both texts only read the Result, so they can be asked for
 * in either order.
 */
#include "tests/host/Monkey.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/host/MonkeyRunner.h"

namespace monkey {

Result play(const Plan& plan, uint64_t seed, HostOptions options) {
    Runner runner(plan, seed);
    return runner.run(std::move(options));
}

std::string Result::table() const {
    // Every scene the rows and the shell know, in their order, then any other seen.
    std::vector<std::string> names = shellScenes();
    // Appends a name only if it is new, so a scene shared by several levels gets one row, at the
    // place where it first came up.
    auto add = [&names](const std::string& name) {
        for (const std::string& n : names) {
            if (n == name) return;
        }
        names.push_back(name);
    };
    for (const LevelRow& level : levelRows()) {
        for (const std::string& scene : level.scenes) add(scene);
    }
    for (const auto& entry : scenes) add(entry.first);

    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "  %-32s %7s %9s %10s\n", "scene", "visits", "events",
                  "seconds");
    out += line;
    for (const std::string& name : names) {
        auto it = scenes.find(name);
        // A scene missing from the map gets zeroed stats, so it still has a row, ending in "never
        // reached".
        const SceneStats s = it == scenes.end() ? SceneStats{} : it->second;
        std::snprintf(line, sizeof line, "  %-32s %7d %9lld %10.1f%s\n", name.c_str(), s.visits,
                      static_cast<long long>(s.events), s.seconds,
                      s.visits ? "" : "   never reached");
        out += line;
    }
    out += "  finishes:";
    if (finishes.empty()) out += " none";
    for (const std::string& f : finishes) out += " [" + f + "]";
    out += "\n";
    return out;
}

std::string Result::replay() const {
    using Verb = ScriptEvent::Verb;
    std::string text;
    char buf[160];
    for (const ScriptEvent& e : script) {
        // Nine decimals: the replayed event lands in the frame it was given to.
        std::snprintf(buf, sizeof buf, "%.9f %s", e.time, ScriptEvent::verbName(e.verb));
        text += buf;
        switch (e.verb) {
            case Verb::Tap:
            case Verb::Down:
            case Verb::Move:
            case Verb::Up:
            case Verb::Cancel:
                // Every digit, so that the replay reads back the very same numbers.
                std::snprintf(buf, sizeof buf, " %.17g %.17g", e.x, e.y);
                text += buf;
                // Finger 0 is left implicit: a touch at (10, 20) gives " 10 20", and the same
                // touch by finger 1 gives " 10 20 1".
                if (e.finger != 0) text += " " + std::to_string(e.finger);
                break;
            case Verb::Tilt:
                std::snprintf(buf, sizeof buf, " %.17g %.17g %.17g", e.x, e.y, e.z);
                text += buf;
                break;
            case Verb::Java:
                text += " " + e.method;
                // Each element of the JSON array follows the method name: [null,7] becomes " null
                // 7". dump() without an indent escapes line breaks inside strings, so the event
                // stays on one script line.
                for (const auto& v : nlohmann::json::parse(e.args)) text += " " + v.dump();
                break;
            default:
                break;
        }
        text += "\n";
    }
    std::snprintf(buf, sizeof buf, "%.9f end\n", end.endTime);
    return text + buf;
}

}  // namespace monkey
