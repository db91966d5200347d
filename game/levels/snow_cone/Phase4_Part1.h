#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"

namespace eng {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The first scene of level 2 (snow cone). The freezer's bar fills in 5 s and must be
// stopped between 55 and 72 % to freeze the tray's twelve cubes; a popup then offers the
// hand-cranked and the automatic crusher; the tray is dragged onto the opened machine and
// poured by a tilt or a tap, the lid is closed, the ice crushed (three cranks or the switch),
// and the jug is dragged to the bowl and emptied by a tilt or a tap. The next button then
// opens Phase4_Part2 through a 0.8 s fade.
//
// Built on the cooking-step skeleton with the dispatcher lock. It departs from it: no hint
// overlays and no celebration layer (it draws its own hint sprites), the next button starts
// at scale 0 and leads on directly, and the level button stops only the freezer's loop and
// the last voice. Members spread over Phase4_Part1_Freezer.cpp (the freezer),
// Phase4_Part1_Crusher.cpp (popup and machines) and Phase4_Part1_Loading.cpp (tray, jug,
// bowl and the next button).
class Phase4_Part1 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase4_Part1)

    // The freezer's nodes, children of the layer (the bar a child of the panel).
    struct Freezer {
        eng::Sprite* shadow = nullptr;
        eng::Sprite* parts[4] = {};  // body, overlay (fades in while running), front, switch
        eng::Sprite* panel = nullptr;
        eng::ProgressTimer* bar = nullptr;
        eng::Sprite* doneMark = nullptr;
        eng::Sprite* windowMark = nullptr;
    };
    // The three pictures of a tray cell, children of the tray. Stage 3 is the cube that
    // moves into the machine (then a child of the hopper or the layer, tag 10).
    struct Cell {
        eng::Sprite* stage[3] = {};
    };
    // The crusher built in this visit; everything null and kind 0 until then.
    struct Machine {
        int kind = 0;                               // 1 hand-cranked, 2 automatic
        eng::Sprite* slots[7] = {};                 // children of the layer or of another slot
        eng::Sprite* jugShadow = nullptr;           // hand-cranked: child of the ice cup
        eng::Sprite* ice[6] = {};                   // crushed ice, in the ice cup / ice holder
        eng::ParticleSystem* burst = nullptr;       // beside the crushed ice, scale 0 at rest
        eng::ParticleSystem* pourStream = nullptr;  // child of the jug, stopped
        eng::Vec2 cubeTargets[12];                  // in the cube's new parent's space
    };
    // The popup's nodes, children of the layer; null until it opens.
    struct Popup {
        eng::Sprite* panel = nullptr;
        eng::Sprite* buttons[2] = {};   // left: hand-cranked, right: automatic
        eng::Sprite* pictures[2] = {};  // "MixChar_%d.png", children of the buttons
    };
    // The scene's own state beside what lives in the nodes.
    struct Flags {
        bool popupLock = false;          // the popup is open: the frame's tests are skipped
        bool crusherPopup = false;       // set when the popup opens, never cleared
        bool windowVoicePlayed = false;  // "switch it off.mp3" plays once a visit
        bool freezerRunning = false;
        bool windowFlag = false;  // the check has seen the bar inside the window
        bool grab = false;        // the handle is held
        bool trayDrag = false;
        bool jugDrag = false;
        unsigned int freezerSoundId = 0;  // the looping "Freezer Timer Bar.mp3"
        eng::Vec2 grabPosition;           // the handle's position at the grab
    };

    bool init() override;
    // Opening voice, then the 8 s reminder on the background (cut by a switch-on).
    void Start_Vocal(float dt = 0) override;
    // Every frame: the window mark and, while the bar stands at 0 %, the stage-1 look.
    void update(float dt) override;
    // The freezer check, every frame while the freezer runs.
    void CheckCompletion(float dt = 0);
    // Opens the crusher popup; scheduled by the freezer's done step.
    void MixChar_Popup(float dt = 0);
    // Builds the machine chosen in var_selectedOwn; one that is out of range builds nothing.
    void Crate_Tow_Michar();
    // Moves the stage-3 cube of cell i + 1 (0 to 11) into the machine.
    void iceAction(int i);
    // Plays the file once.
    void playSFX(const std::string& file);
    // Empties the jug into the bowl; scheduled by the jug's tilt or tap.
    void mix_ice_go_bowl(float dt = 0);
    // Hides hint ring and hand; with `show`, the chosen ones move to `pos` and appear after
    // `delay` whole seconds.
    void hint(bool show, const eng::Vec2& pos, bool hand, bool ring, int delay);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also called for a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    void onAcceleration(eng::Acceleration* acc, eng::Event* event) override;

    // --- read by tests and benchmarks; valid while the screen lives --------------------
    const Freezer& getFreezer() const { return freezer; }
    const Cell& getCell(int i) const { return cells[i]; }  // i from 0 to 11
    const Machine& getMachine() const { return machine; }
    const Popup& getPopup() const { return popup; }
    const Flags& getFlags() const { return flags; }
    unsigned int getVoiceId() const { return vocalId; }
    eng::Sprite* getTray() const { return tray; }
    eng::Sprite* getBowl() const { return bowl; }
    eng::Sprite* getBowlIce() const { return bowlIce; }
    eng::Sprite* getHintRing() const { return hintRing; }
    eng::Sprite* getHintHand() const { return hintHand; }
    eng::Sprite* getSecondHand() const { return secondHand; }
    eng::Sprite* getTiltMark() const { return tiltMark; }
    // Machine parts by role; null while no machine is built or the machine has none.
    eng::Sprite* lid() const;
    eng::Sprite* jug() const;
    eng::Sprite* iceCup() const;       // hand-cranked
    eng::Sprite* hopper() const;       // hand-cranked
    eng::Sprite* handle() const;       // hand-cranked
    eng::Sprite* mixerSwitch() const;  // automatic
    eng::Sprite* iceHolder() const;    // automatic

protected:
    Phase4_Part1();
    eng::Sprite* createBackground() override;
    // The freezer, the tray and its cells, the progress bar, the marks, the bowl, the hint
    // sprites and the tilt mark.
    void Create_PlayArea() override;

private:
    bool hasMachine(int kind) const { return machine.kind == kind; }
    // Row index of the machine's tables; only with a machine built.
    int row() const { return machine.kind - 1; }
    eng::Sprite* slot(int kind, int index) const;
    void buildCells();
    void buildBowl();
    void buildHints();

    // Frame tests of the touch began (popup lock clear), in their order.
    void frameTouchBegan();
    bool tryNextButtonHere();
    // Freezer (Phase4_Part1_Freezer.cpp).
    void switchFreezerOn();
    void switchFreezerOff();
    void restoreStageOne();
    void freezerDone();
    // Crusher (Phase4_Part1_Crusher.cpp). Each returns whether its test matched.
    void crusherTouchBegan();
    bool tryPopupButtons();
    bool tryLid();
    bool tryHandleGrab();
    bool trySwitch();
    void crank();
    void buildMachineParts();
    void buildCrushedIce();
    void crankReady();
    void handCrankedDone();
    void switchReady();
    void automaticDone();
    // Loading and emptying (Phase4_Part1_Loading.cpp).
    bool tryTrayDragStart();
    bool tryTrayTap();
    bool tryJug();
    void dropTray();
    void dropJug();
    void tiltTray(float x);
    void tiltJug(float x);
    void pourTray();
    void bowlDone();

    Freezer freezer;
    Cell cells[12];
    Machine machine;
    Popup popup;
    Flags flags;
    eng::Sprite* tray = nullptr;        // child of the layer
    eng::Sprite* bowl = nullptr;        // child of the layer; off screen until the jug is ready
    eng::Sprite* bowlIce = nullptr;     // child of the bowl
    eng::Sprite* hintRing = nullptr;    // child of the layer, hidden until hint() shows it
    eng::Sprite* hintHand = nullptr;    // child of the layer, hidden until hint() shows it
    eng::Sprite* secondHand = nullptr;  // child of the layer; the crank hint
    eng::Sprite* tiltMark = nullptr;    // child of the layer; opaque while a tilt is awaited
};
