/*
 * Builds the duck pond scene and runs its timed steps, from the opening to a replay. init()
 * creates the sprites, skeletons and popup in drawing order from the row tables, schedules the
 * idle, countdown and touch timers, and leaves touches off until start_touch() fires. Ducks swim
 * by actions alone, while a repeating timer refreshes their animations. After a time-out the popup
 * is shown and all scheduled callbacks stop; its replay item then leads through level_Fail_Bg()
 * and nextLevel() to a newly built scene. That scene exists before the old one is destroyed, which
 * matters for the shared particle pointers.
 */
#include "games/party/Boat_collectView_inside.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystemQuad.h"
#include "games/target/MiniGameShell.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace boat;

// These two own nothing: the systems are children of the scene that made them, and the newest
// init() overwrites both pointers.
eng::ParticleSystem* particle = nullptr;
eng::ParticleSystem* particle_tool = nullptr;
int Counting_Star_Toys = 0;

namespace {

constexpr const char* kOpeningVoice = "lets play an interesting game.mp3";
constexpr const char* kLeafPicture = "boatView_inside_Leaf_02.png";
constexpr const char* kFloatingLeafPicture = "boatView_inside_Leaf_01.png";
constexpr const char* kYellowBoardDuck = "boatView_On_duck_02.png";
constexpr const char* kRedBoardDuck = "boatView_On_duck_01.png";
constexpr const char* kStarOn = "boatView_inside_Star_on.png";
constexpr double kHintPulseDelay = 1.0;
constexpr double kHintPulse = 0.5;
// One pulse is 0.5 s down and 0.5 s up, so 900 of them last 900 s, far longer than a round.
constexpr unsigned kHintPulses = 900;
constexpr double kPickerEntry = 1.5;
constexpr float kPickerDuckRotation = 30;

// Builds one pass through a numbered picture series. The pattern takes a single integer and
// counting starts at 1, so three frames ask for the numbers 1, 2 and 3; a pass lasts frames ×
// perFrame seconds.
eng::Animate* frameLoop(const Loop& loop) {
    std::vector<std::string> files;
    char name[64];
    for (int i = 1; i <= loop.frames; ++i) {
        std::snprintf(name, sizeof name, loop.pattern, i);
        files.push_back(name);
    }
    return eng::Animate::create(eng::Animation::createWithFiles(files, loop.perFrame));
}

// Makes a new action on each call, since one action can drive only one node. The loop is finite
// and ends after loop.repeats passes.
void runLoop(eng::Node* node, const Loop& loop) {
    node->runAction(eng::Repeat::create(frameLoop(loop), loop.repeats));
}

// A picture at a design point of the layer, scale `scaleOfR` × R.
eng::Sprite* addDecor(eng::Node* layer, const char* file, const Decor& row) {
    eng::Sprite* sprite =
        createSprite(layer, file, Boat_collectView_inside::at(row.x, row.y), row.z);
    sprite->setScale(row.scaleOfR * ScreenRatio::R());
    sprite->setFlippedX(row.mirrored);
    return sprite;
}

// The json and the atlas must belong to the same colour, so both names come from this one choice.
const char* duckFiles(bool yellow, bool atlas) {
    if (yellow) return atlas ? "Yellow_Duck.atlas" : "Yellow_Duck.json";
    return atlas ? "Red_Duck.atlas" : "Red_Duck.json";
}

}  // namespace

// On a replay the new scene's init() has already pointed these at its own systems when this scene
// dies. The comparison keeps them then; clearing without it would leave the new scene's bursts
// unreachable through the globals.
Boat_collectView_inside::~Boat_collectView_inside() {
    if (phaseParticle && particle == phaseParticle) particle = nullptr;
    if (toolParticle && particle_tool == toolParticle) particle_tool = nullptr;
}

bool Boat_collectView_inside::init() {
    if (!BaseScreen::init()) return false;
    // The touch listener is made switched off (step 12); start_touch turns it on.
    Counting_Star_Toys = eng::UserDefault::getInstance()->getIntegerForKey(kStarScoreKey, 0);
    hidePromotion();
    addLevelButton();
    // Not the voice channel: the opening plays at once and nothing stops it.
    playSFX(kOpeningVoice);

    addBackdrop();
    addBoard();
    addPondDecor();
    addDucks();
    // The first call comes after a full interval of 8 s; until then the ducks play the Swing loop
    // that addDuck() started.
    schedule(schedule_selector(Boat_collectView_inside::Idle_Animation_duck), kIdleEvery);
    addPicker();
    addTimer();
    // Two steps: the ticking is set up at 2 s and the first tick follows 1 s later, so the
    // countdown first moves about 3 s after the scene is built.
    scheduleOnce(schedule_selector(Boat_collectView_inside::start_timer_delay), kTimerStart);
    scheduleOnce(schedule_selector(Boat_collectView_inside::start_touch), kTouchStart);

    dropTable = createSprite(this, "duck_view_dummy_table.png", at(430, 525), 60);
    dropTable->setScale(ScreenRatio::R());
    dropTable->setVisible(false);
    phaseParticle = eng::ParticleSystemQuad::create("PhaseCompleteParticle.plist");
    // A newly created system is already emitting; stopped here, it stays silent until it is
    // started again.
    phaseParticle->stopSystem();
    phaseParticle->setPosition(at(384, 512));
    phaseParticle->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    addChild(phaseParticle, 9990);
    toolParticle = eng::ParticleSystemQuad::create("Tool_Completion_Particle.plist");
    toolParticle->stopSystem();
    toolParticle->setPosition(eng::Vec2(kParked, kParked));
    toolParticle->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    addChild(toolParticle, 10000);
    particle = phaseParticle;
    particle_tool = toolParticle;
    addPopup();

    applyTallScreenFit(backgroundSprite, 1.26f);
    addKeyListener(1.0);
    addTouchListener();
    // Has to follow addTouchListener(), as it switches off the listener made there. start_touch()
    // ends this lock.
    DisableTouch();
    Touch_Enable();
    return true;
}

void Boat_collectView_inside::addBackdrop() {
    const float r = ScreenRatio::R();
    const float ry = ScreenRatio::RY();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backgroundSprite =
        createSprite(this, "boatView_inside_IpadBG.png", eng::Vec2(win.width / 2, win.height / 2));
    flagSprite = createSprite(this, "boatCollectView_triangle_flag_1.png", at(382, 511));
    boardSprite = createSprite(this, "boatView_inside_board.png", at(372, 692));
    pondBackSprite = createSprite(this, "boatView_inside_back_part.png", eng::Vec2(384, 369 * ry));
    waterSprite = createSprite(this, "boatView_water_ipad_inside_1.png", eng::Vec2(384, 226 * ry));
    pondFrontSprite =
        createSprite(this, "boatView_inside_front_part.png", eng::Vec2(384, 84 * ry), 20);
    // The unlit stars are made before the lit ones at the same points, so a won star covers its
    // unlit one as it grows from scale 0.
    for (int i = 0; i < kStars; ++i) {
        starsOff[i] =
            createSprite(this, "boatView_inside_Star_off.png", at(kStarRows[i].x, kStarRows[i].y));
        starsOff[i]->setScale(r);
    }
    for (int i = 0; i < kStars; ++i) {
        starsOn[i] = createSprite(this, kStarOn, at(kStarRows[i].x, kStarRows[i].y));
        starsOn[i]->setScale(0);
    }
    runLoop(flagSprite, kFlagLoop);
    runLoop(waterSprite, kWaterLoop);
}

void Boat_collectView_inside::addBoard() {
    const float r = ScreenRatio::R();
    for (int k = 0; k < kSlots; ++k) {
        boardSlots[k] =
            createSprite(this, "boatView_Off_duck.png", at(kSlotRows[k].x, kSlotRows[k].y));
        boardSlots[k]->setScale(r);
    }
    // Every slot gets a yellow and a red duck at the same point, both at scale 0, so filling a
    // slot only means scaling up the one of the right colour. They are made after all the slots
    // and so draw over them.
    for (int k = 0; k < kSlots; ++k) {
        const eng::Vec2 slot = boardSlots[k]->getPosition();
        boardYellowDucks[k] = createSprite(this, kYellowBoardDuck, slot);
        boardYellowDucks[k]->setScale(0);
        boardRedDucks[k] = createSprite(this, kRedBoardDuck, slot);
        boardRedDucks[k]->setScale(0);
    }
}

void Boat_collectView_inside::addPondDecor() {
    for (int i = 0; i < 4; ++i) pondLeaves[i] = addDecor(this, kLeafPicture, kPondLeafRows[i]);
    for (int i = 0; i < 2; ++i) {
        ripples[i] = addDecor(this, "boat_view_inside_water_ripple_1.png", kRippleRows[i]);
        runLoop(ripples[i], kRippleLoop);
    }
    for (int i = 0; i < 2; ++i) {
        floatingLeaves[i] = addDecor(this, kFloatingLeafPicture, kFloatingLeafRows[i]);
        // A jump with no displacement rises and lands at its starting point, so the leaf bobs
        // without drifting, however long it repeats.
        floatingLeaves[i]->runAction(eng::RepeatForever::create(eng::JumpBy::create(
            kFloatingLeafBobs[i].time, eng::Vec2(0, 0), kFloatingLeafBobs[i].height, 1)));
    }
}

eng::Vec2 Boat_collectView_inside::at(float x, float y) {
    return eng::Vec2(x * ScreenRatio::RX(), y * ScreenRatio::RY());
}

// The sign of the table's facing mirrors the skeleton: a facing of -1 gives -kDuckScale × RX. Ids
// start at 1 and the rows at 0, and the range check keeps a bad id from reading outside the table.
float Boat_collectView_inside::facingScale(int id) {
    if (id < 1 || id > kDucks) return 0;
    return kDuckRows[id - 1].facing * kDuckScale * ScreenRatio::RX();
}

// Builds one duck and starts two actions that run side by side: the laps across the pond and an
// endless bob. The id must be within 1 to kDucks, as the row is read without a check.
skel::SkeletonAnimation* Boat_collectView_inside::addDuck(int id) {
    const Duck& row = kDuckRows[id - 1];
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    skel::SkeletonAnimation* duck = skel::SkeletonAnimation::createWithJsonFile(
        duckFiles(row.yellow, false), duckFiles(row.yellow, true), 1.0f);
    duck->setAnimation(0, "Swing", true);
    duck->setScaleY(kDuckScale * ry);
    addChild(duck, 10);
    duck->setScaleX(-kDuckScale * rx);
    duck->setLocalZOrder(row.z);

    // yAdd is added after scaling, so it stays in plain screen units: y 200 with yAdd 10 at a
    // ratio of 2 gives 410, not 420.
    const float y = row.y * ry + row.yAdd;
    duck->setPosition(row.startX * rx, y);
    // A lap sets the facing, swims to lapEndX and jumps to restartX without being seen to travel.
    // Only the first lap begins at startX; the later ones begin at restartX and take the same
    // time. Setting the scale in each lap also restores a facing changed in between.
    eng::FiniteTimeAction* lap =
        eng::Sequence::create(eng::ScaleTo::create(0, facingScale(id), kDuckScale * ry),
                              eng::MoveTo::create(row.lap, eng::Vec2(row.lapEndX * rx, y)),
                              eng::Place::create(eng::Vec2(row.restartX * rx, y)), nullptr);
    // The delay stands outside the repeat, so it spaces the ducks once at the start and does not
    // come back between laps.
    duck->runAction(eng::Sequence::create(eng::DelayTime::create(row.delay),
                                          eng::Repeat::create(lap, kLaps), nullptr));
    duck->runAction(eng::RepeatForever::create(
        eng::JumpBy::create(kBobTime, eng::Vec2(0, 0), row.bobHeight, kBobHops)));
    return duck;
}

void Boat_collectView_inside::addDucks() {
    // Ids count from 1 to match the duck rows, so ducks[0] stays null.
    for (int id = 1; id <= kDucks; ++id) ducks[id] = addDuck(id);
}

void Boat_collectView_inside::addPicker() {
    picker = createSprite(this, "Hue_Saturation-2.png", at(1500, 582));
    // Slides in from beyond the right edge and swings slightly past its goal. Until this 1.5 s
    // action ends, the picker counts as running and does not follow moves.
    picker->runAction(eng::EaseBackInOut::create(
        eng::MoveTo::create(kPickerEntry, at(kPickerHomeX, kPickerHomeY))));
    // One loop fills both members through their addresses, and the address also selects the
    // picture. As children of the picker the ducks travel with it, and z -1 draws them behind its
    // net.
    for (eng::Sprite** child : {&pickerYellowDuck, &pickerRedDuck}) {
        *child = eng::Sprite::create(child == &pickerYellowDuck ? kYellowBoardDuck : kRedBoardDuck);
        (*child)->setPosition(58, -28);
        (*child)->setRotation(kPickerDuckRotation);
        (*child)->setScale(0);
        picker->addChild(*child, -1);
    }
}

void Boat_collectView_inside::addTimer() {
    const float r = ScreenRatio::R();
    timerBackground = createSprite(this, "boatView_inside_Time.png", at(119, 479), 60);
    timerLabel = eng::Label::createWithTTF(std::to_string(secondsLeft), "Arial Rounded MT Bold", 75,
                                           eng::Size::ZERO, eng::TextHAlignment::CENTER,
                                           eng::TextVAlignment::TOP);
    timerLabel->enableShadow(eng::Color4B(0, 0, 0, 255), eng::Size(1, 1), 1);
    timerLabel->enableOutline(eng::Color4B(255, 0, 0, 255), 1);
    timerLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
    timerLabel->setPosition(at(142, 476));
    timerLabel->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    addChild(timerLabel, 60);

    hintHand = createSprite(this, "Indication_Hand.png", at(696, 502), 200);
    hintHand->setScale(0);
    // Appears after 1 s and then pulses between 0.8 r and r; the first half pulse grows it from
    // nothing.
    hintHand->runAction(eng::Sequence::create(
        eng::DelayTime::create(kHintPulseDelay),
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(kHintPulse, 0.8f * r),
                                                  eng::ScaleTo::create(kHintPulse, r), nullptr),
                            kHintPulses),
        nullptr));
    bigStar = createSprite(this, kStarOn, at(711, 949), 60);
    bigStar->setScale(0);
}

void Boat_collectView_inside::addPopup() {
    // The callback holds a plain pointer to this scene, so the popup's items must not be used
    // after the scene is gone.
    failPopup = MiniGameShell::addFailPopup(this, [this](eng::Ref* sender) {
                    level_Fail_Bg(sender);
                }).layer;
}

// --- timers ------------------------------------------------------------------------------

void Boat_collectView_inside::Idle_Animation_duck(float) {
    canTapDuck = true;
    playSFX("Yellow Duck_Swing.mp3");
    for (int id = 1; id <= kDucks; ++id) {
        skel::SkeletonAnimation* duck = ducks[id];
        // Full opacity removes the mark of a tapped duck, which is an opacity of 254.
        duck->setOpacity(255);
        duck->clearTracks();
        // One random bit for each duck sets the order: one swing plays once, then the other loops
        // until the next call. The tracks were cleared first, since added animations would
        // otherwise wait behind the running loop.
        const bool odd = eng::arc4random() % 2 == 1;
        duck->addAnimation(0, odd ? "Swing_EB" : "Swing", false);
        duck->addAnimation(0, odd ? "Swing" : "Swing_EB", true);
    }
}

void Boat_collectView_inside::start_timer_delay(float) {
    schedule(schedule_selector(Boat_collectView_inside::start_timer), 1.0);
}

void Boat_collectView_inside::start_touch(float) {
    EnableTouch();
}

void Boat_collectView_inside::redirect_view_playArea(float) {
    MiniGameShell::showFailPopup(failPopup, true);
    // Ends the countdown, the hurry voices and the idle refresh together. A step scheduled later
    // still runs, which the replay relies on for nextLevel().
    unscheduleAllCallbacks();
}

// --- popup -------------------------------------------------------------------------------

void Boat_collectView_inside::level_Fail_Bg(eng::Ref* sender) {
    // Once the replay is under way no item acts again (a second replay would build a
    // second scene, a levels tap would race it).
    if (replayAsked) return;
    auto* item = dynamic_cast<eng::Node*>(sender);
    // Anything but the replay item goes to the shared popup handling, including a null or non-node
    // sender, for which the cast gives null.
    if (!item || item->getTag() != MiniGameShell::kReplayTag) {
        MiniGameShell::onFailPopupItem(sender);
        return;
    }
    if (MiniGameShell::sceneChangePending()) return;
    // Set only after the pending check, so a tap refused there does not lock the popup for good.
    replayAsked = true;
    TapSound();
    failPopup->runAction(eng::ScaleTo::create(0.5, 0));
    failPopup->setPosition(0, 0);
    // The tiny delay moves the scene change out of the menu item's own callback into a following
    // scheduler tick.
    scheduleOnce(schedule_selector(Boat_collectView_inside::nextLevel), 0.00001);
}

void Boat_collectView_inside::nextLevel(float) {
    // scene() builds the whole new game before the fade begins, so both scenes exist during the
    // 1.5 s and each needs its own state.
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kReplayFade, Boat_collectView_inside::scene()));
}

// --- read by tests -----------------------------------------------------------------------

skel::SkeletonAnimation* Boat_collectView_inside::getDuck(int id) const {
    // Ducks count from 1, so id 0 gives null, while the slot and star getters below count from 0.
    return id >= 1 && id <= kDucks ? ducks[id] : nullptr;
}

eng::Sprite* Boat_collectView_inside::getBoardSlot(int k) const {
    return k >= 0 && k < kSlots ? boardSlots[k] : nullptr;
}

eng::Sprite* Boat_collectView_inside::getBoardYellowDuck(int k) const {
    return k >= 0 && k < kSlots ? boardYellowDucks[k] : nullptr;
}

eng::Sprite* Boat_collectView_inside::getBoardRedDuck(int k) const {
    return k >= 0 && k < kSlots ? boardRedDucks[k] : nullptr;
}

eng::Sprite* Boat_collectView_inside::getStarOff(int i) const {
    return i >= 0 && i < kStars ? starsOff[i] : nullptr;
}

eng::Sprite* Boat_collectView_inside::getStarOn(int i) const {
    return i >= 0 && i < kStars ? starsOn[i] : nullptr;
}
