/*
 * Turns script text into a checked list of timed events. load() reads the file and passes its text
 * to parse(), which cuts comments, skips blank lines and gives each remaining line to parseLine().
 * That function reads the time and the verb, then lets the verb table decide how the rest is read,
 * with java arguments left to JavaCallbacks. Rules that span lines, the order of times and the
 * place of `end`, are checked in parse(). Each level puts its own context in front of the reason,
 * so a message ends up with the file, the line and the cause.
 */
#include "host/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/JavaCallbacks.h"
#include "host/Trace.h"

namespace {

using Verb = ScriptEvent::Verb;

struct VerbInfo {
    const char* name;
    Verb verb;
    int numbers;  // fixed count of numeric arguments; -1 for java
    bool finger;  // a finger may follow the numbers
};

// Read both ways, by name in parseLine() and by verb in verbName(). A new verb needs a row here,
// or scripts cannot use it and verbName() gives "?".
const VerbInfo kVerbs[] = {
    {"tap", Verb::Tap, 2, false},         {"down", Verb::Down, 2, true},
    {"move", Verb::Move, 2, true},        {"up", Verb::Up, 2, true},
    {"back", Verb::Back, 0, false},       {"tilt", Verb::Tilt, 3, false},
    {"background", Verb::Background, 0, false}, {"foreground", Verb::Foreground, 0, false},
    {"java", Verb::Java, -1, false},      {"end", Verb::End, 0, false},
    {"cancel", Verb::Cancel, 2, true},
};

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", t);
    return buf;
}

// '\r' counts as space because files are read in binary mode, where a Windows line ending leaves
// one at the end of each line.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next word from `pos`, or "" at the end.
std::string nextWord(const std::string& s, size_t& pos) {
    while (pos < s.size() && isSpace(s[pos])) ++pos;
    const size_t start = pos;
    while (pos < s.size() && !isSpace(s[pos])) ++pos;
    return s.substr(start, pos - start);
}

// `out` is written only on success. "3px" fails because strtod stops before the end of the word,
// and "1e999" because it overflows and sets errno.
bool toNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would make a good
    // number fail.
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return false;
    // strtod also reads "0x10" and "infinity"; a script has plain decimals only.
    for (char c : word) {
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    out = v;
    return true;
}

// A line that starts a comment at '#' outside of JSON strings.
std::string withoutComment(const std::string& line) {
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string and expose a
            // later '#'.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '#') {
            return line.substr(0, i);
        }
    }
    return line;
}

// Fills `ev` as it goes, so after a failure it may be half filled; parse() then throws it away.
bool parseLine(const std::string& line, ScriptEvent& ev, std::string& error) {
    size_t pos = 0;
    const std::string timeWord = nextWord(line, pos);
    if (!toNumber(timeWord, ev.time)) {
        error = "the time '" + Trace::printable(timeWord) + "' is not a number of seconds";
        return false;
    }
    if (ev.time < 0) {
        error = "the time " + timeWord + " is negative";
        return false;
    }
    const std::string verbWord = nextWord(line, pos);
    if (verbWord.empty()) {
        error = "a verb must follow the time";
        return false;
    }
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : kVerbs) {
        if (verbWord == v.name) info = &v;
    }
    if (!info) {
        error = "unknown verb '" + Trace::printable(verbWord) + "'";
        return false;
    }
    ev.verb = info->verb;

    // java takes the whole rest of the line as JSON values, since spaces inside a string must not
    // split an argument the way nextWord() would.
    if (info->numbers < 0) {
        ev.method = nextWord(line, pos);
        if (ev.method.empty()) {
            error = "java needs the name of a callback";
            return false;
        }
        const JavaCallbacks::Callback* callback = JavaCallbacks::find(ev.method);
        if (!callback) {
            error = "java: no callback named '" + Trace::printable(ev.method) + "'";
            return false;
        }
        std::vector<std::string> values;
        std::string why;
        if (!JavaCallbacks::splitValues(line.substr(pos), values, why) ||
            !JavaCallbacks::checkArguments(*callback, values, ev.args, why)) {
            error = "java " + ev.method + ": " + why;
            return false;
        }
        return true;
    }

    // Room for tilt, the verb with the most numbers. Places a verb does not use stay 0, so "tap 10
    // 20" gives x = 10, y = 20, z = 0.
    double numbers[3] = {0, 0, 0};
    for (int i = 0; i < info->numbers; ++i) {
        const std::string word = nextWord(line, pos);
        if (word.empty()) {
            error = verbWord + " takes " + std::to_string(info->numbers) + " numbers";
            return false;
        }
        if (!toNumber(word, numbers[i])) {
            error = verbWord + ": '" + Trace::printable(word) + "' is not a number";
            return false;
        }
    }
    // Holds the first word after the numbers. In "down 10 20 3" it is taken as finger 3 and the
    // next word is fetched, which is empty; in "tap 10 20 3" it stays and is refused below.
    std::string extra = nextWord(line, pos);
    if (info->finger && !extra.empty()) {
        double finger = 0;
        // The finger is read as a real and then checked to be whole: "3.0" passes as 3, while
        // "1.5", "-1" and "10" are refused. The range check comes before the cast to int.
        if (!toNumber(extra, finger) || finger != std::floor(finger) || finger < 0 ||
            finger >= ScriptEvent::kFingers) {
            error = verbWord + ": the finger '" + Trace::printable(extra) + "' is not a whole number from 0 to " +
                    std::to_string(ScriptEvent::kFingers - 1);
            return false;
        }
        ev.finger = int(finger);
        extra = nextWord(line, pos);
    }
    if (!extra.empty()) {
        error = verbWord + ": unexpected '" + Trace::printable(extra) + "'";
        return false;
    }
    ev.x = numbers[0];
    ev.y = numbers[1];
    ev.z = numbers[2];
    return true;
}

}  // namespace

const char* ScriptEvent::verbName(Verb verb) {
    for (const VerbInfo& v : kVerbs) {
        if (v.verb == verb) return v.name;
    }
    return "?";
}

ScriptEvent ScriptEvent::make(double time, Verb verb, double x, double y, double z, int finger) {
    ScriptEvent e;
    e.time = time;
    e.verb = verb;
    e.x = x;
    e.y = y;
    e.z = z;
    e.finger = finger;
    return e;
}

double Script::endTime() const { return events.empty() ? 0.0 : events.back().time; }

// Events gather in a local script that is moved to `out` only at the end, so a bad line leaves the
// caller's script as it was.
bool Script::parse(const std::string& text, Script& out, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        const std::string line = withoutComment(raw);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent ev;
        ev.line = lineNo;
        std::string why;
        if (!parseLine(line, ev, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        // Tested before the event is added, so `end` itself gets in but a second `end` is refused
        // like anything else after it.
        if (script.hasEnd()) {
            error = "line " + std::to_string(lineNo) + ": nothing may follow 'end'";
            return false;
        }
        // Equal times are allowed and keep the order of their lines; a 3 after a 5 is refused.
        if (!script.events.empty() && ev.time < script.events.back().time) {
            error = "line " + std::to_string(lineNo) + ": the time goes back (" +
                    seconds(ev.time) + " after " + seconds(script.events.back().time) + ")";
            return false;
        }
        script.events.push_back(std::move(ev));
    }
    out = std::move(script);
    return true;
}

bool Script::load(const std::string& path, Script& out, std::string& error) {
    std::error_code ec;
    std::ifstream file(path, std::ios::binary);
    // A directory can open as a stream without an error, so the file type is checked as well. The
    // error_code overload keeps a missing path from throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !file) {
        error = "cannot read the script " + Trace::printable(path);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    // An empty file gives empty text, which parses as a script with no events.
    if (!parse(text.str(), out, why)) {
        error = Trace::printable(path) + ": " + why;
        return false;
    }
    return true;
}
