#pragma once

// The juice-band scene's tests: the scene on cone 9 with shape 1 (its ice at layer point
// (484, 407), 120 x 96), the shelf scrolled by a drag, bottles tapped and poured.

#include "ConeChainKit.h"
#include "engine/core/Layer.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/snow_cone/Phase4_Part4.h"

namespace cone {

// The ice's centre in layer space for cone 9, shape 1: the cone's corner (295, 7) plus the
// shape point (189, 400).
const eng::Vec2 kIceCentre(484, 407);

class JuiceFixture : public ChainFixture {
protected:
    Phase4_Part4* openScene(int coneNumber = 9, int shape = 1) {
        Choise_Corn = coneNumber;
        Choise_Corn_Patten = shape;
        s = open<Phase4_Part4>();
        return s;
    }
    void TearDown() override {
        s = nullptr;
        ChainFixture::TearDown();
    }

    bool touchOn() const { return s->getTouchListener()->isEnabled(); }
    float shelfX() const { return s->getShelf()->getPositionX(); }
    // Bottle k's centre in layer space.
    eng::Vec2 bottleAt(int k) const {
        return s->getBottle(k).sprite->getPosition() + eng::Vec2(shelfX(), 0);
    }
    // A drag above y 500 that brings bottle k to layer x 380 (no tap: it travels).
    void bringIntoView(int k) {
        const float dx = 380 - bottleAt(k).x;
        if (dx > -10 && dx < 10) return;
        beginAt({400, 600});
        moveTo({400 + dx, 600});
        endAt({400 + dx, 600});
    }
    void tapBottle(int k) {
        bringIntoView(k);
        tapAt(bottleAt(k));
    }
    // A tap on bottle k and the whole pour, until touch is back (4.4 s after the tap).
    void pour(int k) {
        tapBottle(k);
        advance(4.5);
    }
    // The scene opened and the opening voice's lock waited out.
    void ready(int coneNumber = 9, int shape = 1) {
        openScene(coneNumber, shape);
        advance(3.1);
    }

    Phase4_Part4* s = nullptr;
};

}  // namespace cone
