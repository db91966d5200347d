#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "levels/chain/FinalPart.h"
#include "levels/snow_cone/SnowConeTables.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

// The fifth and last scene of level 2 (snow cone). The chosen cone carries the coloured ice
// photographed by Phase4_Part4 ("Final_photo.png"). Four panels rise one after the other:
// sprinkles stamped onto the ice, candy stickers, a second set of stickers, and a spoon
// design (the only stage that waits for a choice). Then the end popup offers eat (the
// decorated cone becomes one picture bitten away until the well-done overlay of level 2) or
// gift (the photo, then the gift box through a 2.5 s fade). Both write "savedIMG1.png",
// "FinalfullImage.png" and "itemImage_<itemDoneCTR>.png"; the counter is never advanced.
//
// Built on the chain finish with the listener lock. The stamps lie under a copy of the
// background and cone with an ice-shaped hole (made 0.5 s after the build), so they show
// only on the ice. Members spread over this file's source (build, crop, stages, taps) and
// Phase4_Part5_Finish.cpp (eat, photo and the full picture).
class Phase4_Part5 : public FinalPart {
public:
    BASESCREEN_FACTORY(Phase4_Part5)

    static constexpr int kStampZ = 1;
    static constexpr int kCropZ = 2;
    static constexpr int kStickerZ = 3;
    static constexpr int kSpoonZ = 5;
    static constexpr int kSpoonEatingZ = 51;
    static constexpr int kSpoonStage = 4;

    // What the spoon does: none chosen, lying, held, or the scene eats.
    enum SceneMode { NoSpoon = 0, SpoonLying = 1, SpoonHeld = 2, Eating = 5 };

    // The cone with its ice, the hidden spoon, the four panels; the crop 0.5 s later.
    void Create_PlayArea() override;
    // The copy of the background and cone with the ice's shape cut out; timer target.
    void cropebackground(float dt = 0);
    // The held spoon follows the finger.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Shows the level button; a held spoon is let go where it is. Also for a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- read by tests and benchmarks; valid while the screen lives ---------------------
    eng::Sprite* getCone() const { return coneSprite; }
    eng::Sprite* getConeFront() const { return conePartSprite; }
    eng::Sprite* getIce() const { return iceSprite; }
    eng::Sprite* getSpoon() const { return spoonSprite; }
    eng::RenderTexture* getCrop() const { return cropTexture; }  // null for 0.5 s
    int getSceneMode() const { return sceneMode; }
    const std::array<eng::Vec2, snowcone::kShapes>& getShapePoints() const { return shapePoints; }
    // The rectangle a sprinkle stamp must fall in, in layer space.
    static eng::Rect stampRect();
    // Where the crop texture stands, in layer space.
    static eng::Vec2 cropPosition();

protected:
    Phase4_Part5();
    eng::Sprite* createBackground() override;
    eng::Scene* previousPartScene() override;

    // Stage voices, and the spoon stage's transparent next button.
    void onStageEntered(int stage) override;
    // Stages 1 to 3 select an item (stickers on 2 and 3); stage 4 sets the spoon's design.
    bool tryPanelItems() override;
    // A sprinkle stamp on the ice (stage 1), then the spoon pick-up.
    bool classTap() override;
    // The chain finish's eat with the label at once; the scene eats from the tap on.
    void Eat() override;
    // The photo: the layer at scale 1 without background, crop, popup and level button.
    void drawFinalTreat() override;
    // The full picture: the same, the layer at its own vertical scale.
    void drawFullPicture() override;
    void beforeEatCapture() override;
    void afterEatCapture() override;

private:
    // The ice from the photo file, or the fallback shape 2 when it is missing or unreadable.
    void addIce();
    // Visits the layer with the background transparent, the crop parked and the popup's
    // buttons and the level button hidden; all put back afterwards.
    void drawDecoratedLayer();

    eng::Sprite* coneSprite = nullptr;          // child of the layer
    eng::Sprite* conePartSprite = nullptr;      // child of the cone, z 2
    eng::Sprite* iceSprite = nullptr;           // child of the cone
    eng::Sprite* spoonSprite = nullptr;         // child of the layer, z 5 (51 while eating)
    eng::RenderTexture* cropTexture = nullptr;  // child of the layer, z 2
    std::array<eng::Vec2, snowcone::kShapes> shapePoints{};
    int sceneMode = NoSpoon;
};
