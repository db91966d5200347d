#pragma once

#include "engine/base/Geometry.h"
#include "levels/snow_cone/ChoicePanel.h"
#include "levels/snow_cone/SnowConeStep.h"
#include "levels/snow_cone/SnowConeTables.h"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

// The second scene of level 2 (snow cone). Twelve cones are paged two at a time; the one
// tapped is stored in Choise_Corn and moves to its working place, and the spoon carries
// four spoonfuls of crushed ice from the bowl into it (a red round marker shows where to
// drop it). The fourth spoonful fades the next button in; it opens Phase4_Part3 through a
// 0.8 s fade.
//
// A middle scene of the chain (SnowConeStep); its round hint's overlay stands at z 5 and no
// update is scheduled. Every touch runs all the tests in turn: level button, next button,
// arrows, cones, spoon.
class Phase4_Part2 : public SnowConeStep {
public:
    BASESCREEN_FACTORY(Phase4_Part2)

    // The spoon is usable once it carries this tag (2 s after the cone choice).
    static constexpr int kSpoonReady = 768;
    // The fill counter (the tag of ice level 1) at a full cone.
    static constexpr int kFull = 5;

    bool init() override;
    // The cone panel: twelve cones and their fronts in two slots, and the two arrows.
    void Creat_Panal();
    void prevGlassPanelAction();
    void nextGlassPanelAction();
    // The four ice levels on the cone (1 to 12), transparent; ice level 1 carries the fill
    // counter 1. A cone outside 1 to 12 gets none (logged).
    void startView(int cone);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Also called for a cancelled touch: a held spoon is let go where it is.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- read by tests; valid while the screen lives -------------------------------------
    const snowcone::ChoicePanel& getPanel() const { return panel; }
    eng::Sprite* getCone(int n) const { return panel.item(n); }  // 1 to 12
    eng::Sprite* getConeFront(int n) const;                      // 1 to 12
    eng::Sprite* getIceLevel(int n) const;                       // 1 to 4; null before
    eng::Sprite* getBowl() const { return bowl; }
    eng::Sprite* getBowlIce() const { return bowlIce; }
    eng::Sprite* getSpoon() const { return spoon; }
    eng::Sprite* getSpoonLoad() const { return spoonLoad; }
    eng::ParticleSystem* getPourEmitter() const { return pourEmitter; }
    int getFillCounter() const;  // 0 before the cone choice
    bool isSpoonInHand() const { return spoonInHand; }
    int getSpoonLive() const { return spoonLive; }
    unsigned int getVoiceId() const { return vocalId; }
    // The drop rectangle and the spoon's home, in layer space.
    static eng::Rect dropRect();
    static eng::Vec2 spoonHome();

protected:
    Phase4_Part2();
    // The panel, the bowl, the spoon and its pour emitter.
    void Create_PlayArea() override;
    eng::Scene* nextPartScene() override;
    eng::Scene* previousPartScene() override;

private:
    void chooseCone(int k);
    void fillVoice(float dt = 0);
    bool trySpoonPickUp();
    void dropSpoon();
    // The spoonful that fills ice level c (1 to 4), and its refill from the bowl.
    void pour(int c);
    void refill(int c);
    void checkFull();

    snowcone::ChoicePanel panel;
    eng::Sprite* fronts[snowcone::kCones] = {};         // children of the cones
    eng::Sprite* iceLevels[snowcone::kIceLevels] = {};  // children of the chosen cone
    eng::Sprite* bowl = nullptr;                        // child of the layer
    eng::Sprite* bowlIce = nullptr;                     // child of the bowl
    eng::Sprite* spoon = nullptr;                       // child of the layer
    eng::Sprite* spoonLoad = nullptr;                   // child of the spoon
    eng::ParticleSystem* pourEmitter = nullptr;         // child of the spoon
    bool spoonInHand = false;
    int spoonLive = 0;  // 1 from the first pick-up to the fourth spoonful
};
