#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"

// The second scene of the donut level: the rolling pin is dragged over the dough; while it
// covers the finger the dough is squashed in cycles of 1.2 s, each showing a flatter dough and
// less flour. After seven cycles the next button leads to the moulds.
class Phase2_Part2 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase2_Part2)

    // The dough's tag once rolled flat (it starts at 1 and rises by one a cycle).
    static constexpr int kRolled = 8;
    static constexpr double kRollSoundGap = 1.82;

    // Flour, dough and pin; the pin slides in and the hint hand moves up and down.
    void Create_PlayArea() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Starts a squash cycle while the pin is held over the last touch point; ends the step at
    // the eighth stage.
    void update(float dt) override;

    // Children of the layer (null before the play area is built), valid while it lives.
    eng::Sprite* getBoard() const { return board; }
    eng::Sprite* getFlour() const { return flour; }
    eng::Sprite* getDough() const { return dough; }
    eng::Sprite* getPin() const { return pin; }
    bool isDragging() const { return dragging; }

protected:
    Phase2_Part2();

    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    void squash();

    eng::Sprite* board = nullptr;  // its running delay marks the rolling sound as busy
    eng::Sprite* flour = nullptr;
    eng::Sprite* dough = nullptr;  // tag: the rolling stage, 1 to 8
    eng::Sprite* pin = nullptr;
    bool dragging = false;         // the pin is held
    eng::Vec2 pinOffset;           // pin position minus touch point at the grab
    unsigned int rollSoundId = 0;  // the last "Rollor Move.mp3"
};
