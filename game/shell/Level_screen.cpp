/*
 * Creates all twelve level buttons once and shows a page by growing its four from scale 0, so
 * turning a page builds and removes no sprites. A plain delay running on the background is the
 * busy timer: while it lasts, touches are claimed but do nothing. The page is remembered between
 * visits in lvl_next elements 1 and 2, which init reads and turnPage writes. A tap goes from
 * onTouchesBegan to turnPage, pickLevel or goHome, and the last two shut off input before the
 * scene is replaced.
 */
#include "shell/Level_screen.h"

#include <cstdio>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine_ext/RoundFadeTransition.h"
#include "shell/IntroductionScreen.h"
#include "shell/MainScreen.h"
#include "shell/MoreAppBTNCommon.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

// Design positions of the four buttons of a page, in page order.
const eng::Vec2 kButtonPositions[Level_screen::kLevels] = {
    {205, 748}, {537, 746}, {199, 305}, {526, 305},  // 1-4
    {205, 748}, {547, 746}, {199, 305}, {526, 305},  // 5-8
    {205, 748}, {537, 746}, {199, 305}, {546, 305},  // 9-12
};

// Seconds for which a delay on the background holds taps back. kPageBusy has to outlast the page
// animation, 1.0 s of pause plus 0.5 s of growth, or a tap could start another turn while buttons
// are still growing.
constexpr double kEntryBusy = 2.0;
constexpr double kPageBusy = 2.0;
constexpr double kLeaveBusy = 1.0;

// Integer division groups the levels by four: level 4 gives 3 / 4 + 1 = 1, level 5 gives 4 / 4 + 1
// = 2 and level 12 gives 11 / 4 + 1 = 3.
int pageOfLevel(int level) { return (level - 1) / Level_screen::kPerPage + 1; }

eng::Sprite* addPlain(eng::Node* parent, const std::string& file, const eng::Vec2& position) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

bool Level_screen::init() {
    if (!BaseScreen::init()) return false;
    reportScreen("NibbleMidwayFeast : Level_screen");
    hidePromotion();
    addKeyListener(1.0);
    addTouchListener();
    // Every level button leaves for this screen with the dispatcher off.
    Touch_Enable();
    addCelebrationLayer(100);

    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playBackgroundMusic("level screen.mp3", true);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = addPlain(this, "level_bg.png", eng::Vec2(win.width / 2, win.height / 2));
    background->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    background->runAction(eng::DelayTime::create(kEntryBusy));
    panel = addPlain(this, "Complete_PopupBg.png", eng::Vec2(384, 512));

    for (int level = 1; level <= kLevels; ++level) {
        char file[32];
        std::snprintf(file, sizeof file, "level_%d.png", level);
        levelButtons[level] = addPlain(this, file, kButtonPositions[level - 1]);
        // They all start at 0 because showPage enlarges the buttons of its own page and leaves the
        // rest as they are.
        levelButtons[level]->setScale(0);
    }

    nextArrow = addPlain(this, "inner_next.png", eng::Vec2(715, 535));
    nextArrow->setOpacity(kArrowInactive);
    prevArrow = addPlain(this, "inner_prev.png", eng::Vec2(56, 531));
    prevArrow->setOpacity(kArrowInactive);
    // Needs the buttons and both arrows in place, since it scales the former and fades the latter.
    // Element 1 opens page 2, element 2 page 3 and neither page 1; with both set, page 2 wins.
    showPage(lvl_next[1] ? 2 : lvl_next[2] ? 3 : 1, false);

    homeBtn = addPlain(this, "level_home.png", eng::Vec2(56, 960 + 2.6f * I5_Height));
    scheduleStartVocal(1.0);

    // The whole layer is squeezed to 0.8 in height, and 1.26 on the two backdrops cancels that:
    // 0.8 * 1.26 = 1.008. For the background this replaces the RY scale set above.
    if (isIphone5) {
        setScaleY(0.8f);
        background->setScaleY(1.26f);
        panel->setScaleY(1.26f);
    }

    moreApp = MoreAppBTNCommon::create();
    if (moreApp) {
        addChild(moreApp, 1);
        moreApp->setButtonPosition(eng::Vec2(win.width - 65, win.height - 10));
    }
    return true;
}

void Level_screen::Start_Vocal(float) { demoClass::Show_Banner(); }

eng::Sprite* Level_screen::getLevelButton(int level) const {
    return level >= 1 && level <= kLevels ? levelButtons[level] : nullptr;
}

// Relies on the background running nothing but the busy delays: a looping action on it would block
// taps for good.
bool Level_screen::isIdle() const { return background->getNumberOfRunningActions() == 0; }

// Tests the arrows first, then the level buttons, then home, and the first hit ends the search. An
// arrow counts only at full opacity, so a tap on a faded one falls through to the later tests.
bool Level_screen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!isIdle()) return true;
    if (isTouched(nextArrow) && nextArrow->getOpacity() == kArrowActive) {
        turnPage(true);
        return true;
    }
    if (isTouched(prevArrow) && prevArrow->getOpacity() == kArrowActive) {
        turnPage(false);
        return true;
    }
    // Buttons of the other pages sit at scale 0: their bounds are empty.
    for (int level = 1; level <= kLevels; ++level) {
        if (isTouched(levelButtons[level])) {
            pickLevel(level);
            return true;
        }
    }
    if (isTouched(homeBtn)) goHome();
    return true;
}

// Does not hide the page shown before: turnPage has to set the buttons to 0 first.
void Level_screen::showPage(int newPage, bool animate) {
    page = newPage;
    const float r = ScreenRatio::R();
    for (int level = 1; level <= kLevels; ++level) {
        eng::Sprite* button = levelButtons[level];
        if (pageOfLevel(level) != page) continue;
        if (animate) {
            // A turn to 360 from 0 turns by nothing: a 1 s pause before the button grows.
            button->runAction(eng::Sequence::create(eng::RotateTo::create(1.0, 360),
                                                    eng::ScaleTo::create(0.5, r), nullptr));
        } else {
            button->setScale(r);
        }
    }
    prevArrow->setOpacity(page == 1 ? kArrowInactive : kArrowActive);
    if (page < 3) {
        nextArrow->setOpacity(kArrowActive);
    } else {
        // Opened on page 3 it reads 150; paged to it, 155. Both take no taps.
        nextArrow->setOpacity(animate ? kArrowReachedLast : kArrowInactive);
    }
}

// Called only for an arrow at full opacity, which keeps the target page within 1 to 3.
void Level_screen::turnPage(bool forward) {
    background->runAction(eng::DelayTime::create(kPageBusy));
    TapSound();
    TapEffect(forward ? nextArrow : prevArrow);
    for (int level = 1; level <= kLevels; ++level) levelButtons[level]->setScale(0);
    const int target = forward ? page + 1 : page - 1;
    // Going forward from page 2 stores false, true for page 3; going back to page 1 stores false,
    // false, which init reads as page 1.
    lvl_next[1] = target == 2;
    lvl_next[2] = target == 3;
    showPage(target, true);
}

void Level_screen::pickLevel(int level) {
    demoClass::ZOQPromotion_HideMoreButton();
    background->runAction(eng::DelayTime::create(kLeaveBusy));
    // Has to be set before the introduction screen is created, which happens in the callback 0.3 s
    // later. That wait gives the tap effect and the particles time to show.
    RunningLevel = level;
    cupcake_flag = 0;
    popcorn_flag = 0;
    unscheduleAllCallbacks();
    DisableTouch();
    DisableKeyBack();
    eng::Sprite* button = levelButtons[level];
    TapSound();
    TapEffect(button);
    if (celebration) celebration->ResetParticle(false, button->getPosition(), 0.2f);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.3), eng::CallFunc::create([]() {
                                        eng::Director::getInstance()->replaceScene(
                                            RoundFadeTransition::create(
                                                1.0f, IntroductionScreen::createScene()));
                                    }),
                                    nullptr));
}

// Starts the change of scene at once, without the pause that pickLevel makes.
void Level_screen::goHome() {
    demoClass::ZOQPromotion_HideMoreButton();
    background->runAction(eng::DelayTime::create(kLeaveBusy));
    unscheduleAllCallbacks();
    DisableTouch();
    DisableKeyBack();
    TapSound();
    TapEffect(homeBtn);
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.5, MainScreen::createScene()));
}

// Does not wait for the busy timer. Stopping the layer's actions also drops a jump queued by
// pickLevel. Touches go off here and come back on in MainScreen::init, which createScene runs
// below.
void Level_screen::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::KEY_BACK) return;
    unscheduleAllCallbacks();
    stopAllActions();
    Touch_Disable();
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    eng::Director::getInstance()->replaceScene(MainScreen::createScene());
}
