#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"
#include "levels/donut/DonutMixers.h"

namespace eng {
class Layer;
}

// The fifth scene of the donut level: one of seven chocolate syrups is picked from a paged
// panel (the choice is stored in selected_cream), its bottle is dragged over the bowl and
// tapped to pour; then milk (by tilt or a tap) and a spoon of sugar go in, in either order.
// A popup offers the electric blender or the spoon; held with its tip in the bowl it blends
// the frosting (the blender counts frames, the spoon finger moves). Then a plain donut is
// dipped into the frosting and the next button leads to the decoration.
//
// Its members are spread over Phase2_Part5.cpp (build, touch routing, voices),
// Phase2_Part5_Ingredients.cpp (syrup, milk, sugar) and Phase2_Part5_Blend.cpp (the popup,
// the blending and the dip).
class Phase2_Part5 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase2_Part5)

    static constexpr int kSyrups = 7;
    // Opacity of a fresh milk bottle, of one that pours, of a used milk bottle or spoon, and
    // of the spoon once the popup has opened.
    static constexpr uint8_t kFresh = 255, kPouring = 253, kUsed = 254, kPopupOpened = 253;
    // The dip donut's states.
    static constexpr int kDipWaiting = 0, kDipHeld = 1, kDipped = 5;
    // The mixing tools, as the popup numbers them.
    static constexpr int kElectricBlender = 1, kSpoonMixer = 2;
    // The blending counter at a release that makes the frosting ready.
    static constexpr int kFrostingReady = 240;

    // What the finger carries.
    enum class Held { None, Bottle, Milk, Spoon, Donut };

    // The sprites of the ingredient half. All are owned by the scene graph (children of the
    // layer unless said otherwise) and valid while the screen lives.
    struct Ingredients {
        eng::Layer* bowlGroup = nullptr;   // the bowl and what is poured into it
        eng::Sprite* bowlSyrup = nullptr;  // children of the bowl group
        eng::Sprite* bowlMilk = nullptr;
        eng::Sprite* bowlSugar = nullptr;
        eng::Sprite* mixture = nullptr;
        eng::Sprite* panel = nullptr;
        eng::Sprite* nextPage = nullptr;
        eng::Sprite* prevPage = nullptr;
        eng::Sprite* marker = nullptr;
        eng::Sprite* syrups[kSyrups] = {};         // tag 1 while chosen
        eng::Sprite* bottles[kSyrups] = {};        // tag 1 from the moment it reaches the bowl
        eng::Sprite* bottleShadows[kSyrups] = {};  // children of the bottles
        eng::Sprite* milk = nullptr;               // tag 1 over the bowl; opacity as above
        eng::Sprite* milkShadow = nullptr;         // child of the milk bottle
        eng::Sprite* sugarPack = nullptr;
        eng::Sprite* spoon = nullptr;      // tag 1 over the bowl
        eng::Sprite* spoonHeap = nullptr;  // child of the spoon
        eng::Sprite* tiltHint = nullptr;
    };
    // The sprites of the blending half, owned as above.
    struct Blending {
        eng::Sprite* popup = nullptr;
        eng::Sprite* discs[2] = {};         // the electric blender, the spoon
        eng::Sprite* spoonThumb = nullptr;  // child of disc 2
        Mixers tools;                       // the blade in the air is tagged 10
        eng::Sprite* toolHint = nullptr;
        eng::Sprite* mat = nullptr;
        eng::Sprite* dipDonut = nullptr;
        eng::Sprite* dipFrosting = nullptr;  // child of the dip donut
        eng::Layer* frostingBowl = nullptr;
        eng::Sprite* frostingInBowl = nullptr;  // child of the frosting bowl group
    };

    void Create_PlayArea() override;
    // Blending part first, then the dip, then the ingredients; always claims.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The milk bottle's tilt, while it waits over the bowl.
    void onAcceleration(eng::Acceleration* acc, eng::Event* event) override;
    // The held mixing tool's step.
    void update(float dt) override;

    // Pours the milk (by tilt, or by a timer after a tap).
    void milk_Animation(float dt = 0);
    // Once both milk and sugar are in: the tools leave and the blender popup opens.
    void TwoToolCompleteAndPopupOpen(float dt = 0);

    const Ingredients& ingredients() const { return in_; }
    const Blending& blending() const { return mix_; }
    Held getHeld() const { return held; }
    // The chosen syrup 1 to 7, 0 before a choice.
    int getChosenSyrup() const { return chosenSyrup; }
    // The panel page on screen: 0 (syrups 1-4) or 1 (syrups 5-7).
    int getPanelPage() const { return panelPage; }
    bool isBlendingStage() const { return blendingStage; }
    int getToolChoice() const { return toolChoice; }
    bool isToolHeld() const { return toolHeld; }
    int getBlendCounter() const { return blendCounter; }
    bool isLoopPlaying() const { return loopPlaying; }
    int getDipState() const { return dipState; }
    // The bowl point B that the carried items are tested against.
    static eng::Vec2 bowlPoint();
    // The mixing bowl's rectangle.
    static eng::Rect mixingBowl();

protected:
    Phase2_Part5();

    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    // --- ingredients (Phase2_Part5_Ingredients.cpp) ------------------------------------
    void buildIngredients();
    bool tryPageArrows();
    bool trySyrups();
    bool tryBottle();
    bool tryPour();
    bool tryMilk();
    bool trySpoon();
    // Held item at (touch x, touch y + 70), the round marker at `roundHintAt`, the level
    // button hidden, raised to z 20.
    void pickUp(Held what, eng::Sprite* item, const eng::Vec2& roundHintAt);
    eng::Sprite* heldItem() const;
    void carry();
    void releaseCarried();
    void bottleOverBowl(eng::Sprite* bottle);
    void bottleExit(eng::Sprite* bottle);
    void releaseMilk();
    void releaseSpoon();
    bool overBowl(const eng::Sprite* item) const;

    // --- blending and dip (Phase2_Part5_Blend.cpp) --------------------------------------
    void buildBlending();
    void openPopup();
    bool tryBlendingTouch();
    bool tryDipDonut();
    eng::Sprite* chosenTool() const;
    bool tipInBowl() const;
    // The tool's looped sound, once per hold.
    void startLoop(const char* file);
    void spoonMoved();
    void countEvent();
    void releaseTool();
    void frostingReady();
    void dipMoved();
    void releaseDonut();

    Ingredients in_;
    Blending mix_;
    Held held = Held::None;
    eng::Vec2 home;       // where the held item was picked up
    int chosenSyrup = 0;  // 1 to 7 once picked
    int panelPage = 0;
    bool panelDown = false;  // the panel left at the first pick-up of a bottle
    float previousMilkRotation = 0;

    bool blendingStage = false;  // from the popup until the frosting is ready
    int toolChoice = 0;
    bool toolHeld = false;
    eng::Vec2 grabOffset;  // tool position minus touch point at the grab
    int blendCounter = 0;
    bool loopPlaying = false;
    unsigned int loopId = 0;
    int dipState = kDipWaiting;
};
