#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "shell/BaseScreen.h"

namespace eng {
class RenderTexture;
}

class welldone;

// The treat just made, eaten bite by bite. The photo (popcorn) or the two photos (cupcakes)
// that the level's scene saved in the writable folder are drawn once into a window-sized
// picture; every tap on the treat erases a bite out of it, with a sound and falling crumbs.
// Once every bite target is bitten the picture clears and the well-done overlay of the level
// comes up. Until then the level button leads to the level select.
//
// Framed layout; dispatcher lock family: touch is off for the first 2 s and for 4 s after
// the end. No voice, no next button.
class EatingView : public BaseScreen {
public:
    // The treat shown: kCupcakes (the two cupcakes) or kPopcorn. Any other value is logged
    // and shows nothing to bite; only the level button then leaves.
    using itemName = int32_t;
    static constexpr itemName kCupcakes = 1;
    static constexpr itemName kPopcorn = 2;

    // Tag of a bitten target.
    static constexpr int kBittenTag = 10;
    // Local z-orders inside the layer.
    static constexpr int kPhotoZ = 0;
    static constexpr int kBackground2Z = 5;
    static constexpr int kTextureZ = 10;
    static constexpr int kCrumbsZ = 15;
    static constexpr int kTargetZ = 50;
    static constexpr int kTopZ = 100;  // the hint hand and the level button

    // A new scene holding a new eating layer of `item`, its photos drawn and its targets
    // made; an empty scene (logged) when the layer cannot be built. The callers replace the
    // running scene with it, without a transition.
    static eng::Scene* createScene(itemName item);

    ~EatingView() override;

    // Builds everything but the treat; false only when the layer's own init fails.
    bool init() override;
    // Draws the photos of itemType into the eating picture (loaded from their files as they
    // are now), hides them, then makes the bite targets.
    void setItem();
    // The bite targets of itemType, in table order, transparent.
    void setDummy();
    // Shows the hint hand; it plays nothing.
    void Start_Vocal(float dt = 0) override;
    // The level button, then the bites; always claims the touch.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    // --- state read by tests; children of the layer, valid while it lives ---------------
    itemName getItemType() const { return itemType; }
    eng::RenderTexture* getEatTexture() const { return eatTexture; }
    eng::Sprite* getEatBackground1() const { return eatBackground1; }
    eng::Sprite* getEatBackground2() const { return eatBackground2; }
    eng::Sprite* getHintHand() const { return hintHand; }
    size_t getPhotoCount() const { return itemSprites.size(); }
    // Photo i / target i in table order; null outside.
    eng::Sprite* getPhoto(size_t i) const;
    size_t getTargetCount() const { return biteTargets.size(); }
    eng::Sprite* getTarget(size_t i) const;
    // Whether every target has been bitten and the end has come.
    bool isFinished() const { return isEaten; }
    // Null until the end.
    welldone* getWellDone() const { return welldoneLayer; }

protected:
    EatingView();

private:
    // Erases a bite at the touch point, with its sound and crumbs.
    void takeBite();
    // Clears the picture, locks touch 4 s, records the level and adds the overlay.
    void finishEating();

    welldone* welldoneLayer = nullptr;      // child of the layer from the end on
    eng::Sprite* eatBackground1 = nullptr;  // children of the layer
    eng::Sprite* eatBackground2 = nullptr;
    eng::RenderTexture* eatTexture = nullptr;
    itemName itemType = 0;
    std::vector<eng::RefPtr<eng::Sprite>> itemSprites;  // children too, transparent once drawn
    std::vector<eng::RefPtr<eng::Sprite>> biteTargets;  // children too, never drawn
    eng::Sprite* hintHand = nullptr;                    // child of the layer
    bool isEaten = false;
};
