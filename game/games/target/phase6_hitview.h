#pragma once

#include <cstdint>

#include "games/target/MiniGameShell.h"
#include "shell/BaseScreen.h"

namespace eng {
class Label;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace eng

// Level 10, darts: one stage of five per scene. Five darts, each thrown by touching the hand
// that holds it and swiping up over the open hand; a straight swipe lands where a random
// draw says, a hit fills the bar by 30 or 25. The stage is judged once, at the fifth dart,
// at the end of the 20 s countdown, or in stage 5 at a swipe made with the bar above 90:
// full, the next stage's scene (after stage 5 the introduction of level 11); otherwise
// the fail popup, whose replay rebuilds the same stage. `p6_levelNo` carries the stage.
class phase6_hitview : public BaseScreen {
public:
    BASESCREEN_FACTORY(phase6_hitview)

    // The landing index (1 to 32) of a straight throw in `stage` for the 32-bit draw `r`:
    // 1-29 a marker, 30 over the top, 31 and 32 beside the target.
    static int landingIndexFor(int stage, uint32_t r);
    // What a hit at the landing index adds to the bar: 30 for 1-14, 25 for 15-29, else 0.
    static float barBonus(int landingIndex);

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // The throw.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- timers and steps (each scheduled on the layer) ----------------------------------
    // Hands the dart in play over to the throwing hand; with none left, shows "0".
    void moveDarts(float dt = 0);
    // The countdown, every 1 s; at 0 it stops and asks for the stage check 1 s later.
    void TimerMethod(float dt = 0);
    // A throw may start.
    void touchOn(float dt = 0);
    // Hides the open hand, shows the closed hand and the extra hand.
    void displayCloseHand(float dt = 0);
    // A hit's bar gain, particles and sound, 1 s after the throw.
    void displayParticles(float dt = 0);
    // Puts the thrown dart away and calls for the next, 1.5 s after the throw.
    void makeHitDartFalse(float dt = 0);
    // A miss voice, by a random draw AND 3.
    void incorrect_Sound(float dt = 0);
    // A praise voice, by a random draw mod 3.
    void appreciation_Sound(float dt = 0);
    // The dart in play goes behind the target (z-order 1).
    void decreaseOrder();
    // Judges the stage, once per scene: lost, the popup; won, the next stage or the end.
    void checkScore(float dt = 0);
    // The same stage again through a 1.5 s fade (the popup's replay).
    void nextLevel(float dt = 0);
    // After the last stage: the introduction of level 11 through a 0.1 s fade.
    void navigate_levelScreen(float dt = 0);
    // The popup's items: 3 replays this stage; the others as every frame game.
    void level_Fail_Bg(eng::Ref* sender);

    // --- state read by tests -------------------------------------------------------------
    int getDartCursor() const { return dartCursor; }
    bool isThrowReady() const { return throwReady; }
    bool hasTouchedHand() const { return touchedHand; }
    bool hasSwipedOverHand() const { return swipedOverHand; }
    bool isStageDecided() const { return stageDecided; }
    int getLandingIndex() const { return landingIndex; }
    int getSecondsLeft() const { return secondsLeft; }
    // Landing point 1 to 32, as last written; (0, 0) outside.
    eng::Vec2 getLandingPoint(int index) const;
    // Dart 1 to 5, marker 1 to 29; null outside. Owned by the scene.
    eng::Sprite* getDart(int number) const;
    eng::Sprite* getMarker(int number) const;
    eng::Sprite* getTarget() const { return target; }
    eng::Sprite* getBoard(int number) const { return number == 1 ? board1 : board2; }
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getOpenHand() const { return openHand; }
    eng::Sprite* getClosedHand() const { return closedHand; }
    eng::Sprite* getExtraHand() const { return extraHand; }
    eng::Sprite* getAimHint() const { return aimHint; }
    eng::Label* getStageLabel() const { return stageLabel; }
    eng::Label* getDartsLeftLabel() const { return dartsLeftLabel; }
    eng::Label* getDistanceLabel(int board) const {
        return board == 1 ? distanceLabel1 : distanceLabel2;
    }
    eng::ProgressTimer* getScoreBar() const { return scoreBar; }
    const MiniGameShell::Countdown& getCountdown() const { return countdown; }
    const MiniGameShell::FailPopup& getFailPopup() const { return failPopup; }
    eng::Sprite* getPauseButton() const { return pauseBtn; }

protected:
    phase6_hitview() = default;

private:
    void addScene();
    void addDartsAndMarkers();
    void setUpStage();
    void releaseHand();
    void straightThrow(eng::Sprite* dart);
    void sidewaysThrow(eng::Sprite* dart, bool toTheRight);
    eng::Sprite* dartInPlay() const;

    // Children of the layer (the markers of the target, the labels of their parents).
    eng::Sprite* background = nullptr;
    eng::Sprite* target = nullptr;
    eng::Sprite* board1 = nullptr;
    eng::Sprite* board2 = nullptr;
    eng::Label* distanceLabel1 = nullptr;
    eng::Label* distanceLabel2 = nullptr;
    eng::Label* stageLabel = nullptr;
    eng::Label* dartsLeftLabel = nullptr;
    eng::Sprite* darts[5] = {};
    eng::Sprite* markers[29] = {};
    eng::Sprite* openHand = nullptr;
    eng::Sprite* closedHand = nullptr;
    eng::Sprite* extraHand = nullptr;
    eng::Sprite* aimHint = nullptr;
    eng::Sprite* pauseBtn = nullptr;  // never shown
    eng::ProgressTimer* scoreBar = nullptr;
    eng::ParticleSystem* hitParticle = nullptr;    // the last hit's; stays with the scene
    eng::ParticleSystem* stageParticle = nullptr;  // a won stage's
    MiniGameShell::ProgressBar bar;
    MiniGameShell::Countdown countdown;
    MiniGameShell::FailPopup failPopup;

    int dartCursor = 1;  // the dart in play, 1 to 5; 0 after the fifth
    bool throwReady = false;
    bool touchedHand = false;     // a touch once began on the closed hand; kept all stage
    bool swipedOverHand = false;  // cleared by every throw
    bool stageDecided = false;    // the stage check has run: nothing is thrown or judged again
    eng::Vec2 startPoint;
    eng::Vec2 currentPoint;
    int landingIndex = 0;
    int secondsLeft = 20;
    eng::Vec2 landingPoints[33];  // 1 to 32
};
