#pragma once

#include "engine/base/Geometry.h"
#include "games/party/phase_2_Tables.h"
#include "shell/BaseScreen.h"

namespace eng {
class ParticleSystem;
}

// Level 7, blow balloons: three boxes of deflated balloons, an air machine and six wires.
// The player opens a lid, picks a balloon, drags it to the nozzle, where it is blown up (a
// 1.8 s touch lock, 2 s during which moves are ignored), and drags it to its group's hang
// target; once a balloon of each of the six groups hangs, confetti falls and the level
// button pulses. No timer, no failure, nothing stored; play goes on after the win.
//
// Drawn as a framed scene (FramedLayout); every position is in the layer's own space. The
// level button leaves with the sounds playing. Listener lock family; the touch listener
// does not swallow and has no cancel handler. The touch rules live in phase_2_Touches.cpp.
class phase_2 : public BaseScreen {
  public:
    BASESCREEN_FACTORY(phase_2)

    static constexpr float kTouchLock = 1.8f;    // touch listener off after an inflation
    static constexpr float kBusyTime = 2.0f;     // moves ignored after an inflation
    static constexpr float kPraiseDelay = 0.2f;  // vocal_main after an inflation starts
    static constexpr float kMusicVolume = 0.15f;

    bool init() override;
    // Level button, lids, picking; always claims the touch.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drag, inflation at the nozzle, hanging at the hang target.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Keeps the touch point only: a balloon let go stays in hand.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Every frame from init: the win celebration once all six groups are done, then it
    // unschedules itself.
    void check_last_parti(float dt = 0);
    // One random praise voice.
    void vocal_main(float dt = 0);
    // A new inflation burst by the nozzle (the previous one stays).
    void partical_create();
    // A new hang burst, placed by hangWire (0-2; any other value leaves it at the origin).
    void ballon_paricals();
    // Moves hookHand to the hook of hintGroup (1-6; any other value leaves it).
    void wire_indication_pos();
    // Ends the touch lock of an inflation.
    void settouch(float dt = 0);

    // --- read by tests; children of the layer, valid while the scene lives --------------
    // Balloon k, 1 to 18 (null otherwise): entry (k − 1) % 3 of group (k + 2) / 3.
    eng::Sprite* getBalloon(int k) const;
    // Box 0 blue, 1 pink, 2 purple (null otherwise).
    eng::Sprite* getLid(int box) const;
    eng::Sprite* getBoxBack(int box) const;
    eng::Sprite* getBoxFront(int box) const;
    // Wire 0 to 5 in the order added (null otherwise).
    eng::Sprite* getWire(int i) const;
    // Hand by phase2::HandIndex (null otherwise).
    eng::Sprite* getHand(int hand) const;
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getCardPanel() const { return cardPanel; }
    eng::Sprite* getAirMachine() const { return airMachine; }
    // Latest bursts; null until the first.
    eng::ParticleSystem* getInflateParticle() const { return inflateParticle; }
    eng::ParticleSystem* getHangParticle() const { return hangParticle; }
    eng::ParticleSystem* getConfetti() const { return confetti; }
    int getSelectedBalloon() const { return selectedBalloon; }
    int getInflated() const { return inflated; }
    int getHintGroup() const { return hintGroup; }
    int getHangWire() const { return hangWire; }
    // Group 1 to 6 / balloon 1 to 18; false outside.
    bool isGroupDone(int g) const;
    bool isBalloonHung(int k) const;

    // The group of balloon k (1 to 18): (k + 2) / 3.
    static int groupOf(int k) { return (k + 2) / 3; }
    // The rectangles of the touch rules, in the layer's space, for balloon k (1 to 18).
    static eng::Rect nozzleRect(int k);
    static eng::Rect hangRect(int k);
    // The probe of balloon k as it stands now.
    eng::Rect probeOf(int k) const;

  protected:
    phase_2() = default;

    // The layer's space takes every design point through the screen ratio and T.
    static eng::Vec2 at(const phase2::Spot& spot);
    static float tallOffset();

    // Build steps of init.
    void addWires();
    void addBoxes();
    void addHands();
    void setMusicVolume();
    eng::Sprite* addBalloon(int group, int entry);

    // Steps of the touch rules.
    bool openLid();
    void pickBalloon();
    void inflate(int k);
    void hang(int k);
    void startPathLoop();

    float viewScaleX = 1;  // window width / 768
    float viewScaleY = 1;  // window height / 1024
    eng::Size winSize;

    eng::Sprite* background = nullptr;         // child at z 0; its actions are the busy guard
    eng::Sprite* cardPanel = nullptr;          // child at z 2
    eng::Sprite* wires[phase2::kGroups] = {};  // children at z 0
    eng::Sprite* airMachine = nullptr;         // child at z 1
    eng::Sprite* backs[phase2::kBoxes] = {};   // blue, pink, purple; children at z 2
    eng::Sprite* fronts[phase2::kBoxes] = {};  // children at z 4
    eng::Sprite* lids[phase2::kBoxes] = {};    // children at z 4; parked once opened
    eng::Sprite* balloons[phase2::kGroups][phase2::kPerGroup] = {};  // children, z 2 then 5
    eng::Sprite* hands[phase2::kHands] = {};         // lid, nozzle, hook, path; children at z 10
    eng::ParticleSystem* inflateParticle = nullptr;  // child at z 100, never removed
    eng::ParticleSystem* hangParticle = nullptr;     // child at z 200, never removed
    eng::ParticleSystem* confetti = nullptr;         // child at z 100, never removed

    int hangWire = 0;
    int inflated = 0;
    int hintGroup = 0;
    int groupDone[phase2::kGroups] = {};
    int balloonHung[phase2::kBalloons] = {};
    int selectedBalloon = -1;
};
