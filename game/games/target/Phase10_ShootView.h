#pragma once

#include "games/target/MiniGameShell.h"
#include "shell/BaseScreen.h"

namespace eng {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace eng

// Level 11, skeet shooting: one stage of five per visit (`Phase10_Level_Count`). For 40 s a
// dish from each side is launched at every interval; dragging aims the gun and moves the
// crosshair, a touch shoots where the crosshair stood (the first touch only arms the gun).
// Each hit adds 15 to the bar; a hit that finds it at 95 or more wins. When the clock runs
// out below 100, the fail popup. After a win, the pulsing level button leads away.
class Phase10_ShootView : public BaseScreen {
public:
    BASESCREEN_FACTORY(Phase10_ShootView)

    static constexpr int kDishes = 10;  // on each side

    bool init() override;
    // A shot when the gun is armed, then the re-aim; the level button first.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Aims.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Only records the touch.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- stage, timers and steps -----------------------------------------------------------
    // Sets the stage up: clock, bar, dishes at their starts, the launches by the stage.
    void level_Count();
    // One launch: the next right dish, then the next left dish.
    void move_Dish(float dt = 0);
    // One tick of the clock; at 0 below a full bar, the fail popup.
    void time_Count(float dt = 0);
    // Arms the gun (this scene's own, not the touch listener's switch).
    void EnableTouch(float dt = 0);
    // Lets a gated shot voice play again.
    void SFX_Vocal_Enable_Method(float dt = 0);
    // The win celebration.
    void Navigate_To_Level(float dt = 0);
    void appreciation_Vocal();
    void wrong_Vocal();
    // The popup's items: 3 replays this stage; the others as every frame game.
    void level_Fail_Bg(eng::Ref* sender);

    // --- state read by tests -------------------------------------------------------------
    int getSecondsLeft() const { return secondsLeft; }
    int getNextLeftDish() const { return nextLeftDish; }
    int getNextRightDish() const { return nextRightDish; }
    bool isGunArmed() const { return gunArmed; }
    bool isVoiceAllowed() const { return voiceAllowed; }
    // Set up and neither won nor lost yet.
    bool isStageLive() const { return stageLive; }
    // Dish 1 to 10 of a side; null outside. Owned by the scene.
    eng::Sprite* getLeftDish(int number) const;
    eng::Sprite* getRightDish(int number) const;
    eng::Sprite* getGun() const { return gun; }
    eng::Sprite* getCrosshair() const { return crosshair; }
    eng::Sprite* getSky() const { return sky; }
    eng::Sprite* getBackground() const { return background; }
    eng::ParticleSystem* getMuzzleFlash() const { return muzzleFlash; }
    eng::ParticleSystem* getConfetti() const { return confetti; }
    eng::ProgressTimer* getScoreBar() const { return bar.fill; }
    const MiniGameShell::Countdown& getCountdown() const { return countdown; }
    const MiniGameShell::FailPopup& getFailPopup() const { return failPopup; }

protected:
    Phase10_ShootView() = default;

private:
    void addScene();
    void launch(eng::Sprite* dish, bool fromTheLeft);
    void parkDishes();
    // Turns and stretches the gun towards (x, y) and moves the crosshair, for x strictly
    // between minX and maxX.
    void aim(const eng::Vec2& touch, float minX, float maxX);
    void recoil();
    void crack(eng::Sprite* dish);
    void leftHit(eng::Sprite* dish);
    void rightHit(eng::Sprite* dish);
    void stageWon(bool byLeftHit);

    // Children of the layer.
    eng::Sprite* sky = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* gun = nullptr;
    eng::ParticleSystem* muzzleFlash = nullptr;  // child of the gun
    eng::Sprite* crosshair = nullptr;
    eng::Sprite* leftDishes[kDishes] = {};
    eng::Sprite* rightDishes[kDishes] = {};
    eng::ParticleSystem* confetti = nullptr;
    MiniGameShell::ProgressBar bar;
    MiniGameShell::Countdown countdown;
    MiniGameShell::FailPopup failPopup;

    int secondsLeft = 0;
    int nextLeftDish = 1;
    int nextRightDish = 1;
    bool gunArmed = false;
    bool voiceAllowed = true;
    bool stageLive = false;  // hits count only while the stage runs
    int aimTouchY = 0;       // the touch's y and the crosshair's y at the last shot
    int aimCrossY = 0;
    double lastShotSound = -1e9;  // engine time of the last "shoot.mp3"
};
