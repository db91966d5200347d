// Phase4_Part1: the freezer, its bar's window and the twelve cubes' stages.

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "levels/snow_cone/Phase4_Part1_Tables.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"

using namespace snowcone;

namespace {

constexpr const char* kSwitchOff = "P1_FridgePart4_0.png";
constexpr const char* kSwitchOn = "P1_FridgePart4_1.png";
constexpr const char* kSwitchSound = "cotton machine on off.mp3";
constexpr double kDoneStepAfter = 1.0;
constexpr double kPopupAfter = 1.0;
constexpr float kSuccessLock = 4.0f;

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

eng::ActionInterval* fadeAfter(double delay, uint8_t opacity) {
    return eng::Sequence::create(eng::DelayTime::create(delay),
                                 eng::FadeTo::create(kStageFade, opacity), nullptr);
}

}  // namespace

// Starts a run. The bar climbs evenly from 0 to 100 % in 5 s, so the window between 55 and 72 % is
// open from about 2.75 to 3.6 s. CheckCompletion follows the bar frame by frame and records in
// windowFlag whether a stop would count; switchFreezerOff reads that flag.
void Phase4_Part1::switchFreezerOn() {
    background->stopAllActions();
    playToolkitEffect(kSwitchSound, false);
    flags.freezerSoundId = playToolkitEffect("Freezer Timer Bar.mp3", true);
    flags.freezerRunning = true;
    // A window seen while an earlier run drained must not count for this one.
    flags.windowFlag = false;

    freezer.parts[kOverlay]->runAction(eng::FadeTo::create(kFillTime, 255));
    freezer.parts[kSwitch]->setTexture(kSwitchOn);
    // A drain from an earlier stop may still be running and would fight the new fill over the
    // percentage.
    freezer.bar->stopAllActions();
    freezer.bar->runAction(eng::ProgressFromTo::create(kFillTime, 0, 100));

    // These run on after an early stop; the restore at 0 % outlasts them.
    for (Cell& cell : cells) {
        // Indices are one below the stage: stage[1] fades in at 1.0 s further down and out at 2.0
        // s here, as stage[2] takes over.
        cell.stage[1]->runAction(fadeAfter(kStageThreeAt, 0));
        cell.stage[2]->runAction(fadeAfter(kStageThreeAt, 255));
    }
    for (Cell& cell : cells) {
        cell.stage[0]->runAction(fadeAfter(kStageTwoAt, 0));
        cell.stage[1]->runAction(fadeAfter(kStageTwoAt, 255));
    }
    schedule(schedule_selector(Phase4_Part1::CheckCompletion));
}

// Ends a run by the player's hand. The verdict comes from windowFlag, set by the latest
// CheckCompletion, and not from the bar itself: a stop at 60 % succeeds, one at 40 or 80 % drains
// the bar.
void Phase4_Part1::switchFreezerOff() {
    playToolkitEffect(kSwitchSound, false);
    audio()->stopEffect(flags.freezerSoundId);
    flags.freezerRunning = false;
    freezer.parts[kOverlay]->stopAllActions();
    freezer.bar->stopAllActions();
    freezer.parts[kSwitch]->setTexture(kSwitchOff);

    if (flags.windowFlag) {
        freezer.parts[kSwitch]->setTexture(kSwitchOn);
        playToolkitEffect("Great Job.mp3", false);
        freezer.parts[kSwitch]->setOpacity(254);  // used up
        // The 4 s outlast the chain started here: freezerDone at 1.0 s, then the tray's slide and
        // the popup's call, both due at about 2.0 s.
        Touch_Method(kSuccessLock);
        runAction(eng::Sequence::create(eng::DelayTime::create(kDoneStepAfter),
                                        eng::CallFunc::create([this]() { freezerDone(); }),
                                        nullptr));
        freezer.doneMark->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.55), eng::ScaleTo::create(1.0, 0.7f), nullptr));
        playToolkitEffect("particle.mp3", false);
        return;
    }
    // A stop outside the window: the bar drains; CheckCompletion stays scheduled meanwhile.
    const float p = freezer.bar->getPercentage();
    freezer.bar->runAction(eng::ProgressFromTo::create(kBadStopDrain, p, 0));
    freezer.parts[kOverlay]->setOpacity(0);
}

// Per-frame watcher of the bar. windowFlag turns true inside the window and false above it;
// exactly 72 % meets neither test and leaves it as it was.
void Phase4_Part1::CheckCompletion(float) {
    if (freezer.bar->getPercentage() > kWindowLow && freezer.bar->getPercentage() < kWindowHigh) {
        flags.windowFlag = true;
        if (!flags.windowVoicePlayed) {
            flags.windowVoicePlayed = true;
            playToolkitEffect("switch it off.mp3", false);
        }
        freezer.windowMark->runAction(eng::ScaleTo::create(0, kWindowMarkScale));
    }
    if (freezer.bar->getPercentage() > kWindowHigh) {
        // The flag also makes the too-late sounds play once per pass: the first frame above 72 %
        // finds it true and clears it, later frames find it false.
        if (flags.windowFlag) {
            audio()->stopEffect(flags.freezerSoundId);
            vocalId = playToolkitEffect("Oh no it has gone beyond the limit lets try it again.mp3",
                                        false);
            runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                            SoundAction::create("ice crack.mp3", 1.3f, 0),
                                            nullptr));
        }
        flags.windowFlag = false;
    }
    // An exact comparison works because the fill's last step sets precisely its end value.
    if (freezer.bar->getPercentage() == 100) {
        // The player must switch on again.
        audio()->stopEffect(flags.freezerSoundId);
        freezer.windowMark->stopAllActions();
        freezer.windowMark->setScale(0);
        // The drain below passes 72 to 55 % again; were the checks still running, they would set
        // windowFlag and show the mark once more.
        unschedule(schedule_selector(Phase4_Part1::CheckCompletion));
        freezer.bar->stopAllActions();
        freezer.bar->runAction(eng::ProgressFromTo::create(kResetDrain, 100, 0));
        flags.freezerRunning = false;
        freezer.parts[kSwitch]->setTexture(kSwitchOff);
        freezer.parts[kOverlay]->stopAllActions();
        freezer.parts[kOverlay]->setOpacity(0);
    }
}

// Shows stage 1 again within 0.2 s. It stops no running fades, so a stage change still pending
// from switchFreezerOn can show over a single call.
void Phase4_Part1::restoreStageOne() {
    for (Cell& cell : cells) {
        cell.stage[0]->runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                                       eng::FadeTo::create(0.1, 255), nullptr));
        for (int s = 1; s < 3; ++s) {
            cell.stage[s]->runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                                           eng::FadeTo::create(0.1, 0), nullptr));
        }
    }
}

// Clears the freezer away by moving its pieces 1000 to the right; they are not removed here, so
// the pointers in freezer stay usable.
void Phase4_Part1::freezerDone() {
    const eng::Vec2 away(1000, 0);
    eng::Node* leaving[] = {freezer.shadow,   freezer.parts[0],  freezer.parts[1],
                            freezer.parts[2], freezer.parts[3],  freezer.panel,
                            freezer.doneMark, freezer.windowMark};
    for (eng::Node* node : leaving) node->runAction(eng::MoveBy::create(0.5, away));
    tray->setLocalZOrder(10);
    tray->runAction(eng::MoveBy::create(1.0, eng::Vec2(0, -100)));
    scheduleOnce(schedule_selector(Phase4_Part1::MixChar_Popup), kPopupAfter);
}
