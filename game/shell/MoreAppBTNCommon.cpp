/*
 * Creates an empty, hidden sprite far off screen and lets a per-frame update turn it into a
 * working button once its conditions are met. The owner calls setButtonPosition after creation, at
 * any time before or after the picture appears.
 */
#include "shell/MoreAppBTNCommon.h"

#include "app/BridgeState.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr const char* kTag = "MoreAppBTNCommon";
}

bool MoreAppBTNCommon::init() {
    if (!BaseScreen::init()) return false;
    hidePromotion();
    imgMoreAppBTN = eng::Sprite::create();
    imgMoreAppBTN->setPosition(kParking, kParking);
    addChild(imgMoreAppBTN, kButtonZ);
    imgMoreAppBTN->setVisible(false);
    addTouchListener();
    eng::logWrite(eng::LogPriority::Debug, kTag, "waiting for the promotion button");
    scheduleUpdate();
    return true;
}

// The flag is tested first, so the file system is not asked until the button is allowed. If either
// test fails, the next frame tries again. After success the poll ends, so a later change of
// MoreAppPath has no effect on this button.
void MoreAppBTNCommon::update(float) {
    if (!isMoreAppShowFromService) return;
    if (!eng::FileUtils::getInstance()->isFileExist(MoreAppPath)) return;
    imgMoreAppBTN->setTexture(MoreAppPath);
    imgMoreAppBTN->setVisible(true);
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    // Hidden, the button has no picture and zero-size bounds, so nothing is hit.
    if (isTouched(imgMoreAppBTN)) {
        eng::logWrite(eng::LogPriority::Debug, kTag, "imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(true);
    }
    return true;
}

void MoreAppBTNCommon::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    eng::logPrint(eng::LogPriority::Debug, kTag, "%f,%f", touchPoint.x, touchPoint.y);
}

void MoreAppBTNCommon::setButtonPosition(const eng::Vec2& position) {
    imgMoreAppBTN->setPosition(position);
}
