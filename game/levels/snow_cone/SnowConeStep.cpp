/*
 * Supplies the behaviour the middle scenes share: row values, voice start, background, level
 * button and choice panel handling. Steps that start a voice, turn a page or take an item first
 * lock touch through Touch_Method, each for its own time.
 */
#include "levels/snow_cone/SnowConeStep.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/snow_cone/ChoicePanel.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr int kStepLevelButtonZ = 5;  // BaseScreen::kLevelButtonZ is the skeleton's 100
constexpr double kFade = 0.8;
constexpr uint8_t kTaken = 250;
const eng::Vec2 kParked(100000, 100000);

eng::Size window() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

PartScene::Values SnowConeStep::stepRow(const char* className, const char* openingVoice) {
    Values v;
    v.className = className;
    v.levelButtonZ = kStepLevelButtonZ;
    v.openingVoice = openingVoice;
    v.fadeToNext = kFade;
    return v;
}

// The lock is set before the base class starts the voice.
void SnowConeStep::Start_Vocal(float dt) {
    Touch_Method(static_cast<float>(kVoiceLock));
    PartScene::Start_Vocal(dt);
}

eng::Sprite* SnowConeStep::createBackground() {
    const eng::Size win = window();
    return createSprite(this, "Bowl_view_Bg.png", eng::Vec2(win.width / 2, win.height / 2));
}

bool SnowConeStep::tryLevelButtonKeepingSounds() {
    LevelExit exit;
    exit.sounds = ExitSounds::Keep;
    exit.keyListenerOff = false;
    return tryLevelButton(exit);
}

// The click sounds before turnPage sets its lock and moves the panel.
void SnowConeStep::tryPanelArrows(snowcone::ChoicePanel& panel) {
    if (panel.onPrevious(touchPoint)) {
        TapSound();
        turnPage(panel, false);
    }
    if (panel.onNext(touchPoint)) {
        TapSound();
        turnPage(panel, true);
    }
}

void SnowConeStep::turnPage(snowcone::ChoicePanel& panel, bool forward) {
    Touch_Method(static_cast<float>(kPageLock));
    forward ? panel.next() : panel.previous();
}

// Items count from 1, so n must lie between 1 and panel.count().
void SnowConeStep::takeChoice(snowcone::ChoicePanel& panel, int n, const eng::Vec2& rest) {
    TapButtonSound();
    Touch_Method(static_cast<float>(kChoiceLock));
    eng::Sprite* chosen = panel.item(n);
    for (int k = 1; k <= panel.count(); ++k) {
        eng::Sprite* item = panel.item(k);
        if (item != chosen) item->setPosition(kParked);
        // Applies to the chosen item too, so it cannot be taken a second time while it moves.
        item->setOpacity(kTaken);
    }
    const eng::Size win = window();
    // Moving and growing run together for 0.5 s, then the move to rest takes 1 s. The 1.5 s in all
    // end inside the 2 s lock, so the item has settled before touch returns.
    chosen->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.5, eng::Vec2(win.width / 2, win.height / 2)),
                           eng::ScaleTo::create(0.5, 1.0f), nullptr),
        eng::MoveTo::create(1.0, rest), nullptr));
    exitTool(panel.nextArrow(), false, 0, 0);
    exitTool(panel.previousArrow(), true, 0, 0);
}
