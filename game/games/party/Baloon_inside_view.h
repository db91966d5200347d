#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "games/party/Baloon_inside_view_Tables.h"
#include "shell/BaseScreen.h"

namespace eng {
class Action;
}
namespace skel {
class SkeletonAnimation;
}

// The animal's dress, by its dress entry (Animal::dressEntry): cap worn and its picture,
// goggles worn and their picture. Nothing in the game writes them, so they stay 0.
extern int IsCap[10];
extern int CapNo[10];
extern int IsGoggles[10];
extern int GogglesNo[10];

// The balloon stall. An animal drawn at random walks in, steps up to the stall and greets
// the player; at 10 s four bowls slide in, each with a balloon. The player drags one onto
// the air bottle's nozzle, rubs the tap knob to blow it up (a picture every 5 levels, full
// at 40, burst at 45, picking again 1.5 s after a burst) and drags the full balloon to the
// animal, which walks off with it; the scene ends in place with a burst and a voice. Floor
// balloons burst at a tap and come back 2 s later.
//
// No screen opens it: it is reached only through its factory. No level button, no way
// out, no analytics report, no tall-screen fit; the back key does nothing. Listener lock
// family; the touch listener does not swallow and has no cancel handler. The touch rules
// live in Baloon_inside_view_Touches.cpp.
class Baloon_inside_view : public BaseScreen {
  public:
    BASESCREEN_FACTORY(Baloon_inside_view)

    bool init() override;
    // Floor balloons, bowl balloons, a second grab of the full balloon; always claims.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drag to the nozzle, pumping at the knob, the hand-over drag (in that order).
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Stops the pump sound; a balloon let go goes home, a full one waits.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The opening timeline: the walk in at 1 s, the greeter's approach at 6 s, the stall
    // open at 10 s, an expression every 5 s from 15.5 s.
    void change_mouse_anim_front(float dt = 0);
    void mouseFrontWalking(float dt = 0);
    void mouseFrontWalkingHi(float dt = 0);
    void mouseFrontExp(float dt = 0);
    // The steps that the touch rules schedule.
    void start_var_tap_round(float dt = 0);  // 3 s after a fit: the pump opens
    void wheel_sound_on(float dt = 0);       // 3 s after a pump sound: another may start
    void counter_reset(float dt = 0);        // 0.3 s after the first full: the hand-over
    void after_blast_reset(float dt = 0);    // 1.5 s after a burst: picking again
    void complete_part(float dt = 0);        // 3.5 s after the hand-over: the end

    // --- read by tests; children of the layer, valid while the scene lives --------------
    int getAnimalIndex() const { return animalIndex; }
    int getChosenColour() const { return chosenColour; }
    bool isPickOpen() const { return balloonPickOpen; }
    bool isBalloonHeld() const { return balloonHeld; }
    bool isPumpLive() const { return pumpLive; }
    bool isPumpClosed() const { return pumpClosed; }
    int getAirLevel() const { return airLevel; }
    int getRubCount() const { return rubCount; }
    bool isHandOverLive() const { return handOverLive; }
    bool isRegrabPending() const { return regrabPending; }
    unsigned getPumpSoundId() const { return pumpSoundId; }
    skel::SkeletonAnimation* getWalker() const { return walkerSkeleton; }
    skel::SkeletonAnimation* getGreeter() const { return greeterSkeleton; }
    skel::SkeletonAnimation* getLeaver() const { return leaverSkeleton; }
    eng::Sprite* getBackTable() const { return backTableSprite; }
    eng::Sprite* getTable() const { return tableSprite; }
    eng::Sprite* getPumpKnob() const { return pumpKnob; }
    eng::Sprite* getNozzleProbe() const { return nozzleProbe; }
    eng::Sprite* getSpinIndicator() const { return spinIndicator; }
    eng::Sprite* getHandOverTarget() const { return handOverTarget; }
    eng::Sprite* getPickHintHand() const { return pickHintHand; }
    eng::Sprite* getHandOverHintHand() const { return handOverHintHand; }
    // Pennant 1 to 27, floor balloon / pop sprite 1 to 4, colour 1 to 4; null otherwise.
    eng::Sprite* getPennant(int n) const;
    eng::Sprite* getFloorBalloon(int k) const;
    eng::Sprite* getPopSprite(int k) const;
    eng::Sprite* getBowl(int k) const;
    eng::Sprite* getBowlBalloon(int k) const;
    eng::Sprite* getNozzleBalloon(int k) const;
    eng::Sprite* getFullBalloon(int k) const;

    // "Baloon_inside_view_baloon_<family>_<stage>.png".
    static std::string balloonPicture(int family, int stage);

  protected:
    Baloon_inside_view() = default;

    // The animal's row, or null for an index outside 1 to 5.
    const stall::Animal* animal() const;
    // Whether chosenColour names a colour (1 to 4).
    bool colourValid() const { return chosenColour >= 1 && chosenColour <= stall::kColours; }
    // A design point through the screen ratio.
    static eng::Vec2 at(const stall::Point& p);
    // A hint hand's trip after 0.5 s, 9000 times over: a move to `to` in `d` s, at once back
    // to `from`.
    static eng::Action* hintTrip(const eng::Vec2& from, const eng::Vec2& to, double d);

    // Build steps of init.
    void addRoom();
    void addBunting();
    void addFloorBalloons();
    void addAnimal();
    void addShadow(skel::SkeletonAnimation* skeleton, const char* bone, float dy);
    void undress();
    void addStall();
    void addListeners();

    // Steps of the touch rules.
    void burstFloorBalloon(int k);
    void pickBowlBalloon(int k);
    void dragToNozzle(const eng::Vec2& p);
    void fitOnNozzle();
    void pump(const eng::Vec2& p);
    void showFull();
    void burst();
    void dragToAnimal(const eng::Vec2& p);
    void handOver();

    int animalIndex = 0;
    int chosenColour = 0;
    bool balloonPickOpen = true;
    bool balloonHeld = false;
    bool pumpLive = false;
    bool pumpClosed = false;
    int airLevel = 1;
    int rubCount = 0;
    bool firstFullPending = true;
    bool handOverLive = false;
    bool handOverNotStarted = true;
    bool regrabPending = false;
    bool pumpSoundBusy = false;
    unsigned pumpSoundId = 0;

    // Children of the layer unless said otherwise; arrays indexed from 1 as in the tables.
    eng::Sprite* backgroundSprite = nullptr;
    eng::Sprite* frameSprite = nullptr;
    eng::Sprite* backTableSprite = nullptr;  // its actions: the floor balloons' busy guard
    eng::Sprite* decorationSprite = nullptr;
    eng::Sprite* pennants[stall::kPennants + 1] = {};
    eng::Sprite* floorBalloons[stall::kFloorBalloons + 1] = {};
    skel::SkeletonAnimation* walkerSkeleton = nullptr;   // shown while it walks in
    skel::SkeletonAnimation* greeterSkeleton = nullptr;  // shown from its approach on
    skel::SkeletonAnimation* leaverSkeleton = nullptr;   // shown when it grows, after the hand-over
    eng::Sprite* bottleSprite = nullptr;
    eng::Sprite* nozzleBalloons[stall::kColours + 1] = {};    // the balloon being blown
    eng::Sprite* fullBalloons[stall::kColours + 1] = {};      // z 5
    eng::Sprite* popSprites[stall::kFloorBalloons + 1] = {};  // z 5, at floor balloon k
    eng::Sprite* pumpKnob = nullptr;
    eng::Sprite* tableSprite = nullptr;
    eng::Sprite* bowls[stall::kColours + 1] = {};
    eng::Sprite* bowlBalloons[stall::kColours + 1] = {};  // hidden until picked
    eng::Sprite* nozzleProbe = nullptr;                   // invisible hit-test marker
    eng::Sprite* spinIndicator = nullptr;                 // z 150
    eng::Sprite* handOverTarget = nullptr;                // invisible, z 150
    eng::Sprite* pickHintHand = nullptr;                  // z 20
    eng::Sprite* handOverHintHand = nullptr;              // z 20
};
