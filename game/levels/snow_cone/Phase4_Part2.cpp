/*
 * Lets the player pick a cone and fill it with crushed ice, one spoonful at a time. chooseCone
 * settles the picked cone, calls in the bowl and the spoon and has startView lay transparent ice
 * pictures inside the cone. From then on the touch methods drag the spoon; a drop on the cone runs
 * pour, whose timed sequences show one ice picture, refill the spoon and advance the count until
 * checkFull brings the next button. That count is the tag of the first ice picture, so it reads 0
 * until startView has run.
 */
#include "levels/snow_cone/Phase4_Part2.h"

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "levels/snow_cone/Phase4_Part3.h"
#include "levels/snow_cone/SnowConeState.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChangeAction.h"

using namespace snowcone;

namespace {

constexpr const char* kTag = "Phase4_Part2";
constexpr int kRoundHintZ = 5;
constexpr int kSpoonZ = 5;
constexpr int kHeldSpoonZ = 20;
constexpr int kFrontZ = 2;
constexpr int kBowlPartZ = 100;
constexpr float kConeScale = 0.8f;

constexpr double kPourLock = 3.0;
constexpr double kToolsAfter = 2.0;  // bowl and spoon slide in, the spoon's tag, the voice
constexpr double kToolsSlide = 0.5;

constexpr DesignPoint kBowl = {585, 481, -100, 0};
constexpr DesignPoint kBowlIce = {123, 128};
constexpr DesignPoint kSpoonHome = {701, 629, -100, 0};
constexpr eng::Vec2 kSpoonLoad = {72, 75};
constexpr eng::Vec2 kEmitter = {1, 19};
constexpr DesignPoint kConeRest = {170, 148, 0, 400};
constexpr DesignPoint kDropHint = {243, 313, 0, 400};
constexpr DesignPoint kDropOrigin = {232, 292, 0, 400};
constexpr eng::Size kDropSize = {100, 100};
constexpr DesignPoint kPourPoint = {386, 530, 0, 400};
const eng::Vec2 kGrabOffset(50, 50);
const eng::Vec2 kDragOffset(-120, -98);
constexpr float kBowlIceSink = 10;

// The next arrow dims on the page of cones 11 and 12, the previous one on cones 1 and 2.
constexpr Paging kPaging = {9, 5};

PartScene::Values sceneRow() {
    PartScene::Values v = SnowConeStep::stepRow("Phase4_Part2", "Select a nice cone.mp3");
    v.lowerHintZ = kRoundHintZ;
    return v;
}

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

}  // namespace

Phase4_Part2::Phase4_Part2() : SnowConeStep(sceneRow()), panel(kPaging) {}

bool Phase4_Part2::init() {
    if (!PartScene::init()) return false;
    if (hint) hint->roundMarker->setColor(eng::Color3B(255, 0, 0));
    return true;
}

eng::Scene* Phase4_Part2::nextPartScene() {
    return Phase4_Part3::createScene();
}

eng::Scene* Phase4_Part2::previousPartScene() {
    return Phase4_Part1::createScene();
}

void Phase4_Part2::Create_PlayArea() {
    Creat_Panal();

    bowl = createSprite(this, "p2_s1_bowl_1.png", kBowl.scaled());
    exitTool(bowl, true, 0, 0);
    // Ice and bowl front share z 100; the front is added later and so is drawn over the ice, while
    // the shadow at -1 lies behind the bowl.
    bowlIce = createSprite(bowl, "Bowl_ice1.png", kBowlIce.scaled(), kBowlPartZ);
    const eng::Size bowlSize = bowl->getContentSize();
    createSprite(bowl, "p2_s1_bowl_2.png", eng::Vec2(bowlSize.width / 2, bowlSize.height / 2),
                 kBowlPartZ);
    createSprite(bowl, "Common_shedow.png", eng::Vec2(bowlSize.width / 2, 50), -1);

    spoon = createSprite(this, "spoon.png", spoonHome(), kSpoonZ);
    spoonLoad = createSprite(spoon, "Spoon_In_ice.png", kSpoonLoad);
    spoonLoad->setOpacity(255);
    exitTool(spoon, true, 0, 0);

    pourEmitter = eng::ParticleSystem::create("icePour.plist");
    pourEmitter->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    pourEmitter->setPosition(kEmitter);
    spoon->addChild(pourEmitter);
    // A new system emits at once, so it is scaled to 0 and stopped until pour starts it.
    pourEmitter->setScale(0);
    pourEmitter->stopSystem();
}

void Phase4_Part2::Creat_Panal() {
    for (int k = 1; k <= kCones; ++k) {
        eng::Sprite* cone =
            createSprite(this, assetName("Choise_Cones_%d.png", k), ChoicePanel::slot(k));
        cone->setScale(kConeScale);
        const eng::Size size = cone->getContentSize();
        // The front is a child of the cone at z 2; startView later adds the ice at z 0, so the ice
        // shows between the cone and its front. k counts from 1, the array from 0.
        fronts[k - 1] = createSprite(cone, assetName("Choise_Part_%d_%d.png", k, k),
                                     eng::Vec2(size.width / 2, size.height / 2), kFrontZ);
        panel.addItem(cone, {fronts[k - 1]});
    }
    panel.addArrows(this);
}

void Phase4_Part2::nextGlassPanelAction() {
    turnPage(panel, true);
}

void Phase4_Part2::prevGlassPanelAction() {
    turnPage(panel, false);
}

eng::Sprite* Phase4_Part2::getConeFront(int n) const {
    return n >= 1 && n <= kCones ? fronts[n - 1] : nullptr;
}

eng::Sprite* Phase4_Part2::getIceLevel(int n) const {
    return n >= 1 && n <= kIceLevels ? iceLevels[n - 1] : nullptr;
}

int Phase4_Part2::getFillCounter() const {
    // Gives the spoonful due next, counting from 1. 0 means no cone has been chosen yet, and
    // dropSpoon then pours nothing.
    return iceLevels[0] ? iceLevels[0]->getTag() : 0;
}

eng::Rect Phase4_Part2::dropRect() {
    return eng::Rect(kDropOrigin.scaled(), kDropSize);
}

eng::Vec2 Phase4_Part2::spoonHome() {
    return kSpoonHome.scaled();
}

// --- the cone ----------------------------------------------------------------------------

void Phase4_Part2::chooseCone(int k) {
    takeChoice(panel, k, kConeRest.scaled());
    Choise_Corn = k;
    enterTool(bowl, true, kToolsAfter, kToolsSlide);
    enterTool(spoon, true, kToolsAfter, kToolsSlide);
    // The spoon becomes ready at 2.0 s, just as its 0.5 s slide begins; trySpoonPickUp also waits
    // for running actions to end, so it can be taken from about 2.5 s.
    spoon->runAction(eng::Sequence::create(eng::DelayTime::create(kToolsAfter),
                                           TagChangeAction::create(kSpoonReady), nullptr));
    startView(k);
    scheduleOnce(schedule_selector(Phase4_Part2::fillVoice), kToolsAfter);
}

// The ice pictures are children of the cone and move with it. All start transparent, pour fades
// them in one by one, and the first one's tag begins the count at 1.
void Phase4_Part2::startView(int cone) {
    eng::Sprite* parent = panel.item(cone);
    if (!parent) {
        eng::logPrint(eng::LogPriority::Error, kTag, "startView: no cone %d", cone);
        return;
    }
    const auto points = iceLevelPointsOf(cone);
    for (int i = 0; i < kIceLevels; ++i) {
        iceLevels[i] = createSprite(parent, assetName("corn_ice%d.png", i + 1), points[i], 0);
        iceLevels[i]->setOpacity(0);
    }
    iceLevels[0]->setTag(1);
}

void Phase4_Part2::fillVoice(float) {
    audio()->stopEffect(vocalId);
    vocalId = audio()->playEffect("Fill it with the crushed ice.mp3", false, 1.0f, 0.0f, 1.0f);
}

// --- touches -----------------------------------------------------------------------------

bool Phase4_Part2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // Comes first because the tests below read touchPoint.
    readTouch(touch);
    // Every test runs; a hit does not end the later ones.
    tryLevelButtonKeepingSounds();
    tryNextButton();
    tryPanelArrows(panel);
    if (const int k = panel.itemAt(touchPoint)) chooseCone(k);
    // In the touch that chooses the cone this still fails, since the spoon gets its ready tag 2 s
    // later.
    trySpoonPickUp();
    return true;
}

bool Phase4_Part2::trySpoonPickUp() {
    // A spoon sliding in or returning has running actions and is refused. The refill's fade runs
    // on spoonLoad and is not counted here; pour's 3 s lock spans it.
    if (!isTouched(spoon) || spoon->getTag() != kSpoonReady ||
        spoon->getNumberOfRunningActions() > 0 || getFillCounter() == kFull)
        return false;
    hideUI();
    spoon->setLocalZOrder(kHeldSpoonZ);
    spoonInHand = true;
    spoonLive = 1;
    TapButtonSound();
    spoon->setPosition(touchPoint + kGrabOffset);
    if (hint) hint->RoundHint(kDropHint.scaled(), 0.1f);
    return true;
}

void Phase4_Part2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (spoonInHand && spoonLive == 1) spoon->setPosition(touchPoint + kDragOffset);
}

void Phase4_Part2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!spoonInHand) return;
    showUI();
    spoonInHand = false;
    if (spoonLive == 1) dropSpoon();
}

void Phase4_Part2::dropSpoon() {
    if (!spoon->getBoundingBox().intersectsRect(dropRect())) {
        playSFX("Tool back.mp3");
        if (hint) hint->HideRoundHint();
        spoon->runAction(eng::MoveTo::create(0.2, spoonHome()));
        return;
    }
    const int c = getFillCounter();
    // c - 1 indexes iceLevels in pour, so a count outside 1 to kIceLevels stops here.
    if (c < 1 || c > kIceLevels) return;
    pour(c);
}

// --- a spoonful --------------------------------------------------------------------------

void Phase4_Part2::pour(int c) {
    // With c = 2: iceLevels[1] fades in by 1.2 s, the load is gone at 1.3 s and refill(2) runs,
    // and at 1.6 s the count turns to 3, so the next drop fills iceLevels[2].
    if (hint) hint->HideRoundHint();
    spoon->runAction(eng::MoveTo::create(0.1, kPourPoint.scaled()));
    Touch_Method(static_cast<float>(kPourLock));
    iceLevels[c - 1]->runAction(eng::FadeTo::create(1.2, 255));
    spoonLoad->runAction(eng::Sequence::create(
        eng::FadeTo::create(1.3, 0), eng::CallFunc::create([this, c]() { refill(c); }), nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                    SoundAction::create("Ice Pour in Cup.mp3", 1.28f, 1), nullptr));
    eng::ParticleSystem* emitter = pourEmitter;
    pourEmitter->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1), eng::ScaleTo::create(0.1, 1.0f),
        eng::CallFunc::create([emitter]() { emitter->resetSystem(); }), eng::DelayTime::create(1.2),
        eng::ScaleTo::create(0, 0.0f),
        eng::CallFunc::create([emitter]() { emitter->stopSystem(); }), nullptr));
    // Runs on iceLevels[0] whatever c is, because the tag action changes the node it runs on and
    // the count lives there. The tag precedes checkFull, which reads it.
    iceLevels[0]->runAction(
        eng::Sequence::create(eng::DelayTime::create(1.6), TagChangeAction::create(unsigned(c + 1)),
                              eng::CallFunc::create([this]() { checkFull(); }), nullptr));
}

// Runs at 1.3 s of the pour. The spoon is home 0.2 s later and its load returns from 0.3 to 0.5 s.
// The bowl's ice sinks by 10 each time, so it lies 30 lower after three spoonfuls.
void Phase4_Part2::refill(int c) {
    // The picture is the spoonful just poured: the first keeps "Bowl_ice1.png" and sinks.
    bowlIce->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2), ImageChangeAction::create(assetName("Bowl_ice%d.png", c)),
        eng::MoveBy::create(0, eng::Vec2(0, -kBowlIceSink)), nullptr));
    spoon->runAction(eng::MoveTo::create(0.2, spoonHome()));
    spoonLoad->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.3), eng::FadeTo::create(0.2, 255), nullptr));
    runAction(eng::Sequence::create(eng::DelayTime::create(0.3),
                                    SoundAction::create("Scoop in Crushed ice Bowl.mp3", 0.9f, 0),
                                    nullptr));
}

void Phase4_Part2::checkFull() {
    if (getFillCounter() != kFull) return;
    showNextButton(0.2);
    // Moving and dropping the spoon both need spoonLive at 1; the count at kFull already bars a
    // new pick-up.
    spoonLive = 0;
    spoonInHand = false;
}
