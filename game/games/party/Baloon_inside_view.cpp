/*
 * Builds the balloon stall from sprites and skeletons, then plays its opening as a chain of timers
 * in which each step schedules the next. Nodes needed later are created up front at scale 0,
 * hidden or parked off screen, so later steps only have to reveal or move them. Children with
 * equal z draw in the order they were added, which makes the order of the build calls part of the
 * picture. The drawn animal's row supplies the skeletons, positions and voices that the timeline
 * uses.
 */
#include "games/party/Baloon_inside_view.h"

#include <cstdio>

#include "app/GameState.h"
#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine_ext/SkeletonHelpers.h"
#include "skeleton/SkeletonAnimation.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/SoundAction.h"

using namespace stall;

// These four are indexed by Animal::dressEntry, which runs from 1 to 5 in the table, so no animal
// reads entry 0. As globals they start at zero and outlive any one scene.
int IsCap[10];
int CapNo[10];
int IsGoggles[10];
int GogglesNo[10];

namespace {

constexpr const char* kTag = "Baloon_inside_view";
constexpr const char* kWelcome = "HA HA DO YOU WANT SOME COLORFUL BALLOON.mp3";
constexpr float kWelcomeDelay = 0.5f;
constexpr float kWelcomeLength = 3.0f;
constexpr const char* kSkin = "default";
// Far outside any screen: bowls and their balloons wait here until mouseFrontWalkingHi gives them
// their places.
const eng::Vec2 kParking(100000, 100000);

// A plain sprite at `position`, scaled (sx, sy), added at z.
eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position,
                       float sx, float sy, int z = 0) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(sx, sy);
    parent->addChild(sprite, z);
    return sprite;
}

// The engine's uniform 0 to 1 draw: arc4random() / 4294967295.
float unitDraw() {
    // The division is done in double because a float cannot hold 4294967295 exactly. Both ends, 0
    // and 1, can come out.
    return float(double(eng::arc4random()) / 4294967295.0);
}

skel::SkeletonAnimation* buildSkeleton(const char* name) {
    const std::string base(name);
    skel::SkeletonAnimation* skeleton =
        skel::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    skeleton->setSkin(kSkin);
    // Each is shown when its part of the story begins.
    skeleton->setVisible(false);
    return skeleton;
}

void walkAnimations(skel::SkeletonAnimation* skeleton) {
    skeleton->clearTracks();
    // The steps are set, not queued with addAnimation, so they add no delay before the loop: all
    // these calls happen within one frame.
    for (const char* step : kWalkSteps) skeleton->setAnimation(0, step, false);
    skeleton->setAnimation(0, kWalkLoop, true);
}

}  // namespace

eng::Action* Baloon_inside_view::hintTrip(const eng::Vec2& from, const eng::Vec2& to, double d) {
    // The zero-length move jumps the hand back, so the visible motion goes one way only. With d =
    // 1 the 9000 trips last about 9000 s, or two and a half hours.
    return eng::Sequence::create(
        eng::DelayTime::create(0.5),
        eng::Repeat::create(eng::Sequence::create(eng::MoveTo::create(d, to),
                                                  eng::MoveTo::create(0, from), nullptr),
                            9000),
        nullptr);
}

eng::Vec2 Baloon_inside_view::at(const Point& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

std::string Baloon_inside_view::balloonPicture(int family, int stage) {
    char name[64];
    // A name such as family 4, stage 12 takes 34 characters, well within the buffer; snprintf
    // would cut a longer one short.
    std::snprintf(name, sizeof name, "Baloon_inside_view_baloon_%d_%d.png", family, stage);
    return name;
}

const Animal* Baloon_inside_view::animal() const {
    // Animal 1 is row 0. The starting index 0, held until init draws an animal, gives null.
    return animalIndex >= 1 && animalIndex <= kAnimals ? &kAnimalRows[animalIndex - 1] : nullptr;
}

bool Baloon_inside_view::init() {
    if (!BaseScreen::init()) return false;
    demoClass::ZOQPromotion_HideMoreButton();
    demoClass::ZOQPromotion_ShowHomeScreenPopup(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(kWelcomeDelay),
                                    SoundAction::create(kWelcome, kWelcomeLength, 1), nullptr));
    // The animals are added before the stall, so at equal z the bottle, table and bowls draw in
    // front of them. The listeners come last, when the nodes exist.
    addRoom();
    addBunting();
    addFloorBalloons();
    // The remainder is 0 to 4, moved up to 1 to 5: a draw of 13 leaves 3 and gives animal 4, the
    // squirrel.
    animalIndex = int(eng::arc4random() % kAnimals) + 1;
    addAnimal();
    addStall();
    addListeners();
    return true;
}

void Baloon_inside_view::addRoom() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backgroundSprite = addSprite(this, "Baloon_inside_view_BG_iPad.png",
                                 eng::Vec2(win.width / 2, win.height / 2), rx, ry);
    frameSprite = addSprite(this, "Baloon_inside_view_Frame.png", at({617, 887}), rx, ry);
    backTableSprite = addSprite(this, "Baloon_inside_view_bg_Table.png", at({92, 656}), rx, ry);
    // I5_Height is added after the scaling, as for the pennants, so at() cannot compute this
    // point.
    decorationSprite = addSprite(this, "Baloon_inside_view_Decoration.png",
                                 eng::Vec2(379 * rx, 994 * ry + I5_Height), rx, ry);
}

void Baloon_inside_view::addBunting() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float r = ScreenRatio::R();
    char name[32];
    // The start delay sits inside the repeated sequence, so it also sets each pennant's period,
    // 0.4 n + 2.3 s: 2.7 s for the first and 13.1 s for the last. The pennants therefore drift in
    // and out of step.
    for (int n = 1; n <= kPennants; ++n) {
        const Pennant& row = kPennantRows[n - 1];
        std::snprintf(name, sizeof name, "CommonTriangle_%d.png", (n - 1) % 5 + 1);
        eng::Sprite* pennant = eng::Sprite::create(name);
        pennant->setRotation(row.angle);
        // Anchored at the top centre, a pennant turns and shrinks about the point it hangs from.
        pennant->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        pennant->setPosition(row.x * rx, row.y * ry + I5_Height);
        pennant->setScale(rx, ry);
        addChild(pennant);
        // The first pulse makes the scale uniform.
        pennant->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(0.4 * n + 0.3), eng::ScaleTo::create(1, 0.9f * r),
            eng::ScaleTo::create(1, r), nullptr)));
        pennants[n] = pennant;
    }
}

void Baloon_inside_view::addFloorBalloons() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    char name[64];
    for (int k = 1; k <= kFloorBalloons; ++k) {
        std::snprintf(name, sizeof name, "Baloon_inside_view_floorBaloon_%d.png", k);
        eng::Sprite* balloon = eng::Sprite::create(name);
        balloon->setScale(rx, ry);
        addChild(balloon);
        // Each swing lasts 1.5 to 2.5 s. The times are drawn once per balloon, so each keeps its
        // own rhythm and they do not sway together.
        const float d1 = 1.5f + unitDraw();
        const float d2 = 1.5f + unitDraw();
        balloon->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::RotateTo::create(d1, -5), eng::RotateTo::create(d2, 5), nullptr)));
        floorBalloons[k] = balloon;
    }
    for (int k = 1; k <= kFloorBalloons; ++k)
        floorBalloons[k]->setPosition(at(kFloorRows[k - 1].at));
}

void Baloon_inside_view::addAnimal() {
    const Animal* a = animal();
    if (!a) return;
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float r = ScreenRatio::R();
    walkerSkeleton = buildSkeleton(a->side);
    walkerSkeleton->setPosition(at(kWalkerStart));
    walkerSkeleton->setScale(-a->walkerScale * rx, a->walkerScale * ry);
    addChild(walkerSkeleton);
    // One list serves every skeleton, because HideSlot ignores names that a skeleton lacks.
    for (const char* slot : kBalloonSlots) HideSlot(walkerSkeleton, slot);

    greeterSkeleton = buildSkeleton(a->front);
    greeterSkeleton->setPosition(at(a->greeterAt));
    greeterSkeleton->setScale(a->greeterScale * r);
    addChild(greeterSkeleton);
    for (const char* slot : kBalloonSlots) HideSlot(greeterSkeleton, slot);

    addShadow(greeterSkeleton, a->greeterBone, a->greeterShadowDy);
    addShadow(walkerSkeleton, a->walkerBone, a->walkerShadowDy);
    scheduleOnce(schedule_selector(Baloon_inside_view::change_mouse_anim_front), 1.0);

    leaverSkeleton = buildSkeleton(a->side);
    leaverSkeleton->setPosition(at(a->leaverAt));
    // At scale 0 and hidden, the leaver already has its walk loop set below, so it can later grow
    // into view in mid-walk.
    leaverSkeleton->setScale(0);
    addChild(leaverSkeleton);
    leaverSkeleton->setAnimation(0, "Walk_Lollipop_step_2_EB", true);
    // Comes after all three skeletons are built, because HideSlot silently skips a null one.
    undress();
}

void Baloon_inside_view::addShadow(skel::SkeletonAnimation* skeleton, const char* bone, float dy) {
    SkeletonSprite* shadow = SkeletonSprite::create("Common_Char_shadow.png", skeleton);
    if (!shadow) return;
    shadow->AttachBone(bone, 0, dy);
    // The shadow follows the bone's position but not its rotation, so it stays level while the
    // bone turns.
    shadow->CanUpdateRotation(false);
    shadow->setScale(0.1f);
    // A negative z keeps the shadow beneath the character.
    shadow->setLocalZOrder(-1);
}

// Only the plain animal is built: a dress choice leaves the slots as the files have them.
void Baloon_inside_view::undress() {
    // The row is not checked here: addAnimal has already returned if it is null. The dress entry
    // differs from the animal index, for example 4 for the monkey, which is animal 2.
    const int entry = animal()->dressEntry;
    if (IsCap[entry] == 0) {
        HideSlot(leaverSkeleton, "Cap");
        HideSlot(walkerSkeleton, "Cap");
        // The side skeletons call these slots "Cap" and "Goggle"; the front one uses "2" and "10".
        HideSlot(greeterSkeleton, "2");
    } else {
        eng::logPrint(eng::LogPriority::Warn, kTag,
                      "cap %d for the %s is not built; its slots stay as loaded", CapNo[entry],
                      animal()->name);
    }
    if (IsGoggles[entry] == 0) {
        HideSlot(leaverSkeleton, "Goggle");
        HideSlot(walkerSkeleton, "Goggle");
        HideSlot(greeterSkeleton, "10");
    } else {
        eng::logPrint(eng::LogPriority::Warn, kTag,
                      "goggles %d for the %s are not built; their slots stay as loaded",
                      GogglesNo[entry], animal()->name);
    }
}

void Baloon_inside_view::addStall() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float r = ScreenRatio::R();
    bottleSprite = addSprite(this, "Baloon_inside_view_Bottle.png", at({582, 336}), rx, ry);
    char name[64];
    // These sprites start at scale 0 on their final spots, so showing one needs only a scale
    // change. Nozzle balloons at z 0 draw behind the knob and table added after them; full
    // balloons and bursts at z 5 draw above both.
    for (int k = 1; k <= kColours; ++k) {
        nozzleBalloons[k] = addSprite(this, balloonPicture(k, k), at({573, 677}), 0, 0);
        std::snprintf(name, sizeof name, "baloon_full_%d.png", k);
        fullBalloons[k] = addSprite(this, name, at({573, 520}), 0, 0, 5);
        // Pop sprites belong to floor balloons, not colours. Filling them in this loop relies on
        // kFloorBalloons and kColours both being 4.
        popSprites[k] = addSprite(this, "baloon_blast_1.png", at(kFloorRows[k - 1].at), 0, 0, 5);
    }
    pumpKnob = addSprite(this, "Baloon_inside_view_Tap.png", at({585, 501}), 0.5f * r, 0.5f * r);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The x is in window units without RX: 384 is half of 768, and 512 is half of 1024 for a
    // landscape window.
    tableSprite = addSprite(this, "Baloon_inside_view_Table.png",
                            eng::Vec2(win.width > win.height ? 512 : 384, 127 * ry), rx, ry);
    // Added after the table so that the bowls stand in front of it, each with its balloon over it.
    for (int k = 1; k <= kColours; ++k) {
        std::snprintf(name, sizeof name, "Baloon_inside_view_bowl_%d.png", k);
        bowls[k] = addSprite(this, name, kParking, rx, ry);
        std::snprintf(name, sizeof name, "Baloon_inside_view_bowl_on_touch_%d.png", k);
        bowlBalloons[k] = addSprite(this, name, kParking, rx, ry);
        bowlBalloons[k]->setRotation(90);
        bowlBalloons[k]->setVisible(false);
    }
    // An invisible node keeps its position and size, so it can still serve as a hit area. The red
    // tint shows only if the marker is made visible.
    nozzleProbe = addSprite(this, "dummy_Drawing_Brush.png", at({581, 632}), 0.7f * rx, 0.7f * ry);
    nozzleProbe->setColor(eng::Color3B::RED);
    nozzleProbe->setVisible(false);
    spinIndicator = addSprite(this, "Baloon_inside_view_Indication.png", at({587, 504}), 0.5f * r,
                              0.5f * r, 150);
    spinIndicator->setVisible(false);
    handOverTarget = addSprite(this, "dummy_Drawing_Brush.png", at({352, 401}), rx, ry, 150);
    handOverTarget->setColor(eng::Color3B::RED);
    handOverTarget->setVisible(false);
    pickHintHand = addSprite(this, "Indication_Hand.png", at({328, 151}), 0, 0, 20);
    handOverHintHand = addSprite(this, "Indication_Hand.png", at({657, 648}), 0, 0, 20);
    // The analytics facade is a plain layer here: it draws and reports nothing.
    auto* analytics = new (std::nothrow) GoogleAnalytics();
    // Once init succeeds, autorelease gives up this function's ownership and addChild keeps the
    // layer alive. Otherwise it is deleted here, which is harmless when the allocation itself gave
    // null.
    if (analytics && analytics->init()) {
        analytics->autorelease();
        addChild(analytics);
    } else {
        delete analytics;
    }
}

void Baloon_inside_view::addListeners() {
    addKeyListener(1.0);
    addTouchListener();
    Touch_Enable();
}

// --- the opening timeline -----------------------------------------------------------------

void Baloon_inside_view::change_mouse_anim_front(float) {
    const Animal* a = animal();
    if (!a) return;
    walkAnimations(walkerSkeleton);
    walkerSkeleton->setVisible(true);
    // The walker hides before the instant move, so its jump is not seen: the mouse stops at y 270
    // and then waits at y 80.
    walkerSkeleton->runAction(
        eng::Sequence::create(eng::MoveTo::create(5, at({kWalkX, a->walkY1})), eng::Hide::create(),
                              eng::MoveTo::create(0, at({kWalkX, a->walkY2})), nullptr));
    // Equal to the length of the walk above, so the greeter appears as the walker hides. Change
    // the two together.
    scheduleOnce(schedule_selector(Baloon_inside_view::mouseFrontWalking), 5.0);
}

void Baloon_inside_view::mouseFrontWalking(float) {
    const Animal* a = animal();
    if (!a) return;
    walkAnimations(greeterSkeleton);
    greeterSkeleton->setVisible(true);
    // Growing and moving run as separate actions so that they overlap for the same 4 s. The
    // mouse's target equals its start, so it only grows, while the jaguar also moves from (100,
    // 120) to (-100, 20).
    greeterSkeleton->runAction(
        eng::ScaleTo::create(4, a->grow * ScreenRatio::RX(), a->grow * ScreenRatio::RY()));
    greeterSkeleton->runAction(eng::MoveTo::create(4, at(a->greeterTarget)));
    scheduleOnce(schedule_selector(Baloon_inside_view::mouseFrontWalkingHi), 4.0);
}

void Baloon_inside_view::mouseFrontWalkingHi(float) {
    const float r = ScreenRatio::R();
    for (int k = 1; k <= kColours; ++k) {
        const Bowl& row = kBowlRows[k - 1];
        // The balloon goes straight to its resting place, since it is still hidden while its bowl
        // slides in.
        bowlBalloons[k]->setPosition(at(row.home));
        bowls[k]->setPosition(at(row.from));
        bowls[k]->runAction(eng::MoveTo::create(0.5, at(row.to)));
    }
    // The hand appears after 0.5 s, when the bowls have arrived. hintTrip begins with the same
    // delay, so the first trip starts as the hand becomes visible.
    pickHintHand->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::ScaleTo::create(0, r), nullptr));
    pickHintHand->runAction(hintTrip(at({328, 151}), at({623, 532}), 1));
    const Animal* a = animal();
    if (!a) return;
    greeterSkeleton->clearTracks();
    greeterSkeleton->setAnimation(0, "Hi", false);
    // Queued behind "Hi", so the idle loop starts when the greeting ends.
    greeterSkeleton->addAnimation(0, "Idle", true);
    // The first expression waits 5.5 s, leaving time for the greeting; the rest follow at 5 s
    // intervals.
    schedule(schedule_selector(Baloon_inside_view::mouseFrontExp), 5.0, eng::kRepeatForever, 5.5);
    eng::SimpleAudioEngine::getInstance()->playEffect(a->greeting, false, 1.0f, 0.0f, 1.0f);
}

void Baloon_inside_view::mouseFrontExp(float) {
    const Animal* a = animal();
    if (!a) return;
    // Removes the idle loop that the greeting left on track 0, so that only track 1 drives the
    // pose from here on.
    greeterSkeleton->clearTracks();
    // A draw of 18 leaves 6, "Look_Around_EB", one of the two rows with a voice.
    const Expression& e = kExpressionRows[eng::arc4random() % kExpressions];
    greeterSkeleton->setAnimation(1, e.animation, false);
    greeterSkeleton->addAnimation(1, "Idle", true);
    // The recorded voices are the mouse's, so the other animals make these expressions silently.
    if (animalIndex == 1 && e.mouseVoice)
        eng::SimpleAudioEngine::getInstance()->playEffect(e.mouseVoice, false, 1.0f, 0.0f, 1.0f);
}

// --- read by tests -------------------------------------------------------------------------

eng::Sprite* Baloon_inside_view::getPennant(int n) const {
    // The array has one spare element so that n can count from 1; element 0 stays null.
    return n >= 1 && n <= kPennants ? pennants[n] : nullptr;
}

eng::Sprite* Baloon_inside_view::getFloorBalloon(int k) const {
    return k >= 1 && k <= kFloorBalloons ? floorBalloons[k] : nullptr;
}

eng::Sprite* Baloon_inside_view::getPopSprite(int k) const {
    // Bounded by the floor balloons, because burst k belongs to floor balloon k.
    return k >= 1 && k <= kFloorBalloons ? popSprites[k] : nullptr;
}

eng::Sprite* Baloon_inside_view::getBowl(int k) const {
    // Also null until addStall has filled the array.
    return k >= 1 && k <= kColours ? bowls[k] : nullptr;
}

eng::Sprite* Baloon_inside_view::getBowlBalloon(int k) const {
    return k >= 1 && k <= kColours ? bowlBalloons[k] : nullptr;
}

eng::Sprite* Baloon_inside_view::getNozzleBalloon(int k) const {
    return k >= 1 && k <= kColours ? nozzleBalloons[k] : nullptr;
}

eng::Sprite* Baloon_inside_view::getFullBalloon(int k) const {
    // A non-null result does not mean the balloon is on show: it exists at scale 0 from the build
    // on.
    return k >= 1 && k <= kColours ? fullBalloons[k] : nullptr;
}
