#pragma once

#include <string>

#include "levels/milkshake/MilkshakeScene.h"

namespace eng {
class Layer;
class RenderTexture;
}  // namespace eng

// The blender: a step machine fills the jar (1 the ice from a bowl, 2 three scoops by spoon,
// 3 to 5 the pieces of the three cut items, 6 add-ins from a paged panel, 7 yoghurt, 8 milk
// from one of two cartons, 9 next), each bowl and carton poured by tilting the device or by
// a tap once it stands ready; then (10) a mixer is chosen, the lid put on and the jar mixed
// until done, and the next button leads to the serving scene through a 0.8 s fade. Mixing
// without the lid splashes on the eleventh tick and the mixer is chosen again.
//
// Tags: 10 placed or done (a tool ready to pour, a landed cube or piece, a loaded spoon, the
// mixer once the jar is masked), 111 the held handle, 12345 the open mixer popup, 101 a
// disabled panel arrow, 1000 on the things dropped into the jar. Opacity 254 marks a used
// tool: every grab test asks for 255.
class Phase3_Part5 : public MilkshakeScene {
  public:
    BASESCREEN_FACTORY(Phase3_Part5)

    static constexpr int kCubes = 8;
    static constexpr int kAddIns = 9;
    static constexpr int kPieceColumns = 10;
    static constexpr int kDone = 10;
    static constexpr int kHandleHeld = 111;
    static constexpr int kPopupOpen = 12345;
    static constexpr int kArrowOff = 101;
    static constexpr int kFirstAddInTag = 1000;
    static constexpr int kUsed = 254;
    static constexpr int kSteps = 10;
    // Mixing: the splash without the lid, and the end.
    static constexpr int kSplashTick = 11;
    static constexpr int kCompleteTick = 701;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The tilt pour, for every sample while the accelerometer is on.
    void onAcceleration(eng::Acceleration* acc, eng::Event* event) override;
    // Nothing: the opening voice comes with startView.
    void Start_Vocal(float = 0) override {}

    // --- the step machine (Phase3_Part5.cpp) -------------------------------------------
    // 1 s after the build: voice slot 1, then step 1 after 0.5 s.
    void startView(float dt = 0);
    // Sets up the current step.
    void setTool(float dt = 0);
    // The veil, then step 10 (the mixer popup) after 0.5 s.
    void changeView();
    // After mixing: the next button pulses again.
    void ViewComplete(float dt = 0);
    // 2 with the next button's tag: 1 add-ins done, 2 milk done, 3 mixing done (the serving
    // scene); 1 and 3 only stop the effects (3 also leads back to the scoops).
    void UINevigate(int code) override;

    // --- transfers (Phase3_Part5_Transfers.cpp) ----------------------------------------
    // Tips the placed bowl's cubes or pieces out; once per placement.
    void BowlAction();
    // Cube or piece k has left the bowl; it lands in the jar.
    void BowlRemoveAddAction(int k);
    // Pours the placed carton; once per placement.
    void milkAction();
    void YoghourtAction();
    void prevBPanelAction();
    void nextBPanelAction();
    // The accelerometer on, from an upright start.
    void EnableAcceleration(float dt = 0);

    // --- the mixer (Phase3_Part5_Mixer.cpp) --------------------------------------------
    void createMixerSelection();
    void openMixerSelection();
    void closeMixerSelection();
    // The lid has landed: the jar is masked and the liquid prepared.
    void setJugMask();
    // One mixing tick.
    void MixerAction(float dt = 0);

    // --- state read by tests -----------------------------------------------------------
    int getStep() const { return step; }
    int getScoopsTaken() const { return scoopsTaken; }
    int getChosenMixer() const { return chosenMixer; }
    int getMixTick() const { return mixTick; }
    int getNextAddInTag() const { return nextAddInTag; }
    int getHeldTool() const { return heldTool; }
    bool isPourPending() const { return pourPending; }
    eng::Sprite* getJar() const { return jarBack; }
    eng::Sprite* getJarFront() const { return jarFront; }
    eng::Sprite* getJarLid() const { return jarLid; }
    eng::Sprite* getMilkLevel() const { return milkLevel; }
    eng::Sprite* getBowlBack() const { return bowlBack; }
    eng::Sprite* getCube(int k) const { return k >= 0 && k < kCubes ? cubes[k] : nullptr; }
    eng::Sprite* getFruitPiece(int item, int part) const;
    eng::Sprite* getIceCreamBowl() const { return iceCreamBowl; }
    eng::Sprite* getBowlScoop(int k) const { return k >= 0 && k < 3 ? bowlScoops[k] : nullptr; }
    eng::Sprite* getSpoon() const { return spoon; }
    eng::Sprite* getSpoonScoop() const { return spoonScoop; }
    eng::Sprite* getPanelBack() const { return panelBack; }
    eng::Sprite* getPanelPrev() const { return panelPrev; }
    eng::Sprite* getPanelNext() const { return panelNext; }
    eng::Sprite* getAddIn(int k) const { return k >= 0 && k < kAddIns ? addInItems[k] : nullptr; }
    eng::Sprite* getAddInCopy() const { return addInCopy; }
    eng::Sprite* getYoghurt() const { return yoghurt; }
    eng::Sprite* getCarton(int k) const {
        return k == 1 ? milkCarton1 : k == 2 ? milkCarton2 : nullptr;
    }
    eng::Sprite* getTiltHint() const { return tiltHint; }
    eng::Layer* getMixerLayer() const { return mixerLayer; }
    eng::Sprite* getMixerButton(int k) const {
        return k == 1 ? mixerButton1 : k == 2 ? mixerButton2 : nullptr;
    }
    eng::Sprite* getMixer() const { return mixer; }
    eng::Sprite* getMixerHandle() const { return mixerHandle; }
    eng::Sprite* getLooseLid() const { return looseLid; }
    eng::Sprite* getLiquidStrip(int k) const { return k >= 0 && k < 4 ? liquidStrips[k] : nullptr; }
    eng::Sprite* getCrushedIce() const { return crushedIce; }
    eng::Sprite* getCrushedMilk() const { return crushedMilk; }
    eng::RenderTexture* getOverlay() const { return overlayTexture; }

  protected:
    Phase3_Part5();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

  private:
    // --- build -------------------------------------------------------------------------
    void createJar();
    void createBowl();
    void createBottomPanel();
    void createYoghourt();
    void createMilk();
    // Moves step on to `next` and schedules its set-up after the table's delay.
    void advanceStep(int next);
    void pulseNext();
    void movePanel(float dy);
    // A tool-complete burst on a celebration layer of its own in the jar.
    void jarCelebration(double delay);
    int piecesOfItem(int item) const;

    // --- touches (by Part) --------------------------------------------------------------
    bool tryMixerChoice();
    bool tryHandle();
    bool tryLooseLid();
    bool tryCartonPour();
    bool tryCarton();
    bool tryYoghurt();
    bool tryAddIn();
    bool tryPanelArrows();
    bool tryBowlPour();
    bool tryBowl();
    bool trySpoon();
    bool tryNext();
    bool isGrabbable(const eng::Node* tool) const;
    void dragTools();
    void crank();
    void dragLid();
    void releaseHandle();
    void dropLid();
    void dropCarton(eng::Sprite* carton, eng::Sprite* other, const eng::Vec2& home);
    void dropYoghurt();
    void dropAddIn();
    void dropBowl();
    void dropSpoon();
    void placeForPour(eng::Sprite* tool, const eng::Vec2& place, double soundAfter);
    void tapPour(eng::Sprite* tool, bool bowlPour);
    void splash();
    void blend();
    void finishTick();
    void completeMixing(int strip);

    int step = 1;
    int scoopsTaken = 0;
    int heldTool = 0;  // 0 none, 1 the bowl, 2 the spoon
    int nextAddInTag = kFirstAddInTag;
    bool addInHeld = false;
    bool addInMoved = false;
    bool yoghurtHeld = false;
    bool carton1Held = false;
    bool carton2Held = false;
    bool pourPending = false;  // a bowl or carton stands placed and unpoured
    float lastTiltRotation = 0;
    int chosenMixer = 0;
    int mixTick = 0;
    unsigned int mixerSoundId = 0;
    bool mixerSoundArmed = true;

    eng::Sprite* jarBack = nullptr;     // child of the layer, then of the mixer
    eng::Sprite* jarFront = nullptr;    // child of the jar, of the layer once masked
    eng::Sprite* jarShadow = nullptr;   // child of the jar, of the layer once masked
    eng::Sprite* milkLevel = nullptr;   // child of the jar, of the layer once masked
    eng::Sprite* jarLid = nullptr;      // child of the jar, of the layer once masked
    eng::Sprite* bowlBack = nullptr;    // child of the layer
    eng::Sprite* bowlFront = nullptr;   // child of the bowl
    eng::Sprite* bowlShadow = nullptr;  // child of the bowl
    eng::Sprite* cubes[kCubes] = {};    // children of the bowl, of the jar once poured
    eng::Sprite* fruitPieces[3][kPieceColumns] = {};  // the same
    eng::Sprite* iceCreamBowl = nullptr;              // child of the layer
    eng::Sprite* bowlScoops[3] = {};            // children of the ice-cream bowl, then the jar
    eng::Sprite* iceCreamBowlFront = nullptr;   // child of the ice-cream bowl
    eng::Sprite* iceCreamBowlShadow = nullptr;  // child of the ice-cream bowl
    eng::Sprite* spoon = nullptr;               // child of the layer
    eng::Sprite* spoonScoop = nullptr;          // child of the spoon
    eng::Sprite* panelBack = nullptr;           // child of the layer
    eng::Sprite* panelPrev = nullptr;           // child of the layer
    eng::Sprite* panelNext = nullptr;           // child of the layer
    std::string addInNames[kAddIns];
    eng::Sprite* addInItems[kAddIns] = {};         // children of the layer
    eng::Sprite* addInCopy = nullptr;              // child of the layer, parked when unused
    eng::Sprite* yoghurt = nullptr;                // child of the layer
    eng::Sprite* yoghurtShadow = nullptr;          // child of the yoghurt
    eng::Sprite* milkCarton1 = nullptr;            // child of the layer
    eng::Sprite* milkCarton2 = nullptr;            // child of the layer
    eng::Sprite* milkShadow1 = nullptr;            // child of carton 1
    eng::Sprite* milkShadow2 = nullptr;            // child of carton 2
    eng::Layer* mixerLayer = nullptr;              // child of the layer, the mixer popup
    eng::Sprite* mixerPopupBg = nullptr;           // child of the popup
    eng::Sprite* mixerButton1 = nullptr;           // child of the popup
    eng::Sprite* mixerThumb1 = nullptr;            // child of button 1
    eng::Sprite* mixerButton2 = nullptr;           // child of the popup
    eng::Sprite* mixerThumb2 = nullptr;            // child of button 2
    eng::Sprite* mixer = nullptr;                  // child of the layer
    eng::Sprite* mixerUp = nullptr;                // child of the mixer, of the layer once masked
    eng::Sprite* looseLid = nullptr;               // child of the layer
    eng::Sprite* looseLidShadow = nullptr;         // child of the loose lid
    eng::Sprite* mixerHandle = nullptr;            // child of the mixer, of the layer once masked
    eng::RenderTexture* overlayTexture = nullptr;  // child of the layer
    eng::Sprite* jarBrush = nullptr;               // child of the layer, parked
    eng::Sprite* liquidStrips[4] = {};             // children of the layer
    eng::Sprite* crushedIce = nullptr;             // child of the layer
    eng::Sprite* crushedMilk = nullptr;            // child of the layer
    eng::Sprite* tiltHint = nullptr;               // child of the layer; opaque while a pour waits
};
