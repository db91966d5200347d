#pragma once

#include <string>
#include <vector>

// One timed input of a script.
struct ScriptEvent {
    enum class Verb { Tap, Down, Move, Up, Back, Tilt, Background, Foreground, Java, End, Cancel };
    // Fingers a touch may be made with: 0 (the default) to kFingers - 1.
    static constexpr int kFingers = 10;

    // Seconds of virtual time from launch.
    double time = 0;
    Verb verb = Verb::Tap;
    // View point (tap, down, move, up) or acceleration in g (tilt: x, y, z).
    double x = 0, y = 0, z = 0;
    // down, move, up, cancel: the finger (0 unless the line gives one).
    int finger = 0;
    // java: the callback's name and its arguments as one JSON array.
    std::string method;
    std::string args = "[]";
    // 1-based line in the script text (0 for events made in code).
    int line = 0;

    static const char* verbName(Verb verb);
    // An event made in code (line 0).
    static ScriptEvent make(double time, Verb verb, double x = 0, double y = 0, double z = 0, int finger = 0);
};

// Timed input, one event a line: `TIME VERB ARGS`, `#` starts a comment.
//   tap X Y | down X Y | move X Y | up X Y   view point in frame pixels
//   cancel X Y                                the touch is cancelled (the system took it)
//   down|move|up|cancel X Y FINGER            the same with another finger (0 to 9; 0 by default)
//   back | background | foreground
//   tilt X Y Z                                acceleration in g
//   java METHOD ARGS...                       a native callback, arguments as JSON values
//   end                                       the run stops here
// Times are non-negative, finite and never go back; `end` is the last event. The host runs
// a script without `end` until 1 s after its last event.
struct Script {
    std::vector<ScriptEvent> events;

    // The `end` time when there is one, else the last event's time (0 for no events).
    double endTime() const;
    bool hasEnd() const { return !events.empty() && events.back().verb == ScriptEvent::Verb::End; }

    // False with "line N: reason" for the first bad line; `out` is then untouched.
    static bool parse(const std::string& text, Script& out, std::string& error);
    // Reads and parses a file; the reason names the file.
    static bool load(const std::string& path, Script& out, std::string& error);
};
