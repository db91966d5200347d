#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "shell/BaseScreen.h"

namespace eng {
class FiniteTimeAction;
}

// The gift box that ends a cooking level taken as a gift: the photo of the treat just made
// is packed in five steps (into the box, a box design, four taps of wrap, a bow, a clip-art
// piece), then the pulsing level-done button leads back to the level select. Dispatcher
// lock family: every lock switches the whole event dispatcher off. One touch runs every
// touch rule in turn, so a single tap may fire several of them.
class BoxView : public BaseScreen {
  public:
    BASESCREEN_FACTORY(BoxView)

    // The designs on the bottom panel, four to a page.
    static constexpr int kDesigns = 8;
    static constexpr int kDesignsPerPage = 4;
    // Steps of setTool, in order.
    static constexpr int kStepPack = 1;
    static constexpr int kStepBoxDesign = 2;
    static constexpr int kStepWrap = 3;
    static constexpr int kStepBow = 4;
    static constexpr int kStepClipArt = 5;
    // Taps that wrap the box.
    static constexpr int kWrapTaps = 4;
    // Node tags: an item in hand (also the next button that finishes the gift), the chosen
    // design or a disabled arrow, and the plain state.
    static constexpr int kTagHeld = 10;
    static constexpr int kTagChosen = 101;
    static constexpr int kTagPlain = 1;
    // A treat that may be picked up, and one that is packed.
    static constexpr int kTreatFree = 255;
    static constexpr int kTreatPacked = 254;
    // The size of a treat picture; a picture that cannot be read stands in at this size.
    static constexpr float kTreatWidth = 237.0f;
    static constexpr float kTreatHeight = 358.0f;
    // Where nodes wait while unused.
    static eng::Vec2 parkedPosition() { return eng::Vec2(100000.0f, 100000.0f); }

    // What the caller's food flags and the finished-item counter make of the treat.
    struct Treat {
        int number = 0;          // n of "itemImage_<n>.png"; -1: the counter is out of range
        float homeScale = 0.3f;  // at home, before packing
        float heldScale = 0.35f;
        float packedScale = 0.4f;
        float lift = 0.0f;  // added to the home's y
    };
    // From cupcake_flag, popcorn_flag and itemDoneCTR, as the scene reads them at build.
    static Treat treatFor(int cupcakeFlag, int popcornFlag, int counter);

    // Builds the scene; false only when the layer's own init fails.
    bool init() override;
    // Always claims the touch; runs every rule of the touch in order.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drags a held clip art, bow or treat.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Lets go of what is held: packs the treat or sends it home. Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Once, 0.5 s after the build: enters step 1.
    void Start_Vocal(float dt = 0) override;

    // The panel, its page arrows and the eight designs with their overlays. Called by init.
    void createBottomPanel();
    // Enters step toolStep (1 to 5); another value is logged and does nothing.
    void setTool();
    // 1: the treat-to-box hint, 2: the wrap hint; anything else only clears the hint.
    void setIndication(int kind);
    // Page-arrow states; a null arrow is ignored.
    void enableButton(eng::Sprite* arrow);
    void disableButton(eng::Sprite* arrow);
    // Show panel page 1 or 2.
    void prevAction();
    void nextAction();
    // 2: leave the step (or the finish when the next button carries kTagHeld); 3: the finish.
    void UINevigate(int code);

    // --- state read by tests -----------------------------------------------------------
    int getToolStep() const { return toolStep; }
    int getBoxDesign() const { return boxDesign; }
    bool isGiftComplete() const { return giftComplete; }
    bool isLikedVoicePlayed() const { return likedVoicePlayed; }
    const Treat& getTreatValues() const { return treatValues; }
    // Nodes, all owned by the scene graph; valid while the screen lives. Designs and their
    // overlays are numbered 1 to kDesigns; null outside.
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getBox() const { return box; }
    eng::Sprite* getLid() const { return lid; }
    eng::Sprite* getWrap() const { return wrap; }
    eng::Sprite* getTreat() const { return treat; }
    eng::Sprite* getBow() const { return bow; }
    eng::Sprite* getClipArt() const { return clipArt; }
    eng::Sprite* getHand() const { return hand; }
    eng::Sprite* getArrow() const { return arrow; }
    eng::Sprite* getRing() const { return ring; }
    eng::Sprite* getNextButton() const { return nextBtn; }
    eng::Sprite* getLevelDoneButton() const { return levelDoneBtn; }
    eng::Sprite* getPanel() const { return panel; }
    eng::Sprite* getBackArrow() const { return backArrow; }
    eng::Sprite* getForwardArrow() const { return forwardArrow; }
    eng::Sprite* getDesign(int i) const { return inRange(i) ? designs[i - 1] : nullptr; }
    eng::Sprite* getOverlayA(int i) const { return inRange(i) ? overlaysA[i - 1] : nullptr; }
    eng::Sprite* getOverlayB(int i) const { return inRange(i) ? overlaysB[i - 1] : nullptr; }

  protected:
    BoxView() : BaseScreen(TouchLock::Dispatcher) {}

  private:
    static bool inRange(int i) { return i >= 1 && i <= kDesigns; }

    // --- build (BoxView.cpp) ----------------------------------------------------------
    // The treat's sprite: its picture read fresh from the writable folder, or the
    // transparent stand-in (logged) when it is missing, empty or damaged.
    eng::Sprite* createTreat();
    eng::Vec2 treatHome() const;

    // --- steps (BoxView_Steps.cpp) ----------------------------------------------------
    // The panel, both arrows and every design move by (0, dy) in 0.5 s.
    void movePanel(float dy);
    // The same as one step of a sequence per node: a fresh move for each.
    eng::FiniteTimeAction* panelMove(float dy) const;
    // Design i and both its overlays, which follow its opacity.
    void setDesignOpacity(int i, uint8_t opacity);
    // Every design and overlay plain (tag 1, white), then design n grey and chosen.
    void markChosen(int n);
    // The ring parked; the hand stopped, at scale 1, parked.
    void clearHint();
    // Fades the next button in over 1 s and pulses it for ever.
    void offerNextButton();
    // A tool-complete burst on a celebration layer of its own, at a layer-space point.
    void toolBurst(const eng::Vec2& position, float delay);
    void finishGift();

    // --- touches (BoxView_Touches.cpp) ------------------------------------------------
    bool tryLevelDoneButton();
    bool tryPickClipArtOrBow();
    bool tryWrap();
    bool tryPickTreat();
    bool tryDesign();
    bool tryPageArrows();
    bool tryNextStep();
    void releaseTreat();
    void packTreat();
    bool isHeld(const eng::Node* item) const;

    int toolStep = kStepPack;
    int boxDesign = 0;          // 0 until the first choice; names the wrap pictures
    bool giftComplete = false;  // touches reach only the level and level-done buttons
    bool likedVoicePlayed = false;
    Treat treatValues;

    eng::Sprite* background = nullptr;      // child of the layer
    eng::Sprite* box = nullptr;             // child of the layer
    eng::Sprite* lid = nullptr;             // child of the box
    eng::Sprite* wrap = nullptr;            // child of the box; its tag counts the wrap taps
    eng::Sprite* treat = nullptr;           // child of the layer, of the box once packed
    eng::Sprite* bow = nullptr;             // child of the layer, of the wrap after the finish
    eng::Sprite* clipArt = nullptr;         // child of the layer, of the wrap after the finish
    eng::Sprite* hand = nullptr;            // child of the layer
    eng::Sprite* arrow = nullptr;           // child of the layer
    eng::Sprite* ring = nullptr;            // child of the layer
    eng::Sprite* nextBtn = nullptr;         // child of the layer
    eng::Sprite* levelDoneBtn = nullptr;    // child of the layer
    eng::Sprite* panel = nullptr;           // child of the layer
    eng::Sprite* backArrow = nullptr;       // child of the layer
    eng::Sprite* forwardArrow = nullptr;    // child of the layer
    eng::Sprite* designs[kDesigns] = {};    // children of the layer
    eng::Sprite* overlaysA[kDesigns] = {};  // children of their design
    eng::Sprite* overlaysB[kDesigns] = {};  // children of their design
};
