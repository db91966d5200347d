#pragma once

#include "engine/base/Geometry.h"
#include "levels/chain/PartScene.h"

namespace eng {
class Sprite;
}

namespace snowcone {
class ChoicePanel;
}

// What the middle scenes of the snow cone (cone, shape, juice bands) share on the cooking-step
// skeleton: the listener lock, the bowl background, an opening voice that locks touch for 2 s,
// a level button at z 5 that leaves playing sounds running, the 0.8 s fade to the next part,
// and the two-a-page choice panel's arrows and choice.
class SnowConeStep : public PartScene {
public:
    static constexpr double kVoiceLock = 2.0;
    static constexpr double kPageLock = 0.5;
    static constexpr double kChoiceLock = 2.0;

    // A middle scene's row: its class name and opening voice.
    static Values stepRow(const char* className, const char* openingVoice);

    // Locks touch for 2 s and plays the row's opening voice.
    void Start_Vocal(float dt = 0) override;

protected:
    explicit SnowConeStep(const Values& values) : PartScene(values) {}

    // "Bowl_view_Bg.png" in the middle of the window.
    eng::Sprite* createBackground() override;
    // The level button's way out with every playing sound kept; whether it was touched.
    bool tryLevelButtonKeepingSounds();
    // The arrows, previous first: each at 255 under the touch clicks and turns the page.
    void tryPanelArrows(snowcone::ChoicePanel& panel);
    // A page turn and its 0.5 s lock.
    void turnPage(snowcone::ChoicePanel& panel, bool forward);
    // Item n taken: the click, a 2 s lock, the other items parked, every item at 250 (none can
    // be taken again), item n to the middle while growing to 1 in 0.5 s and on to `rest` in
    // 1 s, and the arrows gone at once (the next to the left, the previous to the right).
    void takeChoice(snowcone::ChoicePanel& panel, int n, const eng::Vec2& rest);
};
