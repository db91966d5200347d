#pragma once

#include <initializer_list>

#include "levels/chain/FinalPart.h"
#include "levels/milkshake/Phase3_Part6Tables.h"

namespace eng {
class RenderTexture;
}

// The serving scene, the milkshake level's last, a chain finish in its drink form. One step
// counter drives it: 0 a glass is picked from a paged panel; 1 the jar pours into it, by
// tilting the device or by a tap; 2 one of ten creams is picked and piped along the bag's path
// until 77 hidden check points are covered; 3 fruit, 4 toppings, 5 a straw and 6 stickers from
// a paged bottom panel (the photo is taken as step 6 begins); 7 eat or gift. Eat flattens the
// decoration into the cream canvas; then a finger held on the glass, or dragged down over it,
// drinks until the cream sinks below y 200 and the well-done overlay of level 4 comes; short
// taps bite the fruit and toppings away. Gift fades into the gift box.
//
// Nothing clips the drink: a window-sized overlay, redrawn every frame while the jar or the
// glass moves, holds what lies around it with holes erased where the jar's and the glass's
// insides are, and the drink below it shows only through them. The cream is piped the same way:
// a snapshot of the scene laid over the cream picture is erased where the bag passes.
//
// Tags: 1 the glass panel, 2 the cream panel, 3 the decoration panel (on the panel picture);
// 101 a disabled arrow, a picked tub or straw; 10 the poured jar, the piped cream and the eat
// label in eat mode; stickers 1000 up, fruit and toppings 5000 up.
class Phase3_Part6 : public FinalPart {
public:
    BASESCREEN_FACTORY(Phase3_Part6)

    static constexpr int kDone = 10;
    static constexpr int kOff = 101;
    static constexpr int kGlassPanel = 1, kCreamPanel = 2, kDecorationPanel = 3;
    static constexpr int kFirstSticker = 1000, kFirstPiece = 5000;
    static constexpr int kLastStep = 7;

    // Builds the whole scene; the glass panel is on screen.
    bool init() override;
    // "choose your favourite glass.mp3" through voice slot 1, 0.3 s after the build.
    void Start_Vocal(float dt = 0) override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The tilt pour, while the accelerometer is on.
    void onAcceleration(eng::Acceleration* acc, eng::Event* event) override;
    // The level button and the two navigation sprites.
    void hideUI() override;
    void showUI() override;

    // --- steps (Phase3_Part6.cpp) --------------------------------------------------------
    // Sets up the current step.
    void setTool(float dt = 0);
    // The veil; the bake when step 2 ends; then the next step after 0.5 s.
    void changeView();
    // 2 with the next button's tag 1: the next step. Other codes only unlock on the next frame.
    void UINevigate(int code) override;
    // The glass chosen: the pour's voice, then step 1.
    void startView(float dt = 0);
    void prevGlassPanelAction();
    void nextGlassPanelAction();

    // --- the pour (Phase3_Part6_Pour.cpp) ------------------------------------------------
    // The tilt hint, and the glass's inside as the glass brush.
    void setGlassMask();
    // The overlay redrawn around the jar and the glass; every frame of the pour.
    void jarUpdate(float dt = 0);
    // The same around the glass alone; every frame of its move.
    void glassUpdate(float dt = 0);
    void jarAction();
    void jarDone(float dt = 0);
    void glassDone(float dt = 0);

    // --- the cream (Phase3_Part6_Cream.cpp) ----------------------------------------------
    void prevIceCreamPanelAction();
    void nextIceCreamPanelAction();
    // The snapshot of the scene into the cream canvas, under the chosen cream.
    void setIceCreamRenderTexture();
    // One stroke of the bag for one move event.
    void IceCreamDraw(eng::Touch* touch);
    // When step 2 ends: "savedIMG.png", then the cut; the cream shows "MaskedIMG.png".
    void bakeCream();
    // The drawn cream cut out along the cream's outline and saved as "MaskedIMG.png".
    void maskedSpriteWithSprite(eng::Sprite* photo, eng::Sprite* mask, float, float);

    // --- decoration and the photo (Phase3_Part6_Decoration.cpp) --------------------------
    void setBottomPanel(int kind);
    void prevBottomPanelAction();
    void nextBottomPanelAction();
    // Places item 1 to itemCount of the panel shown.
    void setObjectSprite(int item);
    // The drink cut to the glass's inside ("FinalMaskedIMG.png") and the finished item
    // "itemImage_<itemDoneCTR>.png", fruit and toppings in, stickers not yet.
    void TakeFinalPhoto() override;
    void FinalMaskedSprite(eng::Sprite* photo, eng::Sprite* mask, float, float) override;

    // --- eat and gift (Phase3_Part6_Drink.cpp) -------------------------------------------
    void Eat() override;
    // Touch off for 100 s (until eat mode's own lock), the confetti.
    void ViewComplete();
    // Eat mode's set-up, 2 s after the eat tap; it begins 3 s later.
    void createTapToEat(float dt = 0);
    // The overlay redrawn over the drink and the cream, with their holes.
    void TapToEatMask();
    // One drinking step: the drink and the cream 1 unit down.
    void drinkItem(float dt = 0);

    // --- state read by tests ---------------------------------------------------------------
    int getStep() const { return step; }
    int getSelectedGlass() const { return selectedGlass; }
    int getPanelKind() const { return panelKind; }
    int getItemCount() const { return itemCount; }
    int getSelectedStraw() const { return selectedStraw; }
    int getNextStickerTag() const { return stickerCounter + 1; }
    int getNextPieceTag() const { return pieceCounter + 1; }
    bool isBagHeld() const { return bagHeld; }
    bool isBiteArmed() const { return biteArmed; }
    bool isDrinkDone() const { return drinkDone; }
    bool isEatMode() const;
    const eng::Vec2& getTouchAnchor() const { return touchAnchor; }
    // Children of the layer (markers of the cream, highlights of their slots, shadows of their
    // glasses); null outside their ranges (glass and cream numbers from 1, the rest from 0).
    eng::Sprite* getGlass(int n) const { return inGlasses(n) ? glasses[n - 1] : nullptr; }
    eng::Sprite* getGlassFront(int n) const { return inGlasses(n) ? glassFronts[n - 1] : nullptr; }
    eng::Sprite* getGlassShadow(int n) const {
        return inGlasses(n) ? glassShadows[n - 1] : nullptr;
    }
    eng::Sprite* getGlassJuice() const { return glassJuice; }
    eng::Sprite* getPanelBack() const { return panelBack; }
    eng::Sprite* getPanelPrev() const { return panelPrev; }
    eng::Sprite* getPanelNext() const { return panelNext; }
    eng::Sprite* getJar() const { return jarBack; }
    eng::Sprite* getJarJuice() const { return jarJuice; }
    eng::Sprite* getJarFront() const { return jarFront; }
    eng::Sprite* getTiltHint() const { return tiltHint; }
    eng::RenderTexture* getOverlay() const { return overlayTexture; }
    eng::Sprite* getGlassBrush() const { return glassBrush; }
    eng::Sprite* getToolBrush() const { return toolBrush; }
    eng::Sprite* getStepVeil() const { return stepVeil; }
    eng::Sprite* getCreamTub(int k) const {
        return k >= 1 && k <= serving::kCreams ? creamTubs[k - 1] : nullptr;
    }
    eng::Sprite* getCream() const { return creamSprite; }
    eng::Sprite* getCreamGuide() const { return creamGuide; }
    eng::Sprite* getCreamMarker(int k) const {
        return k >= 0 && k < serving::kCheckPoints ? creamMarkers[k] : nullptr;
    }
    eng::RenderTexture* getCreamCanvas() const { return creamCanvas; }
    eng::Sprite* getCreamBag() const { return creamBag; }
    eng::Sprite* getSlot(int k) const {
        return k >= 0 && k < serving::kSlots ? panelSlots[k] : nullptr;
    }
    eng::Sprite* getSlotHighlight(int k) const {
        return k >= 0 && k < serving::kSlots ? slotHighlights[k] : nullptr;
    }
    eng::Sprite* getStraw() const { return straw; }

protected:
    Phase3_Part6();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;

private:
    static bool inGlasses(int n) { return n >= 1 && n <= serving::kGlasses; }
    eng::Sprite* chosenGlass() const { return getGlass(selectedGlass); }
    eng::Sprite* chosenFront() const { return getGlassFront(selectedGlass); }
    eng::Size winSize() const;

    // --- build -------------------------------------------------------------------------
    void createGlassPanel();
    void createJar();
    void createIceCreamPanel();
    void createBottomPanel();
    void createPopup();

    // --- steps -------------------------------------------------------------------------
    void setArrow(eng::Sprite* arrow, bool enabled);
    static bool isArrowOn(const eng::Sprite* arrow);
    void pressArrow(eng::Sprite* arrow);
    void showGlassPage(int first);
    bool tryGlassChoice();
    bool tryPanelArrows();
    void chooseGlass(int n);
    void openEatOrGift();
    void stepVoice();
    // A celebration at the point (the layer's space) after `delay` s.
    void celebrate(const eng::Vec2& at, double delay);

    // --- pour ----------------------------------------------------------------------------
    bool tryJar();
    void setJarRotation(float degrees);
    // The overlay: cleared, `nodes` drawn, then, without clearing, `brushes` (erasing).
    void redrawOverlay(std::initializer_list<eng::Node*> nodes,
                       std::initializer_list<eng::Node*> brushes);
    void EnableAcceleration(float dt = 0);

    // --- cream ---------------------------------------------------------------------------
    bool tryCreamBag();
    bool tryCreamTub();
    void chooseCream(int k);
    void dragBag();
    void releaseBag();
    void checkMarkers();
    // Empties the texture cache, so pictures written again are read anew.
    static void emptyTextureCache();

    // --- decoration ----------------------------------------------------------------------
    bool trySlot();
    void showSlotPage(int first, int last);
    int firstShownSlot() const;
    int lastShownSlot() const;
    const serving::PanelKind* kindShown() const;
    eng::Vec2 randomPointOverGlass() const;

    // --- eat mode ------------------------------------------------------------------------
    void beginDrinking();
    void drinkOnMove();
    void endDrinking();
    void drinkStep();
    bool onDrink() const;

    int step = 0;
    int selectedGlass = 0;
    float lastJarRotation = 0;
    int selectedCream = 0;
    bool bagHeld = false;
    eng::Vec2 touchAnchor;  // the bag's offset from the finger; in eat mode the last drink point
    int panelKind = 0;
    int itemCount = 0;
    int selectedStraw = 0;
    bool biteArmed = false;
    bool drinkDone = false;
    bool cutWritten = false;  // the last cut along a mask was saved
    // The bake's and the photo's first capture, kept while the step runs: a 768 x 1024 one is
    // drawn into again for the step's later pictures instead of a new one each time.
    eng::RenderTexture* stepShot = nullptr;
    bool stepShotSaved = false;  // the photo's "FinalsavedIMG.png" holds stepShot
    // stepShot when it has the full picture's size (768 x 1024), else null.
    eng::RenderTexture* fullSizedShot() const;

    eng::Sprite* navNext = nullptr;  // children of the layer; never reachable
    eng::Sprite* navPrev = nullptr;
    eng::Sprite* stepVeil = nullptr;  // children of the layer from here on
    eng::Sprite* panelBack = nullptr;
    eng::Sprite* panelPrev = nullptr;
    eng::Sprite* panelNext = nullptr;
    eng::Sprite* glasses[serving::kGlasses] = {};
    eng::Sprite* glassFronts[serving::kGlasses] = {};
    eng::Sprite* glassShadows[serving::kGlasses] = {};  // children of their glasses
    eng::Sprite* glassJuice = nullptr;
    eng::Sprite* jarBack = nullptr;
    eng::Sprite* jarJuice = nullptr;
    eng::Sprite* jarFront = nullptr;
    eng::Sprite* tiltHint = nullptr;
    eng::RenderTexture* overlayTexture = nullptr;
    eng::Sprite* glassBrush = nullptr;  // erasing brushes under the background, never shown
    eng::Sprite* toolBrush = nullptr;
    eng::Sprite* creamTubs[serving::kCreams] = {};
    eng::Sprite* creamSprite = nullptr;
    eng::Sprite* creamMarkers[serving::kCheckPoints] = {};  // children of the cream, hidden
    eng::Sprite* creamGuide = nullptr;
    eng::RenderTexture* creamCanvas = nullptr;
    eng::Sprite* creamBag = nullptr;
    eng::Sprite* panelSlots[serving::kSlots] = {};
    eng::Sprite* slotHighlights[serving::kSlots] = {};  // children of their slots
    eng::Sprite* straw = nullptr;
};
