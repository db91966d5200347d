#pragma once

// What the frame, darts and skeet tests share on top of the screen fixture: pictures of
// chosen sizes for everything the games hit-test, the particle systems they start, the wait
// for a fade and the store.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "tests/game/shell/IntroFixture.h"
#include "tests/support/EmitterPlist.h"

namespace tg {

class TargetFixture : public sh3::IntroFixture {
protected:
    void SetUp() override {
        IntroFixture::SetUp();
        // The frame.
        picture("PopUp_Bg.png", 500, 400);
        picture("Complete_PopupBg.png", 500, 400);
        picture("Common_Level_Fail_popup.png", 400, 300);
        picture("Setting_Rply.png", 80, 80);
        picture("Common_Timer.png", 90, 90);
        picture("common_progress-bar.png", 40, 400);
        picture("common_progress-bar-in.png", 30, 380);
        // Darts: the hands are 150 x 150 boxes around (512, 100) and (512, 40).
        picture("phase6_target.png", 500, 500);
        picture("phase6_board.png", 150, 200);
        picture("phase6_close-hand.png", 150, 150);
        picture("phase6_open-hand.png", 150, 150);
        picture("extra_hand.png", 100, 100);
        picture("IndicationHand.png", 80, 80);
        picture("phase6_dartsHit1.png", 40, 120);
        picture("fire.png", 20, 20);
        // Skeet: a gun 400 high stretches between 0.6 and 1 for touches 222 to 370 away.
        picture("phase10_gun.png", 120, 400);
        picture("phase10_hint.png", 60, 60);
        picture("phase10_disk.png", 100, 60);
        // Particle systems the tests watch start and stop.
        writeFile("Prtcl_Gun_Shoot.plist", emitterPlist(0.2));
        writeFile("Complete_Particle.plist", emitterPlist(-1));
        writeFile("prtcl_dish_crack.plist", emitterPlist(0.5));
    }

    double untilFade(double limit) { return untilTransition<eng::TransitionFade>(limit); }
    double fadeDuration() const {
        auto* fade = dynamic_cast<eng::TransitionFade*>(running());
        return fade ? fade->getDuration() : -1;
    }

    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
};

}  // namespace tg
