#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "levels/snow_cone/SnowConeStep.h"
#include "levels/snow_cone/SnowConeTables.h"

namespace eng {
class Layer;
class Sprite;
}  // namespace eng

// The fourth scene of level 2 (snow cone). The chosen cone with its shaped ice stands below
// a shelf of nine juice bottles that scrolls sideways. A tap on a bottle slides it to the
// middle and pours it into the next of three bands; each band is the juice's colour picture
// of the ice, masked by the band's outline, blinked and then faded in by the pour. After the
// third pour the coloured ice is photographed into "Final_photo.png" (the next scene's ice)
// and the next button, at once opaque, opens Phase4_Part5 through a 0.8 s fade.
//
// A middle scene of the chain (SnowConeStep): no update is scheduled, and hints and bursts
// are never shown. Members spread over this file's source (build, shelf, pour) and
// Phase4_Part4_Photo.cpp (band masks and the photo).
class Phase4_Part4 : public SnowConeStep {
public:
    BASESCREEN_FACTORY(Phase4_Part4)

    static constexpr int kBottles = 9;
    static constexpr int kBands = 3;
    // The band counter once all three bands are coloured.
    static constexpr int kAllBands = kBands + 1;

    // The pieces of a bottle, children of the bottle sprite.
    struct Bottle {
        eng::Sprite* sprite = nullptr;   // child of the shelf
        eng::Sprite* label = nullptr;    // piece 3, static
        eng::Sprite* flicker = nullptr;  // piece 4, flickers while the bottle is lowered
        eng::Sprite* neck = nullptr;     // piece 1, static
        eng::Sprite* stream = nullptr;   // the pour stream, hidden except while pouring
        eng::Sprite* base = nullptr;     // piece 6, static
        eng::Sprite* cap = nullptr;      // piece 7, lowered by 10 while pouring
    };

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Scrolls the shelf.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Picks the bottle under a tap. Also called for a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Pours the chosen bottle into the current band; the argument is not used.
    void pouring_Effect(int unused = 0);
    // Gives the current band the chosen juice's masked colour and blinks it.
    void MAsking();
    // The two-stage masks; the mask sprite is placed in layer space. The first gives a new
    // sprite (autoreleased, not added) showing the current band's picture; the second writes
    // the final photo and gives nothing.
    eng::Sprite* maskedSpriteWithSprite1(eng::Sprite* mask);
    void maskedSpriteWithSprite11(eng::Sprite* mask);
    // Writes "savedIMG1.png", "fullImage.png" and "Final_photo.png".
    void take_Finel_Photo();

    // --- read by tests and benchmarks; valid while the screen lives ---------------------
    const Bottle& getBottle(int k) const { return bottles[k - 1]; }  // 1 to 9
    eng::Layer* getShelf() const { return shelfLayer; }
    eng::Sprite* getCone() const { return coneSprite; }
    eng::Sprite* getConeFront() const { return conePartSprite; }
    eng::Sprite* getIce() const { return iceSprite; }
    eng::Sprite* getColourIce() const { return colourIceSprite; }
    eng::Sprite* getBand(int n) const { return bandSprites[n - 1]; }  // 1 to 3
    int getBandCounter() const;
    int getChosenBottle() const { return chosenBottle; }
    const std::array<eng::Vec2, snowcone::kShapes>& getShapePoints() const { return shapePoints; }
    // A bottle's place on the shelf, and its cap's place in the bottle.
    static eng::Vec2 bottleHome(int k);
    static eng::Vec2 capHome();
    // The ice's point M in layer space: where the bands and the photo are centred.
    eng::Vec2 icePointInLayer() const;

protected:
    Phase4_Part4();
    // The shelf and its bottles, the cone with its ice, bands and the hidden colour ice.
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

private:
    void buildShelf();
    void buildCone();
    // Bottle k back in its place, cap up, stream hidden (and stopped when asked).
    void putBack(int k, bool stopPour);
    void pickBottle(int k);
    void pickStepA();
    void pickStepB();
    void endOfPour();
    // The cone node drawn with the cone and its front transparent and the colour ice shown.
    void drawConeForMask();
    // The whole layer without background, shelf, cone and cone front.
    void drawLayerForPhoto();

    Bottle bottles[kBottles];
    eng::Layer* shelfLayer = nullptr;        // child of the layer at z 2
    eng::Sprite* coneSprite = nullptr;       // child of the layer
    eng::Sprite* conePartSprite = nullptr;   // child of the cone, z 2
    eng::Sprite* iceSprite = nullptr;        // child of the cone
    eng::Sprite* bandSprites[kBands] = {};   // children of the cone, z 5
    eng::Sprite* colourIceSprite = nullptr;  // child of the cone, hidden but for snapshots
    std::array<eng::Vec2, snowcone::kShapes> shapePoints{};
    eng::Vec2 dragPoint;   // the shelf drag's reference point
    eng::Vec2 beganPoint;  // where the current touch began
    int chosenBottle = 0;  // 0: none, else 1 to 9; kept after its pour
};
