#pragma once

#include "shell/BaseScreen.h"

class HintAnimation;

// The cooking-step skeleton that every scene of a cooking chain is built on: the screen
// skeleton plus two hint overlays, the pulsing next button that is shown when the step is
// done, the move to the next scene (`UINevigate`) and the random praise voice. `init` builds
// in a fixed order and calls the scene's own hooks (`createBackground`, `Create_PlayArea`)
// where its content belongs; each scene gives its values (table row) to the constructor.
//
// Cancelled touches end like a lift in every scene of the chains.
class PartScene : public BaseScreen {
public:
    // The next button's touch lock, UINevigate's, and how long a praise voice is busy.
    static constexpr double kNextTapLock = 10.0;
    static constexpr double kNavigateLock = 2.0;
    static constexpr double kPraiseBusy = 5.0;

    // When the keyboard listener (whose back key does nothing) comes.
    enum class KeyBack {
        Listener,        // added switched off at the build, EnableKeyBack after 1 s
        EnabledKeyBack,  // added by EnabledKeyBack, 3 s after the build
    };
    // How the next button starts.
    enum class NextButton {
        Hidden,        // opacity 0: shown when the step is done
        HiddenTagged,  // opacity 0, tag 1 (the scene counts with the tag)
        ShownTagged,   // opaque, tag 1: a chain's last scene counts its stages with it
    };
    // One row of a chain's table: what differs between the scenes of the skeleton.
    struct Values {
        const char* className = "";        // the analytics name is "NibbleMidwayFeast : " + it
        int lowerHintZ = 10;
        int levelButtonZ = 100;
        const char* openingVoice = "";     // Start_Vocal's file; empty plays nothing
        double voiceDelay = 1.0;
        NextButton nextAtStart = NextButton::Hidden;
        bool updateAtInit = false;         // scheduleUpdate after Create_PlayArea
        double playAreaDelay = 0;          // > 0: Create_PlayArea by a one-shot timer
        double fadeToNext = 0.6;           // the fade to black of UINevigate(2) and (3)
        double navigateLock = kNavigateLock;  // UINevigate's touch lock; 0: the next frame
        float backgroundScaleY = 1.25f;    // the background's tall-screen scale
        TouchLock lock = TouchLock::Listener;
        // Appreciation_Vocal's nine voices; null: kPraiseVoices.
        const char* const* praiseVoices = nullptr;
        bool overlays = true;              // the celebration layer and both hint overlays
        KeyBack keyBack = KeyBack::Listener;
        float nextButtonInset = 68.0f;     // the next button's x is the window width minus it
        bool nextButtonPulse = true;       // the next button pulses from the build on
        bool nextTapStopsAll = true;       // the next tap first stops every effect and timer
        bool tallScreenFit = true;         // applyTallScreenFit ends the build
    };

    // The praise voices of the chains, drawn by arc4random() % 9.
    static const char* const kPraiseVoices[9];

    bool init() override;
    // Default touch began: reads the touch, then the level button, then the next button.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Plays the row's opening voice as a sound effect and keeps its id.
    void Start_Vocal(float dt = 0) override;

    // The step's own sprites and tools; called by init (or its timer).
    virtual void Create_PlayArea() {}
    // Per-frame step logic; scheduled by init where the row says so.
    void update(float) override {}

    // The next-button rule: only when the touch point lies in its box, it is visible and
    // its opacity is exactly 255. Then (where the row says so) every effect, the layer's
    // actions and timers stop, the click plays, touch is locked 10 s, and the button
    // squashes before UINevigate(2).
    // Returns whether the tap was taken.
    bool tryNextButton();
    // Offers the next button: a fade to 255 over `fade` s after `delay` s.
    void showNextButton(double fade, double delay = 0);
    // 2: the next scene of the chain, 3: the previous one, each through a fade to black;
    // every effect stops and touch is locked for the row's time first (2 s). A code without
    // a scene does nothing more. Scenes whose next button does more than lead on override it.
    virtual void UINevigate(int code);
    // About half the calls play one of nine praise voices, never within 5 s of the last.
    void Appreciation_Vocal();

    // Children of the layer, null when their allocation failed (the background may be null
    // too); valid while the screen lives.
    HintAnimation* getHint() const { return hint; }
    HintAnimation* getHintUpper() const { return hintUpper; }
    eng::Sprite* getNextButton() const { return nextBtn; }
    eng::Sprite* getBackground() const { return background; }
    const Values& getValues() const { return values_; }

protected:
    explicit PartScene(const Values& values);

    // Step 7 of the build: the background (returned, stored, fitted to the tall screen)
    // and the scene's first fixed sprites. May return null.
    virtual eng::Sprite* createBackground() { return nullptr; }
    // The scenes UINevigate leads to; null where the chain has none.
    virtual eng::Scene* nextPartScene() { return nullptr; }
    virtual eng::Scene* previousPartScene() { return nullptr; }
    // Create_PlayArea by its timer, then the update where the row says so.
    void playAreaTimer(float dt = 0);

    HintAnimation* hint = nullptr;       // lower hint overlay, child at the row's z
    HintAnimation* hintUpper = nullptr;  // upper hint overlay, child at z 40
    eng::Sprite* nextBtn = nullptr;      // child at z 100
    eng::Sprite* background = nullptr;   // child of the layer, or null
    eng::Sprite* praiseTimer = nullptr;  // parked; its actions mark the praise as busy

private:
    Values values_;
};
