#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/AudioEvent.h"

namespace eng {

// The recording stand-in for the device's audio player: nothing is heard, every call is
// recorded with the virtual time. A sound found on disk ends by itself after the length
// of its MP3 frames (divided by its pitch, clamped to 0.5-2); a looped sound, or one whose
// file is missing, plays until stopped. A paused sound keeps its place. Effect ids start at
// 1 and are never reused in a run. Safe to call from any thread.
class SimpleAudioEngine {
public:
    static constexpr double kUntilStopped = std::numeric_limits<double>::infinity();

    // The one player, created on first use.
    static SimpleAudioEngine* getInstance();
    // Deletes the player with its record and ids (a new run).
    static void destroyInstance();

    // Reads the track's length ahead of its first play.
    void preloadBackgroundMusic(const char* file);
    // One track at a time: a new play replaces the current one. A null file is "".
    void playBackgroundMusic(const char* file, bool loop = false);
    // The track is forgotten; a later resume does nothing.
    void stopBackgroundMusic(bool releaseData = false);
    // Holds the track at its place; harmless when nothing plays.
    void pauseBackgroundMusic();
    // Continues a paused track; harmless otherwise.
    void resumeBackgroundMusic();
    // Starts the current track again from its beginning.
    void rewindBackgroundMusic();
    // True while a track plays: not paused, not stopped, not at its natural end.
    bool isBackgroundMusicPlaying() const;
    // Clamped to 0-1; a NaN keeps the current volume. A silent track still runs.
    void setBackgroundMusicVolume(float volume);
    // The music volume in force, 0-1.
    float getBackgroundMusicVolume() const;

    // Starts an effect and returns its id (non-zero; 0 only if the 32-bit ids ran out).
    unsigned int playEffect(const char* file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    // Stops one effect; 0, unknown or finished ids are recorded and otherwise ignored.
    void stopEffect(unsigned int soundId);
    // Holds one effect at its place (same rule for ids as stopEffect).
    void pauseEffect(unsigned int soundId);
    // Continues one paused effect (same rule for ids as stopEffect).
    void resumeEffect(unsigned int soundId);
    // Stops every effect; their ids stay used.
    void stopAllEffects();
    // Holds every playing effect (the app going to the background).
    void pauseAllEffects();
    // Continues every paused effect.
    void resumeAllEffects();
    // Clamped to 0-1; a NaN keeps the current volume.
    void setEffectsVolume(float volume);
    // The effects volume in force, 0-1.
    float getEffectsVolume() const;
    // Reads the file's length ahead of its first play; unload forgets it again.
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);

    // True while the effect sounds at the current virtual time (started, not stopped,
    // not paused, not past its natural end).
    bool isEffectPlaying(unsigned int soundId) const;
    // True while the effect is paused and would still have something to play.
    bool isEffectPaused(unsigned int soundId) const;
    // The natural length in s of a sound file; kUntilStopped when the file is missing.
    double getSoundLength(const std::string& file);

    // A copy of everything recorded so far, in call order.
    std::vector<AudioEvent> getEvents() const;
    // Empties the record (ids and playing sounds are kept).
    void clearEvents();
    // Called after each call is recorded, outside the player's lock. Empty to remove.
    void setListener(std::function<void(const AudioEvent&)> listener);

private:
    struct Voice {
        std::string file;
        bool loop = false;
        double length = kUntilStopped;  // at normal speed over the pitch
        double played = 0;              // seconds played before the last resume
        double since = 0;               // virtual time of the last start or resume
        bool paused = false;
        bool ended(double now) const;
        void pause(double now);
        void resume(double now);
    };

    SimpleAudioEngine() = default;
    double lengthOfLocked(const std::string& file, bool& exists);
    void pruneLocked(double now);
    AudioEvent makeEvent(AudioEvent::Kind kind, const char* file) const;
    void record(AudioEvent event, std::unique_lock<std::mutex>& lock);
    void effectCall(AudioEvent::Kind kind, unsigned int soundId);

    mutable std::mutex mutex_;
    std::vector<AudioEvent> events_;
    std::function<void(const AudioEvent&)> listener_;
    std::map<std::string, double> lengths_;  // by full path, natural speed
    std::set<std::string> missingLogged_;     // names already reported missing
    std::map<unsigned int, Voice> effects_;
    uint64_t nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicOn_ = false;
    Voice music_;
};

}  // namespace eng
