#pragma once

#include "levels/milkshake/MilkshakeScene.h"

// The first milkshake scene: the fridge door opens, the fridge goes up and leaves its ice
// tray on the table; one tap on the tray tips its eight cubes into a bowl; the next button
// leads to the fridge pick through a 0.5 s fade. Nodes count as done with tag 10 (the open
// door, the tray on the table, each cube that left the tray).
class Phase3_Part1 : public MilkshakeScene {
  public:
    BASESCREEN_FACTORY(Phase3_Part1)

    static constexpr int kCubes = 8;
    static constexpr int kDone = 10;

    // Level button, tray, next button, door: each test on its own, in this order.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Voice slot 1: "take out the ice try.mp3".
    void Start_Vocal(float dt = 0) override;
    // 3.5 s after the door: the bowl slides in, the hints move to the tray, the second voice.
    void startView(float dt = 0);
    // Cube `index` (0 to 7) leaves the tray for the bowl; the last one completes the scene.
    void iceAction(int index);

    eng::Sprite* getFridgeBody() const { return fridgeBody; }
    eng::Sprite* getFridgeDoor() const { return fridgeDoor; }
    eng::Sprite* getTray() const { return tray; }
    eng::Sprite* getCube(int index) const {
        return index >= 0 && index < kCubes ? cubes[index] : nullptr;
    }
    eng::Sprite* getBowlBack() const { return bowlBack; }
    eng::Sprite* getBowlFront() const { return bowlFront; }
    eng::Sprite* getHintRound() const { return hintRound; }
    eng::Sprite* getHintHand() const { return hintHand; }
    static eng::Vec2 bowlTarget(int index);

  protected:
    Phase3_Part1();
    eng::Sprite* createBackground() override;
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;

  private:
    void tapTray();
    void tapDoor();
    void parkHints();

    eng::Sprite* fridgeBody = nullptr;    // child of the layer
    eng::Sprite* fridgeDoor = nullptr;    // child of the layer, hinged on its right edge
    eng::Sprite* fridgeShadow = nullptr;  // child of the fridge body
    eng::Sprite* bowlShadow = nullptr;    // child of the layer
    eng::Sprite* bowlBack = nullptr;      // child of the layer
    eng::Sprite* bowlFront = nullptr;     // child of the layer, over the glided cubes
    eng::Sprite* tray = nullptr;          // child of the layer
    eng::Sprite* trayMiddle = nullptr;    // child of the tray, between the rows of cubes
    eng::Sprite* trayFront = nullptr;     // child of the tray, over both rows
    eng::Sprite* cubes[kCubes] = {};      // children of the tray, of the layer once glided
    eng::Sprite* hintRound = nullptr;     // child of the layer
    eng::Sprite* hintHand = nullptr;      // child of the layer
};
