#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"

namespace eng {
class Layer;
}

// The third scene of the donut level: one of five moulds is tapped (the choice is stored in
// var_ph2_SelectedShape) and confirmed with the next button; then the rolled dough slides up
// with five dotted outlines, and the mould is dragged onto each to cut a donut. After the
// fifth cut the next button leads to the frying.
class Phase2_Part3 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase2_Part3)

    static constexpr int kMoulds = 5;
    // The next button's tag: choosing a mould, then cutting.
    static constexpr int kChoosing = 1, kCutting = 0;
    // Action tag of the squeeze of a tapped mould.
    static constexpr int kSqueezeTag = 555;

    // Moulds slide in, the dough waits below the screen; touch is locked for 1.5 s.
    void Create_PlayArea() override;
    // The confirmed choice: the chosen mould goes to the top, the others away, the dough comes
    // up and the outlines fade in; the per-frame check starts.
    void Next_BtnAction();
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Offers the next button once all five shapes are cut.
    void update(float dt) override;

    // Children of the layer (outlines and cut shapes from the confirm on, null before), valid
    // while it lives. Numbers run 1 to 5.
    eng::Sprite* getMould(int n) const { return n >= 1 && n <= kMoulds ? moulds[n - 1] : nullptr; }
    eng::Sprite* getOutline(int n) const {
        return n >= 1 && n <= kMoulds ? outlines[n - 1] : nullptr;
    }
    eng::Sprite* getCutShape(int n) const {
        return n >= 1 && n <= kMoulds ? shapes[n - 1] : nullptr;
    }
    eng::Layer* getDoughLayer() const { return doughLayer; }
    bool isDragging() const { return dragging; }
    // The outlines' places P1 to P5.
    static eng::Vec2 outlinePlace(int n);

protected:
    Phase2_Part3();

    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    bool tryConfirm();
    void chooseMoulds();
    eng::Sprite* chosenMould() const;
    void tryPickUp();
    void release();

    eng::Sprite* moulds[kMoulds] = {};    // tag 1 while chosen
    eng::Sprite* outlines[kMoulds] = {};  // cut only while at opacity 255
    eng::Sprite* shapes[kMoulds] = {};    // cut once at opacity 255
    eng::Layer* doughLayer = nullptr;     // the four dough pictures
    eng::Vec2 mouldHome;                  // where the chosen mould rests, taken at each pick-up
    bool dragging = false;                // the mould is held
    bool dragVoicePlayed = false;         // "Put it on the shape.mp3" once per visit
};
