#include "levels/donut/DonutMotions.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/ParticleSystemQuad.h"

namespace {

constexpr float kPourAngle = -60.0f;

}  // namespace

void wobble(eng::Node* node, double delay) {
    if (!node) return;
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Repeat::create(eng::Sequence::create(eng::RotateTo::create(0.2, -5),
                                                  eng::RotateTo::create(0.2, 5), nullptr),
                            3),
        eng::RotateTo::create(0.2, 0), nullptr));
}

bool tiltBottle(eng::Node* bottle, float& previousRotation, double accelerationX) {
    if (!bottle) return false;
    const float r = bottle->getRotation();
    const float p = previousRotation;
    previousRotation = r;
    // A bottle that turned further towards pouring since the last reading turns slower.
    const double gain = r < p ? 15.0 : 20.0;
    float rotation = static_cast<float>(r + accelerationX * gain);
    if (rotation > 0) rotation = 0;
    if (rotation < kPourAngle) {
        bottle->setRotation(kPourAngle);
        return true;
    }
    bottle->setRotation(rotation);
    return false;
}

void milkStream(eng::Node* bottle) {
    if (!bottle) return;
    eng::ParticleSystem* stream = eng::ParticleSystemQuad::create("JuicePar.plist");
    const eng::Size size = bottle->getContentSize();
    stream->setPosition(size.width / 2 - 30, size.height - 65);
    stream->setRotation(60);
    stream->setDuration(2);
    bottle->addChild(stream, 60);
    stream->runAction(
        eng::Sequence::create(eng::DelayTime::create(2.0), eng::ScaleTo::create(0, 0), nullptr));
}
