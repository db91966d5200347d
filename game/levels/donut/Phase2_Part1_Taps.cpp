// Phase2_Part1: the taps on what waits in the bowl (butter, eggs, chocolate, milk) and the
// milk bottle's tilt.

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Device.h"
#include "engine/render/ParticleSystemQuad.h"
#include "levels/donut/Phase2_Part1.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace batter;

namespace {

constexpr float kTapLock = 0.2f;
constexpr double kCutTime = 0.5;
constexpr float kPourAngle = -60.0f;
constexpr double kHomeFlight = 0.45;
constexpr double kChocolateFade = 0.5;
constexpr double kDropFall = 0.5;
constexpr float kHintDelay = 0.6f;

// An action still running on a node marks it as busy. The tap methods below refuse a busy tool, so
// a tap during its drop move or its own animation has no effect.
bool idle(const eng::Node* node) {
    return node->getNumberOfRunningActions() == 0;
}

// A chocolate drop falls 150 units from the bottle and vanishes.
void fall(eng::Sprite* drop) {
    // The fade of length 0 takes effect at once, at the end of the fall. MoveBy leaves the drop
    // 150 units lower, so each of the two drops serves for one pour.
    drop->runAction(eng::Sequence::create(eng::Show::create(),
                                          eng::MoveBy::create(kDropFall, eng::Vec2(0, -150)),
                                          eng::FadeTo::create(0, 0), nullptr));
}

}  // namespace

bool Phase2_Part1::tryButterCut() {
    eng::Sprite* slab = b_.tools[kButterTool];
    if (slab->getTag() != kInBowl || !idle(slab) || !isTouched(slab)) return false;
    // The tag of the first piece counts the cuts made so far. With two cuts made it is 2, so k
    // becomes 3: piece butter[2] appears and the slab takes the picture kButterSlabs[2].
    const int k = b_.butter[0]->getTag() + 1;
    if (k < 1 || k > 4) return false;  // four pieces: a fifth cut cannot come
    b_.butter[0]->setTag(k);

    // The piece first rises 50 units over 0.5 s and only then shows, falling back the same 50 with
    // a small hop. It ends where it began, so it lies in its place when Move_Bowl_Item shifts the
    // bowl's contents.
    b_.butter[k - 1]->runAction(eng::Sequence::create(
        eng::MoveBy::create(kCutTime, eng::Vec2(0, 50)), eng::Show::create(),
        eng::Spawn::create(eng::MoveBy::create(kCutTime, eng::Vec2(0, -50)),
                           eng::JumpBy::create(kCutTime, eng::Vec2(0, 0), 5, 1), nullptr),
        nullptr));
    hideTapHints();
    showTapHints(kTapHintAtBowl);
    playSFX("Butter Slice.mp3");

    if (k < 4) {
        // The hop lasts 0.5 s, and until it ends the slab is busy and refuses the next cut.
        slab->runAction(eng::Spawn::create(ImageChangeAction::create(kButterSlabs[k - 1], kCutTime),
                                           eng::JumpBy::create(kCutTime, eng::Vec2(0, 0), 5, 1),
                                           nullptr));
    } else {
        // The last cut: the slab vanishes at once; the jump only keeps it busy for 1 s.
        slab->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::JumpBy::create(1.0, eng::Vec2(0, 0), 5, 1),
                               eng::DelayTime::create(0.5), eng::ScaleTo::create(0, 0), nullptr),
            eng::CallFunc::create([this, slab]() {
                // Set only after the 1 s jump, and stageTwoCheck needs this tag. The delay of the
                // check armed below therefore has to be longer than that second, or the check
                // would return with the stage unfinished.
                slab->setTag(kUsedUp);
                hideTapHints();
            }),
            nullptr));
    }
    // Each cut arms the check again and drops the pending one. After cuts one to three it finds
    // the slab not yet used up and returns.
    armStageCheck(kTapCheckDelay, &Phase2_Part1::stageTwoCheckAfterCut);
    Touch_Method(kTapLock);
    return true;
}

bool Phase2_Part1::tryEggBreak() {
    for (int i = kFirstEgg; i <= kLastEgg; ++i) {
        eng::Sprite* egg = b_.tools[i];
        // The loop ends at the first egg that fits, so one touch breaks one egg.
        if (egg->getTag() != kInBowl || !idle(egg) || !isTouched(egg)) continue;
        playSFX("egg tap.mp3");
        hideTapHints();
        // Unlike the butter's, this tag changes at once, which keeps a second tap from breaking
        // the same egg again. The whole egg shrinks to nothing and the sprites made by egg_effect
        // take its place.
        egg->setTag(kUsedUp);
        egg->setScale(0);
        egg_effect(i);
        Touch_Method(kTapLock);
        return true;
    }
    return false;
}

void Phase2_Part1::egg_effect(int i) {
    if (i < kFirstEgg || i > kLastEgg) return;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                    SoundAction::create("egg yolk fall in bowl.mp3", 1.0f, 0),
                                    nullptr));
    // The bowl's own yolk appears at 0.8 s, just as the falling one below vanishes: that one waits
    // 0.3 s and falls for 0.5 s. Changing one of these times alone leaves a gap or shows two
    // yolks.
    b_.yolks[i - kFirstEgg]->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.8), eng::Show::create(), nullptr));

    // The falling yolk and the two shell halves stay in the scene, hidden, afterwards.
    eng::Sprite* yolk =
        createSprite(this, "Inner_Part_Egg_5.png", Spot{194, 567, 100, -100}.at(), 100);
    yolk->setVisible(false);
    yolk->runAction(eng::Sequence::create(eng::DelayTime::create(0.3), eng::Show::create(),
                                          eng::MoveBy::create(0.5, eng::Vec2(0, -30)),
                                          eng::Hide::create(), nullptr));
    struct Half {
        const char* picture;
        Spot place;
        eng::Vec2 anchor;
        float jumpHeight, turn, slide;
    };
    // Turn and slide have opposite signs in the two rows, so the halves tip and drift apart: one
    // goes 15 units to the left, the other 15 to the right.
    const Half halves[] = {
        {"Egg_used_Egg1.png", {174, 609, 100, -100}, {0.5f, 0.5f}, 3, 10, -15},
        {"Egg_used_egg2.png", {270, 609, 100, -100}, {1.0f, 0.5f}, 5, -10, 15},
    };
    for (const Half& h : halves) {
        eng::Sprite* shell = createSprite(this, h.picture, h.place.at(), 100);
        // Set after the sprite is placed, the anchor decides which point of the picture lies on
        // that place and which point the half turns about: the middle for the first, the middle of
        // the right edge for the second.
        shell->setAnchorPoint(h.anchor);
        shell->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::JumpBy::create(0.5, eng::Vec2(0, 0), h.jumpHeight, 3),
                               eng::RotateTo::create(0.5, h.turn),
                               eng::MoveBy::create(0.5, eng::Vec2(h.slide, 0)), nullptr),
            eng::DelayTime::create(0.5), eng::Hide::create(), nullptr));
    }
    // The tap that comes last, egg or cut, decides how the plates leave, because its check
    // replaces the other's.
    armStageCheck(kTapCheckDelay, &Phase2_Part1::stageTwoCheckAfterEgg);
}

bool Phase2_Part1::tryChocolatePour() {
    eng::Sprite* bottle = b_.tools[kChocolateTool];
    // The first drop's tag holds the progress: kNoChocolate, then kFirstPour, then kPoured. The
    // bottle's opacity acts as a second flag: dropAccepted sets it to kTappable, and with another
    // value the tap is refused.
    eng::Sprite* first = b_.drops[0];
    if (bottle->getTag() != kInBowl || bottle->getOpacity() != kTappable ||
        first->getTag() == kPoured || !idle(bottle) || !isTouched(bottle))
        return false;
    runAction(SoundAction::create("Chocolate Drop.mp3", 1.41f, 0));
    if (first->getTag() == kNoChocolate) {
        if (hintUpper) {
            hintUpper->HideHint();
            hintUpper->ShowTapHintHand(kTapHintAtChocolate.at(), 0, kHintDelay);
        }
        b_.chocolate->runAction(eng::FadeTo::create(kChocolateFade, 150));
        // No action runs on the bottle in this branch, so the second pour can follow without a
        // wait.
        first->setTag(kFirstPour);
        fall(first);
    } else if (first->getTag() == kFirstPour) {
        if (hintUpper) hintUpper->HideHint();
        // The chocolate counts as poured from this tap on. The milk differs: it counts only once
        // its bottle is home.
        first->setTag(kPoured);
        b_.chocolate->runAction(eng::FadeTo::create(kChocolateFade, 255));
        fall(b_.drops[1]);
        bottle->setOpacity(kEmptied);
        returnBottle(kChocolateTool, 0.5, b_.chocolateShadow);
        armStageCheck(kTapCheckDelay, &Phase2_Part1::stageThreeCheckAfterPour);
    }
    return true;
}

// The bottle stands up at once, flies home and shows its shadow again; the milk is poured
// once its bottle is home.
void Phase2_Part1::returnBottle(int i, double after, eng::Sprite* shadow) {
    eng::Sprite* bottle = b_.tools[i];
    const int restZ = kToolRows[i].restZ;
    const bool milk = i == kMilkTool;
    // The bottle keeps the tag kInBowl, so tryPickUp leaves it alone from now on. With a wait of
    // 2.0 s the milk bottle lands at 2.0 + 0.45 = 2.45 s, and only then does the milk carry
    // kPoured.
    bottle->runAction(
        eng::Sequence::create(eng::DelayTime::create(after), eng::RotateTo::create(0, 0),
                              eng::MoveTo::create(kHomeFlight, kToolRows[i].toolHome.at()),
                              eng::CallFunc::create([this, bottle, shadow, restZ, milk]() {
                                  Change_Z_Oder(bottle, false, restZ);
                                  shadow->setOpacity(255);
                                  if (milk) b_.milk->setTag(kPoured);
                              }),
                              nullptr));
}

bool Phase2_Part1::tryMilkTap() {
    eng::Sprite* bottle = b_.tools[kMilkTool];
    if (bottle->getTag() != kInBowl || bottle->getOpacity() != 255 || !idle(bottle) ||
        !isTouched(bottle))
        return false;
    TapButtonSound();
    bottle->stopAllActions();
    // The turn below takes 0.5 s, so at 0.7 s the bottle has reached the pouring angle when the
    // stream starts.
    scheduleOnce(schedule_selector(Phase2_Part1::milk_Animation), 0.7);
    bottle->runAction(eng::RotateTo::create(0.5, kPourAngle));
    // An opacity other than 255 makes further taps fail the test above. With the accelerometer
    // off, no tilt reading works against the turn.
    bottle->setOpacity(kPouring);
    eng::Device::setAccelerometerEnabled(false);
    return true;
}

void Phase2_Part1::onAcceleration(eng::Acceleration* acc, eng::Event*) {
    eng::Sprite* bottle = b_.tools[kMilkTool];
    if (!acc || !bottle || bottle->getTag() != kInBowl) return;
    const float r = bottle->getRotation();
    const float p = previousBottleRotation;
    previousBottleRotation = r;
    // A bottle that turned further towards pouring since the last reading turns slower.
    const double gain = r < p ? 15.0 : 20.0;
    // Upright is 0 and pouring is negative. At r = -50 after p = -40 the gain is 15, and acc->x =
    // -0.8 gives -50 - 12 = -62. That is beyond -60, so the bottle is held at -60 and the milk
    // pours. A positive result is cut to 0, so the bottle does not lean the other way.
    float rotation = static_cast<float>(r + acc->x * gain);
    if (rotation > 0) rotation = 0;
    bottle->setRotation(rotation);
    if (rotation < kPourAngle) {
        bottle->setRotation(kPourAngle);
        milk_Animation();
    }
}

void Phase2_Part1::milk_Animation(float) {
    eng::Sprite* bottle = b_.tools[kMilkTool];
    b_.rotateIndication->setVisible(false);
    // After a tilt this is where the bottle stops taking taps; after a tap the value is set
    // already.
    bottle->setOpacity(kPouring);
    // Tap and tilt both lead here. Removing the timer and switching the accelerometer off keep
    // either of them from starting a second pour.
    unschedule(schedule_selector(Phase2_Part1::milk_Animation));
    eng::Device::setAccelerometerEnabled(false);

    // The stream falls straight down from the tilted bottle.
    eng::ParticleSystem* stream = eng::ParticleSystemQuad::create("JuicePar.plist");
    const eng::Size size = bottle->getContentSize();
    stream->setPosition(size.width / 2 - 30, size.height - 65);
    // A child turns with its parent, so 60 cancels the bottle's -60. Another kPourAngle needs
    // another value here.
    stream->setRotation(60);
    stream->setDuration(2);
    bottle->addChild(stream, 60);
    // Scaled away at 2.0 s, the moment returnBottle sets the bottle upright. A stream still
    // visible then would swing round and fly home with it.
    stream->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.0), eng::ScaleTo::create(0, 0), nullptr));

    b_.milk->runAction(eng::FadeTo::create(2.0, 255));
    returnBottle(kMilkTool, 2.0, b_.milkShadow);
    if (background) background->stopAllActions();
    playSFX("milk pour.mp3");
    // This delay has to exceed the 2.45 s after which returnBottle marks the milk as poured, or
    // the check would find it missing.
    armStageCheck(kMilkCheckDelay, &Phase2_Part1::stageThreeCheckAfterPour);
}
