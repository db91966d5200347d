#pragma once

#include "levels/milkshake/MilkshakeScene.h"

namespace eng {
class Layer;
class ScrollView;
}  // namespace eng

// The fridge pick: a tall fridge of eighteen items scrolls vertically; the player drags
// three of them, one at a time, into the basket's three slots, which writes their fruit ids
// into SelectedFruit. The next button leads to the cutting scene through a 0.5 s fade.
class Phase3_Part2 : public MilkshakeScene {
  public:
    BASESCREEN_FACTORY(Phase3_Part2)

    static constexpr int kItems = 18;
    static constexpr float kContainerStartY = -857.0f;
    // The arrow points down while the container lies below this y.
    static constexpr float kArrowFlipY = -428.5f;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Flips the scroll arrow by the container's y.
    void update(float dt) override;
    // 0.5 s after the build: touch locked 1 s, the opening voice outside the voice slots.
    void Start_Vocal(float dt = 0) override;
    void scrollEnable(float dt = 0);
    void scrollDisable();

    int getPickCount() const { return pickCount; }
    int getDraggedIndex() const { return draggedIndex; }
    eng::ScrollView* getScrollView() const { return scrollView; }
    eng::Layer* getContentLayer() const { return contentLayer; }
    eng::Sprite* getShelfItem(int k) const {
        return k >= 0 && k < kItems ? shelfItems[k] : nullptr;
    }
    eng::Sprite* getDragCopy(int k) const { return k >= 0 && k < kItems ? dragCopies[k] : nullptr; }
    eng::Sprite* getBasket() const { return basket; }
    eng::Sprite* getBasketSlot(int slot) const {
        return slot >= 1 && slot <= 3 ? basketSlots[slot - 1] : nullptr;
    }
    eng::Sprite* getArrow() const { return arrow; }
    // Item k's shelf spot in the content layer (unscaled design units).
    static eng::Vec2 shelfSpot(int k);

  protected:
    Phase3_Part2();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

  private:
    bool tryShelfItem();
    bool tryNext();
    void dropItem();
    void hideTop();
    void showTop();

    eng::ScrollView* scrollView = nullptr;  // child of the layer; its touch is switched apart
    eng::Layer* contentLayer = nullptr;     // inside the scroll view's container
    eng::Sprite* fridge = nullptr;          // child of the content layer
    eng::Sprite* fridgeGlass = nullptr;     // child of the content layer
    eng::Sprite* shelfItems[kItems] = {};   // children of the content layer
    eng::Sprite* dragCopies[kItems] = {};   // children of the layer, parked when unused
    eng::Sprite* basket = nullptr;          // child of the layer
    eng::Sprite* basketSlots[3] = {};       // children of the basket
    eng::Sprite* basketBack = nullptr;      // child of the basket
    eng::Sprite* arrow = nullptr;           // child of the layer
    int draggedIndex = -1;                  // 0 to 17 while an item is dragged
    int pickCount = 0;                      // accepted drops, 0 to 3
};
