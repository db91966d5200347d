#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"

namespace eng {
class ParticleSystem;
}

// The fourth scene of the donut level: a fryer is picked from a popup (it only sets the
// bowl's picture), then five raw donuts are dragged into the oil, where each fries on its
// own timetable (half-fried at 3 s, fried at 7 s, burnt at 11 s). Fried donuts go onto the
// plate; burnt ones into the bin, which puts them back raw on the tray. Five plated donuts
// show the next button, which leads to the frosting.
class Phase2_Part4 : public PartScene {
public:
    BASESCREEN_FACTORY(Phase2_Part4)

    static constexpr int kDonuts = 5;
    // A donut's state is its tag.
    static constexpr int kRaw = 1, kFrying = 2, kFried = 3, kBurnt = 4, kPlated = 11;

    // One donut and what belongs to it, all owned by the scene graph (the donut is a child of
    // the layer, the overlay and the smoke children of the donut).
    struct Donut {
        eng::Sprite* sprite = nullptr;
        eng::Sprite* overlay = nullptr;        // the bubbling while in the oil
        eng::ParticleSystem* smoke = nullptr;  // emits once burnt
        unsigned int frySoundId = 0;           // its looped "fry sound.mp3"
    };
    // The frying set, children of the layer; null until a fryer is chosen.
    struct FryingSet {
        eng::Sprite* bowl = nullptr;
        eng::Sprite* oil = nullptr;
        eng::Sprite* plate = nullptr;
        eng::Sprite* tray = nullptr;
        eng::Sprite* dustbin = nullptr;
    };

    // The fryer popup; touch is locked for 1.6 s.
    void Create_PlayArea() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Donut k, 1 to 5 (empty before the frying set is built).
    const Donut& getDonut(int k) const { return donuts[k >= 1 && k <= kDonuts ? k - 1 : 0]; }
    const FryingSet& getFryingSet() const { return set; }
    eng::Sprite* getDisc(int n) const { return n == 1 ? discs[0] : n == 2 ? discs[1] : nullptr; }
    eng::Sprite* getPopup() const { return popup; }
    int getFryerChoice() const { return fryerChoice; }
    bool isPopupOpen() const { return popupOpen; }
    int getHeldDonut() const { return holding ? held : 0; }
    // Tray spot k, 1 to 5.
    static eng::Vec2 traySpot(int k);
    // The plate's test rectangle (not scaled).
    static eng::Rect plateRect();
    // Picture `stage` (1 raw to 4 burnt) of the chosen shape's donut.
    static std::string donutPicture(int stage);

protected:
    Phase2_Part4();

    eng::Sprite* createBackground() override;
    eng::Scene* nextPartScene() override;

private:
    void chooseFryer(int choice);
    void buildFryingSet();
    void pickUp(int k);
    void release();
    void intoOil(Donut& d);
    void fryOn(Donut& d);
    eng::Vec2 fryingSpot(float touchY) const;
    eng::Vec2 plateSpot(float touchY) const;

    eng::Sprite* popup = nullptr;  // parked once a fryer is chosen
    eng::Sprite* discs[2] = {};    // the two fryers
    FryingSet set;
    Donut donuts[kDonuts];
    int fryerChoice = 0;     // 1 or 2 once chosen
    bool popupOpen = false;  // from the entry until a fryer is chosen
    int held = 1;            // the donut in hand, 1 to 5, while holding
    bool holding = false;
    eng::Vec2 heldHome;             // where the held donut was picked up
    bool burntVoicePlayed = false;  // once per visit
};
