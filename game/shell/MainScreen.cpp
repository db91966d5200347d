/*
 * Builds the title menu and keeps it moving with actions that run on their own: the drop of the
 * switches, the swelling title, the character's idle loop and a pulse every 2.5 s. The music and
 * effects settings live outside the screen, so init applies them to the audio engine and to the
 * switch pictures, and the toggles change setting, volume and picture together. Touches go through
 * one chain in onTouchesBegan. The play button leads through tapPlay to leaveForLevelScreen, which
 * replaces the scene after a short delay.
 */
#include "shell/MainScreen.h"

#include "app/BridgeState.h"
#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "engine_ext/SkeletonHelpers.h"
#include "shell/Level_screen.h"
#include "shell/MoreAppBTNCommon.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SetAnimationAction.h"
#include "toolkit/SoundAction.h"

const char* const MainScreen::kPrivacyPolicyUrl = "https://www.ludora-games.example/privacy-policy";

namespace {

constexpr const char* kTag = "MainScreen";
constexpr const char* kTitleVoice = "MIDWAY JAMBOREE NIBBLE FEAST.mp3";
constexpr const char* kClick = "other button.mp3";
constexpr const char* kMusicOn = "mainscreen_sound_on.png";
constexpr const char* kMusicOff = "mainscreen_sound_off.png";
constexpr const char* kVoiceOn = "mainscreen_vocal_on.png";
constexpr const char* kVoiceOff = "mainscreen_vocal_off.png";
// Seconds. Serves both as the length of the spoken title at entry and as the time for which the
// title ignores further taps after one.
constexpr float kTitleVoiceLength = 2.55f;
constexpr float kTitleScale = 0.95f;

eng::SimpleAudioEngine* audio() { return eng::SimpleAudioEngine::getInstance(); }

void playEffect(const char* file) { audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

eng::Sprite* addPlain(eng::Node* parent, const char* file, const eng::Vec2& position, int z = 0) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// The application hands the address to the system browser. The request is logged too,
// so that it shows when no application is registered (a screen run on its own).
void openInBrowser(const char* url) {
    eng::logPrint(eng::LogPriority::Info, kTag, "open URL %s", url);
    if (eng::Application* app = eng::Application::getInstance()) app->openURL(url);
}

// A switch that drops in from below after 0.8 s and lands raised by 2.5 units.
void dropIn(eng::Sprite* button, const eng::Vec2& place) {
    // Overrides the position given at creation. With RY at 1 the voice switch starts at 960 - 1500
    // = -540, below the lower edge. The drop ends after 0.8 + 1.0 = 1.8 s, before the first pulse
    // at 2.5 s.
    button->setPosition(place.x, place.y - 1500.0f * ScreenRatio::RY());
    button->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.8),
        eng::EaseBounceOut::create(
            eng::MoveTo::create(1.0, eng::Vec2(place.x, place.y + 2.5f * I5_Height))),
        nullptr));
}

// Both scales are absolute, so repeated pulses cannot add up and the button ends at r. The longest
// run, 0.4 s of delay plus 0.4 s of scaling, is over well before the next call 2.5 s later.
void pulse(eng::Node* button, double delay) {
    const float r = ScreenRatio::R();
    button->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                            eng::ScaleTo::create(0.2, 1.1f * r),
                                            eng::ScaleTo::create(0.2, r), nullptr));
}

}  // namespace

bool MainScreen::init() {
    if (!BaseScreen::init()) return false;
    reportScreen("OpeningCanvas : MainScreen");
    hidePromotion();
    addCelebrationLayer(100);

    // Starts even when the music setting is off; the volume set further down silences it. That way
    // toggleMusic can bring the music back by volume alone, without restarting the track.
    audio()->playBackgroundMusic("main screen.mp3", true);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                    SoundAction::create(kTitleVoice, kTitleVoiceLength, 0), nullptr));
    // With both page flags cleared, the level select opened from here starts on page 1.
    lvl_next[1] = false;
    lvl_next[2] = false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    background = addPlain(this, "mainscreen_bg.png", eng::Vec2(win.width / 2, win.height / 2));
    curtain = addPlain(this, "mainscreen_cartian.png", eng::Vec2(384, 932 + 2.8f * I5_Height));
    table = addPlain(this, "mainscreen_table.png", eng::Vec2(384, 193 - 2.8f * I5_Height));

    character = skel::SkeletonAnimation::createWithJsonFile("Nibbles_UI.json", "Nibbles_UI.atlas", 1);
    character->setPosition(458, -2.8f * I5_Height);
    addChild(character);
    character->setAnimation(1, "Idle_EB", true);
    // The loop begins with a wait, so Idle_EB has to be playing already. Each delay lasts as long
    // as the animation then running, which makes the two take turns without cutting either short.
    character->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(GetAnimationDuration(character, "Idle_EB")),
        SetAnimationAction::create(character, "Idle", true),
        eng::DelayTime::create(GetAnimationDuration(character, "Idle")),
        SetAnimationAction::create(character, "Idle_EB", true), nullptr)));
    PrintAllAnimation(character);

    machine = addPlain(this, "mainscreen_machine.png", eng::Vec2(682, 240 - 2.8f * I5_Height));

    title = addPlain(this, "mainscreen_title.png", eng::Vec2(426, 810));
    title->setScale(kTitleScale);
    title->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0),
        eng::EaseBounceOut::create(
            eng::MoveTo::create(1.2, eng::Vec2(426 * rx, 810 * ry + 2.0f * I5_Height))),
        eng::JumpTo::create(0.5, eng::Vec2(426 * rx, 810 * ry + I5_Height), 25, 2), nullptr));
    // Read after setScale, so that the swelling starts from the title's real scale: from 0.95 it
    // goes to 0.85 wide and 1.05 high, then back. This loop touches only the scale and can run
    // beside the entry movement, which touches only the position.
    const float sx = title->getScaleX();
    const float sy = title->getScaleY();
    title->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(2.0), eng::ScaleTo::create(1.5, sx - 0.1f, sy + 0.1f),
        eng::ScaleTo::create(1.5, sx, sy), eng::DelayTime::create(2.0), nullptr)));

    playBtn = addPlain(this, "mainscreen_playbtn.png", eng::Vec2(375, 586));

    // One setting decides both the volume and the picture, so they agree from the first frame. The
    // same holds for the music switch below.
    audio()->setEffectsVolume(effects ? 1.0f : 0.0f);
    vocalBtn = addPlain(this, effects ? kVoiceOn : kVoiceOff, eng::Vec2(60, 960));
    dropIn(vocalBtn, eng::Vec2(60, 960));
    audio()->setBackgroundMusicVolume(music ? 1.0f : 0.0f);
    soundBtn = addPlain(this, music ? kMusicOn : kMusicOff, eng::Vec2(60, 862));
    dropIn(soundBtn, eng::Vec2(60, 862));

    runAction(eng::Sequence::create(eng::DelayTime::create(0.6), eng::CallFunc::create([]() {
                                        demoClass::ZOQPromotion_ShowHomeScreenPopup(true);
                                        demoClass::ZOQPromotion_ShowMoreButton();
                                    }),
                                    nullptr));

    addKeyListener(1.0);
    addTouchListener();
    // The level select's back key leaves with the dispatcher off.
    Touch_Enable();

    applyTallScreenFit(background, 1.26f);
    schedule(schedule_selector(MainScreen::Button_Effects), 2.5);

    privacyLabel = eng::Label::createWithTTF("Privacy Policy", "GROBOLD.ttf", 28);
    privacyLabel->setTextColor(eng::Color4B::BLACK);
    privacyLabel->enableBold();
    privacyLabel->setPosition(110, win.height / 2 + 120);
    addChild(privacyLabel, 20);

    // The screen works without this button if creation fails. It has a touch listener of its own,
    // so the chain in onTouchesBegan does not test for it.
    moreApp = MoreAppBTNCommon::create();
    if (moreApp) {
        addChild(moreApp, 1);
        moreApp->setButtonPosition(eng::Vec2(win.width - 65, 170));
    }
    return true;
}

// The first hit in the chain wins and the touch is claimed in any case. Only the title looks at
// the background's delay; the privacy label, the switches and the play button answer while it
// runs. A tap on a busy title ends there and is not passed on to the play button.
bool MainScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (isTouched(privacyLabel)) {
        openInBrowser(kPrivacyPolicyUrl);
    } else if (isTouched(soundBtn)) {
        toggleMusic();
    } else if (isTouched(vocalBtn)) {
        toggleVoice();
    } else if (isTouched(title)) {
        if (background->getNumberOfRunningActions() == 0) tapTitle();
    } else if (isTouched(playBtn)) {
        tapPlay();
    }
    return true;
}

void MainScreen::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::KEY_BACK) demoClass::getInstance();
}

void MainScreen::toggleMusic() {
    playEffect(kClick);
    background->runAction(eng::DelayTime::create(0.5));
    // A value of 1 becomes 0 and any other value becomes 1. The track keeps playing at volume 0.
    music = music == 1 ? 0 : 1;
    audio()->setBackgroundMusicVolume(music ? 1.0f : 0.0f);
    soundBtn->setTexture(music ? kMusicOn : kMusicOff);
}

void MainScreen::toggleVoice() {
    playEffect(kClick);
    background->runAction(eng::DelayTime::create(0.5));
    // This is the engine's volume for effects in general, so it covers the click sounds as well as
    // the voice.
    effects = effects == 1 ? 0 : 1;
    audio()->setEffectsVolume(effects ? 1.0f : 0.0f);
    vocalBtn->setTexture(effects ? kVoiceOn : kVoiceOff);
}

// The five turns take 5 * 0.2 = 1.0 s and end at angle 0. The 2.55 s delay on the background
// outlasts them, so swings from two taps cannot overlap and the voice is not started over itself.
void MainScreen::tapTitle() {
    background->runAction(eng::DelayTime::create(kTitleVoiceLength));
    playEffect(kTitleVoice);
    title->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.2, -10), eng::RotateTo::create(0.2, 10), eng::RotateTo::create(0.2, -5),
        eng::RotateTo::create(0.2, 5), eng::RotateTo::create(0.2, 0), nullptr));
}

void MainScreen::tapPlay() {
    const float r = ScreenRatio::R();
    playEffect(kClick);
    background->runAction(eng::DelayTime::create(2.0));
    playEffect("PARTICLE 1.mp3");
    playBtn->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5, 0.7f * r), eng::ScaleTo::create(0.5, r), nullptr),
        eng::RotateBy::create(1.0, 360), nullptr));
    // Keeps a second tap from queuing another change of scene during the 0.5 s wait.
    // Level_screen::init turns touches on again.
    Touch_Disable();
    audio()->stopBackgroundMusic();
    if (celebration) celebration->ResetParticle(false, playBtn->getPosition(), 0);
    // The action runs on this layer, so the captured pointer is still valid when the callback
    // fires.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                    eng::CallFunc::create([this]() { leaveForLevelScreen(); }),
                                    nullptr));
}

void MainScreen::leaveForLevelScreen() {
    // The fade normally takes 0.5 s; when the full-screen ad is requested first, it is cut to 0.1
    // s.
    double fade = 0.5;
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        fade = 0.1;
    }
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(fade, Level_screen::createScene()));
}

void MainScreen::Button_Effects(float) {
    // Which of the three buttons pulses 0.2 s after the others.
    const unsigned pick = eng::arc4random() % 3;
    pulse(vocalBtn, pick == 1 ? 0.4 : 0.2);
    pulse(soundBtn, pick == 0 ? 0.4 : 0.2);
    pulse(playBtn, pick == 2 ? 0.4 : 0.2);
}
