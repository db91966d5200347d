#pragma once

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "shell/BaseScreen.h"

namespace eng {
class FiniteTimeAction;
class Layer;
class ParticleSystem;
class RenderTexture;
}  // namespace eng

// Level 6, the cupcakes, in one framed scene whose stages follow each other by moving
// groups of sprites in and out of view: the batter in a bowl (five tools, two egg taps,
// nine strokes of the mixer), two paper moulds on a tray, the piping bag, the oven, four
// topping panels, the photos of the two cupcakes and the choice between eating them and
// giving them. Dispatcher lock family: every lock switches the whole event dispatcher off
// and the lock set last decides when touch returns. A cancelled touch ends like a lift.
//
// The drag state lives in four places, each with its own "nothing held": heldTool (-1),
// heldMould (-1), the piping bag's tag (kBagHeld while held) and the pair
// decorationPanel / toppingItem (-1). Usable items have opacity 255, spent ones 254.
//
// The members are split by stage: CupCakeView.cpp (the build, the step driver, the hints,
// the touch handlers and the way home of a dragged item), CupCakeView_Batter.cpp,
// CupCakeView_Plate.cpp (moulds and piping), CupCakeView_Oven.cpp,
// CupCakeView_Toppings.cpp and CupCakeView_Finish.cpp (photos, eat, gift); the values are
// in CupCakeViewTables.h, CupCakeViewOvenTables.h and CupCakeViewToppingTables.h, their
// points read through CupCakeViewPlaces.h. Eat opens the eating scene with the two cupcakes.
class CupCakeView : public BaseScreen {
public:
    BASESCREEN_FACTORY(CupCakeView)

    // Hints of setIndication that the stages use by name.
    enum Hint {
        kNoHint = 0,
        kDropHint = 1,
        kToolHint = 2,
        kEggHint = 3,
        kStirHint = 4,
        kMouldHint = 5,
        kPipeHint = 6,
        kToppingHint = 7,
        kOpenHint = 8,
        kTrayHint = 9,
        kCloseHint = 10,
        kTemperatureHint = 11,
        kTimerHint = 12,
        kBagHint = 13,
        kUnfilledHint = 14,
    };

    ~CupCakeView() override;

    // Builds the whole scene; false only when the layer's own init fails.
    bool init() override;
    // Always claims the touch; tests its branches in the handler's fixed order.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch: whatever is held goes home (toolTouchEnd).
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // 1 s after init: the opening voice, and setTool(1) 3 s later.
    void Start_Vocal(float dt = 0) override;

    // --- the build, once each, from init ------------------------------------------------
    void createTools();
    void createPlateView();
    void createOvanView();
    void createDecorationView();

    // --- the step driver ----------------------------------------------------------------
    // Brings tool 1 to 5 in and sends the one before it away; other numbers do nothing.
    void setTool(int tool);
    // Parks the hand and both markers, then shows hint 0 to 14; any other value only parks.
    void setIndication(int hint);
    // Sends back whatever is being dragged (tool, mould colour, bag, topping copy).
    void toolTouchEnd();

    // --- the stage starters -------------------------------------------------------------
    void setPlateView();
    void setOvanView();
    void setDecorationView();
    // 0: every topping panel out; 1 to 4: panel n - 1 in after the others are out.
    void setDecorationPanel(int n);
    // Both photos, "itemImage_1.png" and "itemImage_2.png", into the writable folder.
    void TakePhoto();
    // 2: the topping panel's next button (the next panel, or the finish after the last).
    // Every code stops the effects and opens touch at the next frame.
    void UINevigate(int code);

    // --- state read by tests ------------------------------------------------------------
    int getHeldTool() const { return heldTool; }
    bool isToolDone(int i) const { return i >= 0 && i < 5 && toolDone[i]; }
    int getHeldMould() const { return heldMould; }
    int getDecorationPanel() const { return decorationPanel; }
    int getToppingItem() const { return toppingItem; }
    bool isFinishingStarted() const { return isFinishing; }
    // Nodes, owned by the scene graph (the lists hold a reference more); valid while the
    // screen lives. Indexes out of range give null.
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getBowlLayer(int i) const { return at(bowlLayers, i); }
    eng::Sprite* getTool(int i) const { return at(tools, i); }
    eng::Sprite* getEggPicture() const { return eggPicture; }
    eng::Sprite* getJugPour() const { return jugPour; }
    eng::Sprite* getWaterFlow() const { return waterFlow; }
    eng::Sprite* getFlourPour() const { return flourPour; }
    eng::Sprite* getSugarPour() const { return sugarPour; }
    eng::ParticleSystem* getFlourParticle() const { return flourParticle; }
    eng::ParticleSystem* getSugarParticle() const { return sugarParticle; }
    eng::Sprite* getStirringMixer() const { return stirringMixer; }
    eng::Sprite* getTray() const { return tray; }
    eng::Sprite* getTrayBase() const { return trayBase; }
    // Part kShadow, kCake, kMouldBack or kMouldFront of cup 0 (left) or 1 (right).
    eng::Sprite* getCupPart(int cup, int part) const;
    eng::Sprite* getIcingLayer(int cup) const { return at(icingLayers, cup); }
    eng::Sprite* getFruitLayer(int cup) const { return at(fruitLayers, cup); }
    eng::Sprite* getDonutLayer(int cup) const { return at(donutLayers, cup); }
    eng::Sprite* getBottomPanel() const { return bottomPanel; }
    eng::Sprite* getMouldCup(int m) const { return at(mouldCups, m); }
    // 0 the bag, 1 to 4 its inner pictures.
    eng::Sprite* getPipingBag(int i = 0) const { return at(pipingBag, i); }
    eng::Layer* getOvenGroup() const { return ovenGroup; }
    eng::Sprite* getOvenPart(int i) const { return at(ovenParts, i); }
    eng::Sprite* getOvenBackground() const { return ovenBackground; }
    eng::Sprite* getToppingPanel(int p) const { return at(toppingPanels, p); }
    eng::Sprite* getPanelItem(int p, int i) const;
    eng::Sprite* getToppingCopy(int p, int i) const;
    eng::Sprite* getToppingNextButton() const { return toppingNextButton; }
    eng::Sprite* getEatButton() const { return eatButton; }
    eng::Sprite* getGiftButton() const { return giftButton; }
    eng::Sprite* getCompletePopup() const { return completePopup; }
    eng::Sprite* getHintHand() const { return hintHand; }
    eng::Sprite* getHintMarker1() const { return hintMarker1; }
    eng::Sprite* getHintMarker2() const { return hintMarker2; }

protected:
    CupCakeView() : BaseScreen(TouchLock::Dispatcher) {}

private:
    using SpriteList = std::vector<eng::RefPtr<eng::Sprite>>;
    static eng::Sprite* at(const SpriteList& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
    }
    // The cup's part, unchecked (the build made all of them).
    eng::Sprite* cup(int k, int part) const { return cupParts[k][part].get(); }

    // --- helpers (CupCakeView.cpp) ------------------------------------------------------
    // A point of `node`'s space in the layer's, and back.
    eng::Vec2 toLayer(const eng::Node* node, const eng::Vec2& point) const;
    eng::Vec2 fromLayer(const eng::Node* node, const eng::Vec2& layerPoint) const;
    // A node's position in the layer's space.
    eng::Vec2 inLayer(const eng::Node* node) const;
    // Moves `node` under `parent` at local z, keeping it and its actions alive; within the
    // same parent only the z changes.
    static void reparent(eng::Node* node, eng::Node* parent, int z);
    // A tool-complete burst on `node` at `position` (in its space).
    static void toolBurst(eng::Node* node, const eng::Vec2& position, double delay = 0);
    eng::Vec2 windowCentre() const;
    void createHints();
    void createFinishSprites();
    void applyFramedLayout();
    void parkHints();

    // --- batter (CupCakeView_Batter.cpp) ------------------------------------------------
    void createBowl();
    void createBatterPictures();
    bool tryMixer();
    bool tryEgg();
    bool tryTools();
    void dragTool();
    void dropTool(int i);
    void pourDone(int i);
    void waterDone();
    void yolk();
    void stir();
    void lastStroke();
    void sendToolHome(int i);

    // --- moulds and piping (CupCakeView_Plate.cpp) --------------------------------------
    bool tryMouldCup();
    // True when the colour was dropped on a cup (the move handler ends there).
    bool dragMould();
    void dropMould(int m, int c);
    void sendMouldHome(int m);
    bool tryBag();
    void dragBag();
    void pipe(int k);
    void bagFilled(int k);
    void sendBagHome();
    bool bothFilled() const;

    // --- the oven (CupCakeView_Oven.cpp) ------------------------------------------------
    bool tryOven();
    void tapOpenButton();
    void tapTray();
    void tapCloseButton();
    void tapTemperatureKnob();
    void tapTimerKnob();
    void playDoor(const int (&frames)[3], eng::FiniteTimeAction* then);
    void startBaking();
    void unload();
    float knobAngle(float base, float span) const;

    // --- toppings (CupCakeView_Toppings.cpp) --------------------------------------------
    bool tryPanelItem();
    void dragTopping();
    void putIcing(int k, const eng::Vec2& q);
    bool shake(int k, const eng::Vec2& q);
    // True when a topping was put, which ends the drag.
    bool putOnTop(int k, const eng::Vec2& q);
    void throwSprinkle(int k, const eng::Vec2& start);
    void sendCopyHome();
    void showTopNextButton();
    bool isTopNextButtonShown() const;
    bool tryTopNextButton();
    // The markers of hint 7 on the cups that still lack the panel's topping.
    void showToppingMarkers();

    // --- the finish (CupCakeView_Finish.cpp) --------------------------------------------
    void startFinish();
    bool tryEat();
    bool tryGift();
    // One cup drawn into the photo texture and saved as "itemImage_<k + 1>.png".
    void photographCup(int k, eng::RenderTexture* photo);

    // --- state --------------------------------------------------------------------------
    int bowlOffsetX = 0;
    int heldTool = -1;
    bool toolDone[5] = {};
    int heldMould = -1;
    int decorationPanel = -1;
    int toppingItem = -1;
    bool isFinishing = false;

    // --- nodes: children of the layer unless said ---------------------------------------
    eng::Sprite* background = nullptr;
    SpriteList bowlLayers;  // 12
    eng::Sprite* eggPicture = nullptr;
    eng::Sprite* jugPour = nullptr;
    eng::Sprite* waterFlow = nullptr;
    eng::Sprite* flourPour = nullptr;
    eng::Sprite* sugarPour = nullptr;
    eng::ParticleSystem* flourParticle = nullptr;  // child of flourPour
    eng::ParticleSystem* sugarParticle = nullptr;  // child of sugarPour
    eng::Sprite* stirringMixer = nullptr;
    SpriteList tools;  // flour, sugar, water jug, egg, mixer
    // Under the layer, inside the oven group during the oven stage.
    eng::Sprite* tray = nullptr;
    eng::Sprite* trayBase = nullptr;  // child of the tray
    // Per cup: the shadow (child of the tray, of the layer once photographed), then the
    // cake, the mould's back and front (children of the shadow).
    std::array<SpriteList, 2> cupParts;
    SpriteList icingLayers;  // children of each cake; sprinkles land in them
    SpriteList fruitLayers;
    SpriteList donutLayers;
    eng::Sprite* bottomPanel = nullptr;  // the mould panel; later only a timer node
    SpriteList mouldCups;                // children of bottomPanel
    SpriteList pipingBag;                // the bag, then its inner pictures (children of it)
    eng::Layer* ovenGroup = nullptr;
    eng::Sprite* ovenBackground = nullptr;  // child of ovenGroup
    SpriteList ovenParts;                   // children of ovenGroup
    SpriteList toppingPanels;
    std::array<SpriteList, 4> panelItems;     // children of their panel
    std::array<SpriteList, 4> toppingCopies;  // children of the layer
    eng::Sprite* toppingNextButton = nullptr;
    eng::Sprite* eatButton = nullptr;
    eng::Sprite* giftButton = nullptr;
    eng::Sprite* completePopup = nullptr;
    eng::Sprite* hintHand = nullptr;
    eng::Sprite* hintMarker1 = nullptr;
    eng::Sprite* hintMarker2 = nullptr;
};
