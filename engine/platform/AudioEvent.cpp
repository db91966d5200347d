/*
 * Maps each recorded call kind to a fixed text name. The names are string literals, so the pointer
 * stays valid for the whole run and the caller must not free it.
 */
#include "engine/platform/AudioEvent.h"

namespace eng {

const char* AudioEvent::kindName(Kind kind) {
    switch (kind) {
        case Kind::PreloadMusic: return "preloadMusic";
        case Kind::PlayMusic: return "playMusic";
        case Kind::StopMusic: return "stopMusic";
        case Kind::PauseMusic: return "pauseMusic";
        case Kind::ResumeMusic: return "resumeMusic";
        case Kind::RewindMusic: return "rewindMusic";
        case Kind::MusicVolume: return "musicVolume";
        case Kind::PreloadEffect: return "preloadEffect";
        case Kind::UnloadEffect: return "unloadEffect";
        case Kind::PlayEffect: return "playEffect";
        case Kind::StopEffect: return "stopEffect";
        case Kind::PauseEffect: return "pauseEffect";
        case Kind::ResumeEffect: return "resumeEffect";
        case Kind::StopAllEffects: return "stopAllEffects";
        case Kind::PauseAllEffects: return "pauseAllEffects";
        case Kind::ResumeAllEffects: return "resumeAllEffects";
        case Kind::EffectsVolume: return "effectsVolume";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the result is still a
    // printable string, not null.
    return "unknown";
}

}  // namespace eng
