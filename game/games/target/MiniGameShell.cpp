/*
 * Builds the pieces that stand around a carnival game and hands their nodes back, keeping nothing
 * itself, so later calls work on the pointers the game passes in. The popup's state is read from
 * its position: away from the origin it is hidden, at the origin it is shown. Taps on its items go
 * to the game's handler, which can pass them on to the shared answer here. Leaving goes through
 * the Director, whose waiting next scene blocks a second tap.
 */
#include "games/target/MiniGameShell.h"

#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemImage.h"
#include "engine/render/ProgressFromTo.h"
#include "engine/render/ProgressTimer.h"
#include "shell/Level_screen.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kTag = "MiniGameShell";
constexpr float kParked = 100000.0f;
constexpr double kPopupScaleTime = 0.5;
constexpr double kLevelScreenFade = 0.1;
constexpr const char* kProgressKey = "levelNoSeq";

// An item alone in a menu at `place` of the popup, the item at the menu's origin.
eng::MenuItemImage* addItem(eng::Node* popup, const char* file, int tag, const eng::Vec2& place,
                            const eng::MenuCallback& handler) {
    eng::MenuItemImage* item = eng::MenuItemImage::create(file, file, handler);
    item->setTag(tag);
    // With the item at the menu's origin, the menu's position alone decides where the item
    // appears.
    item->setPosition(0, 0);
    eng::Menu* menu = eng::Menu::create(item, nullptr);
    menu->setPosition(place);
    popup->addChild(menu, 0);
    return item;
}

}  // namespace

// --- fail popup --------------------------------------------------------------------------

MiniGameShell::FailPopup MiniGameShell::addFailPopup(eng::Node* game,
                                                     const eng::MenuCallback& handler,
                                                     const FailPopupLook& look) {
    FailPopup popup;
    if (!game) {
        eng::logWrite(eng::LogPriority::Error, kTag, "addFailPopup without a game layer");
        return popup;
    }
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float r = ScreenRatio::R();

    popup.layer = eng::Layer::create();
    // Scale 0 leaves nothing to see or hit, and the parked position is what makes isFailPopupShown
    // answer false. Both are undone by showFailPopup.
    popup.layer->setScale(0);
    popup.layer->setPosition(kParked, kParked);
    game->addChild(popup.layer, kFailPopupZ);

    // The children share z 0, so the order of adding is the drawing order. The shield goes in
    // first to lie beneath the picture, the text and the two buttons.
    popup.background = addItem(popup.layer, look.background, kBackgroundTag,
                               eng::Vec2(384 * rx, 512 * ry), handler);
    popup.background->setScale(r);

    popup.picture = eng::Sprite::create("Common_Level_Fail_popup.png");
    popup.picture->setScale(r);
    popup.picture->setPosition(384 * rx, 512 * ry);
    popup.layer->addChild(popup.picture, 0);

    popup.text = eng::Label::createWithTTF("level failed", "GROBOLD", look.textSize);
    popup.text->setTextColor(eng::Color4B(255, 255, 0, 255));
    popup.text->setHorizontalAlignment(eng::TextHAlignment::CENTER);
    popup.text->setScale(r);
    popup.text->setPosition(384 * rx, 600 * ry);
    popup.layer->addChild(popup.text, 0);

    // The 70 is added after scaling and stays the same on every screen: x is 290 at RX 1 and 510
    // at RX 2.
    popup.levels = addItem(popup.layer, "level_btn.png", kLevelsTag,
                           eng::Vec2(220 * rx + 70, 404 * ry), handler);
    popup.levels->setScale(rx, ry);
    popup.replay = addItem(popup.layer, "Setting_Rply.png", kReplayTag,
                           eng::Vec2(400 * rx + 70, 404 * ry), handler);
    popup.replay->setScale(rx, ry);
    return popup;
}

MiniGameShell::FailPopup MiniGameShell::addFailPopup(eng::Node* game,
                                                     const eng::MenuCallback& handler) {
    return addFailPopup(game, handler, FailPopupLook());
}

void MiniGameShell::showFailPopup(eng::Node* popup, bool animated) {
    // Refusing a popup that is already shown keeps a second call from starting another scale
    // action over the first.
    if (!popup || isFailPopupShown(popup)) return;
    // Moved at once, ahead of the scaling, so the popup counts as shown from the first moment of
    // the 0.5 s growth.
    popup->setPosition(0, 0);
    if (animated) {
        popup->runAction(eng::ScaleTo::create(kPopupScaleTime, 1.0f));
    } else {
        popup->setScale(1.0f);
    }
}

bool MiniGameShell::isFailPopupShown(const eng::Node* popup) {
    // Comparing floats exactly works because showFailPopup sets plain zeros and the parked
    // position is far from them.
    return popup && popup->getPosition() == eng::Vec2(0, 0);
}

void MiniGameShell::onFailPopupItem(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    // A null sender gives a null cast and ends here as well. The pending check keeps a quick
    // second tap from playing the cue, showing the ad and replacing the scene again.
    if (!item || item->getTag() != kLevelsTag || sceneChangePending()) return;
    TapSound();
    demoClass::ShowFullScreenAd();
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kLevelScreenFade, Level_screen::createScene()));
}

// --- countdown face ----------------------------------------------------------------------

MiniGameShell::Countdown MiniGameShell::addCountdown(eng::Node* game, const CountdownLook& look,
                                                     int seconds) {
    Countdown countdown;
    if (!game) return countdown;
    countdown.face = eng::Sprite::create("Common_Timer.png");
    countdown.face->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    countdown.face->setPosition(52.544006f * ScreenRatio::RX(), 862.4245f * ScreenRatio::RY());
    game->addChild(countdown.face, look.faceZ);

    // Created empty and filled through showSeconds, so the first number is written the same way as
    // later ones.
    countdown.text = eng::Label::createWithTTF("", look.font, 30);
    countdown.text->setTextColor(eng::Color4B::BLACK);
    showSeconds(countdown.text, seconds);
    // The text is a child of the face, so its place is measured in the face's unscaled size, and
    // it takes on the face's scale. A face of 100 by 80 would put it at (50, 40).
    const eng::Size face = countdown.face->getContentSize();
    countdown.text->setPosition(face.width / 2, face.height / 2);
    countdown.face->addChild(countdown.text, look.textZ);
    return countdown;
}

void MiniGameShell::showSeconds(eng::Label* text, int seconds) {
    if (text) text->setString(std::to_string(seconds));
}

// --- progress bar ------------------------------------------------------------------------

MiniGameShell::ProgressBar MiniGameShell::addProgressBar(eng::Node* game, const BarLook& look) {
    ProgressBar bar;
    if (!game) return bar;
    bar.frame = eng::Sprite::create("common_progress-bar.png");
    bar.frame->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    bar.frame->setPosition(50 * ScreenRatio::RX(), 512 * ScreenRatio::RY());
    game->addChild(bar.frame, look.z);

    bar.fill = eng::ProgressTimer::create(eng::Sprite::create("common_progress-bar-in.png"));
    bar.fill->setType(eng::ProgressTimer::Type::BAR);
    // A rate of 0 across and 1 upwards keeps the full width and lets the percentage change the
    // height alone. The midpoint's y then sets the edge the bar grows from, 0 being the bottom,
    // and its x has no effect.
    bar.fill->setBarChangeRate(eng::Vec2(0, 1));
    bar.fill->setMidpoint(look.midpoint);
    const eng::Size frame = bar.frame->getContentSize();
    bar.fill->setPosition(frame.width / 2, frame.height / 2);
    bar.fill->setPercentage(0);
    bar.frame->addChild(bar.fill, look.z);
    return bar;
}

void MiniGameShell::raiseBar(eng::ProgressTimer* fill, float gain, double duration) {
    if (!fill) return;
    // The start is read at the moment of the call: a bar showing 40 with a gain of 20 runs from 40
    // to 60.
    const float now = fill->getPercentage();
    fill->runAction(eng::ProgressFromTo::create(duration, now, now + gain));
}

// --- level button, win, progress -----------------------------------------------------------

BaseScreen::LevelExit MiniGameShell::levelExit() {
    BaseScreen::LevelExit exit;
    exit.sounds = BaseScreen::ExitSounds::Keep;
    exit.keyListenerOff = false;
    return exit;
}

void MiniGameShell::celebrateWin(ParticleSetup* celebration, eng::Node* levelButton) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The centre comes from the window size in points, so no screen ratio is applied to it.
    if (celebration) celebration->ResetParticle(true, eng::Vec2(win.width / 2, win.height / 2), 0);
    ScaleInOutEffect(levelButton);
}

void MiniGameShell::raiseLevelNoSeq(int value) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The stored value never goes down here: with 7 stored, a value of 5 writes nothing and a
    // value of 10 replaces it. A missing key reads as 0.
    if (store->getIntegerForKey(kProgressKey, 0) < value)
        store->setIntegerForKey(kProgressKey, value);
    store->flush();
}

bool MiniGameShell::sceneChangePending() {
    // The Director holds the next scene from the replace call until it swaps scenes in its own
    // loop, and taps can still arrive in between.
    return eng::Director::getInstance()->getNextScene() != nullptr;
}
