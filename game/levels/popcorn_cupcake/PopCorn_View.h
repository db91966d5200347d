#pragma once

#include <cstdint>
#include <vector>

#include "levels/popcorn_cupcake/PopCorn_View_Tables.h"
#include "shell/BaseScreen.h"

namespace eng {
class Label;
}

class HintAnimation;

// Level 5, popcorn, in one framed scene: the player picks a flavour, carries the bowl of
// corn into the machine, switches it on and watches 80 kernels pop for 10 s, picks a box,
// scoops popcorn out of the machine with the spoon until it is full, pours it into the box,
// and then eats it (the eating scene) or gives it (the gift box). The filled box is saved as
// "itemImage_0.png" before the choice. Phases follow each other by panels and sprites moving
// in and out; popcornStep orders them.
//
// Listener lock family: a touch lock switches only this scene's touch listener off (the
// level button switches the whole dispatcher off). A cancelled touch ends like a lift. The
// machine half lives in PopCorn_View_Machine.cpp, the box, spoon and finish half in
// PopCorn_View_Finish.cpp.
class PopCorn_View : public BaseScreen {
public:
    BASESCREEN_FACTORY(PopCorn_View)

    // popcornStep: the play's phases, in order.
    enum Step : int32_t {
        kBowlOnPlate = 0,  // also while the flavour panel is up
        kBowlInHand = 1,
        kCornIn = 2,  // the switch may be tapped; kept while the machine pops
        kBoxPanel = 3,
        kBoxChosen = 4,  // the spoon may be taken
        kSpoonInHand = 5,
        kPoured = 6,
    };

    // Local z-orders in the layer.
    static constexpr int kCarriedZ = 10;  // the bowl and the spoon in hand
    static constexpr int kPanelZ = 10;
    static constexpr int kEatLabelZ = 98;
    static constexpr int kHintZ = 100;
    static constexpr int kPopupZ = 950;
    static constexpr int kPopupButtonZ = 1000;
    // Inside machineLayer: waiting kernels and the pouring pictures, then the front.
    static constexpr int kMachineBackZ = 9;
    static constexpr int kMachineFrontZ = 10;

    // Builds the whole scene; false only when the layer's own init fails.
    bool init() override;
    // 0.7 s after the build: the opening voice.
    void Start_Vocal(float dt = 0) override;
    // 7 s after the build, whatever the player did: "choose your favourite flavour.mp3".
    void Entry_Sound(float dt = 0);
    // 0.5 s after the switch: the 80 kernels made and sent on their way.
    void GeneratePopCorn(float dt = 0);
    // 10 s after the switch: the machine stops and the box panel comes in.
    void MachineOff(float dt = 0);
    // 2 s after the pour: the celebration burst.
    void levelCompleted(float dt = 0);
    // Saves the filled box as "itemImage_0.png" (237 x 358) in the writable folder and
    // leaves the box and its popcorn where they were on screen, in the layer.
    void take_photo();

    // Tests in order: eat, gift, the finish's swallow, flavours, boxes, the panels' swallow,
    // the level button, the bowl, the spoon, the switch. Claims the touch except where the
    // eat or gift tap leaves or the bowl or spoon is still moving.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drags the bowl (step 1) or the spoon (step 5).
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Lets go of the bowl (steps 1 and 2) or the spoon (step 5). Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- state read by tests; children of the layer (or of the named parent), valid while
    // the scene lives ------------------------------------------------------------------------
    int getPopcornStep() const { return popcornStep; }
    int getSelectedFlavour() const { return selectedFlavour; }
    int getSelectedBox() const { return selectedBox; }
    int getScoopCount() const { return scoopCount; }
    bool isScoopVoicePlayed() const { return scoopVoicePlayed; }
    bool isFlavourPanelShown() const { return flavourPanelShown; }
    bool isBoxPanelShown() const { return boxPanelShown; }
    bool isFinishShown() const { return finishShown; }
    unsigned getMachineSoundId() const { return machineSoundId; }
    eng::Sprite* getBackground() const { return background; }
    eng::Layer* getMachineLayer() const { return machineLayer; }
    eng::Sprite* getMachineSwitch() const { return machineSwitch; }
    eng::Sprite* getVessel() const { return vessel; }
    eng::Sprite* getFrontMirror() const { return frontMirror; }
    eng::Sprite* getUsedBowl() const { return usedBowl; }
    eng::Sprite* getCornPour() const { return cornPour; }
    eng::Sprite* getCornBowlTag() const { return cornBowlTag; }
    // Kernel i (0 to 79) once popped, else null.
    eng::Sprite* getKernel(int i) const;
    size_t getKernelCount() const { return kernels.size(); }
    eng::Sprite* getPlate() const { return plate; }
    eng::Sprite* getBowlShadow() const { return bowlShadow; }
    eng::Sprite* getBowl() const { return bowl; }
    eng::Sprite* getBowlFlavour() const { return bowlFlavour; }
    eng::Sprite* getBowlFlavourTag() const { return bowlFlavourTag; }
    eng::Layer* getFlavourPanel() const { return flavourPanel; }
    eng::Layer* getBoxPanel() const { return boxPanel; }
    // Choice k (1 to 4) on its panel, else null.
    eng::Sprite* getFlavourBowl(int k) const;
    eng::Sprite* getPanelBox(int k) const;
    HintAnimation* getHintLayer() const { return hintLayer; }
    eng::Sprite* getBoxHolder() const { return boxHolder; }
    eng::Sprite* getPopcornBox() const { return popcornBox; }
    eng::Sprite* getBoxTop() const { return boxTop; }
    // Mound m (1 to 3), else null.
    eng::Sprite* getPopcornMound(int m) const;
    eng::Sprite* getSpoon() const { return spoon; }
    eng::Sprite* getSpoonLoad() const { return spoonLoad; }
    eng::Sprite* getSpoonTip() const { return spoonTip; }
    eng::Sprite* getEatButton() const { return eatButton; }
    eng::Sprite* getGiftButton() const { return giftButton; }
    eng::Sprite* getCompletePopup() const { return completePopup; }
    eng::Label* getTapToEatLabel() const { return tapToEatLabel; }

protected:
    PopCorn_View() = default;

private:
    // --- build (PopCorn_View.cpp) ---------------------------------------------------------
    void buildMachine();
    void buildBowl();
    void buildFlavourPanel();
    void buildBoxPanel();
    void buildBoxAndSpoon();
    void buildFinish();
    // The panels' shared back: the popup picture and the panel.
    void addPanelBack(eng::Layer* panel);
    // A chosen item on a panel wiggles: up, a turn each way, back.
    static void wiggle(eng::Node* choice);
    // The level button's way out; it also stops the layer's own actions, so that a pending
    // move into the eating scene cannot follow it.
    void leaveByLevelButton();

    // --- flavour, bowl, machine (PopCorn_View_Machine.cpp) ---------------------------------
    // The first idle flavour bowl under the finger, or 0.
    int hitFlavour() const;
    void chooseFlavour(int k);
    void pickUpBowl();
    void dragBowl();
    void pourCornIn();
    void releaseBowl();
    void switchOn();

    // --- box, spoon, finish (PopCorn_View_Finish.cpp) --------------------------------------
    int hitBox() const;
    void chooseBox(int k);
    void pickUpSpoon();
    void scoop();
    void pour();
    void releaseSpoon();
    void showFinish();
    void eat();
    void gift();

    int32_t popcornStep = kBowlOnPlate;
    int32_t selectedFlavour = 1;
    int32_t selectedBox = 1;
    int32_t scoopCount = 0;  // never reset
    bool scoopVoicePlayed = false;
    unsigned int machineSoundId = 0;
    bool flavourPanelShown = false;
    bool boxPanelShown = false;
    bool finishShown = false;

    // Children of the layer unless said otherwise; levelBtn is the frame's level button.
    eng::Sprite* background = nullptr;  // its actions are the eat and gift busy guard
    eng::Layer* machineLayer = nullptr;
    eng::Sprite* machineSwitch = nullptr;  // children of machineLayer
    eng::Sprite* vessel = nullptr;
    eng::Sprite* frontMirror = nullptr;
    eng::Sprite* usedBowl = nullptr;
    eng::Sprite* cornPour = nullptr;
    eng::Sprite* cornBowlTag = nullptr;
    std::vector<eng::Sprite*> kernels;  // children of machineLayer, in creation order
    eng::Sprite* plate = nullptr;
    eng::Sprite* bowlShadow = nullptr;
    eng::Sprite* bowl = nullptr;
    eng::Sprite* bowlFlavour = nullptr;  // children of bowl
    eng::Sprite* bowlFlavourTag = nullptr;
    eng::Layer* flavourPanel = nullptr;
    eng::Layer* boxPanel = nullptr;
    eng::Sprite* flavourBowls[popcorn_tables::kFlavours] = {};  // children of flavourPanel
    eng::Sprite* panelBoxes[popcorn_tables::kBoxes] = {};       // children of boxPanel
    HintAnimation* hintLayer = nullptr;                         // null if it failed
    eng::Sprite* boxHolder = nullptr;
    eng::Sprite* popcornBox = nullptr;  // child of boxHolder, of the layer after the photo
    eng::Sprite* popcornMounds[popcorn_tables::kMounds] = {};  // children of popcornBox, then
    eng::Sprite* boxTop = nullptr;                             // of the layer too
    eng::Sprite* spoon = nullptr;
    eng::Sprite* spoonLoad = nullptr;  // child of spoon
    eng::Sprite* spoonTip = nullptr;   // hidden: its place and box stand for the spoon's tip
    eng::Sprite* eatButton = nullptr;
    eng::Sprite* giftButton = nullptr;
    eng::Sprite* completePopup = nullptr;
    eng::Label* tapToEatLabel = nullptr;
};
