/*
 * Plays the game's sound cues through the shared audio engine, with each of them ending in
 * playToolkitEffect(). The voice and rub channels add a lock made of a flag, a time stamp and a
 * keyed timer on the director's scheduler. An accepted request sets all three, stops the channel's
 * last sound by its stored id and keeps the id of the new one. resetSoundCues() puts this
 * program-wide state back to its starting values.
 */
#include "toolkit/SoundCues.h"


#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/SimpleAudioEngine.h"

int appmanage = 0;
unsigned int sndVocal = 0;
bool isRubbed = false;
unsigned int rubSFX = 0;

namespace {

constexpr double kVoiceLock = 2.0;
constexpr double kRubLock = 0.5;
constexpr const char* kVoiceKey = "SoundCues.voiceLock";
constexpr const char* kRubKey = "SoundCues.rubLock";

double voiceTakenAt = 0;
double rubTakenAt = 0;


unsigned int play(const std::string& file) { return playToolkitEffect(file, false); }

// The lock lives on the engine clock, not on the requesting node, so a replaced scene
// cannot leave it closed. The program-wide timer opens the flag; the time stamp decides at
// the next request, so a request at exactly the lock's end, or after the timer was lost
// with its director, is taken.
bool stillLocked(bool taken, double takenAt, double length, const char* key) {
    if (!taken) return false;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // A set flag with no timer behind it counts as open, because nothing would ever clear it.
    if (!scheduler->isScheduled(key, nullptr)) return false;
    const double now = eng::Clock::now();
    // A stamp later than now, left from before a clock reset, also counts as open. For a voice
    // taken at 10.0, a request at 11.9 is dropped and one at 12.0 is played.
    return now >= takenAt && now + eng::kTimeEpsilon < takenAt + length;
}

void armLock(double length, const char* key, const std::function<void()>& open) {
    // The null target makes the key alone identify the timer, so isScheduled() and unschedule()
    // must pass the same pair.
    eng::Director::getInstance()->getScheduler()->schedule([open](float) { open(); }, nullptr, 0,
                                                           0, length, false, key);
}

}  // namespace

unsigned int playToolkitEffect(const std::string& file, bool loop) {
    // A missing file is logged by the player, once per name.
    return eng::SimpleAudioEngine::getInstance()->playEffect(file.c_str(), loop, 1.0f, 0.0f, 1.0f);
}

void TapSound() { play("other button.mp3"); }
void TapButtonSound() { play("Tap button.mp3"); }
void ToolEntry() { play("object entry.mp3"); }
void ToolExit() { play("object entry.mp3"); }
void PopUpEntry() { play("pop up Window open.mp3"); }
void ToolEntrySound() { play("tool entry.mp3"); }
void ToolExitSound() { play("tool exit.mp3"); }
void ToolBackSound() { play("Tool back.mp3"); }
void PutSound() { play("put sound.mp3"); }

void playSFX(const std::string& file) { play(file); }

void playVocal(eng::Node*, const std::string& file) {
    if (stillLocked(appmanage > 0, voiceTakenAt, kVoiceLock, kVoiceKey)) return;
    appmanage = 1;
    voiceTakenAt = eng::Clock::now();
    armLock(kVoiceLock, kVoiceKey, [] { appmanage = 0; });
    eng::SimpleAudioEngine::getInstance()->stopEffect(sndVocal);
    sndVocal = play(file);
}

void playRubSFX(eng::Node*, const std::string& file) {
    if (stillLocked(isRubbed, rubTakenAt, kRubLock, kRubKey)) return;
    isRubbed = true;
    rubTakenAt = eng::Clock::now();
    armLock(kRubLock, kRubKey, [] { isRubbed = false; });
    eng::SimpleAudioEngine::getInstance()->stopEffect(rubSFX);
    rubSFX = play(file);
}

void Appriciation(eng::Node* node) {
    static const char* const kPraise[7] = {
        "thats perfect.mp3", "thats splended.mp3",  "great.mp3",
        "great job.mp3",     "excellent.mp3",       "thats beautiful.mp3",
        "thats suprer nice.mp3",
    };
    // The remainder 0 to 6 must match the array's size. The number is drawn before the lock is
    // tested, so a dropped praise still advances the random source.
    playVocal(node, kPraise[eng::arc4random() % 7]);
}

void resetSoundCues() {
    if (eng::Director* director = eng::Director::peekInstance()) {
        // Timers go before the flags, so an old one cannot open a lock taken after the reset.
        director->getScheduler()->unschedule(kVoiceKey, nullptr);
        director->getScheduler()->unschedule(kRubKey, nullptr);
    }
    appmanage = 0;
    sndVocal = 0;
    isRubbed = false;
    rubSFX = 0;
    voiceTakenAt = 0;
    rubTakenAt = 0;
}
