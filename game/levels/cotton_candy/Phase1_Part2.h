#pragma once

#include "levels/chain/FinalPart.h"

namespace eng {
class RenderTexture;
}

// The second and last scene of level 3: the candy rebuilt from the chain's choices, then four
// decoration stages (sprinkles dropped on the candy, stickers, a bag, a bow) and the end
// popup. Eat first takes the bag and bow off (stage 6 to 7), then the candy is bitten away
// down to the bare stick; gift photographs the wrapped candy for the gift box.
//
// Sprinkles (z 1) lie under a masking copy of the background (z 2) with the candy's outline
// cut out of it, so they show only on the candy.
class Phase1_Part2 : public FinalPart {
public:
    BASESCREEN_FACTORY(Phase1_Part2)

    static constexpr int kSprinkleZ = 1;
    static constexpr int kMaskZ = 2;
    static constexpr int kStickerZ = 3;
    static constexpr int kWrapZ = 5;
    static constexpr int kWrapEatingZ = 51;

    // Bow drag states.
    enum BowDrag { BowFree = 0, BowHeld = 1, BowEating = 3 };

    // The stick with its three layers, the bag and bow, the four panels; the masking copy
    // 0.5 s later.
    void Create_PlayArea() override;
    // Makes the masking copy; timer target.
    void cropebackground(float dt = 0);
    // The held bow follows the finger; a lift lets it go and shows the level button.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    int getBowDrag() const { return bowDrag; }

    // Children of the layer, owned by the scene graph; the masking copy is null for 0.5 s.
    eng::Sprite* stick = nullptr;               // z 0
    eng::Sprite* cottonLayers[3] = {};          // children of the stick
    eng::RenderTexture* maskingCopy = nullptr;  // z 2
    eng::Sprite* bag = nullptr;                 // z 5 (51 while eating)
    eng::Sprite* bow = nullptr;

protected:
    Phase1_Part2();
    eng::Sprite* createBackground() override;

    void onStageEntered(int stage) override;
    bool tryPanelItems() override;
    bool classTap() override;
    bool tryEatingTap() override;
    void drawFinalTreat() override;
    void beforeEatCapture() override;
    void afterEatCapture() override;
    void hideEatenTreat() override;

private:
    int bowDrag = BowFree;
};
