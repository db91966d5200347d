#include "games/target/phase_9.h"

#include <cstdio>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Sprite.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine_ext/SkeletonHelpers.h"
#include "games/target/phase_9_Tables.h"
#include "shell/FramedLayout.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace phase_9_tables;

namespace {

constexpr float kTargetScale = 1.7f;
constexpr float kLifeScale = 0.3f;
constexpr int kTargetZ = 25;
constexpr int kHammerZ = 10;
constexpr int kLifeZ = 1;
constexpr int kPopupZ = 10000;
constexpr int kPopupBackgroundZ = 9000;
constexpr int kProgressZ = 25;
constexpr int kSetLabelZ = 33;
constexpr double kFirstSetDelay = 1.0;

}  // namespace

bool phase_9::init() {
    if (!BaseScreen::init()) return false;
    demoClass::ZOQPromotion_ShowHomeScreenPopup(false);
    reportScreen("BrambleworthHollowFair : phase_9");
    // The layer's keypad handling reaches onKeyReleased, which does nothing.

    layerTouchEnabled = true;
    demoClass::ZOQPromotion_HideMoreButton();

    const float r = ScreenRatio::R();
    addLevelButton(eng::Vec2(phase_9_tables::kLevelButtonX, 950.0f + 2.6f * I5_Height),
                   kLevelButtonZ);

    background = createSprite(this, "phase9_i-pad.png", eng::Vec2(kBackground.x, kBackground.y), 0);

    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    playSFX("tap accoding to the order.mp3");

    for (int k = 0; k < kMice; ++k) {
        tapTargets[k] = createSprite(this, "common_up.png", scaled(kMouseRows[k].target), kTargetZ);
        tapTargets[k]->setScale(kTargetScale * r);
        tapTargets[k]->setVisible(false);
    }
    exter_img_scale();

    buildPlaces();

    hammer = createSprite(this, "phase9_hammer.png", scaled(kHammerHome), kHammerZ);
    hammer->setScale(r);
    hammer->setAnchorPoint(eng::Vec2(0.5f, 0.1f));

    for (int i = 0; i < kLives; ++i) {
        lifeHammers[i] = createSprite(this, "phase9_hammer.png", scaled(kLifeHammers[i]), kLifeZ);
        lifeHammers[i]->setScale(kLifeScale * ScreenRatio::RX(), kLifeScale * ScreenRatio::RY());
    }

    buildPopup();
    buildProgress();

    for (int set = 0; set < kSets; ++set) {
        char text[4];
        std::snprintf(text, sizeof text, "%d", set + 1);
        setLabels[set] = eng::Label::createWithSystemFont(text, "arial", 40);
        setLabels[set]->setColor(eng::Color3B(255, 255, 255));
        setLabels[set]->setPosition(scaled(kSetLabels));
        setLabels[set]->setScale(set == 0 ? r : 0.0f);
        addChild(setLabels[set], kSetLabelZ);
    }

    for (int k = 0; k < kMice; ++k) {
        mice[k] =
            skel::SkeletonAnimation::createWithJsonFile("TaponMouse.json", "TaponMouse.atlas", 1);
        mice[k]->setAnimation(1, "Up_Down", false);
        mice[k]->setScale(ScreenRatio::RX(), ScreenRatio::RY());
        mice[k]->setPosition(scaled(kMouseRows[k].mouse));
        addChild(mice[k], kMouseRows[k].mouseZ);
    }
    dressMice();

    arm(&phase_9::scalecomplet, kFirstSetDelay);

    // The back key does nothing here: the keyboard listener stays off for good.
    addKeyListener();
    unschedule(schedule_selector(BaseScreen::EnableKeyBack));
    addTouchListener();

    FramedLayout::apply(this, {background}, {levelBtn});
    return true;
}

void phase_9::buildPlaces() {
    const float r = ScreenRatio::R();
    for (const PlaceRow& row : kPlaceRows) {
        const int k = row.mouse - 1;
        trees[k] = createSprite(this, "phase9_tree.png", scaled(row.tree), row.treeZ);
        treeFronts[k] = createSprite(this, "phase9_part_2.png", scaled(row.tree), row.frontZ);
        grass[k] = createSprite(this, "phase9_grass.png", scaled(row.grass), row.grassZ);
        grass[k]->setScale(r);
    }
}

void phase_9::buildPopup() {
    popupPicture = createSprite(this, "phase9_popup.png", scaled(kPopupCentre), kPopupZ);
    popupBackground = createSprite(this, "PopUp_Bg.png", scaled(kPopupCentre), kPopupBackgroundZ);
    replayButton = createSprite(this, "phase9_reply.png", scaled(kReplayButton), kPopupZ);
    menuButton = createSprite(this, "phase9_menu.png", scaled(kMenuButton), kPopupZ);
    const eng::Size& picture = popupPicture->getContentSize();
    failLabel = eng::Label::createWithSystemFont(
        "level failed", "GROBOLD", 50, eng::Size(picture.width / 2, picture.height / 2),
        eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    failLabel->setColor(eng::Color3B(255, 255, 0));
    failLabel->setPosition(scaled(kFailLabel));
    addChild(failLabel, kPopupZ);
    hidePopup();
}

void phase_9::buildProgress() {
    progressFrame =
        createSprite(this, "phase6_common_progress-bar.png", scaled(kProgressFrame), kProgressZ);
    progressFrame->setScale(1.5f * ScreenRatio::RX(), 1.2f * ScreenRatio::RY());
    progressBar =
        eng::ProgressTimer::create(eng::Sprite::create("phase6_common_progress-bar-in.png"));
    progressBar->setType(eng::ProgressTimer::Type::BAR);
    progressBar->setMidpoint(eng::Vec2(1, 0));
    progressBar->setBarChangeRate(eng::Vec2(0, 1));
    const eng::Size& frame = progressFrame->getContentSize();
    progressBar->setPosition(frame.width / 2, frame.height / 2);
    progressBar->setPercentage(0);
    progressFrame->addChild(progressBar, kProgressZ);
}

// Every mouse first loses its legs and every outfit, then puts on its own.
void phase_9::dressMice() {
    char slot[24];
    for (int k = 1; k <= kMice; ++k) {
        HideSlot(mice[k - 1], "leg_L");
        HideSlot(mice[k - 1], "leg_R");
        for (skel::SkeletonAnimation* mouse : mice) {
            std::snprintf(slot, sizeof slot, "cloth_%d", k);
            HideSlot(mouse, slot);
            if (k == 2) continue;  // no sleeves go with outfit 2
            std::snprintf(slot, sizeof slot, "sleeve_L_%d", k);
            HideSlot(mouse, slot);
            std::snprintf(slot, sizeof slot, "sleeve_R_%d", k);
            HideSlot(mouse, slot);
        }
    }
    for (int k = 0; k < kMice; ++k) {
        const MouseRow& row = kMouseRows[k];
        std::snprintf(slot, sizeof slot, "cloth_%d", row.cloth);
        ShowSlot(mice[k], slot);
        if (!row.sleeves) continue;
        std::snprintf(slot, sizeof slot, "sleeve_L_%d", row.cloth);
        ShowSlot(mice[k], slot);
        std::snprintf(slot, sizeof slot, "sleeve_R_%d", row.cloth);
        ShowSlot(mice[k], slot);
    }
}

void phase_9::arm(Member member, double delay) {
    scheduleOnce(static_cast<eng::SEL_SCHEDULE>(member), delay);
}
