#pragma once

#include <string>

#include "shell/BaseScreen.h"

namespace eng {
class Label;
}

// The praise overlay that ends a cooking level (RunningLevel 1 to 6): jingle, the level's
// praise text and voice on a panel with turning rays, and two buttons, Levels (interstitial,
// then the level select) and Replay (the level's introduction again). The caller sets
// RunningLevel, makes the overlay (create(), or new + init + autorelease) and adds it on top
// of its own layer at kOverlayZ. It swallows every touch while it is up, so the scene below
// gets none. Listener lock family.
class welldone : public BaseScreen {
public:
    BASESCREEN_FACTORY(welldone)

    // Where the callers add the overlay.
    static constexpr int kOverlayZ = 10000;
    static constexpr int kButtonZ = 100;
    static constexpr int kLabelZ = 500;

    welldone() = default;

    // Builds the overlay and starts the jingle and the praise of RunningLevel.
    bool init() override;
    // The praise of RunningLevel 1 to 6: text, font size and voice; other levels change
    // nothing.
    void start_story();
    // The two buttons; every touch is claimed.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    // Children of the overlay; valid while it lives.
    eng::Sprite* getBackdrop() const { return backdrop; }
    eng::Sprite* getRays() const { return rays; }
    eng::Sprite* getPanel() const { return panel; }
    eng::Sprite* getLevelsButton() const { return levelsBtn; }
    eng::Sprite* getReplayButton() const { return replayBtn; }
    eng::Label* getPraiseLabel() const { return praiseLabel; }
    // Empty until start_story finds a praise for RunningLevel.
    const std::string& getPraiseText() const { return praiseText; }

private:
    void goToLevels();
    void replay();
    // The part both buttons share: sounds and the layer's actions and timers stop, the
    // click cue, the button's press, the keyboard listener off.
    void leave(eng::Sprite* button);

    eng::Sprite* backdrop = nullptr;
    eng::Sprite* rays = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* levelsBtn = nullptr;
    eng::Sprite* replayBtn = nullptr;
    eng::Label* praiseLabel = nullptr;
    std::string praiseText;
    bool leaving = false;  // a button has been pressed; later touches are swallowed unused
};
