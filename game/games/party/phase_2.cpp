/*
 * Builds the balloon scene and runs its celebration, bursts, voices and hints. init places the
 * sprites, starts a per-frame win check and then turns the touch listener on. The win check waits
 * on groupDone, which is only read here, as are hangWire and hintGroup: these two have to be set
 * before ballon_paricals and wire_indication_pos are called, since they choose the place. Balloons
 * and groups are numbered from 1 in the getters but stored from 0.
 */
#include "games/party/phase_2.h"

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ParticleSystemQuad.h"
#include "shell/FramedLayout.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"

using namespace phase2;

namespace {

constexpr const char* kOpeningVoice = "lets blow some baloon.mp3";
constexpr const char* kScreenName = "Willowmere Festoon Almanac : phase_2";
constexpr double kHandBob = 0.5;

eng::SimpleAudioEngine* audio() {
    return eng::SimpleAudioEngine::getInstance();
}

void playEffect(const char* file) {
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// A plain engine sprite (the scene sets every scale itself).
eng::Sprite* addSprite(eng::Node* parent, const char* file, const eng::Vec2& position, int z,
                       float scaleX = 1, float scaleY = 1) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    parent->addChild(sprite, z);
    return sprite;
}

eng::ParticleSystem* addBurst(eng::Node* parent, const char* file, const eng::Vec2& position,
                              float scaleX, float scaleY, int z) {
    eng::ParticleSystem* burst = eng::ParticleSystemQuad::create(file);
    burst->setScale(scaleX, scaleY);
    burst->setPosition(position);
    parent->addChild(burst, z);
    return burst;
}

}  // namespace

float phase_2::tallOffset() {
    return 2.6f * I5_Height;
}

eng::Vec2 phase_2::at(const Spot& spot) {
    // dx and dy are added unscaled. tall is a multiple of tallOffset: 0 leaves the point at its
    // scaled height, −1 lowers it by one offset.
    return eng::Vec2(spot.x * ScreenRatio::RX() + spot.dx,
                     spot.y * ScreenRatio::RY() + spot.dy + spot.tall * tallOffset());
}

bool phase_2::init() {
    if (!BaseScreen::init()) return false;
    demoClass::ZOQPromotion_ShowHomeScreenPopup(false);
    // Not the voice channel: the opening plays at once and nothing stops it.
    playEffect(kOpeningVoice);

    selectedBalloon = -1;
    winSize = eng::Director::getInstance()->getWinSize();
    addLevelButton(FramedLayout::levelButtonPosition(), kLevelButtonZ);
    // Measured against a 768 × 1024 design: a 1536 × 2048 window gives 2 for both. They have to be
    // set before the wires, air machine and boxes are built, since those sprites take their scale
    // at creation.
    viewScaleX = winSize.width / 768;
    viewScaleY = winSize.height / 1024;

    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const float t = tallOffset();
    background = addSprite(this, "Card_View_bg.png", eng::Vec2(545, 392), 0);
    addWires();
    cardPanel = addSprite(this, "card_panel_02.png", eng::Vec2(545 * rx, -10 * ry - t), 2);
    airMachine = addSprite(this, "view_2_baloons_air_machine.png", eng::Vec2(117 * rx, 291 * ry), 1,
                           viewScaleX, viewScaleY);
    addBoxes();
    schedule(schedule_selector(phase_2::check_last_parti));
    addHands();
    setMusicVolume();
    reportScreen(kScreenName);
    addKeyListener(1.0);
    addTouchListener();
    Touch_Enable();
    // Comes after the build steps because it is handed the background, the panel and the level
    // button, which have to exist by then.
    FramedLayout::apply(this, {background, cardPanel}, {levelBtn});
    return true;
}

void phase_2::addWires() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    for (int i = 0; i < kGroups; ++i) {
        const Wire& w = kWireRows[i];
        wires[i] =
            addSprite(this, w.picture, eng::Vec2(w.x * rx, w.y * ry), 0, viewScaleX, viewScaleY);
    }
}

eng::Sprite* phase_2::addBalloon(int group, int entry) {
    const Group& g = kGroupRows[group];
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const eng::Vec2 place(g.x * rx + g.dx, kEntryY[entry] * ry - tallOffset());
    eng::Sprite* balloon = addSprite(this, g.picture, place, 2, g.scale * rx, g.scale * ry);
    balloon->setAnchorPoint(eng::Vec2(g.anchorX, 0.5f));
    return balloon;
}

void phase_2::addBoxes() {
    for (int box = 0; box < kBoxes; ++box) {
        const Box& b = kBoxRows[box];
        const eng::Vec2 place(b.x * ScreenRatio::RX(), kBoxY * ScreenRatio::RY() - tallOffset());
        // The order of adding matters where z is equal: back, then balloons at 2, front, then lid
        // at 4. The balloons so stand between back and front, and the lid covers the front.
        backs[box] = addSprite(this, b.back, place, 2, viewScaleX, viewScaleY);
        // Box 0 holds groups 0 and 1, box 2 groups 4 and 5. This needs kGroups to be twice kBoxes;
        // with fewer groups the loop would run past the end of balloons.
        for (int group = 2 * box; group < 2 * box + 2; ++group)
            for (int entry = 0; entry < kPerGroup; ++entry)
                balloons[group][entry] = addBalloon(group, entry);
        fronts[box] = addSprite(this, b.front, place, 4, viewScaleX, viewScaleY);
        lids[box] = addSprite(this, b.lid, place, 4, viewScaleX, viewScaleY);
    }
}

void phase_2::addHands() {
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    for (int i = 0; i < kHands; ++i) {
        const Hand& h = kHandRows[i];
        eng::Sprite* hand = addSprite(this, "Indication_Hand.png", at(h.at), 10, rx, ry);
        hand->setRotation(h.rotation);
        hand->setVisible(h.visible);
        if (h.idleDx != 0 || h.idleDy != 0) {
            const eng::Vec2 bob(h.idleDx * rx, h.idleDy * ry);
            // The second move is the exact reverse of the first, so the hand is back at its spot
            // after each 1 s round and does not drift.
            hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(kHandBob, bob),
                eng::MoveBy::create(kHandBob, eng::Vec2(-bob.x, -bob.y)), nullptr)));
        }
        hands[i] = hand;
    }
}

// The scene starts no music: what plays goes on at this volume, also after it is left.
void phase_2::setMusicVolume() {
    // A value other than 1 or 0 leaves both volumes as they are. With 0 only the music is
    // silenced; the effects volume is not touched.
    if (music == 1) {
        audio()->setEffectsVolume(1.0f);
        audio()->setBackgroundMusicVolume(kMusicVolume);
    } else if (music == 0) {
        audio()->setBackgroundMusicVolume(0.0f);
    }
}

// --- operations ------------------------------------------------------------------------

void phase_2::check_last_parti(float) {
    for (int done : groupDone)
        if (done != 1) return;
    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    const eng::Vec2 top(winSize.width / 2, winSize.height);
    playEffect("PARTICLE.mp3");
    addBurst(this, "PhaseCompleteParticle.plist", top, rx, ry, 9990);
    confetti = addBurst(this, "fallingConfeti.plist", top, rx, ry, 100);
    ScaleInOutEffect(levelBtn);
    // groupDone stays set after the win, so without this the next frame would play the sound and
    // add both bursts again.
    unschedule(schedule_selector(phase_2::check_last_parti));
}

void phase_2::vocal_main(float) {
    playEffect(kPraise[eng::arc4random() % kPraiseCount]);
}

void phase_2::partical_create() {
    inflateParticle = addBurst(this, "Sunflower_done_paricale.plist",
                               eng::Vec2(300 * ScreenRatio::RX(), 388 * ScreenRatio::RY()),
                               viewScaleX, viewScaleY, 100);
}

void phase_2::ballon_paricals() {
    hangParticle =
        addBurst(this, "curedParticles.plist", eng::Vec2::ZERO, viewScaleX, viewScaleY, 200);
    if (hangWire < 0 || hangWire > 2) return;
    hangParticle->setPosition(kHangBursts[hangWire][0] * ScreenRatio::RX(),
                              kHangBursts[hangWire][1] * ScreenRatio::RY());
}

void phase_2::wire_indication_pos() {
    if (hintGroup < 1 || hintGroup > kGroups) return;
    // hintGroup counts from 1, the table from 0: group 1 takes row 0 and group 6 row 5.
    hands[kHookHand]->setPosition(kHooks[hintGroup - 1][0] * ScreenRatio::RX(),
                                  kHooks[hintGroup - 1][1] * ScreenRatio::RY());
}

void phase_2::settouch(float) {
    EnableTouch();
}

// --- read by tests -----------------------------------------------------------------------

eng::Sprite* phase_2::getBalloon(int k) const {
    if (k < 1 || k > kBalloons) return nullptr;
    // Balloon 5 is in group (5 + 2) / 3 = 2, so row 1, at entry 4 % 3 = 1; balloon 18 gives row 5,
    // entry 2.
    return balloons[groupOf(k) - 1][(k - 1) % kPerGroup];
}

eng::Sprite* phase_2::getLid(int box) const {
    return box >= 0 && box < kBoxes ? lids[box] : nullptr;
}

eng::Sprite* phase_2::getBoxBack(int box) const {
    return box >= 0 && box < kBoxes ? backs[box] : nullptr;
}

eng::Sprite* phase_2::getBoxFront(int box) const {
    return box >= 0 && box < kBoxes ? fronts[box] : nullptr;
}

eng::Sprite* phase_2::getWire(int i) const {
    return i >= 0 && i < kGroups ? wires[i] : nullptr;
}

eng::Sprite* phase_2::getHand(int hand) const {
    return hand >= 0 && hand < kHands ? hands[hand] : nullptr;
}

bool phase_2::isGroupDone(int g) const {
    return g >= 1 && g <= kGroups && groupDone[g - 1] == 1;
}

bool phase_2::isBalloonHung(int k) const {
    // balloonHung is one flat array indexed by k − 1, unlike balloons with its group and entry.
    // The range tests stand first so that && stops before a bad index is read.
    return k >= 1 && k <= kBalloons && balloonHung[k - 1] == 1;
}
