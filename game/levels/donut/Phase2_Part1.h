#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"
#include "levels/donut/Phase2_Part1_Table.h"

namespace eng {
class ParticleSystem;
}

// The first scene of the donut level: ten ingredient tools go into two bowls in three stages
// (dry things, butter and eggs, sugar, milk and chocolate), then the batter is blended in two
// passes with the electric blender or a spoon, with a bowl of mixture poured in between. The
// next button leads to the dough rolling.
//
// Its members are spread over Phase2_Part1.cpp (build, opening, touch routing),
// Phase2_Part1_Tools.cpp (pick-up, drag, drops, stage checks), Phase2_Part1_Taps.cpp (butter,
// eggs, chocolate, milk) and Phase2_Part1_Blend.cpp (the blending phase).
class Phase2_Part1 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase2_Part1)

    // The sprites of the ingredient stages. All are owned by the scene graph (children of the
    // layer unless said otherwise) and valid while the screen lives.
    struct Batter {
        eng::Sprite* items[batter::kTools] = {};  // what stands on the table
        eng::Sprite* tools[batter::kTools] = {};  // what is picked up and dragged
        eng::Sprite* saltShadow = nullptr;        // child of item 3
        eng::Sprite* spoonLoad = nullptr;         // child of tool 0
        eng::Sprite* flourLoad = nullptr;         // child of tool 1
        eng::Sprite* sugarLoad = nullptr;         // child of tool 8
        eng::Sprite* milkShadow = nullptr;        // child of tool 7
        eng::Sprite* chocolateShadow = nullptr;   // child of tool 9
        eng::Sprite* brownSugar[4] = {};          // in the blue bowl
        eng::Sprite* flour = nullptr;
        eng::Sprite* salt = nullptr;
        eng::Sprite* pinkBowl = nullptr;
        eng::Sprite* yolks[3] = {};
        eng::Sprite* butter[4] = {};  // the first piece's tag counts the cuts
        eng::Sprite* sugarJar = nullptr;
        eng::Sprite* milk = nullptr;  // tag 30 once poured
        eng::Sprite* sugar = nullptr;
        eng::Sprite* chocolate = nullptr;
        eng::Sprite* drops[2] = {};  // the first one's tag: 10, 20, 30 poured
        eng::Sprite* rotateIndication = nullptr;
        eng::ParticleSystem* emitters[4] = {};
    };
    // The blending phase's sprites, owned as above.
    struct Blend {
        eng::Sprite* spoon = nullptr;
        eng::Sprite* blender = nullptr;
        eng::Sprite* blenderStream = nullptr;  // child of the blender
        eng::Sprite* spoonStream = nullptr;    // child of the spoon
        eng::Sprite* headSpinning = nullptr;   // child of the blender; tag = blend stage
        eng::Sprite* headInBatter = nullptr;   // child of the blender
        eng::Sprite* headAtRest = nullptr;     // child of the blender
        eng::Sprite* batter = nullptr;
        eng::Sprite* mixtureBowl = nullptr;
        eng::Sprite* pourStream = nullptr;
        eng::Sprite* fadingBatter = nullptr;
        eng::Sprite* stirSign = nullptr;
        eng::Sprite* panel = nullptr;        // null until the popup opens
        eng::Sprite* leftButton = nullptr;   // the electric blender; null until then
        eng::Sprite* rightButton = nullptr;  // the spoon; null until then
    };

    // Chocolate state in the first drop's tag, the milk's tag once poured.
    static constexpr int kNoChocolate = 10, kFirstPour = 20, kPoured = 30;
    // Opacity of the milk bottle once it pours, of the chocolate bottle while it may be tapped
    // and once it is used up.
    static constexpr uint8_t kPouring = 254, kTappable = 254, kEmptied = 250;

    // Opening voice (its id is not kept, so no later voice cuts it), then a 5 s touch lock.
    void Start_Vocal(float dt = 0) override;
    // Slides stage 1 in; run by a timer 1 s after the start.
    void Create_PlayArea() override;
    // The first-pick voice of tool n - 1 (n = 1 to 10), once per scene; it cuts the previous one.
    void tap_Vocal(int number);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The milk bottle's tilt, while the bottle waits in the bowl.
    void onAcceleration(eng::Acceleration* acc, eng::Event* event) override;

    // Pours the milk (by tilt, or by a timer after a tap).
    void milk_Animation(float dt = 0);
    // Breaks egg tool 4, 5 or 6 into the bowl.
    void egg_effect(int tool);
    // The round marker over the bowl while a tool is in hand.
    void all_Round_hint();
    // Local z-order 30 when `raise`, else `z`.
    void Change_Z_Oder(eng::Sprite* sprite, bool raise, int z);
    // Lifts the pink bowl and its contents, then opens the blending popup 0.5 s later.
    void Move_Bowl_Item();
    // The choice of blender or spoon.
    void mixing_popup_open(float dt = 0);
    // The grabbed blending tool's step.
    void update(float dt) override;

    const Batter& batterParts() const { return b_; }
    const Blend& blendParts() const { return m_; }
    int getSelectedTool() const { return selectedTool; }
    bool isDragging() const { return dragging; }
    bool isBlendPhase() const { return blendPhase; }
    bool isPopupShown() const { return popupShown; }
    int getBlendChoice() const { return blendChoice; }
    bool isGrabbing() const { return grabbing; }
    int getBlendCounter() const { return blendCounter; }
    // 10 pass 1, 20 waiting for the pour, 30 pass 2.
    int getBlendStage() const;
    bool isBlendSoundOn() const { return blendSoundOn; }

protected:
    Phase2_Part1();

    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    // --- build (Phase2_Part1.cpp) ----------------------------------------------------
    void buildTable();
    void buildStageOneParts();
    void buildStageTwoAndThreeParts();
    eng::ParticleSystem* makeEmitter(int index);

    // --- tools (Phase2_Part1_Tools.cpp) ------------------------------------------------
    bool tryPickUp();
    void dragTool();
    void dropTool();
    void dropOutside(int tool);
    void dropAccepted(int tool);
    void burstEmitter(int index, float delay);
    void setTableCopyOpacity(int tool, uint8_t opacity, double delay);
    eng::Sprite* loadOf(int tool) const;
    eng::Sprite* contentOf(batter::Content content, int heap) const;
    // Stops the pending stage check and arms `check` after `delay` on the background.
    void armStageCheck(double delay, void (Phase2_Part1::*check)());
    void stageOneCheck();
    void stageTwoCheckAfterCut();
    void stageTwoCheckAfterEgg();
    void stageTwoCheck(float plateFactor);
    void stageThreeCheckAfterDrop();
    void stageThreeCheckAfterPour();
    void stageThreeCheck(double bowlMoveAfter);
    void bowlMoveTimer(float dt);
    void hideTapHints();
    void showTapHints(const Spot& at);

    // --- taps (Phase2_Part1_Taps.cpp) --------------------------------------------------
    bool tryButterCut();
    bool tryEggBreak();
    bool tryChocolatePour();
    bool tryMilkTap();
    void returnBottle(int tool, double after, eng::Sprite* shadow);

    // --- blending (Phase2_Part1_Blend.cpp) ---------------------------------------------
    void buildBlendParts();
    // The popup's buttons and the grab; true when the touch must stop there (popup shown).
    bool blendTouchBegan();
    bool tryPour();
    void afterPour();
    void blendTouchMoved();
    void blendTouchEnded();
    eng::Sprite* chosenTool() const;
    eng::Rect tipBox(float side) const;
    void countEvent();
    void endTests();
    void endPassOne();
    void endPassTwo();
    void stopBlendSound();
    void restBlender();
    void setBlendStage(int stage);

    Batter b_;
    Blend m_;
    int selectedTool = 0;              // index of the tool last picked up
    bool dragging = false;             // a tool is in hand
    float previousBottleRotation = 0;  // the milk bottle's rotation at the previous reading
    bool voicePlayed[batter::kTools + 1] = {};  // by tap_Vocal number, 1 to 10

    bool blendPhase = false;    // the popup or a blending pass is live
    bool popupShown = false;    // the popup waits for a choice
    int blendChoice = 0;        // 0 none, 1 electric blender, 2 spoon
    bool grabbing = false;      // the chosen tool is under the finger
    eng::Vec2 grabOffset;       // tool position minus touch point at the grab
    int blendCounter = 0;       // counted blending events, never reset
    bool blendSoundOn = false;  // the looped blending sound plays
    unsigned int blendSoundId = 0;
};
