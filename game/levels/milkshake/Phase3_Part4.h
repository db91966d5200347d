#pragma once

#include "levels/milkshake/MilkshakeScene.h"

namespace eng {
class Layer;
class RenderTexture;
class ScrollView;
}  // namespace eng

// The scoops: seven tubs on a horizontally scrolling shelf, a spoon and a bowl. The empty
// spoon let go over a tub takes a scoop of that flavour (the tub gets a dent, shown only
// inside its ice-cream surface through the panel's mask); the loaded spoon let go over the
// bowl drops it there and records its flavour in SelectedIceCream (element 2, 1, 0, then 2
// again). After every third scoop the next button leads to the blender through a 0.5 s fade.
class Phase3_Part4 : public MilkshakeScene {
  public:
    BASESCREEN_FACTORY(Phase3_Part4)

    static constexpr int kTubs = 7;
    static constexpr float kPanelWidth = 2200.0f;
    static constexpr float kPanelHeight = 342.0f;
    // The spoon's tags: loaded, and emptied into the bowl.
    static constexpr int kLoaded = 10;
    static constexpr int kEmptied = 1;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The slider sound while the panel scrolls.
    void update(float dt) override;
    // The first frame: the opening voice (slot 1), then the bowl and the spoon slide in.
    void startView(float dt = 0);
    void createIceCreamPanel();
    void scrollEnable(float dt = 0);
    void ViewCompelte(float dt = 0);

    eng::ScrollView* getScrollView() const { return scrollView; }
    eng::Layer* getContentLayer() const { return contentLayer; }
    eng::RenderTexture* getMask() const { return mask; }
    eng::Sprite* getSpoon() const { return spoon; }
    eng::Sprite* getSpoonScoop() const { return spoonScoop; }
    eng::Sprite* getBowl() const { return bowl; }
    eng::Sprite* getBowlFront() const { return bowlFront; }
    // Slots 1 to 3 of the bowl.
    eng::Sprite* getBowlScoop(int slot) const {
        return slot >= 1 && slot <= 3 ? bowlScoops[slot - 1] : nullptr;
    }
    // Tubs 1 to 7 (flavour k is the k-th from the left).
    eng::Sprite* getTub(int k) const { return k >= 1 && k <= kTubs ? tubs[k - 1] : nullptr; }
    eng::Sprite* getTubCover(int k) const {
        return k >= 1 && k <= kTubs ? tubCovers[k - 1] : nullptr;
    }
    bool isSpoonHeld() const { return spoonHeld; }
    const eng::Vec2& getSpoonHome() const { return spoonHome; }
    // Tub k's x in the panel.
    static float tubX(int k) { return 228.26f + 287.0f * (k - 1); }

  protected:
    Phase3_Part4();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

  private:
    void readPanelTouch();
    void dropIntoBowl();
    void scoopFrom(int k, const eng::Vec2& scoopInPanel);
    void lockPanel(double seconds);
    bool maybeYummy();

    eng::ScrollView* scrollView = nullptr;  // child of the layer; its touch is switched apart
    float lastScrollX = 0;
    eng::Layer* contentLayer = nullptr;  // inside the scroll view's container
    eng::Vec2 panelTouchPoint;           // the touch in the content layer's space
    eng::RenderTexture* mask = nullptr;  // child of the content layer, over the tubs
    eng::Sprite* standParts[4] = {};     // children of the content layer
    eng::Sprite* tubCovers[kTubs] = {};  // children of the content layer
    eng::Sprite* tubs[kTubs] = {};       // children of the content layer; dents are theirs
    eng::Sprite* tubLabels[kTubs] = {};  // children of the content layer
    eng::Sprite* bowl = nullptr;         // child of the layer
    eng::Sprite* bowlScoops[3] = {};     // children of the bowl
    eng::Sprite* bowlFront = nullptr;    // child of the bowl; its tag counts missing scoops
    eng::Sprite* bowlShadow = nullptr;   // child of the bowl
    eng::Sprite* spoon = nullptr;        // child of the layer
    eng::Sprite* spoonScoop = nullptr;   // child of the spoon; its tag is the flavour
    bool spoonHeld = false;
    eng::Vec2 spoonHome;  // where the loaded spoon was picked up
};
