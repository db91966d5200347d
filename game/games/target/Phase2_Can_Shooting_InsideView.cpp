#include "games/target/Phase2_Can_Shooting_InsideView.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "toolkit/AssetName.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace canToss;

namespace {

constexpr const char* kTag = "Phase2_Can_Shooting_InsideView";
constexpr int kCelebrationZ = 1000;
constexpr int kSpriteZ = 100;
constexpr int kHintZ = 1000;
constexpr float kParked = 100000;
constexpr double kStartAfter = 2.5;
constexpr double kOpeningDelay = 0.5;
constexpr float kOpeningLength = 1.88f;
constexpr double kEntryDelay = 1.5;
constexpr double kEntryMove = 1.0;
constexpr float kCanDropHeight = 1000;  // times RY
constexpr float kBallRollFrom = 800;    // times RX, to the left
constexpr float kShadowDrop = 65;
constexpr double kHintMove = 1.0;
constexpr double kHintBack = 0.001;
constexpr double kReplayFade = 0.5;

constexpr const char* kPraiseVoices[3] = {"so good.mp3", "some cans are remaning.mp3",
                                          "yes you did it.mp3"};
constexpr const char* kMissVoices[4] = {"o ho you missed it.mp3", "ov no.mp3",
                                        "take a proper aim.mp3", "you missed it.mp3"};

eng::Vec2 scaled(const Home& home) {
    return eng::Vec2(home.x * ScreenRatio::RX() + home.dx, home.y * ScreenRatio::RY() + home.dy);
}

b2Vec2 metres(float x, float y) {
    return b2Vec2(x / kPtmRatio, y / kPtmRatio);
}

void addEdge(b2Body* body, const b2Vec2& from, const b2Vec2& to) {
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    body->CreateFixture(&edge, 0);
}

b2Body* addDynamicBody(b2World* world, eng::Sprite* sprite, const b2Shape& shape,
                       const BodyValues& values, bool bullet, bool fixedRotation) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metres(sprite->getPositionX(), sprite->getPositionY());
    def.awake = true;
    def.bullet = bullet;
    def.fixedRotation = fixedRotation;
    def.linearDamping = values.linearDamping;
    def.angularDamping = values.angularDamping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world->CreateBody(&def);

    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = values.density;
    fixture.friction = values.friction;
    fixture.restitution = values.restitution;
    fixture.filter = Phase2_Can_Shooting_InsideView::filterOf(Filter::Solid);
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace

b2Filter Phase2_Can_Shooting_InsideView::filterOf(Filter filter) {
    const FilterBits& bits = kFilters[static_cast<int>(filter)];
    b2Filter out;
    out.categoryBits = bits.category;
    out.maskBits = bits.mask;
    out.groupIndex = bits.group;
    return out;
}

void Phase2_Can_Shooting_InsideView::setFilter(b2Body* body, Filter filter) {
    if (!body) return;
    const b2Filter bits = filterOf(filter);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(bits);
}

Phase2_Can_Shooting_InsideView::Phase2_Can_Shooting_InsideView() = default;

// The bodies go with the world; their sprites were the layer's children.
Phase2_Can_Shooting_InsideView::~Phase2_Can_Shooting_InsideView() = default;

bool Phase2_Can_Shooting_InsideView::init() {
    if (!BaseScreen::init()) return false;
    success = false;
    voiceAllowed = false;
    fallenCansHeard = 0;
    demoClass::ZOQPromotion_HideMoreButton();

    addCelebrationLayer(kCelebrationZ);
    addLevelButton();
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kOpeningDelay),
        SoundAction::create("lets play an interesting game.mp3", kOpeningLength, 1), nullptr));
    addScenePictures();

    initPhysics();
    create_Cans_Body();

    scheduleOnce(schedule_selector(Phase2_Can_Shooting_InsideView::level_Start), kStartAfter);
    hintHand =
        createSprite(this, "Common_Indication_Hand.png", eng::Vec2(kParked, kParked), kHintZ);
    failPopup =
        MiniGameShell::addFailPopup(this, [this](eng::Ref* sender) { level_Fail_Bg(sender); });

    applyTallScreenFit(background, 1.26f);
    // The back key does nothing in this game.
    addKeyListener(1.0);
    addTouchListener(false, CancelledTouch::AsEnded);
    DisableTouch();
    Touch_Enable();
    return true;
}

void Phase2_Can_Shooting_InsideView::addScenePictures() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = createSprite(this, kBackground, eng::Vec2(win.width / 2, win.height / 2), 0);
    for (const Picture& p : kPictures)
        createSprite(this, p.file, eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY()),
                     p.z);
}

void Phase2_Can_Shooting_InsideView::initPhysics() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    world = std::make_unique<b2World>(b2Vec2(0, kGravityY));
    world->SetContinuousPhysics(true);
    world->SetContactListener(&contactListener);
    iterations = win.width == 320 && win.height == 480 ? kSmallWindowIterations : kIterations;

    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float h5 = float(I5_Height);
    b2BodyDef def;  // static, at the origin
    tableBody = world->CreateBody(&def);
    const float tableY = 440 * ry;
    addEdge(tableBody, metres(canHome(1).x - 20 * rx, tableY),
            metres(float(int(canHome(2).x)) + 50 * rx, tableY));

    groundBody = world->CreateBody(&def);
    addEdge(groundBody, metres(0, 70 * ry), metres(win.width, 70 * ry));
    addEdge(groundBody, metres(0, win.height + h5), metres(win.width, win.height + h5));
    addEdge(groundBody, metres(10 * rx, h5), metres(10 * rx, win.height + h5));
}

void Phase2_Can_Shooting_InsideView::create_Cans_Body() {
    scheduleUpdate();
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();

    for (int i = 0; i < kCans; ++i) {
        const eng::Vec2 home = canHome(i + 1);
        const int look = int(eng::arc4random() % 3) + 1;
        eng::Sprite* can = createSprite(this, assetName("Can_Shooting_Inside_View_Can%d.png", look),
                                        home, kSpriteZ);
        can->setTag(kFirstCanTag + i);
        b2PolygonShape box;
        box.SetAsBox(kCanHalfWidth * rx, kCanHalfHeight * ry);
        addDynamicBody(world.get(), can, box, kCanBody, true, false);
        cans[i] = can;

        can->setPositionY(home.y + kCanDropHeight * ry);
        can->runAction(eng::Sequence::create(eng::DelayTime::create(kEntryDelay),
                                             eng::MoveTo::create(kEntryMove, home), nullptr));
    }

    for (int i = 0; i < kBalls; ++i) {
        const eng::Vec2 home = ballHome(i + 1);
        eng::Sprite* ball = createSprite(
            this, assetName("Can_Shooting_Inside_View_Ball%d.png", i + 1), home, kSpriteZ);
        ball->setScale(ScreenRatio::R());
        ball->setTag(kFirstBallTag + i);
        const eng::Size size = ball->getContentSize();
        shadows[i] = createSprite(ball, "Can_Shooting_Inside_View_Ball_Shadow.png",
                                  eng::Vec2(size.width / 2, size.height / 2 - kShadowDrop), -1);
        b2CircleShape circle;
        circle.m_radius = kBallRadius * rx;
        addDynamicBody(world.get(), ball, circle, kBallBody, false, true);
        balls[i] = ball;

        ball->setPositionX(home.x - kBallRollFrom * rx);
        ball->runAction(eng::Sequence::create(eng::DelayTime::create(kEntryDelay),
                                              eng::MoveTo::create(kEntryMove, home), nullptr));
    }
}

void Phase2_Can_Shooting_InsideView::level_Start(float) {
    active = true;
    startHint(ballHome(1) + eng::Vec2(50 * ScreenRatio::RX(), -50 * ScreenRatio::RY()));
    setTouchOn();
}

// From `from` to can 2, for ever.
void Phase2_Can_Shooting_InsideView::startHint(const eng::Vec2& from) {
    const eng::Vec2 to = canHome(2) + eng::Vec2(50 * ScreenRatio::RX(), 50 * ScreenRatio::RY());
    hintHand->stopAllActions();
    hintHand->setPosition(from);
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(kHintMove, to), eng::MoveTo::create(kHintBack, from), nullptr)));
}

// --- timers --------------------------------------------------------------------------------

void Phase2_Can_Shooting_InsideView::touch_End(float) {
    idleAfterRelease = true;
}

void Phase2_Can_Shooting_InsideView::setTouchOn(float) {
    EnableTouch();
}

void Phase2_Can_Shooting_InsideView::reset_Can_Fall_Sound(float) {
    fallSoundPlaying = false;
}

void Phase2_Can_Shooting_InsideView::apprecitaion_Vocal(float) {
    if (!voiceAllowed) return;
    voiceAllowed = false;
    eng::SimpleAudioEngine::getInstance()->stopEffect(voiceId);
    voiceId = playToolkitEffect(kPraiseVoices[eng::arc4random() % 3], false);
}

void Phase2_Can_Shooting_InsideView::wrong_Apprecitaion_Vocal() {
    // The flag stays set: a later fall still earns its praise.
    if (!voiceAllowed) return;
    eng::SimpleAudioEngine::getInstance()->stopEffect(voiceId);
    voiceId = playToolkitEffect(kMissVoices[eng::arc4random() & 3], false);
}

void Phase2_Can_Shooting_InsideView::level_Finished(float) {
    unscheduleUpdate();
    eng::logWrite(eng::LogPriority::Debug, kTag, success ? "level won" : "level failed");
    if (success) {
        success = false;
        MiniGameShell::celebrateWin(celebration, levelBtn);
    } else {
        MiniGameShell::showFailPopup(failPopup.layer, false);
    }
}

void Phase2_Can_Shooting_InsideView::level_Fail_Bg(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item || item->getTag() != MiniGameShell::kReplayTag) {
        MiniGameShell::onFailPopupItem(sender);
        return;
    }
    if (MiniGameShell::sceneChangePending()) return;
    TapSound();
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kReplayFade, Phase2_Can_Shooting_InsideView::scene()));
}

// --- lookups -------------------------------------------------------------------------------

eng::Sprite* Phase2_Can_Shooting_InsideView::getBall(int number) const {
    return number >= 1 && number <= kBalls ? balls[number - 1] : nullptr;
}

eng::Sprite* Phase2_Can_Shooting_InsideView::getShadow(int number) const {
    return number >= 1 && number <= kBalls ? shadows[number - 1] : nullptr;
}

eng::Sprite* Phase2_Can_Shooting_InsideView::getCan(int number) const {
    return number >= 1 && number <= kCans ? cans[number - 1] : nullptr;
}

eng::Vec2 Phase2_Can_Shooting_InsideView::ballHome(int number) const {
    return number >= 1 && number <= kBalls ? scaled(kBallHomes[number - 1]) : eng::Vec2();
}

eng::Vec2 Phase2_Can_Shooting_InsideView::canHome(int number) const {
    return number >= 1 && number <= kCans ? scaled(kCanHomes[number - 1]) : eng::Vec2();
}

b2Body* Phase2_Can_Shooting_InsideView::bodyOf(const eng::Sprite* sprite) const {
    if (!sprite || !world) return nullptr;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(sprite)) return b;
    return nullptr;
}

int Phase2_Can_Shooting_InsideView::ballIndexOf(const eng::Sprite* sprite) const {
    for (int i = 0; i < kBalls; ++i)
        if (balls[i] && balls[i] == sprite) return i;
    return -1;
}
