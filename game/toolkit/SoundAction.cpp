/*
 * Ties a sound effect to a timed action step: starting it plays the file and keeps the effect id,
 * which stop uses to silence it. The base class does the timing, so update is empty.
 */
#include "toolkit/SoundAction.h"

#include "engine/platform/SimpleAudioEngine.h"
#include "toolkit/SoundCues.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    auto* action = new SoundAction();
    action->init(file, duration, loop);
    action->autorelease();
    return action;
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    fileName_ = file;
    loop_ = loop;
    soundId_ = 0;
    return initWithDuration(duration);
}

void SoundAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // Each start overwrites the id, so stop reaches only the latest run's sound.
    soundId_ = playToolkitEffect(fileName_, loop_ != 0);
}

void SoundAction::update(float) {}

void SoundAction::stop() {
    // Only a completed step gets here; a removed one leaves its sound playing.
    eng::SimpleAudioEngine::getInstance()->stopEffect(soundId_);
    eng::ActionInterval::stop();
}

SoundAction* SoundAction::clone() const {
    // The copy begins with id 0 instead of sharing this run's sound.
    return create(fileName_, float(getDuration()), loop_);
}

SoundAction* SoundAction::reverse() const {
    return create(fileName_, float(getDuration()), loop_);
}
