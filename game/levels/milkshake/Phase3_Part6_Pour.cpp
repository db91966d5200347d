// The serving scene's pour: the jar tipped by tilting or by a tap, the drink rising in the
// glass behind the overlay, then the glass's move aside.

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Device.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part6.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace serving;

namespace {

constexpr int kJarFrontZ = 5, kLeavingZ = 10, kStreamZ = 4;
constexpr double kTapTurn = 1.0, kPour = 2.5, kStreamFor = 2.3, kStreamLife = 0.5;
// Each follow-up waits 0.1 s longer than the motion before it: 2.6 s after a pour of 2.5 s, and
// 0.6 s after a glass move of 0.5 s.
constexpr double kJarDoneAfter = 2.6, kJarDoneLock = 1.5, kGlassMove = 0.5;
constexpr double kGlassDoneAfter = 0.6, kGlassDoneLock = 1.0;
constexpr float kJuiceShift = 20;  // the jar's juice slides this far at the pour angle

// A point of the table, ratio scaled, lifted by kLift.
eng::Vec2 lifted(const eng::Vec2& p) {
    // Only the table's point is scaled; kLift is added afterwards as it stands.
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY() + kLift);
}

}  // namespace

// Builds the jar as back, juice and front, so the juice lies between the two glass pictures. All
// three start kOffRight away from their places and must be moved and turned together. The tag of
// jarBack stands for the whole jar: kDone means it has been poured or is being poured.
void Phase3_Part6::createJar() {
    const eng::Vec2 off(kOffRight, 0);
    jarBack = createSprite(this, "p2_s5_Jar_1.png", lifted(kJarAt) + off);
    jarBack->setScale(kJarScale);
    jarJuice = createSprite(this, milkshake::formatName("Juice_%d.png", usedJuice),
                            lifted(kJarJuiceAt) + off);
    jarFront = createSprite(this, "p2_s5_Jar_2.png", lifted(kJarAt) + off, kJarFrontZ);
    jarFront->setScale(kJarScale);
}

void Phase3_Part6::EnableAcceleration(float) {
    // A jar already tapped has poured: the sensor stays off (else it would stay on into the
    // scenes after this one).
    if (jarBack->getTag() == kDone) return;
    // The first reading then compares against an upright jar.
    lastJarRotation = 0;
    eng::Device::setAccelerometerEnabled(true);
}

// Gives the brush the chosen glass's shape, so selectedGlass must be set by then.
void Phase3_Part6::setGlassMask() {
    tiltHint->setOpacity(255);
    glassBrush->setTexture(milkshake::formatName("Glass_%d_3.png", selectedGlass));
    if (eng::Sprite* glass = chosenGlass()) glassBrush->setPosition(glass->getPosition());
}

// Redraws the overlay from nothing: nodes in the order given, then the brushes, which must come
// last because they act on what is already drawn. Nodes may be null and are skipped; brushes may
// not.
void Phase3_Part6::redrawOverlay(std::initializer_list<eng::Node*> nodes,
                                 std::initializer_list<eng::Node*> brushes) {
    overlayTexture->beginWithClear(0, 0, 0, 0);
    for (eng::Node* node : nodes)
        if (node) node->visit();
    for (eng::Node* brush : brushes) brush->visit();
    overlayTexture->end();
}

// Runs while the jar is in play. The brush copies the jar's place and angle before each redraw, so
// the overlay keeps up with a tilting jar.
void Phase3_Part6::jarUpdate(float) {
    toolBrush->setPosition(jarBack->getPosition());
    toolBrush->setRotation(jarBack->getRotation());
    redrawOverlay({background, chosenFront(), jarBack}, {toolBrush, glassBrush});
}

// The same redraw without the jar, for the time the glass is moving aside.
void Phase3_Part6::glassUpdate(float) {
    if (eng::Sprite* glass = chosenGlass()) glassBrush->setPosition(glass->getPosition());
    redrawOverlay({background, chosenFront()}, {glassBrush});
}

void Phase3_Part6::setJarRotation(float degrees) {
    for (eng::Sprite* part : {jarBack, jarJuice, jarFront}) part->setRotation(degrees);
}

// Turns the jar a little with each sensor reading. Its rotation runs from 0, upright, down to
// kPourAngle, where the pour starts. Once the jar is tagged kDone further readings are ignored.
void Phase3_Part6::onAcceleration(eng::Acceleration* acc, eng::Event*) {
    if (!acc || jarBack->getTag() == kDone) return;
    const float r = jarBack->getRotation();
    const float previous = lastJarRotation;
    // The stored angle is the one the previous reading started from. If that reading turned the
    // jar from 0 to -5, r is now -5 and lies below 0, which counts as tipping on.
    lastJarRotation = r;
    // Tipping on gets the fine gain; a steady or returning jar the coarse one.
    const float gain = r < previous ? kTippingGain : kTiltGain;
    const float turned = r + gain * static_cast<float>(acc->y);
    setJarRotation(turned);
    // The juice slides in proportion to the tilt: at half the pour angle the shift is 10, taken
    // off both x and y.
    const float shift = turned * kJuiceShift / kPourAngle;
    jarJuice->setPosition(lifted(kJarJuiceAt) - eng::Vec2(shift, shift));
    // Turning past upright is clamped, and the juice is put back too, because its shift was worked
    // out from the unclamped angle.
    if (turned > 0) {
        setJarRotation(0);
        jarJuice->setPosition(lifted(kJarJuiceAt));
    }
    if (turned < kPourAngle) {
        setJarRotation(kPourAngle);
        jarJuice->setPosition(lifted(kJarJuicePoured));
        // Tagged before the pour begins, so neither another reading nor a tap can start a second
        // one.
        jarBack->setTag(kDone);
        jarAction();
        eng::Device::setAccelerometerEnabled(false);
    }
}

// The tap's way to the same pour. The tag is set at once and not after the turn, so sensor
// readings and further taps during that second are refused.
bool Phase3_Part6::tryJar() {
    if (!isTouched(jarBack) || jarBack->getTag() == kDone) return false;
    TapButtonSound();
    jarBack->setTag(kDone);
    eng::Device::setAccelerometerEnabled(false);
    // The pour hangs on the back's turn alone; the juice and front move alongside for the same
    // time.
    jarBack->runAction(eng::Sequence::create(eng::RotateBy::create(kTapTurn, kPourAngle),
                                             eng::CallFunc::create([this]() { jarAction(); }),
                                             nullptr));
    jarJuice->runAction(eng::Spawn::create(eng::MoveTo::create(kTapTurn, lifted(kJarJuicePoured)),
                                           eng::RotateBy::create(kTapTurn, kPourAngle), nullptr));
    jarFront->runAction(eng::RotateBy::create(kTapTurn, kPourAngle));
    return true;
}

// The pour itself, reached from both tilt and tap. The drink in the glass rises from pourStart to
// pourEnd in 2.5 s, and the jar's juice is parked when that time is up.
void Phase3_Part6::jarAction() {
    const GlassRow& glass = glassRow(selectedGlass);
    tiltHint->setOpacity(0);
    playSFX("Juice Pour.mp3");
    glassJuice->setTexture(milkshake::formatName("Juice_%d.png", usedJuice));
    glassJuice->setPosition(lifted(glass.pourStart));
    glassJuice->runAction(eng::MoveTo::create(kPour, lifted(glass.pourEnd)));
    jarJuice->runAction(eng::Sequence::create(
        eng::DelayTime::create(kPour), eng::Place::create(MilkshakeScene::parked()), nullptr));

    eng::ParticleSystem* stream = eng::ParticleSystemQuad::create("JuicePar.plist");
    eng::ParticleConfig config = stream->getConfig();
    const eng::Color3B c = juiceColour(usedJuice);
    // Colour bytes become fractions of 1, so 255 gives 1.0 and 51 gives 0.2. Start and end colours
    // are equal, so a drop keeps its colour.
    config.startColor = config.endColor = eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    stream->setConfig(config);
    stream->setDuration(static_cast<float>(kStreamFor));
    stream->setLife(static_cast<float>(kStreamLife));
    stream->setPosition(lifted(kStreamAt));
    addChild(stream, kStreamZ);
    stream->runAction(eng::MoveBy::create(kPour, eng::Vec2(0, kStreamRise)));
    scheduleOnce(schedule_selector(Phase3_Part6::jarDone), kJarDoneAfter);
}

// Ends the pour: the jar leaves, and the overlay switches to the redraw without it.
void Phase3_Part6::jarDone(float) {
    Touch_Method(static_cast<float>(kJarDoneLock));
    unschedule(schedule_selector(Phase3_Part6::jarUpdate));
    // The redraw has to go on each frame, because the glass is about to move and its brush must
    // follow.
    schedule(schedule_selector(Phase3_Part6::glassUpdate));
    for (eng::Sprite* part : {jarBack, jarJuice, jarFront}) {
        part->setLocalZOrder(kLeavingZ);
        exitTool(part, true, 0, 0);
    }
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    celebrate(eng::Vec2(win.width / 2 + kPourBurstAt.x * ScreenRatio::RX(),
                        win.height / 2 + kPourBurstAt.y * ScreenRatio::RY()),
              0);
    // Glass, front and drink get the same ratio-scaled move, which keeps the drink lined up inside
    // the glass.
    const eng::Vec2 by = glassRow(selectedGlass).afterPour;
    const eng::Vec2 move(by.x * ScreenRatio::RX(), by.y * ScreenRatio::RY());
    for (eng::Sprite* part : {chosenGlass(), chosenFront(), glassJuice})
        if (part) part->runAction(eng::MoveBy::create(kGlassMove, move));
    scheduleOnce(schedule_selector(Phase3_Part6::glassDone), kGlassDoneAfter);
}

// The glass stands still by now, so the redraw stops and the overlay keeps its last picture.
void Phase3_Part6::glassDone(float) {
    Touch_Method(static_cast<float>(kGlassDoneLock));
    unschedule(schedule_selector(Phase3_Part6::glassUpdate));
    step = 2;
    // step is set first, and setTool() runs from the scheduler, not inside this callback.
    scheduleOnce(schedule_selector(Phase3_Part6::setTool), 0);
}
