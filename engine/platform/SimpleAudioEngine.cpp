/*
 * Models an audio player in time only: a sound is a Voice with a length and a start time, and
 * whether it still plays is worked out from Clock::now() when asked. Calls that change playback,
 * volume or preloading follow one path: take the mutex, build an event with makeEvent(), update
 * the state, then hand event and lock to record(). There is one music voice, while effects sit in
 * a map by id. Lengths come from Mp3Duration and are cached by full path.
 */
#include "engine/platform/SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Mp3Duration.h"

namespace eng {

namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<SimpleAudioEngine>& instanceSlot() {
    static std::unique_ptr<SimpleAudioEngine> instance;
    return instance;
}

float clampVolume(float requested, float current) {
    if (std::isnan(requested)) return current;
    return std::min(1.0f, std::max(0.0f, requested));
}

// The device player's speed range.
double playbackRate(float pitch) {
    // Written as a negated test so that NaN, like zero and negative pitch, gives normal speed. A
    // pitch of 4 is held to 2 and 0.1 is raised to 0.5.
    if (!(pitch > 0)) return 1.0;
    return std::min(2.0, std::max(0.5, static_cast<double>(pitch)));
}

}  // namespace

bool SimpleAudioEngine::Voice::ended(double now) const {
    // Looping voices and those of infinite length end only when stopped or replaced.
    if (loop || std::isinf(length)) return false;
    // `played` holds the time before the last resume, and `since` starts the running stretch. With
    // length 10, played 4 and since 100, the voice ends at 106; while paused, only `played`
    // counts.
    return played + (paused ? 0.0 : now - since) >= length;
}

void SimpleAudioEngine::Voice::pause(double now) {
    // A second pause must not add the stretch since `since` again.
    if (paused) return;
    played += now - since;
    paused = true;
}

void SimpleAudioEngine::Voice::resume(double now) {
    if (!paused) return;
    // Restarting the stretch here leaves the paused time out of the position.
    since = now;
    paused = false;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new SimpleAudioEngine());
    return slot.get();
}

void SimpleAudioEngine::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// The caller must hold mutex_, which guards the cache. `exists` is set on every path.
double SimpleAudioEngine::lengthOfLocked(const std::string& file, bool& exists) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(file);
    exists = !full.empty() && files->isFileExist(full);
    // A missing file is not cached, so one that appears later is measured on the next call.
    if (!exists) return kUntilStopped;
    auto it = lengths_.find(full);
    if (it != lengths_.end()) return it->second;
    double seconds = Mp3Duration::scanFile(full).seconds;
    // Kept until unloadEffect() erases it, so a file rewritten in between keeps its old length.
    // Data without a valid frame is cached as 0 s, and such a sound ends at once unless it loops.
    lengths_[full] = seconds;
    return seconds;
}

// Drops finished effects, so later steps under the same lock can treat any id found in the map as
// live. The caller holds mutex_.
void SimpleAudioEngine::pruneLocked(double now) {
    for (auto it = effects_.begin(); it != effects_.end();) {
        // erase() returns the following element, which keeps the loop valid after a removal.
        it = it->second.ended(now) ? effects_.erase(it) : std::next(it);
    }
}

AudioEvent SimpleAudioEngine::makeEvent(AudioEvent::Kind kind, const char* file) const {
    AudioEvent e;
    e.kind = kind;
    // Callers reuse this time for their voice changes, so the event and the state agree on one
    // instant.
    e.time = Clock::now();
    // A null name becomes "", since a std::string cannot be built from null.
    e.file = file ? file : "";
    return e;
}

// Takes over the caller's lock and releases it before logging and calling the listener, so it must
// be the last step that touches shared state. The event is passed by value and stays intact after
// the unlock.
void SimpleAudioEngine::record(AudioEvent event, std::unique_lock<std::mutex>& lock) {
    // The list grows with every recorded call until clearEvents().
    events_.push_back(event);
    const bool plays = event.kind == AudioEvent::Kind::PlayEffect ||
                       event.kind == AudioEvent::Kind::PlayMusic;
    // A missing sound still plays (until stopped), so timing holds; one line per path says
    // why nothing is heard.
    const bool firstMiss = plays && !event.fileExists && missingLogged_.insert(event.file).second;
    // Copied while locked, because another thread may replace the listener right after the unlock.
    std::function<void(const AudioEvent&)> listener = listener_;
    lock.unlock();
    if (firstMiss) logWrite(LogPriority::Warn, "SimpleAudioEngine", "sound file not found: " + event.file);
    if (listener) listener(event);
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* file) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PreloadMusic, file);
    e.length = lengthOfLocked(e.file, e.fileExists);
    e.volume = musicVolume_;
    record(e, lock);
}

void SimpleAudioEngine::playBackgroundMusic(const char* file, bool loop) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PlayMusic, file);
    // A fresh Voice drops the old track's position and paused flag. No stop event is recorded for
    // the track it replaces.
    music_ = Voice{};
    music_.file = e.file;
    music_.loop = loop;
    music_.length = lengthOfLocked(e.file, e.fileExists);
    music_.since = e.time;
    musicOn_ = true;
    e.loop = loop;
    // The voice keeps the natural length while the event reports endless play for a loop.
    e.length = loop ? kUntilStopped : music_.length;
    e.volume = musicVolume_;
    record(e, lock);
}

// The argument is unnamed and has no effect here.
void SimpleAudioEngine::stopBackgroundMusic(bool) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::StopMusic, nullptr);
    // Must be read before musicOn_ is cleared. A track that ran out leaves musicOn_ set, so
    // stopping it reports its file but no match.
    e.matched = musicOn_ && !music_.ended(e.time);
    e.file = musicOn_ ? music_.file : "";
    musicOn_ = false;
    e.volume = musicVolume_;
    record(e, lock);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PauseMusic, nullptr);
    // Worked out before pause() changes the flag it tests.
    e.matched = musicOn_ && !music_.paused && !music_.ended(e.time);
    if (musicOn_) music_.pause(e.time);
    e.file = musicOn_ ? music_.file : "";
    e.volume = musicVolume_;
    record(e, lock);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::ResumeMusic, nullptr);
    // Tested before resume() clears the paused flag; a track that was not paused gives no match
    // and keeps its position.
    e.matched = musicOn_ && music_.paused && !music_.ended(e.time);
    if (musicOn_) music_.resume(e.time);
    e.file = musicOn_ ? music_.file : "";
    e.volume = musicVolume_;
    record(e, lock);
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::RewindMusic, nullptr);
    e.matched = musicOn_;
    if (musicOn_) {
        // The paused flag is left alone: a paused track stays paused at 0, while one that had run
        // out plays again from the start.
        music_.played = 0;
        music_.since = e.time;
    }
    e.file = musicOn_ ? music_.file : "";
    e.volume = musicVolume_;
    record(e, lock);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicOn_ && !music_.paused && !music_.ended(Clock::now());
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Set before the event is built, so the event carries the clamped volume and not the requested
    // one.
    musicVolume_ = clampVolume(volume, musicVolume_);
    AudioEvent e = makeEvent(AudioEvent::Kind::MusicVolume, nullptr);
    e.volume = musicVolume_;
    record(e, lock);
}

float SimpleAudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

unsigned int SimpleAudioEngine::playEffect(const char* file, bool loop, float pitch, float pan,
                                           float gain) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PlayEffect, file);
    // Finished effects are cleared out here, so the map does not keep growing as short sounds are
    // played.
    pruneLocked(e.time);
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    e.volume = effectsVolume_;
    double natural = lengthOfLocked(e.file, e.fileExists);
    // Tested before the cast below, which would otherwise wrap round to ids already used. The
    // refused call is still recorded, with id 0.
    if (nextId_ > std::numeric_limits<unsigned int>::max()) {
        // Never hand out an id twice, even after four billion sounds.
        logWrite(LogPriority::Error, "SimpleAudioEngine", "effect ids exhausted; not played: " + e.file);
        record(e, lock);
        return 0;
    }
    e.id = static_cast<unsigned int>(nextId_++);
    Voice v;
    v.file = e.file;
    v.loop = loop;
    // Speed shortens or stretches the sound: 3 s at pitch 2 lasts 1.5 s. An infinite length stays
    // infinite after the division.
    v.length = natural / playbackRate(pitch);
    v.since = e.time;
    e.length = loop ? kUntilStopped : v.length;
    effects_[e.id] = v;
    // Copied out so that the return value does not depend on the event after record().
    unsigned int id = e.id;
    record(e, lock);
    return id;
}

// Shared by stop, pause and resume of one effect; any kind other than stop or pause is handled as
// a resume. An unknown or finished id changes nothing, but is still recorded with matched false.
void SimpleAudioEngine::effectCall(AudioEvent::Kind kind, unsigned int soundId) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(kind, nullptr);
    pruneLocked(e.time);
    e.id = soundId;
    e.volume = effectsVolume_;
    auto it = effects_.find(soundId);
    if (it != effects_.end()) {
        Voice& v = it->second;
        // File and loop flag are copied before the stop branch erases the voice, which leaves `v`
        // dangling.
        e.file = v.file;
        e.loop = v.loop;
        if (kind == AudioEvent::Kind::StopEffect) {
            e.matched = true;
            effects_.erase(it);
        } else if (kind == AudioEvent::Kind::PauseEffect) {
            e.matched = !v.paused;
            v.pause(e.time);
        } else {
            e.matched = v.paused;
            v.resume(e.time);
        }
    }
    record(e, lock);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    effectCall(AudioEvent::Kind::StopEffect, soundId);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    effectCall(AudioEvent::Kind::PauseEffect, soundId);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    effectCall(AudioEvent::Kind::ResumeEffect, soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::StopAllEffects, nullptr);
    pruneLocked(e.time);
    // Pruning came first, so effects that had already finished do not count as a match.
    e.matched = !effects_.empty();
    effects_.clear();
    e.volume = effectsVolume_;
    record(e, lock);
}

void SimpleAudioEngine::pauseAllEffects() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PauseAllEffects, nullptr);
    pruneLocked(e.time);
    for (auto& [id, v] : effects_) {
        // Tested before pause() sets the flag. One running effect among paused ones is enough for
        // a match.
        e.matched = e.matched || !v.paused;
        v.pause(e.time);
    }
    e.volume = effectsVolume_;
    record(e, lock);
}

void SimpleAudioEngine::resumeAllEffects() {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::ResumeAllEffects, nullptr);
    pruneLocked(e.time);
    for (auto& [id, v] : effects_) {
        // The mirror of pauseAllEffects(): at least one effect must have been paused before
        // resume() clears its flag.
        e.matched = e.matched || v.paused;
        v.resume(e.time);
    }
    e.volume = effectsVolume_;
    record(e, lock);
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::unique_lock<std::mutex> lock(mutex_);
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    AudioEvent e = makeEvent(AudioEvent::Kind::EffectsVolume, nullptr);
    e.volume = effectsVolume_;
    record(e, lock);
}

float SimpleAudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void SimpleAudioEngine::preloadEffect(const char* file) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::PreloadEffect, file);
    e.length = lengthOfLocked(e.file, e.fileExists);
    e.volume = effectsVolume_;
    record(e, lock);
}

void SimpleAudioEngine::unloadEffect(const char* file) {
    std::unique_lock<std::mutex> lock(mutex_);
    AudioEvent e = makeEvent(AudioEvent::Kind::UnloadEffect, file);
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(e.file);
    e.fileExists = !full.empty() && files->isFileExist(full);
    // Forgets only the cached length; voices hold their own copy and play on. A relative name that
    // no longer resolves gives "", which is never a cache key, so nothing matches.
    e.matched = lengths_.erase(full) != 0;
    e.volume = effectsVolume_;
    record(e, lock);
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(soundId);
    // This const query does not prune, so a finished effect may still be in the map and must be
    // tested here.
    return it != effects_.end() && !it->second.paused && !it->second.ended(Clock::now());
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(soundId);
    return it != effects_.end() && it->second.paused && !it->second.ended(Clock::now());
}

double SimpleAudioEngine::getSoundLength(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool exists = false;
    // Measures and caches like a preload but records no event; a missing file gives kUntilStopped.
    return lengthOfLocked(file, exists);
}

std::vector<AudioEvent> SimpleAudioEngine::getEvents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returned as a copy, so the caller can walk it while other threads go on recording.
    return events_;
}

void SimpleAudioEngine::clearEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

void SimpleAudioEngine::setListener(std::function<void(const AudioEvent&)> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace eng
