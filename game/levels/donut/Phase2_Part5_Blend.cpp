// Phase2_Part5: the blender popup, blending the frosting with the chosen tool, and the dip.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/DonutLayout.h"
#include "levels/donut/DonutMotions.h"
#include "levels/donut/DonutNodes.h"
#include "levels/donut/Phase2_Part5.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using donut::after;
using donut::hidden;
using donut::idle;

namespace {

constexpr int kPopupZ = 30;
constexpr float kDiscIn = 900, kDiscOut = 800;
constexpr float kEnterDelay = 2.0f, kEnterFactor = 2.0f;
constexpr float kLeaveDelay = 0.2f, kLeaveFactor = 0.2f;
// Shared by the mat's donut, which starts 900 to the right and comes in, the frosting bowl, which
// goes from -850 to 50, and the ingredient bowl, which leaves to the left.
constexpr float kSlideIn = 900;
constexpr Spot kBlenderHome{600, 426};
constexpr Spot kSpoonHome{586, 526};
constexpr Spot kToolHint{381, 685};
constexpr Spot kDipHand{825, 323};
constexpr Spot kDipRound{350, 468, -30, -80};
constexpr Spot kDipPoint{283, 468};
constexpr Spot kDipLanding{350, 468};
constexpr Spot kSplash{279, 326};
constexpr float kHeldAbove = 70;
const eng::Vec2 kParked(100000.0f, 100000.0f);

// Once-per-visit voice slots (the ingredients use 1 to 3).
constexpr int kChoiceVoice = 4, kBlendVoice = 5, kDipVoice = 6;

// What the blending counter changes when its value before a step is `count`: the opacity of
// the syrup, milk and sugar pictures and of the mixture (-1 keeps it), the mixture's picture
// (0 keeps it), and "Blend it well.mp3".
struct Threshold {
    int count;
    int ingredients;
    int mixture;
    int picture;
    bool voice;
};
// Rows are matched by equality, so the counter must rise in steps of one; each row then fires
// once. The row for 49 acts on the step that takes the counter from 49 to 50.
constexpr Threshold kThresholds[] = {
    {49, 150, 150, 1, false}, {99, 0, 255, 1, false},  {149, -1, -1, 2, true},
    {199, -1, -1, 3, false},  {239, -1, -1, 4, false},
};

}  // namespace

// Builds the popup, tools and dip pieces in advance, hidden or outside the screen, so that the
// later stages only have to show and move them.
void Phase2_Part5::buildBlending() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    mix_.popup =
        hidden(createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2, kPopupZ));
    const float startX[2] = {-690, 1458};
    for (int i = 0; i < 2; ++i) {
        mix_.discs[i] =
            createSprite(this, "common_round_img.png", startX[i], win.height / 2, kPopupZ);
        const eng::Size disc = mix_.discs[i]->getContentSize();
        eng::Sprite* thumb = createSprite(mix_.discs[i], assetName("phase_2_thumb_%d.png", i + 1),
                                          disc.width / 2, disc.height / 2);
        // Kept because openPopup wobbles this picture and not its disc.
        if (i == 1) mix_.spoonThumb = thumb;
    }
    mix_.tools = Mixers::build(this, kBlenderHome.at(), kSpoonHome.at(), eng::Vec2(1, 1));
    mix_.tools.bladeInAir->setTag(10);

    mix_.toolHint = hidden(createSprite(this, "L2_1_reverse.png", kToolHint.at(), 2));
    mix_.toolHint->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.2, -20), eng::RotateTo::create(0.2, 20),
                              eng::RotateTo::create(0.2, 0), nullptr)));

    const int shape = chosenDonutShape(), cream = chosenDonutCream();
    mix_.mat = hidden(createSprite(this, "ph2_part5_Mixcolor_mat.png", win.width / 2, 700));
    mix_.dipDonut = createSprite(this, assetName("ph2_part5_mix_color_%d_0.png", shape),
                                 win.width / 2 + kSlideIn, 700);
    const eng::Size donut = mix_.dipDonut->getContentSize();
    // The frosting is a child of the donut and centred on it, so it follows the drag, jump and
    // turn without code of its own. It starts transparent and is faded in by the dip.
    mix_.dipFrosting =
        createSprite(mix_.dipDonut, assetName("ph2_part5_mix_color_%d_%d.png", shape, cream),
                     donut.width / 2, donut.height / 2);
    mix_.dipFrosting->setOpacity(0);

    mix_.frostingBowl = eng::Layer::create();
    mix_.frostingBowl->setPositionX(-850);
    addChild(mix_.frostingBowl, 1);
    eng::Layer* bowl = mix_.frostingBowl;
    createSprite(bowl, "ph2_part5_bowlincolor_bowl-shadow.png", 258, 248);
    createSprite(bowl, "ph2_part5_bowlincolor_bowl2-.png", 279, 271);
    // Created between the bowl's two pictures, so it is drawn over the one and under the other.
    mix_.frostingInBowl = createSprite(bowl, "ph2_part5_bowlincolor_1.png", 279, 325);
    createSprite(bowl, "ph2_part5_bowlincolor_bowl1.png", 279, 225);
}

// Null until a disc has been tapped. toolChoice is the disc's number, so the two constants have to
// keep the order of the discs.
eng::Sprite* Phase2_Part5::chosenTool() const {
    return toolChoice == kElectricBlender ? mix_.tools.blender
           : toolChoice == kSpoonMixer    ? mix_.tools.spoon
                                          : nullptr;
}

// --- the popup ----------------------------------------------------------------------------

void Phase2_Part5::openPopup() {
    mix_.popup->runAction(after(0.5, eng::Show::create()));
    const float by[2] = {kDiscIn, -kDiscIn};
    for (int i = 0; i < 2; ++i)
        mix_.discs[i]->runAction(
            after(0.5, eng::EaseBackOut::create(eng::MoveBy::create(0.7, eng::Vec2(by[i], 0)))));
    runAction(after(0.5, SoundAction::create("pop up Window open.mp3", 0.39f, 0)));
    playVocal("Choose the blender you like.mp3", kChoiceVoice);
    wobble(mix_.spoonThumb, 1.3);
    blendingStage = true;
    // Longer than the discs' arrival, which ends at 0.5 + 0.7 = 1.2 s.
    Touch_Method(1.5f);
}

// Serves two steps: first a tap on a disc chooses the tool, afterwards a touch on the tool picks
// it up. The discs have left the screen by then, so the loop finds nothing and control reaches the
// tool. Returning false lets onTouchesBegan offer the touch to the other handlers.
bool Phase2_Part5::tryBlendingTouch() {
    if (!blendingStage) return false;
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* disc = mix_.discs[i];
        if (!idle(disc) || !isTouched(disc)) continue;
        toolChoice = i + 1;
        TapEffect(disc);
        TapButtonSound();
        Touch_Method(2.0f);
        const float by[2] = {-kDiscOut, kDiscOut};
        for (int j = 0; j < 2; ++j)
            mix_.discs[j]->runAction(
                after(0.5, eng::EaseBackIn::create(eng::MoveBy::create(0.7, eng::Vec2(by[j], 0)))));
        mix_.popup->runAction(after(1.2, eng::Place::create(kParked)));
        runAction(after(0.6, SoundAction::create("pop up Window close.mp3", 0.63f, 0)));
        enterTool(chosenTool(), true, kEnterDelay, kEnterFactor);
        mix_.toolHint->runAction(after(3.0, eng::Show::create()));
        return true;
    }
    eng::Sprite* tool = chosenTool();
    if (!tool || !isTouched(tool)) return false;
    hideUI();
    toolHeld = true;
    // Keeps the tool from jumping to the finger. With the tool at (600, 426) and a touch at (610,
    // 400) the offset is (-10, 26), so a finger at (400, 650) puts the tool at (390, 676).
    grabOffset = tool->getPosition() - touchPoint;
    TapButtonSound();
    mix_.toolHint->setVisible(false);
    return true;
}

// --- blending -----------------------------------------------------------------------------

bool Phase2_Part5::tipInBowl() const {
    // The side of the square around the tool's tip, larger for the spoon; touching the bowl's
    // rectangle with it is enough. Callers make sure a tool is chosen.
    const float side = toolChoice == kElectricBlender ? 5.0f : 10.0f;
    return mix_.tools.tipSquare(chosenTool(), this, side).intersectsRect(mixingBowl());
}

// Called on every frame the tip is in the bowl, so the flag is what prevents a new loop being
// stacked each frame. releaseTool clears it.
void Phase2_Part5::startLoop(const char* file) {
    if (loopPlaying) return;
    loopId = playToolkitEffect(file, true);
    loopPlaying = true;
}

// The blender counts every frame its tip is in the bowl; the spoon only shows its batter and
// sounds here, and counts in spoonMoved.
void Phase2_Part5::update(float) {
    if (!blendingStage || !toolHeld) return;
    eng::Sprite* tool = chosenTool();
    if (!tool) return;
    // Placed from the last touch point on each frame, so an electric blender held still in the
    // bowl keeps counting.
    tool->setPosition(touchPoint + grabOffset);
    const bool inside = tipInBowl();
    const Mixers& m = mix_.tools;
    if (toolChoice == kElectricBlender) {
        // Exactly one of the two moving blades is shown while the blender is held; the still one
        // returns through rest() on release.
        m.blenderBatter->setVisible(inside);
        m.bladeInAir->setVisible(!inside);
        m.bladeInBowl->setVisible(inside);
        m.bladeStill->setVisible(false);
        if (!inside) return;
        startLoop("blender.mp3");
        countEvent();
        return;
    }
    m.spoonBatter->setVisible(inside);
    if (inside) startLoop("liquid mixing.mp3");
}

// Counts once per move event, so a spoon held still makes no progress. The position is set here
// too, because update may not have run since the finger moved and the tip test would use the old
// place.
void Phase2_Part5::spoonMoved() {
    mix_.tools.spoon->setPosition(touchPoint + grabOffset);
    const bool inside = tipInBowl();
    mix_.tools.spoonBatter->setVisible(inside);
    if (inside) countEvent();
}

void Phase2_Part5::countEvent() {
    // The rows compare with the value before the step. At 99, for example, the syrup, milk and
    // sugar vanish and the mixture becomes fully opaque.
    const int before = blendCounter++;
    for (const Threshold& t : kThresholds) {
        if (t.count != before) continue;
        if (t.ingredients >= 0)
            for (eng::Sprite* s : {in_.bowlSyrup, in_.bowlMilk, in_.bowlSugar})
                s->setOpacity(uint8_t(t.ingredients));
        if (t.mixture >= 0) in_.mixture->setOpacity(uint8_t(t.mixture));
        // For cream 2 and picture 3 the file is ph2_part5_MixtureAni_2_3.png.
        in_.mixture->setTexture(
            assetName("ph2_part5_MixtureAni_%d_%d.png", chosenDonutCream(), t.picture));
        if (t.voice) playVocal("Blend it well.mp3", kBlendVoice);
        return;
    }
}

// The loop stops only here: leaving the bowl while holding keeps it.
void Phase2_Part5::releaseTool() {
    if (loopPlaying) {
        eng::SimpleAudioEngine::getInstance()->stopEffect(loopId);
        loopPlaying = false;
    }
    showUI();
    if (toolChoice == kElectricBlender)
        mix_.tools.rest();
    else
        mix_.tools.spoonBatter->setVisible(false);
    toolHeld = false;
    // Checked only on release, so blending may run past the goal while the tool is held. Below it
    // the count is kept and blendingStage stays on, so the tool can be picked up again to
    // continue.
    if (blendCounter >= kFrostingReady) frostingReady();
}

void Phase2_Part5::frostingReady() {
    // With the stage off, tryBlendingTouch and update return at once, which leaves touches free
    // for the donut.
    blendingStage = false;
    exitTool(chosenTool(), true, kLeaveDelay, kLeaveFactor);
    const int shape = chosenDonutShape(), cream = chosenDonutCream();
    // Both pictures are set again because the cream may have been chosen after buildBlending gave
    // them their first ones.
    mix_.dipFrosting->setTexture(assetName("ph2_part5_mix_color_%d_%d.png", shape, cream));
    mix_.frostingInBowl->setTexture(assetName("ph2_part5_bowlincolor_%d.png", cream));
    mix_.mat->runAction(after(0.3, eng::Show::create()));
    mix_.dipDonut->runAction(
        after(0.3, eng::EaseBounceOut::create(eng::MoveBy::create(0.6, eng::Vec2(-kSlideIn, 0)))));
    mix_.frostingBowl->runAction(
        after(0.3, eng::EaseBounceOut::create(eng::MoveBy::create(0.6, eng::Vec2(kSlideIn, 0)))));
    in_.bowlGroup->runAction(eng::MoveBy::create(0.3, eng::Vec2(-kSlideIn, 0)));
    if (hintUpper) hintUpper->BlinkHint(kDipHand.at(), 1.0f, -1);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.4), SoundAction::create("object entry.mp3", 0.31f, 0),
        eng::CallFunc::create([this]() {
            playVocal("Deep the donut into the mixture of sweet frosting.mp3", kDipVoice);
        }),
        nullptr));
    // The donut and bowl arrive at 0.3 + 0.6 = 0.9 s, within this lock.
    Touch_Method(1.2f);
}

// --- the dip ------------------------------------------------------------------------------

bool Phase2_Part5::tryDipDonut() {
    eng::Sprite* donut = mix_.dipDonut;
    if (dipState != kDipWaiting || !idle(donut) || !isTouched(donut)) return false;
    if (hintUpper) hintUpper->HideHint();
    dipState = kDipHeld;
    pickUp(Held::Donut, donut, kDipRound.at());
    return true;
}

void Phase2_Part5::dipMoved() {
    eng::Sprite* donut = mix_.dipDonut;
    donut->setPosition(touchPoint + eng::Vec2(0, kHeldAbove));
    // The dip starts by itself as soon as the donut's box covers the point, without waiting for
    // the finger to lift.
    if (!donut->getBoundingBox().containsPoint(kDipPoint.at())) return;
    // Cleared before anything else so that further moves and the end of this touch leave the
    // running animation alone; kDipped below then bars another pick-up.
    held = Held::None;
    if (hint) hint->HideRoundHint();
    dipState = kDipped;
    showUI();
    Touch_Method(4.0f);
    // Down in 0.8 s, 2.0 s in the frosting, back home in 1.0 s: 3.8 s in all, just inside the 4.0
    // s lock. The half turns of -180 and 180 cancel out, so the donut ends upright.
    donut->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::JumpTo::create(0.8, kDipLanding.at(), 200, 1),
                                                 eng::RotateBy::create(0.8, -180), nullptr),
                              eng::DelayTime::create(2.0),
                              eng::Spawn::create(eng::JumpTo::create(1.0, home, 300, 1),
                                                 eng::RotateBy::create(1.0, 180), nullptr),
                              nullptr));
    // Starts as the donut lands and ends at 0.8 + 2.0 = 2.8 s, exactly when it lifts off again.
    mix_.dipFrosting->runAction(after(0.8, eng::FadeTo::create(2.0, 255)));
    showNextButton(0.5, 4.0);

    const int cream = chosenDonutCream();
    std::vector<std::string> frames;
    for (int n = 1; n <= 3; ++n) frames.push_back(assetName("ph2_part6_%d%d.png", cream, n));
    eng::Sprite* splash = hidden(createSprite(this, frames[0], kSplash.at(), 80));
    // Anchored at the bottom centre, so kSplash marks the foot of the splash.
    splash->setAnchorPoint(eng::Vec2(0.5f, 0));
    // Appears with the landing at 0.8 s, plays three frames of 0.1 s, and is hidden at 1.3 s.
    splash->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.8), eng::Show::create(),
                              eng::Animate::create(eng::Animation::createWithFiles(frames, 0.1)),
                              eng::DelayTime::create(0.2), eng::Hide::create(), nullptr));
    runAction(after(0.9, SoundAction::create("Donut dip in chocolate.mp3", 0.42f, 0)));
}

// Reached only when the donut is let go before covering the dip point. The state goes back to
// waiting, so the dip can be tried again.
void Phase2_Part5::releaseDonut() {
    held = Held::None;
    dipState = kDipWaiting;
    if (hint) hint->HideRoundHint();
    showUI();
    Touch_Method(0.5f);
    ToolBackAction(mix_.dipDonut, home, 0);
}
