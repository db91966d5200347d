// Phase2_Part5: the syrup panel, the bottle and its pour, the milk and the sugar spoon.

#include "app/GameState.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Device.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystemQuad.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/DonutLayout.h"
#include "levels/donut/DonutMotions.h"
#include "levels/donut/DonutNodes.h"
#include "levels/donut/Phase2_Part5.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using donut::after;
using donut::idle;

namespace {

// Seven syrups share four slots. The last three repeat the x of the first three because they sit
// on the second page, in the same places.
constexpr float kSyrupX[Phase2_Part5::kSyrups] = {143, 313, 469, 627, 143, 313, 469};
constexpr int kPerPage = 4;
constexpr eng::Vec2 kBottleHome(1260, 722);
constexpr eng::Vec2 kBottleAway(1330, 722);
constexpr eng::Vec2 kBottleAtBowl(630, 722);
constexpr eng::Vec2 kBottlePouring(560, 722);
constexpr Spot kMilkHome{318, 778, 900, 130};
constexpr Spot kPackHome{500, 870, 900, 0};
constexpr Spot kSpoonHome{584, 981, 900, 0};
constexpr Spot kMilkPouring{493, 474, 0, 200};
constexpr Spot kSpoonPouring{530, 552, 0, 200};
constexpr Spot kPourHand{528, 528, 0, 188};
constexpr Spot kDrops{345, 430, 72, 185};
constexpr Spot kTiltHint{128, 566};
// A held item rides 70 above the finger. The overBowl test uses the item's own box, so this lift
// counts when aiming at the bowl.
constexpr float kHeldAbove = 70;
// The bottle leaves to the right by this distance. The milk, pack and spoon come in to the left by
// it and later leave by the same amount, so their two slides cancel out.
constexpr float kTableSlide = 900;
constexpr float kPanelDrop = 400;
// Arrow opacity is also its state: tryPageArrows accepts an arrow only when its opacity is exactly
// kArrowOn.
constexpr uint8_t kArrowOn = 255, kArrowOff = 150;
constexpr int kSpoonZ = 3;
// The marker and the finished drops are hidden by moving them here, not by a visibility flag.
const eng::Vec2 kParked(100000.0f, 100000.0f);

// Once-per-visit voice slots.
constexpr int kBottleVoice = 1, kMilkVoice = 2, kSugarVoice = 3;

// Returns its argument so it can wrap createSprite. What it hides is shown later by raising the
// opacity.
eng::Sprite* clear(eng::Sprite* sprite) {
    sprite->setOpacity(0);
    return sprite;
}

eng::Sprite* scaled(eng::Sprite* sprite, float scale) {
    sprite->setScale(scale);
    return sprite;
}

// After `delay` s, `action`.
}  // namespace

// Creation order matters in the bowl: back wall, syrup, milk, sugar, mixture, then front wall, so
// the contents lie between the two walls. The contents start transparent and are faded in by the
// pouring steps.
void Phase2_Part5::buildIngredients() {
    in_.bowlGroup = eng::Layer::create();
    addChild(in_.bowlGroup, 0);
    eng::Layer* bowl = in_.bowlGroup;
    scaled(createSprite(bowl, "ph2_Part5_bule-back.png", 327, 608), 0.7f);
    in_.bowlSyrup = clear(createSprite(bowl, "ph2_part5_dropinbow_1.png", 326, 595));
    in_.bowlMilk = clear(scaled(createSprite(bowl, "ph2_part5_milk-buwl.png", 336, 599), 0.7f));
    in_.bowlSugar =
        clear(scaled(createSprite(bowl, "ph2_part5_sugar_vanilla.png", 331, 621), 0.7f));
    in_.mixture = clear(scaled(createSprite(bowl, "ph2_part5_MixtureAni_2_1.png", 333, 628), 0.7f));
    scaled(createSprite(bowl, "ph2_Part5_bule fant.png", 330, 521), 0.7f);

    // Despite its name, lift is subtracted from y, so a larger I5_Height puts the panel, arrows
    // and syrups lower. All of them must use it to stay aligned.
    const float lift = 2.6f * float(I5_Height);
    in_.panel = createSprite(this, "CommonPanel.png", 385, 242 - lift);
    in_.nextPage = createSprite(this, "CommonPanel_Next.png", 733, 248 - lift);
    in_.nextPage->setOpacity(kArrowOn);
    in_.prevPage = createSprite(this, "CommonPanel_Previous.png", 35, 248 - lift);
    in_.prevPage->setOpacity(kArrowOff);
    in_.marker = createSprite(this, "CommonSelectedItem.png", kParked);
    for (int k = 0; k < kSyrups; ++k) {
        in_.syrups[k] = createSprite(this, assetName("ph2_Part5_PanelTool_%d.png", k + 1),
                                     kSyrupX[k], 257 - lift);
        // Syrup tag 1 marks the current pick, which trySyrups then ignores. Tag 0 means it can be
        // picked.
        in_.syrups[k]->setTag(0);
        if (k >= kPerPage) in_.syrups[k]->setScale(0);
    }
    for (int k = 0; k < kSyrups; ++k) {
        // All the bottles wait stacked at one spot. Each shadow is a child of its bottle, so it
        // travels with it and can be hidden separately on pick-up.
        in_.bottles[k] =
            createSprite(this, assetName("ph2_Part5_UseTool_%d.png", k + 1), kBottleHome);
        in_.bottles[k]->setTag(0);
        in_.bottleShadows[k] = createSprite(in_.bottles[k], "ph2_Bottleshedow1.png", 40, 10, -1);
    }

    in_.milk = createSprite(this, "L1_1_milk.png", kMilkHome.at(), 1);
    // Milk progress is held in two places: tag 1 means it stands at the pouring spot, while its
    // opacity steps through kFresh, kPouring and kUsed.
    in_.milk->setTag(0);
    in_.milkShadow = createSprite(in_.milk, "ph2_part5_milk.shadow.png", 80, 25, -1);
    in_.sugarPack = createSprite(this, "ph2_part5_sufger.png", kPackHome.at(), 2);
    in_.spoon = createSprite(this, "ph2_part5_spoon1.png", kSpoonHome.at(), kSpoonZ);
    in_.spoon->setTag(0);
    const eng::Size spoon = in_.spoon->getContentSize();
    // As a child of the spoon, the heap moves with it but can fade on its own when the sugar is
    // poured.
    in_.spoonHeap = createSprite(in_.spoon, "ph2_part5_sugar_spo.png", spoon.width / 2 - 40,
                                 spoon.height / 2, kSpoonZ);

    in_.tiltHint = clear(createSprite(this, "Common_RotateIndication.png", kTiltHint.at(), 100));
    // The turns add up to zero (-20 + 20 - 10 + 10), so the endless wobble never drifts. It runs
    // even while transparent; showing the hint only takes an opacity change.
    in_.tiltHint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateBy::create(0.1, -20), eng::RotateBy::create(0.1, 20),
        eng::RotateBy::create(0.1, -10), eng::RotateBy::create(0.1, 10), nullptr)));
}

// --- the syrup panel ----------------------------------------------------------------------

bool Phase2_Part5::tryPageArrows() {
    for (int page : {1, 0}) {
        eng::Sprite* arrow = page == 1 ? in_.nextPage : in_.prevPage;
        eng::Sprite* other = page == 1 ? in_.prevPage : in_.nextPage;
        // Each page change swaps the two opacities, so one arrow is lit at a time and a tap on the
        // dimmed one is passed over.
        if (arrow->getOpacity() != kArrowOn || !idle(arrow) || !isTouched(arrow)) continue;
        TapSound();
        TapEffect(arrow);
        arrow->setOpacity(kArrowOff);
        other->setOpacity(kArrowOn);
        panelPage = page;
        // Park the marker first. The loop brings it back only if the chosen syrup is on the page
        // now shown.
        in_.marker->setPosition(kParked);
        for (int k = 0; k < kSyrups; ++k) {
            // Integer division gives the page: k = 3 gives 0, k = 4 gives 1. Note that k counts
            // from 0 here while chosenSyrup counts from 1.
            const bool shown = k / kPerPage == page;
            in_.syrups[k]->setScale(shown ? 1.0f : 0.0f);
            if (shown && k + 1 == chosenSyrup)
                in_.marker->setPosition(in_.syrups[k]->getPosition());
        }
        Touch_Method(0.5f);
        return true;
    }
    return false;
}

bool Phase2_Part5::trySyrups() {
    for (int k = 1; k <= kSyrups; ++k) {
        eng::Sprite* syrup = in_.syrups[k - 1];
        if (!idle(syrup) || syrup->getTag() == 1 || !isTouched(syrup)) continue;
        // Clearing all tags lets an earlier pick be chosen again after the player switches to
        // another syrup.
        for (eng::Sprite* s : in_.syrups) s->setTag(0);
        for (eng::Sprite* bottle : in_.bottles)
            bottle->runAction(eng::MoveTo::create(0.6, kBottleAway));
        selected_cream = k;
        // Stored counting from 1, with 0 meaning no pick yet. The bottle methods test for 0 before
        // indexing with chosenSyrup - 1.
        chosenSyrup = k;
        ToolEntry();
        eng::Sprite* bottle = in_.bottles[k - 1];
        // The loop above has just sent this bottle away too. That move must be cancelled before
        // the new one starts, or both would drive its position.
        bottle->stopAllActions();
        bottle->runAction(eng::EaseBounceOut::create(eng::MoveTo::create(0.6, kBottleAtBowl)));
        syrup->setTag(1);
        TapButtonSound();
        TapEffect(syrup);
        in_.marker->setPosition(syrup->getPosition());
        Touch_Method(0.6f);
        return true;
    }
    return false;
}

// --- the bottle ---------------------------------------------------------------------------

bool Phase2_Part5::tryBottle() {
    // Without this test, the lookup below would read index -1 before a syrup is picked.
    if (chosenSyrup == 0) return false;
    eng::Sprite* bottle = in_.bottles[chosenSyrup - 1];
    // Bottle tag 1 means it is already in its pouring pose; from then on taps on it belong to
    // tryPour.
    if (!idle(bottle) || bottle->getTag() == 1 || !isTouched(bottle)) return false;
    playVocal("Pour some chocolate syrup.mp3", kBottleVoice);
    in_.bottleShadows[chosenSyrup - 1]->setVisible(false);
    pickUp(Held::Bottle, bottle, bowlPoint());
    // The panel leaves for good: the choice is made.
    if (!panelDown) {
        // A bottle dropped short of the bowl can be picked up again. This flag keeps the panel
        // from sinking another kPanelDrop each time.
        panelDown = true;
        eng::Node* panel[] = {in_.panel, in_.nextPage, in_.prevPage, in_.marker};
        for (eng::Node* node : panel)
            node->runAction(eng::MoveBy::create(0.4, eng::Vec2(0, -kPanelDrop)));
        for (eng::Sprite* syrup : in_.syrups)
            syrup->runAction(eng::MoveBy::create(0.4, eng::Vec2(0, -kPanelDrop)));
    }
    return true;
}

void Phase2_Part5::pickUp(Held what, eng::Sprite* item, const eng::Vec2& roundHintAt) {
    held = what;
    if (hint) hint->RoundHint(roundHintAt, 0);
    TapButtonSound();
    hideUI();
    // Save the resting place before the item jumps to the finger, since the return moves aim for
    // home.
    home = item->getPosition();
    item->setLocalZOrder(20);
    item->setPosition(touchPoint + eng::Vec2(0, kHeldAbove));
}

// Maps the held state to its sprite. It gives nullptr when nothing is held or no syrup is chosen,
// and carry and releaseCarried both rely on that to stop early.
eng::Sprite* Phase2_Part5::heldItem() const {
    switch (held) {
        case Held::Bottle:
            return chosenSyrup > 0 ? in_.bottles[chosenSyrup - 1] : nullptr;
        case Held::Milk:
            return in_.milk;
        case Held::Spoon:
            return in_.spoon;
        case Held::Donut:
            return mix_.dipDonut;
        case Held::None:
            break;
    }
    return nullptr;
}

void Phase2_Part5::carry() {
    eng::Sprite* item = heldItem();
    if (!item) return;
    item->setPosition(touchPoint + eng::Vec2(0, kHeldAbove));
    // The bottle snaps into its pouring pose while still held.
    if (held == Held::Bottle && overBowl(item)) bottleOverBowl(item);
}

// Tests the item's whole bounding box, not its centre, so the item counts as over the bowl as soon
// as its box covers the bowl point.
bool Phase2_Part5::overBowl(const eng::Sprite* item) const {
    return item->getBoundingBox().containsPoint(bowlPoint());
}

void Phase2_Part5::bottleOverBowl(eng::Sprite* bottle) {
    // Dropping the hold here, while the finger is still down, ends the carry: later moves and the
    // release find no held item, so the bottle is not sent home.
    held = Held::None;
    showUI();
    if (hint) hint->HideRoundHint();
    bottle->setTag(1);
    bottle->runAction(eng::Spawn::create(eng::RotateBy::create(0.4, -90),
                                         eng::MoveTo::create(0.4, kBottlePouring), nullptr));
    Touch_Method(0.4f);
    if (hintUpper) hintUpper->ShowTapHintHand(kPourHand.at(), 0, 0.5f);
}

void Phase2_Part5::releaseCarried() {
    // Fetch the sprite and the state before clearing held, because heldItem reads held and would
    // otherwise return nullptr.
    eng::Sprite* item = heldItem();
    const Held was = held;
    held = Held::None;
    if (!item) return;
    if (hint) hint->HideRoundHint();
    showUI();
    switch (was) {
        case Held::Bottle:
            Touch_Method(0.5f);
            ToolBackAction(item, home, 0);
            in_.bottleShadows[chosenSyrup - 1]->runAction(after(0.5, eng::Show::create()));
            break;
        case Held::Milk:
            releaseMilk();
            break;
        case Held::Spoon:
            releaseSpoon();
            break;
        case Held::Donut:
        case Held::None:
            break;
    }
}

bool Phase2_Part5::tryPour() {
    if (chosenSyrup == 0) return false;
    eng::Sprite* bottle = in_.bottles[chosenSyrup - 1];
    // Requires tag 1, set by bottleOverBowl, and no running action, so the turn into the pouring
    // pose has to finish before a tap can pour.
    if (bottle->getTag() != 1 || !idle(bottle) || !isTouched(bottle)) return false;
    const int cream = chosenDonutCream();
    TapButtonSound();
    // The picture is swapped while the syrup is still transparent. It then waits 0.75 s and fades
    // in over 1.5 s, reaching full opacity at 2.25 s.
    in_.bowlSyrup->setTexture(assetName("ph2_part5_dropinbow_%d.png", cream));
    in_.bowlSyrup->runAction(after(0.75, eng::FadeTo::create(1.5, 255)));
    if (hintUpper) hintUpper->HideHint();

    std::vector<std::string> frames;
    for (int n = 1; n <= 3; ++n)
        frames.push_back(assetName("ph3_part5_dropsAni%d_%d.png", cream, n));
    eng::Sprite* drops = createSprite(this, frames[0], kDrops.at());
    // The bottle leaves from the end of this sequence, so its exit follows the drop animation
    // however long that is set to run.
    drops->runAction(eng::Sequence::create(
        eng::Animate::create(eng::Animation::createWithFiles(frames, 0.15, 4)),
        eng::Place::create(kParked),
        eng::CallFunc::create([this, bottle]() { bottleExit(bottle); }), nullptr));
    // One pass through three frames takes 3 x 0.15 = 0.45 s, and the drop sounds wait for the same
    // time. Change both together.
    runAction(after(0.45, eng::Repeat::create(SoundAction::create("syrup drop.mp3", 0.34f, 0), 4)));
    Touch_Method(4.0f);
    return true;
}

void Phase2_Part5::bottleExit(eng::Sprite* bottle) {
    // Turning by +90 undoes the -90 from bottleOverBowl. The bottle is upright at 0.3 s and gone
    // at 0.8 s, while the ingredients slide in from 0.5 to 1.0 s.
    bottle->runAction(eng::Sequence::create(
        eng::RotateBy::create(0.3, 90), eng::CallFunc::create([]() { ToolExit(); }),
        eng::MoveBy::create(0.5, eng::Vec2(kTableSlide, 0)), nullptr));
    for (eng::Sprite* item : {in_.milk, in_.sugarPack, in_.spoon})
        item->runAction(after(0.5, eng::MoveBy::create(0.5, eng::Vec2(-kTableSlide, 0))));
}

// --- milk ---------------------------------------------------------------------------------

bool Phase2_Part5::tryMilk() {
    eng::Sprite* milk = in_.milk;
    if (!idle(milk) || milk->getOpacity() != kFresh || !isTouched(milk)) return false;
    // The first touch picks the milk up. Once releaseMilk has set tag 1, a touch pours instead.
    if (milk->getTag() != 1) {
        playVocal("Now pour somemilk.mp3", kMilkVoice);
        in_.milkShadow->setVisible(false);
        pickUp(Held::Milk, milk, bowlPoint());
        return true;
    }
    // A tap pours without the tilt.
    scheduleOnce(schedule_selector(Phase2_Part5::milk_Animation), 0.7);
    milk->runAction(eng::RotateTo::create(0.5, -60));
    // Leaving kFresh at once shuts out a second tap and the tilt handler during the 0.7 s before
    // milk_Animation runs. The 0.5 s turn ends within that wait.
    milk->setOpacity(kPouring);
    eng::Device::setAccelerometerEnabled(false);
    return true;
}

void Phase2_Part5::releaseMilk() {
    eng::Sprite* milk = in_.milk;
    if (overBowl(milk)) {
        // Start each tilt from zero, as onAcceleration hands this value to tiltBottle on every
        // reading.
        previousMilkRotation = 0;
        eng::Device::setAccelerometerEnabled(true);
        in_.tiltHint->setOpacity(255);
        milk->runAction(eng::MoveTo::create(0.3, kMilkPouring.at()));
        milk->setTag(1);
        return;
    }
    in_.milkShadow->runAction(after(0.45, eng::Show::create()));
    ToolBackAction1(milk, home, 0);
    // pickUp raised the milk to z 20. It keeps that for 0.45 s, then returns to the z of 1 it was
    // built with.
    milk->runAction(after(0.45, LocalZOrderAction::create(1u)));
}

void Phase2_Part5::onAcceleration(eng::Acceleration* acc, eng::Event*) {
    eng::Sprite* milk = in_.milk;
    // Tilt counts only between placing the milk and the start of the pour; readings outside that
    // stretch are dropped.
    if (!acc || !milk || milk->getTag() != 1 || milk->getOpacity() != kFresh) return;
    if (tiltBottle(milk, previousMilkRotation, acc->x)) milk_Animation();
}

// Reached from the tap timer or directly from a tilt. Both routes set kPouring here, hide the hint
// and switch the accelerometer off before the pour begins.
void Phase2_Part5::milk_Animation(float) {
    eng::Sprite* milk = in_.milk;
    in_.tiltHint->setOpacity(0);
    milk->setOpacity(kPouring);
    unschedule(schedule_selector(Phase2_Part5::milk_Animation));
    eng::Device::setAccelerometerEnabled(false);
    playSFX("milk pour.mp3");
    milkStream(milk);
    in_.bowlMilk->runAction(eng::FadeTo::create(2.0, 255));
    // The 2 s wait matches the fade of the milk in the bowl. Zero-length steps then set the carton
    // upright and mark it used around the 0.45 s trip home.
    milk->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0), eng::RotateTo::create(0, 0), eng::MoveTo::create(0.45, home),
        eng::FadeTo::create(0, kUsed), LocalZOrderAction::create(1u),
        eng::CallFunc::create([this, milk]() {
            in_.milkShadow->setVisible(true);
            milk->setOpacity(kUsed);
            scheduleOnce(schedule_selector(Phase2_Part5::TwoToolCompleteAndPopupOpen), 0.4);
        }),
        nullptr));
}

// --- sugar --------------------------------------------------------------------------------

bool Phase2_Part5::trySpoon() {
    eng::Sprite* spoon = in_.spoon;
    if (!idle(spoon) || spoon->getTag() == 1 || !isTouched(spoon)) return false;
    playVocal("Add some sugar.mp3", kSugarVoice);
    pickUp(Held::Spoon, spoon, bowlPoint());
    return true;
}

void Phase2_Part5::releaseSpoon() {
    eng::Sprite* spoon = in_.spoon;
    // A miss sends the spoon home with its tag still 0, so it can be picked up again.
    if (!overBowl(spoon)) {
        ToolBackAction1(spoon, home, 0);
        spoon->runAction(after(0.45, LocalZOrderAction::create(unsigned(kSpoonZ))));
        return;
    }
    spoon->setTag(1);
    // The move over the bowl and the wait before the way home start together.
    spoon->runAction(eng::MoveTo::create(0.3, kSpoonPouring.at()));
    eng::ParticleSystem* flour = eng::ParticleSystemQuad::create("FLourparti.plist");
    flour->setPosition(18.5f, 27.5f);
    flour->setVisible(false);
    spoon->addChild(flour, 10000);
    // The grains are children of the spoon. They appear at 0.3 s, when it reaches the bowl, and
    // are removed at 1.8 s, just before it starts back at 1.9 s.
    flour->runAction(eng::Sequence::create(eng::DelayTime::create(0.3), eng::Show::create(),
                                           eng::DelayTime::create(1.5), eng::Hide::create(),
                                           eng::RemoveSelf::create(), nullptr));
    runAction(after(0.3, SoundAction::create("sugar pour.mp3", 1.33f, 0)));
    // The heap fades out exactly as the sugar in the bowl fades in, both from 0.3 s to 3.3 s.
    in_.spoonHeap->runAction(after(0.3, eng::FadeTo::create(3.0, 0)));
    in_.bowlSugar->runAction(after(0.3, eng::FadeTo::create(3.0, 255)));
    spoon->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.9), eng::MoveTo::create(0.45, home), eng::FadeTo::create(0, kUsed),
        LocalZOrderAction::create(unsigned(kSpoonZ)), eng::CallFunc::create([this, spoon]() {
            spoon->setOpacity(kUsed);
            scheduleOnce(schedule_selector(Phase2_Part5::TwoToolCompleteAndPopupOpen), 0.5);
        }),
        nullptr));
}

void Phase2_Part5::TwoToolCompleteAndPopupOpen(float) {
    // Milk and spoon each schedule this when done, in either order. The first call finds the other
    // not yet kUsed and returns; the second goes on.
    if (in_.spoon->getOpacity() != kUsed || in_.milk->getOpacity() != kUsed) return;
    // Moving the spoon past kUsed makes a later call fail the test above, so the slides and the
    // popup run once.
    in_.spoon->setOpacity(kPopupOpened);
    for (eng::Sprite* item : {in_.milk, in_.sugarPack, in_.spoon})
        item->runAction(after(0.5, eng::MoveBy::create(0.5, eng::Vec2(kTableSlide, 0))));
    in_.bowlGroup->runAction(after(0.2, eng::MoveBy::create(0.5, eng::Vec2(55, 50))));
    openPopup();
}
