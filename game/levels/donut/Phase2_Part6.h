#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/FinalPart.h"

// The last scene of the donut level: the donut of the chosen mould under the chosen frosting,
// decorated in five stages (icing painted with a brush, toppings stamped from three tabs of
// flavours, pieces placed by taps, two stages of stickers), then eaten down to the well-done
// overlay of level 1 or photographed for the gift box.
//
// Painting stamps the brush along the finger into the painted layer, a window-sized render
// texture over the donut: icing one stamp per unit of the way, toppings only where the last
// stamp lies more than 30 away, never over the panel (below y 209).
//
// Its members are spread over Phase2_Part6.cpp (build, picks, tabs, pieces) and
// Phase2_Part6_Paint.cpp (painting).
class Phase2_Part6 : public FinalPart {
public:
    BASESCREEN_FACTORY(Phase2_Part6)

    static constexpr int kStages = 5;
    static constexpr int kTabs = 3;
    // Painting draws only where the finger is at this height or above.
    static constexpr float kPaintFloor = 209;
    // At the toppings stage a stamp needs this distance from the last one, exceeded.
    static constexpr float kToppingGap = 30;
    // The rub sound plays at most once in this time.
    static constexpr double kRubGate = 0.73;
    static constexpr int kDonutZ = 0, kPaintedZ = 1, kBrushZ = -100, kPieceZ = 1, kStickerZ = 1;

    // The donut with its frosting, the painted layer, the brush and the five panels.
    void Create_PlayArea() override;
    // Acts on the item just picked: the icing or topping brush, a marked piece, a sticker.
    void PanelTapAction() override;
    // The finish's rule walk; every touch begins a new stroke.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Paints at the first two stages while an item is picked, with the rub sound.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // At the painting stages: stops the rub sound and shows the level button.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Stamps the brush from the last point to the touch point into the painted layer.
    void DrawMethod();
    // Opens the rub gate again; timer target.
    void SFXenable(float dt = 0);

    // Children of the layer (the frosting of the donut, the tabs of panel 2's layer), owned
    // by the scene graph; null before Create_PlayArea.
    eng::Sprite* getDonut() const { return donut; }
    eng::Sprite* getFrosting() const { return frosting; }
    eng::Sprite* getBrush() const { return brush; }
    eng::Sprite* getTab(int n) const { return n >= 1 && n <= kTabs ? tabs[n - 1] : nullptr; }
    eng::RenderTexture* getPaintedLayer() const { return paintedLayer; }
    int getToppingTab() const { return toppingTab; }
    const eng::Vec2& getLastPoint() const { return lastPoint; }
    const eng::Vec2& getLastStamp() const { return lastStamp; }
    bool isRubGateClosed() const { return rubGate; }

protected:
    Phase2_Part6();

    eng::Sprite* createBackground() override;
    // Tabs, pieces and painting, for taps that hit no item.
    bool classTap() override;

private:
    void pickIcing(Panel& p, int k);
    void pickSticker(Panel& p, int k);
    bool tryTab(Panel& p);
    bool placePiece(Panel& p);
    // Begins a stroke at the touch point; it is anchored only where painting is allowed.
    void beginStroke();
    void stamp(const eng::Vec2& at);

    eng::Sprite* donut = nullptr;     // the product node
    eng::Sprite* frosting = nullptr;  // child of the donut
    eng::Sprite* brush = nullptr;     // parked, hidden once it has stamped
    eng::Sprite* tabs[kTabs] = {};    // children of panel 2's layer
    eng::Vec2 lastPoint;              // where the stroke last drew to
    eng::Vec2 lastStamp;              // the last topping stamp
    bool anchored = false;            // the stroke has a last point to draw from
};
