#pragma once

#include "engine/base/Geometry.h"
#include "shell/BaseScreen.h"

// The cross-promotion button that the main menu and the level select add (at z 1) and then
// place. It stays hidden (no picture, zero-size bounds, invisible) until the Java side has
// allowed it (isMoreAppShowFromService) and MoreAppPath names an existing file; it polls every
// frame for that, then shows the picture and stops polling for good. A tap on it is reported
// to the Java side. No keyboard listener; touches are claimed but never swallowed.
class MoreAppBTNCommon : public BaseScreen {
public:
    BASESCREEN_FACTORY(MoreAppBTNCommon)

    // Where the button waits before its owner places it.
    static constexpr float kParking = 100000.0f;
    static constexpr int kButtonZ = 20;

    bool init() override;
    // The poll: nothing until the flag is set; then, once the picture exists, shows it.
    void update(float dt) override;
    // A tap on the shown button calls the Java side's click listener; always claims.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Records the touch point and logs it.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Places the button, in this layer's space.
    void setButtonPosition(const eng::Vec2& position);
    // A child of the layer; valid while it lives.
    eng::Sprite* getButton() const { return imgMoreAppBTN; }

protected:
    MoreAppBTNCommon() = default;

private:
    eng::Sprite* imgMoreAppBTN = nullptr;
};
