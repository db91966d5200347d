#pragma once

#include "engine/base/Geometry.h"
#include "games/party/Boat_collectView_inside_Tables.h"
#include "shell/BaseScreen.h"

namespace eng {
class Label;
class Layer;
class ParticleSystem;
class Ref;
class Sprite;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}

// The duck scene's two particle systems while a duck scene that made them lives; a scene
// going away clears the ones that are still its own. Nothing else reads them.
extern eng::ParticleSystem* particle;       // the phase-complete burst at nine ducks
extern eng::ParticleSystem* particle_tool;  // the burst on a filled slot
// The stored star score "StarScore1" as last read or written by a duck scene.
extern int Counting_Star_Toys;

// Level 8, duck counting: seven skeleton ducks swim laps in a pond; the player drags the
// picker (a net on a stick) so that its lower-left end meets a duck, which jumps in, and then
// over the board, which takes the duck into its next slot. Nine ducks in 30 s win; stars at
// 2, 5 and 9 ducks each add 1 to "StarScore1". Random hurry voices every 3 s; at the time-out
// the "level failed" popup, with replay and the level select.
//
// The opening voice plays at once; no analytics report; the back key does nothing. The level
// button leaves with the sounds playing (MiniGameShell::levelExit). Listener lock family: the
// touch listener, not swallowing and without a cancel handler, is off until 1.5 s and again
// from the time-out. The touch rules, the counting and the countdown live in
// Boat_collectView_inside_Play.cpp.
class Boat_collectView_inside : public BaseScreen {
public:
    BASESCREEN_FACTORY(Boat_collectView_inside)

    static constexpr double kTouchStart = 1.5;  // start_touch
    static constexpr double kTimerStart = 2.0;  // start_timer_delay
    static constexpr double kIdleEvery = 8.0;   // Idle_Animation_duck
    static constexpr double kIdleAfterTap = 3.0;
    static constexpr double kHurryEvery = 3.0;  // appreciation_random
    static constexpr double kPopupDelay = 2.0;  // redirect_view_playArea after the time-out
    static constexpr double kDropReset = 0.5;   // reset_intersect_duck after a drop
    static constexpr double kReplayFade = 1.5;
    static constexpr float kPickerLift = 60;  // the picker stands this far above the finger
    static constexpr float kPickerHomeX = 651, kPickerHomeY = 615;

    // Clears the program-wide particle pointers that still point into this scene.
    ~Boat_collectView_inside() override;

    bool init() override;
    // Picker, level button, duck tap; always claims the touch.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drags a held picker: catches a duck, drops a caught one on the board.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Lets the picker go: home, and the ducks caught last back in the pond.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- timers and steps (each scheduled on the layer) ------------------------------
    // Allows duck taps again and gives every duck a random Swing pair.
    void Idle_Animation_duck(float dt = 0);
    // Starts the countdown: start_timer every 1 s.
    void start_timer_delay(float dt = 0);
    // Ends the opening touch lock.
    void start_touch(float dt = 0);
    // The countdown tick; at 0 the time-out.
    void start_timer(float dt = 0);
    // A hurry voice by a draw modulo 10, or nothing.
    void appreciation_random(float dt = 0);
    // Catching allowed again after a drop; at nine ducks the picker leaves.
    void reset_intersect_duck(float dt = 0);
    // Shows the popup and stops every scheduled callback.
    void redirect_view_playArea(float dt = 0);
    // The popup's items: 3 replays the game; the others as every frame game's popup.
    void level_Fail_Bg(eng::Ref* sender);
    // A new duck scene through a 1.5 s fade.
    void nextLevel(float dt = 0);

    // A design point through the screen ratio.
    static eng::Vec2 at(float x, float y);

    // --- the hit rectangles, in the layer's space --------------------------------------
    // w × h (times RX, RY) growing right and up from the picker's lower-left corner.
    static eng::Rect pickerProbe(const eng::Node* picker, float w, float h);
    // s × s (times RX, RY) from the centre of the duck's bounding box.
    static eng::Rect duckProbe(const eng::Node* duck, float s);
    // 50 × 50 (times RX, RY) from the middle of the drop table's lower edge.
    static eng::Rect tableProbe(const eng::Node* dropTable);

    // --- read by tests; children of the layer, valid while the scene lives --------------
    // Duck 1 to 7, slot / board duck 0 to 8, star 0 to 2; null otherwise.
    skel::SkeletonAnimation* getDuck(int id) const;
    eng::Sprite* getBoardSlot(int k) const;
    eng::Sprite* getBoardYellowDuck(int k) const;
    eng::Sprite* getBoardRedDuck(int k) const;
    eng::Sprite* getStarOff(int i) const;
    eng::Sprite* getStarOn(int i) const;
    eng::Sprite* getBackground() const { return backgroundSprite; }
    eng::Sprite* getFlag() const { return flagSprite; }
    eng::Sprite* getBoard() const { return boardSprite; }
    eng::Sprite* getWater() const { return waterSprite; }
    eng::Sprite* getPondFront() const { return pondFrontSprite; }
    eng::Sprite* getRipple(int i) const { return i >= 0 && i < 2 ? ripples[i] : nullptr; }
    eng::Sprite* getFloatingLeaf(int i) const {
        return i >= 0 && i < 2 ? floatingLeaves[i] : nullptr;
    }
    eng::Sprite* getPondLeaf(int i) const { return i >= 0 && i < 4 ? pondLeaves[i] : nullptr; }
    eng::Sprite* getPicker() const { return picker; }
    eng::Sprite* getPickerYellowDuck() const { return pickerYellowDuck; }
    eng::Sprite* getPickerRedDuck() const { return pickerRedDuck; }
    eng::Sprite* getTimerBackground() const { return timerBackground; }
    eng::Label* getTimerLabel() const { return timerLabel; }
    eng::Sprite* getHintHand() const { return hintHand; }
    eng::Sprite* getBigStar() const { return bigStar; }
    eng::Sprite* getDropTable() const { return dropTable; }
    eng::Layer* getFailPopup() const { return failPopup; }
    eng::ParticleSystem* getPhaseParticle() const { return phaseParticle; }
    eng::ParticleSystem* getToolParticle() const { return toolParticle; }
    int getDuckCount() const { return duckCount; }
    int getSecondsLeft() const { return secondsLeft; }
    bool isPickerHeldNow() const { return isPickerHeld; }
    bool getCanCatch() const { return canCatch; }
    bool getCanDrop() const { return canDrop; }
    bool getCanTapDuck() const { return canTapDuck; }
    bool getHasCaught() const { return hasCaught; }
    int getLastYellowDuck() const { return lastYellowDuck; }
    int getLastRedDuck() const { return lastRedDuck; }
    bool isCarryingYellow() const { return carryingYellow; }
    bool isCarryingRed() const { return carryingRed; }

protected:
    Boat_collectView_inside() = default;

    // Build steps of init.
    void addBackdrop();
    void addBoard();
    void addPondDecor();
    void addDucks();
    skel::SkeletonAnimation* addDuck(int id);
    void addPicker();
    void addTimer();
    void addPopup();

    // Steps of the touch rules and the counting.
    void tapDuck();
    void catchDuck(int first, int last);
    void dropDuck();
    void putBackDucks();
    void winStar(int star);
    void winGame();
    void gatherStars(double first, double step, double flight);
    void timeOut();
    static void addToStarScore();

    // A duck's swim facing, as X scale (1 to 7; 0 otherwise).
    static float facingScale(int id);

    eng::Sprite* backgroundSprite = nullptr;  // children of the layer unless said otherwise
    eng::Sprite* flagSprite = nullptr;
    eng::Sprite* boardSprite = nullptr;
    eng::Sprite* pondBackSprite = nullptr;
    eng::Sprite* waterSprite = nullptr;
    eng::Sprite* pondFrontSprite = nullptr;  // z 20, over the ducks
    eng::Sprite* starsOff[boat::kStars] = {};
    eng::Sprite* starsOn[boat::kStars] = {};  // scale 0 until won
    eng::Sprite* boardSlots[boat::kSlots] = {};
    eng::Sprite* boardYellowDucks[boat::kSlots] = {};  // scale 0 until the slot is filled
    eng::Sprite* boardRedDucks[boat::kSlots] = {};
    eng::Sprite* pondLeaves[4] = {};
    eng::Sprite* ripples[2] = {};
    eng::Sprite* floatingLeaves[2] = {};
    skel::SkeletonAnimation* ducks[boat::kDucks + 1] = {};  // 1 to 7; opacity 254 while tapped
    eng::Sprite* picker = nullptr;            // its actions: moves are ignored while it runs any
    eng::Sprite* pickerYellowDuck = nullptr;  // children of the picker; scale 0 when empty
    eng::Sprite* pickerRedDuck = nullptr;
    eng::Sprite* timerBackground = nullptr;
    eng::Label* timerLabel = nullptr;
    eng::Sprite* hintHand = nullptr;  // parked for good at the first drop or the time-out
    eng::Sprite* bigStar = nullptr;
    eng::Sprite* dropTable = nullptr;              // invisible; its box marks the drop area
    eng::ParticleSystem* phaseParticle = nullptr;  // also `particle`
    eng::ParticleSystem* toolParticle = nullptr;   // also `particle_tool`
    eng::Layer* failPopup = nullptr;               // z 100000; owns its menus

    int duckCount = 0;
    int secondsLeft = boat::kSeconds;
    bool isPickerHeld = true;
    bool canCatch = true;
    bool canDrop = true;
    bool canTapDuck = true;
    bool hasCaught = false;
    int lastYellowDuck = 0;
    int lastRedDuck = 0;
    bool carryingYellow = false;
    bool carryingRed = false;
    bool replayAsked = false;  // the popup's replay was taken; its items do nothing more
};
