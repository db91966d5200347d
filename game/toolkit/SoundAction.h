#pragma once

#include <string>

#include "engine/core/Action.h"

// A sequence step that plays a sound effect for its duration: played when the step starts
// (looped when the flag is non-zero), stopped by its stop step. Removing the action (stop
// all actions, clean-up) skips the stop step, so the sound plays on.
class SoundAction : public eng::ActionInterval {
public:
    // Autoreleased.
    static SoundAction* create(const std::string& file, float duration, int loop);

    // The sound file.
    virtual const std::string& getFileName() const { return fileName_; }
    // The effect id of the current run; 0 before the start.
    virtual unsigned int getID() const { return soundId_; }
    // The loop flag.
    virtual int getIDD() const { return loop_; }
    // Sets the fields; a negative duration counts as 0.
    virtual bool init(const std::string& file, float duration, int loop);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    // A fresh copy (autoreleased).
    SoundAction* clone() const override;
    // The same sound (autoreleased).
    SoundAction* reverse() const override;

protected:
    SoundAction() = default;

private:
    std::string fileName_;
    int loop_ = 0;
    unsigned int soundId_ = 0;
};
