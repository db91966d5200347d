#pragma once

#include <string>

namespace eng {

// One call made to the audio player, as recorded.
struct AudioEvent {
    enum class Kind {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, RewindMusic, MusicVolume,
        PreloadEffect, UnloadEffect, PlayEffect, StopEffect, PauseEffect, ResumeEffect,
        StopAllEffects, PauseAllEffects, ResumeAllEffects, EffectsVolume,
    };

    Kind kind = Kind::PlayEffect;
    double time = 0;         // virtual time of the call
    std::string file;        // the name as given, byte for byte; for a call by id (or on the
                             // music), the file of the sound it met; else ""
    unsigned int id = 0;     // the effect id given or returned; 0 for music and "all" calls
    bool loop = false;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    float volume = 1.0f;     // the channel's volume in force after the call
    bool fileExists = false; // the file was found (calls with a file only)
    bool matched = false;    // a stop, pause or resume met a sound (any, for "all") it changed
    double length = -1;      // natural length in s of a played or preloaded sound, infinity
                             // when it plays until stopped; -1 for other calls

    // Stable lower-case names ("playEffect", "stopMusic", ...) for traces.
    static const char* kindName(Kind kind);
};

}  // namespace eng
