#pragma once

#include <string>

#include "levels/chain/PartScene.h"

namespace eng {
class Layer;
class ParticleSystem;
class ScrollView;
}  // namespace eng

// The first scene of level 3 (cotton candy): pick one of two machines, then three rounds of
// switch on, pick a flavour from the scrolling list, pour a spoonful into the machine and
// stir the stick in the bowl until that layer of candy is opaque. Before the first stir a
// stick is picked from a paged panel. The flavours and the stick are left in the chain's
// choices (CottonCandyChoices.h) for the wrap scene.
//
// The next button's tag is 1 until the third pour (then 20: the tap leaves for the wrap
// scene); below 10 a tap acts on the stage counter instead.
class Phase1_Part1 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase1_Part1)

    static constexpr int kFlavours = 8;
    static constexpr int kSticks = 15;
    static constexpr int kLayers = 3;

    // Stir states.
    enum StirState { StickIdle = 0, Stirring = 1, CarryingDone = 3, DonePutDown = 4 };

    // The machine-choice popup, the flavour list, the spoons, the stick with its layers and
    // the stick panel.
    void Create_PlayArea() override;
    // Builds machine 1 or 2 and points the tap hand at its switch. Once only.
    void MachineCreate(int kind);
    // Readies the machine and the list for the next round.
    void ResetView();
    // Slides the flavour list in; timer target.
    void ScorllEntry(float dt = 0);
    // Lets the list scroll; timer target.
    void scrollEnable(float dt = 0);
    // Stops the voice and plays "switch it on.mp3" as the voice; timer target.
    void Entry_Sound(float dt = 0);

    // Machine choice first (nothing else while it is up), then the level button, the next
    // button, the switch, the spoon, the stick panel and the stick. Always claims.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Carries the spoon, or moves and stirs the stick.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Pours or takes the spoon back, picks a flavour, puts the stick down.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- state read by tests -------------------------------------------------------------
    int getMachineKind() const { return machineKind; }
    int getStageCounter() const { return stageCounter; }
    int getSwitchCount() const { return switchCount; }
    int getStirState() const { return stirState; }
    int getLayerIndex() const { return layerIndex; }
    int getStickPage() const { return stickPage; }
    bool isChoosingMachine() const { return choosingMachine; }
    bool isCarryingSpoon() const { return carryingSpoon; }
    unsigned int getMachineSoundId() const { return machineSoundId; }

    // Nodes of the scene, owned by the scene graph; null until built (the machine's parts
    // until MachineCreate).
    eng::Sprite* popupBackdrop = nullptr;    // scene, z 10
    eng::Sprite* machineButtons[2] = {};     // scene, z 10
    eng::Sprite* machinePictures[2] = {};    // children of the buttons
    eng::ScrollView* flavourList = nullptr;  // scene
    eng::Layer* listContent = nullptr;       // in the list's container
    eng::Sprite* slotItems[kFlavours] = {};  // list content
    eng::Sprite* slotIcons[kFlavours] = {};
    eng::Sprite* slotLids[kFlavours] = {};
    eng::ParticleSystem* slotParticles[kFlavours] = {};
    eng::Sprite* listSpoon = nullptr;              // list content
    eng::Sprite* listSpoonInside = nullptr;        // child of the list spoon
    eng::Sprite* carriedSpoon = nullptr;           // scene, z 20
    eng::Sprite* carriedSpoonInside = nullptr;     // child of the carried spoon
    eng::ParticleSystem* spoonParticle = nullptr;  // child of the carried spoon
    eng::Sprite* stick = nullptr;                  // scene, z 5
    eng::Sprite* cottonLayers[kLayers] = {};       // children of the stick
    eng::Layer* stickPanel = nullptr;              // scene, z 4
    eng::Sprite* stickPanelFrame = nullptr;        // children of the stick panel
    eng::Sprite* stickNextArrow = nullptr;
    eng::Sprite* stickPrevArrow = nullptr;
    eng::Sprite* stickMarker = nullptr;
    eng::Sprite* stickThumbs[kSticks] = {};
    eng::Layer* machineLayer = nullptr;    // scene, scale 0.8
    eng::Sprite* machineSwitch = nullptr;  // children of the machine layer
    eng::Sprite* spinner = nullptr;
    eng::Sprite* flavourStill = nullptr;
    eng::Sprite* flavourSpinning = nullptr;

protected:
    Phase1_Part1();
    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    void buildMachinePopup();
    void buildFlavourList();
    void buildSpoonsAndStick();
    void buildStickPanel();
    bool tryMachineChoice();
    bool trySwitch();
    bool trySpoonPickUp();
    bool tryStickPanel();
    bool tryStickGrab();
    bool tryStageButton();
    void actOnStage();
    void showStickPage(int page);
    void pickFlavour(int slot);
    void pour(bool inside);
    void stirLayer();
    void pointAtSwitch();
    void parkList();
    void stopVoice();

    int machineKind = 1;
    int stageCounter = 0;
    int switchCount = 0;
    int stirState = StickIdle;
    int layerIndex = 0;
    int stickPage = 0;
    bool choosingMachine = false;
    bool carryingSpoon = false;
    bool firstStirPrompt = false;
    bool voiceCut = false;
    eng::Vec2 pressPoint;
    eng::Vec2 grabPoint;
    eng::Vec2 dragOffset;
    unsigned int machineSoundId = 0;
};
