#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "levels/snow_cone/ChoicePanel.h"
#include "levels/snow_cone/SnowConeStep.h"
#include "levels/snow_cone/SnowConeTables.h"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

// The third scene of level 2 (snow cone). Five copies of the chosen cone, each with the
// outline of one ice shape, are paged two at a time; the shape tapped is stored in
// Choise_Corn_Patten and its card moves to its working place, filled with the four levels of
// crushed ice. Rubbing the spatula over the cone fades the levels out and the shaped ice in,
// one step per counted move; at 250 the shape is complete and the next button, at once
// opaque, opens Phase4_Part4 through a 0.8 s fade.
//
// A middle scene of the chain (SnowConeStep): no update is scheduled, and hints and bursts
// are never shown. Every touch runs all the tests in turn: level button, next button, cards,
// arrows, spatula.
class Phase4_Part3 : public SnowConeStep {
public:
    BASESCREEN_FACTORY(Phase4_Part3)

    // Counted moves to a complete shape.
    static constexpr int kShapeSteps = 250;

    void prevGlassPanelAction();
    void nextGlassPanelAction();
    // The chosen card (1 to 5) made ready for shaping: the spatula's entry, the instruction,
    // the shaped ice (transparent) and the four ice levels shown after 1 s.
    void startView(int shape);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also called for a cancelled touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- read by tests; valid while the screen lives -------------------------------------
    const snowcone::ChoicePanel& getPanel() const { return panel; }
    eng::Sprite* getCard(int n) const { return panel.item(n); }  // 1 to 5
    eng::Sprite* getOutline(int n) const;                        // 1 to 5
    eng::Sprite* getCardFront(int n) const;                      // 1 to 5
    eng::Sprite* getIceLevel(int n) const;                       // 1 to 4; null before
    eng::Sprite* getShapedIce() const { return shapedIce; }      // null before the choice
    eng::Sprite* getSpatula() const { return spatula; }
    eng::ParticleSystem* getEmitter(int i) const { return emitters[i]; }  // 0 or 1
    const std::array<eng::Vec2, snowcone::kShapes>& getShapePoints() const { return shapePoints; }
    bool isShaping() const { return shaping; }
    bool isShaveSoundPlaying() const { return shaveSoundPlaying; }
    // The rectangle the spatula must overlap for a move to count, in layer space.
    static eng::Rect shapingRect();

protected:
    Phase4_Part3();
    // The five cards, the arrows, the spatula and its emitters.
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

private:
    void chooseShape(int u);
    void showIceLevels(float dt = 0);
    bool trySpatulaGrab();
    void shapeStep();

    snowcone::ChoicePanel panel;
    eng::Sprite* fronts[snowcone::kShapes] = {};        // children of the cards
    eng::Sprite* outlines[snowcone::kShapes] = {};      // children of the cards
    eng::Sprite* iceLevels[snowcone::kIceLevels] = {};  // children of the chosen card
    eng::Sprite* shapedIce = nullptr;                   // child of the chosen card
    eng::Sprite* spatula = nullptr;                     // child of the layer
    eng::ParticleSystem* emitters[2] = {};              // children of the spatula
    std::array<eng::Vec2, snowcone::kShapes> shapePoints{};
    std::array<eng::Vec2, snowcone::kIceLevels> icePoints{};
    eng::Vec2 grabOffset;  // spatula minus touch point at the last grab
    bool shaping = false;  // set by every grab, cleared only by the completed shape
    bool shaveSoundPlaying = false;
    unsigned int shaveSoundId = 0;
};
