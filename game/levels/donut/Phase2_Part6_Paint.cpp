// Phase2_Part6: painting the icing and the toppings into the painted layer.

#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "levels/donut/Phase2_Part6.h"

bool Phase2_Part6::onTouchesBegan(eng::Touch* touch, eng::Event* event) {
    const bool taken = FinalPart::onTouchesBegan(touch, event);
    // A stroke never joins the end of an earlier touch, whichever rule took this one.
    beginStroke();
    return taken;
}

void Phase2_Part6::onTouchesMoved(eng::Touch* touch, eng::Event* event) {
    FinalPart::onTouchesMoved(touch, event);
    if (endPopupShown || (panelIndex != 1 && panelIndex != 2) || selectedItem == 0 ||
        touchPoint.y < kPaintFloor)
        return;
    hideUI();
    DrawMethod();
    if (rubGate) return;
    rubGate = true;
    rubSoundId = eng::SimpleAudioEngine::getInstance()->playEffect("Icing cream Put rub.mp3", false,
                                                                   1.0f, 0.0f, 1.0f);
    scheduleOnce(schedule_selector(Phase2_Part6::SFXenable), kRubGate);
}

void Phase2_Part6::onTouchesEnded(eng::Touch* touch, eng::Event* event) {
    FinalPart::onTouchesEnded(touch, event);
    if (panelIndex != 1 && panelIndex != 2) return;
    if (rubSoundId) eng::SimpleAudioEngine::getInstance()->stopEffect(rubSoundId);
    showUI();
}

void Phase2_Part6::SFXenable(float) {
    rubGate = false;
}

void Phase2_Part6::beginStroke() {
    lastPoint = touchPoint;
    lastStamp = touchPoint;
    anchored = touchPoint.y >= kPaintFloor;
}

void Phase2_Part6::DrawMethod() {
    if (!paintedLayer || touchPoint.y < kPaintFloor) return;
    // A stroke begun over the panel starts where the finger first comes above it.
    if (!anchored) {
        lastPoint = lastStamp = touchPoint;
        anchored = true;
    }
    const eng::Vec2 to = touchPoint;
    const float d = lastPoint.distance(to);
    paintedLayer->begin();
    if (d > 1) {
        Appreciation_Vocal();
        const bool toppings = stage() == 2;
        const int steps = int(std::floor(d));
        for (int i = 0; i < steps; ++i) {
            const eng::Vec2 p = lastPoint + (to - lastPoint) * (float(i) / d);
            brush->setPosition(p);
            if (!toppings) {
                stamp(p);
            } else if (p.distance(lastStamp) > kToppingGap) {
                stamp(p);
                lastStamp = p;
            }
        }
    } else {
        stamp(to);
    }
    paintedLayer->end();
    lastPoint = to;
}

// One picture of the brush at `at`, with its texture, blend function and scale.
void Phase2_Part6::stamp(const eng::Vec2& at) {
    brush->setVisible(false);
    brush->setPosition(at);
    eng::Sprite* print = eng::Sprite::createWithTexture(brush->getTexture());
    print->setBlendFunc(brush->getBlendFunc());
    print->setScale(brush->getScaleX(), brush->getScaleY());
    print->setPosition(at);
    print->visit();
}
