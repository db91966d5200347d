/*
 * Builds the praise overlay and leads out of it through one of two buttons. init lays out the
 * sprites and an empty label, then start_story fills the label and plays the voice for
 * RunningLevel. A touch reaches goToLevels or replay through onTouchesBegan, and both call leave,
 * which silences the overlay and sets the flag that bars a second press. The scene change comes
 * after leave: delayed for Levels, at once for Replay.
 */
#include "shell/welldone.h"

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"

namespace {

constexpr const char* kScreenName = "tinytumblecrechesroom : welldone";
constexpr const char* kFont = "Cleopatr_0.ttf";
constexpr uint8_t kIdle = 255;
// One step below full opacity looks the same on screen but marks the button as pressed;
// onTouchesBegan compares the replay button with kIdle.
constexpr uint8_t kPressed = 254;
constexpr double kLevelsDelay = 0.3;
constexpr double kLevelsFade = 0.1;
constexpr double kReplayFade = 1.0;
constexpr double kReplayGuard = 2.0;

struct Praise {
    const char* text;
    float fontSize;
    const char* voice;
    float length;
};

// Levels 1 to 6.
const Praise kPraise[] = {
    {"Excellent!! Donuts are looking too good for the party. Well Done.", 28,
     "Excellent!! Donuts are looking too good for the party. Well Done.mp3", 5.19f},
    {"Excellent! You have made a perfect snow cone for the party.", 37,
     "Excellent! You have made a perfect snow cone for the party.mp3", 3.99f},
    {"Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.", 35,
     "Oh yummy!! You have made a perfect cotton candy for the nibble midway feast.mp3", 5.32f},
    {"Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.", 28,
     "Great job. Milk-shakes are ready for the guests of Nibble Midway Feast.mp3", 4.8f},
    {"Superb!! Flavored Pop corns are ready. You did a nice work.", 28,
     "Superb!! Flavored Pop corns are ready. You did a nice work.mp3", 5.3f},
    {"Great!! You have made some tasty cup cakes. Keep it up.", 28,
     "Great!! You have made some tasty cup cakes. Keep it up.mp3", 4.05f},
};
// Taken from the table, so a new row widens the range that start_story accepts.
constexpr int kPraisedLevels = int(sizeof(kPraise) / sizeof(kPraise[0]));

void playPlain(const char* file) {
    eng::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The parent keeps the sprite alive; the returned pointer is good only as long as the sprite stays
// its child.
eng::Sprite* addSprite(eng::Node* parent, const char* file, const eng::Vec2& at, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

bool welldone::init() {
    if (!BaseScreen::init()) return false;
    reportScreen(kScreenName);
    hidePromotion();
    addKeyListener(1.0);
    addTouchListener(true);

    playPlain("Well-done.mp3");

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backdrop = addSprite(this, "Complete_PopupBg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    backdrop->setScale(2.5f);
    rays = addSprite(this, "welldone_rays.png", eng::Vec2(374, 616), 1);
    // One full turn takes 15 s, which is 24 degrees a second, and goes on without end.
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(15.0, 360.0f)));
    panel = addSprite(this, "welldone_bg.png", eng::Vec2(384, 513), 2);
    panel->setScale(0.8f);
    levelsBtn = addSprite(this, "level_btn.png", eng::Vec2(311, 285), kButtonZ);
    replayBtn = addSprite(this, "GameOver_Replay.png", eng::Vec2(462, 287), kButtonZ);

    praiseLabel = eng::Label::createWithTTF("", kFont, 50);
    praiseLabel->setPosition(387 * ScreenRatio::RX(), 680 * ScreenRatio::RY());
    praiseLabel->setColor(eng::Color3B(0, 0, 255));
    praiseLabel->setTextColor(eng::Color4B(0, 0, 255, 255));
    praiseLabel->setAlignment(eng::TextHAlignment::LEFT);
    // The anchor is the middle of the top edge, so the 400 by 500 text box hangs down from the
    // position.
    praiseLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    praiseLabel->setDimensions(400, 500);
    addChild(praiseLabel, kLabelZ);

    // Must follow the creation of the label, which start_story uses without a null check.
    start_story();
    return true;
}

void welldone::start_story() {
    // Levels count from 1 and rows from 0: level 3 reads kPraise[2], the cotton candy. Outside 1
    // to 6 the label stays empty and no voice plays, but the overlay and its buttons still work.
    if (RunningLevel < 1 || RunningLevel > kPraisedLevels) return;
    const Praise& p = kPraise[RunningLevel - 1];
    praiseText = p.text;
    praiseLabel->setString(praiseText);
    praiseLabel->setSystemFontSize(p.fontSize);
    // Runs on the layer itself, so the stopAllActions in leave also ends this action.
    runAction(SoundAction::create(p.voice, p.length, 0));
}

bool welldone::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Checked before the buttons, so the first press decides; the touch is still claimed.
    if (leaving) return true;
    if (isTouched(levelsBtn)) {
        goToLevels();
    } else if (isTouched(replayBtn) && replayBtn->getOpacity() == kIdle &&
               backdrop->getNumberOfRunningActions() == 0) {
        replay();
    }
    return true;
}

void welldone::goToLevels() {
    levelsBtn->setOpacity(kPressed);
    // leave must come before runAction: it stops the layer's actions, so called later it would
    // cancel the delayed scene change and strand the player on an overlay that takes no more
    // presses.
    leave(levelsBtn);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kLevelsDelay), eng::CallFunc::create([]() {
            demoClass::ShowFullScreenAd();
            eng::Director::getInstance()->replaceScene(
                eng::TransitionFade::create(kLevelsFade, Level_screen::createScene()));
        }),
        nullptr));
}

void welldone::replay() {
    // Runs on the backdrop and not on the layer, so the stopAllActions in leave doesn't cut it
    // short. While it runs, the backdrop's action count is above 0, which onTouchesBegan also
    // tests before a replay.
    backdrop->runAction(eng::DelayTime::create(kReplayGuard));
    replayBtn->setOpacity(kPressed);
    leave(replayBtn);
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kReplayFade, IntroductionScreen::createScene()));
}

void welldone::leave(eng::Sprite* button) {
    // Comes before the click cue below, which would otherwise be cut off together with the jingle
    // and the voice.
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    stopAllActions();
    unscheduleAllCallbacks();
    playPlain("other button.mp3");
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2, 0.9f),
                                            eng::ScaleTo::create(0.2, 1.0f), nullptr));
    DisableKeyBack();
    // The listener stays on, swallowing, but takes no further button: switched off, it would
    // let taps through to the scene below until the scene goes.
    leaving = true;
}
