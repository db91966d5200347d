#include "levels/chain/PartScene.h"

#include <string>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kNextButtonFile = "next.png";
constexpr const char* kPraiseTimerFile = "ph2_part6_bg.png";
constexpr int kNextButtonZ = 100;
constexpr int kUpperHintZ = 40;
constexpr int kCelebrationZ = 100;
constexpr double kKeyBackAfter = 1.0;
constexpr double kEnabledKeyBackAfter = 3.0;
constexpr double kSquash = 0.3;

eng::SimpleAudioEngine* audio() { return eng::SimpleAudioEngine::getInstance(); }

// Nothrow allocation, init and autorelease; null when either fails.
HintAnimation* makeHint() {
    auto* layer = new (std::nothrow) HintAnimation();
    if (!layer) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

const char* const PartScene::kPraiseVoices[9] = {
    "Nice.mp3",      "Good job.mp3", "good.mp3",      "Great.mp3", "Great work.mp3",
    "Fantastic job.mp3", "Welldone.mp3", "Wonderful.mp3", "wow.mp3",
};

PartScene::PartScene(const Values& values) : BaseScreen(values.lock), values_(values) {}

bool PartScene::init() {
    if (!BaseScreen::init()) return false;
    reportScreen(std::string("NibbleMidwayFeast : ") + values_.className);
    hidePromotion();
    if (values_.keyBack == KeyBack::Listener) addKeyListener(kKeyBackAfter);
    else scheduleEnabledKeyBack(kEnabledKeyBackAfter);
    addTiltListener();
    addTouchListener(false, CancelledTouch::AsEnded);

    if (values_.overlays) {
        addCelebrationLayer(kCelebrationZ);
        if ((hint = makeHint())) addChild(hint, values_.lowerHintZ);
        if ((hintUpper = makeHint())) addChild(hintUpper, kUpperHintZ);
    }
    addLevelButton(eng::Vec2(kLevelButtonX, 950.0f + 2.6f * I5_Height), values_.levelButtonZ);

    background = createBackground();
    scheduleStartVocal(values_.voiceDelay);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    nextBtn = eng::Sprite::create(kNextButtonFile);
    nextBtn->setPosition(win.width - values_.nextButtonInset, win.height / 2.0f);
    addChild(nextBtn, kNextButtonZ);
    if (values_.nextAtStart != NextButton::ShownTagged) nextBtn->setOpacity(0);
    if (values_.nextAtStart != NextButton::Hidden) nextBtn->setTag(1);
    if (values_.nextButtonPulse) ScaleInOutEffect(nextBtn);

    if (values_.playAreaDelay > 0) {
        scheduleOnce(schedule_selector(PartScene::playAreaTimer), values_.playAreaDelay);
    } else {
        Create_PlayArea();
        if (values_.updateAtInit) scheduleUpdate();
    }
    if (values_.tallScreenFit) applyTallScreenFit(background, values_.backgroundScaleY);
    return true;
}

void PartScene::playAreaTimer(float) {
    Create_PlayArea();
    if (values_.updateAtInit) scheduleUpdate();
}

bool PartScene::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (tryLevelButton()) return true;
    tryNextButton();
    return true;
}

void PartScene::Start_Vocal(float) {
    if (!values_.openingVoice || !*values_.openingVoice) return;
    vocalId = audio()->playEffect(values_.openingVoice, false, 1.0f, 0.0f, 1.0f);
}

bool PartScene::tryNextButton() {
    if (!nextBtn || !nextBtn->isVisible() || nextBtn->getOpacity() != 255 || !isTouched(nextBtn))
        return false;
    if (values_.nextTapStopsAll) {
        audio()->stopAllEffects();
        stopAllActions();
        unscheduleUpdate();
        unscheduleAllCallbacks();
    }
    TapSound();
    Touch_Method(static_cast<float>(kNextTapLock));
    nextBtn->stopAllActions();
    nextBtn->runAction(eng::Sequence::create(
        eng::ScaleTo::create(kSquash, 0.95f), eng::ScaleTo::create(kSquash, 1.0f),
        eng::CallFunc::create([this]() { UINevigate(2); }), nullptr));
    return true;
}

void PartScene::showNextButton(double fade, double delay) {
    if (!nextBtn) return;
    nextBtn->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                             eng::FadeTo::create(fade, 255), nullptr));
}

void PartScene::UINevigate(int code) {
    audio()->stopAllEffects();
    Touch_Method(static_cast<float>(values_.navigateLock));
    eng::Scene* target = code == 2 ? nextPartScene() : code == 3 ? previousPartScene() : nullptr;
    if (!target) return;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(values_.fadeToNext, target));
}

void PartScene::Appreciation_Vocal() {
    if (!praiseTimer) {
        praiseTimer = eng::Sprite::create(kPraiseTimerFile);
        praiseTimer->setPosition(100000.0f, 100000.0f);
        addChild(praiseTimer);
    }
    if (eng::rand() % 2 == 0) return;
    if (praiseTimer->getNumberOfRunningActions() > 0) return;
    praiseTimer->runAction(eng::DelayTime::create(kPraiseBusy));
    const uint32_t pick = eng::arc4random() % 9;
    const char* const* voices = values_.praiseVoices ? values_.praiseVoices : kPraiseVoices;
    vocalId = audio()->playEffect(voices[pick], false, 1.0f, 0.0f, 1.0f);
}
