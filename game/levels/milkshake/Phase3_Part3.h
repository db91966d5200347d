#pragma once

#include "levels/milkshake/MilkshakeScene.h"

namespace eng {
class Layer;
class ProgressTimer;
}  // namespace eng

// The cutting scene, framed (a 1024 x 768 picture space): the three items picked in the
// fridge come one at a time in a bowl from the right; each is lifted onto the board and cut
// along its knife paths with the knife chosen in a popup before the first cut; after the
// third item the next button leads to the scoops through a 0.6 s fade.
class Phase3_Part3 : public MilkshakeScene {
  public:
    BASESCREEN_FACTORY(Phase3_Part3)

    static constexpr int kGuides = 10;
    static constexpr int kPieceColumns = 10;
    static constexpr int kPopupOpen = 12345;  // the knife layer's tag while it is open
    // The opacity of a bowl item once it went to the board.
    static constexpr int kUsed = 254;
    // strokeStart when no stroke runs.
    static eng::Vec2 noStroke() { return eng::Vec2(0, -1000); }

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch: the knife is let go, a dragged item goes back to the bowl.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // 1 s after the build: touch locked 2 s, the opening voice outside the voice slots.
    void Start_Vocal(float dt = 0) override;

    // 1, 3, 4: bowl item 1, 2, 3 comes in the bowl; 2: the item on the board, then the knife
    // popup (first time) or the cut guides.
    void setTools(int step);
    // After an item's last cut: the next item, or the end after the third.
    void setNextTool();
    // Lays the current item on the board as stacked pieces.
    void setFruit();
    void createKniefSelection();
    void openKniefSelection();
    void closeKniefSelection();
    void createHint();
    void setHint();
    void hideHint();
    // One stroke step of the held knife.
    void kniefAction();
    // A dragged bowl item goes back into the bowl.
    void bowlFruitTouchEnd();
    void ViewCompelete();

    // --- state read by tests -------------------------------------------------------------
    int getCurrentItem() const { return currentItem; }
    int getKnifeChoice() const { return knifeChoice; }
    int getCutsNeeded() const { return cutsNeeded; }
    int getCutsDone() const { return cutsDone; }
    bool isKnifeHeld() const { return knifeHeld; }
    bool isKnifePopupOpen() const { return knifePopupOpen; }
    int getDraggedBowlItem() const { return draggedBowlItem; }
    // 0 the bowl, 1 to 3 its items, 4 its front.
    eng::Sprite* getBowl(int k) const { return k >= 0 && k <= 4 ? bowl[k] : nullptr; }
    eng::Sprite* getBoard() const { return board; }
    eng::Sprite* getPiece(int item, int part) const;
    eng::Sprite* getKnifeInUse() const { return knifeInUse; }
    eng::Sprite* getKnifeButton(int k) const {
        return k == 1 ? knifeButton1 : k == 2 ? knifeButton2 : nullptr;
    }
    eng::Layer* getKnifeLayer() const { return knifeLayer; }
    eng::Sprite* getGuide(int k) const { return k >= 0 && k < kGuides ? cutGuides[k] : nullptr; }
    // The shadow's horizontal scale under the whole items of an id (1.25 outside the table).
    static float shadowWidthOf(int id);

  protected:
    Phase3_Part3();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

  private:
    int currentId() const;
    // Bowl item n (1 to 3) comes in, or is skipped when its id is outside the tables.
    void enterItem(int n);
    bool tryKnifeChoice();
    bool tryBowlItem();
    void dragBowlItem();
    void liftOntoBoard();
    void completeCut(int k);
    bool isSingleItem() const { return wholeItems == 1; }

    eng::Sprite* board = nullptr;                // child of the layer
    eng::Sprite* bowl[5] = {};                   // bowl on the layer; 1-4 its children
    eng::Sprite* bowlShadow = nullptr;           // child of the bowl
    eng::Vec2 bowlTouch;                         // the touch in the bowl's space
    int draggedBowlItem = 0;                     // 1 to 3 while dragged
    eng::Sprite* pieces[3][kPieceColumns] = {};  // children of the layer
    int currentItem = 0;
    int wholeItems = 1;                   // whole items of the current id
    eng::Layer* knifeLayer = nullptr;     // child of the layer, z 20
    eng::Sprite* knifePopupBg = nullptr;  // child of the knife layer
    eng::Sprite* knifeButton1 = nullptr;  // child of the knife layer
    eng::Sprite* knife1 = nullptr;        // child of button 1
    eng::Sprite* knifeButton2 = nullptr;  // child of the knife layer
    eng::Sprite* knife2 = nullptr;        // child of button 2
    eng::Sprite* knifeInUse = nullptr;    // child of the layer
    int knifeChoice = 0;
    bool knifePopupOpen = false;
    bool knifeHeld = false;
    eng::Vec2 strokeStart{0, -1000};
    int cutsNeeded = 0;
    int cutsDone = 0;
    eng::Sprite* cutGuides[kGuides] = {};       // children of the layer
    eng::Sprite* cutArrow = nullptr;            // child of guide 0
    eng::ProgressTimer* cutProgress = nullptr;  // child of guide 0
};
