#pragma once

// The blow-balloons scene under test: pictures for everything the touch rules hit, and the
// player's moves: pick a balloon, blow it up at the nozzle, hang it on its target.

#include <cstdio>
#include <string>

#include "PartyTestKit.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "games/party/phase_2.h"

namespace party {

class BalloonsFixture : public PartyFixture {
  protected:
    // Deflated balloons 60 x 100 (48 x 80 in their boxes), lids 200 x 60, every inflation
    // frame 120 x 160.
    static constexpr int kFrameW = 120, kFrameH = 160;

    void SetUp() override {
        PartyFixture::SetUp();
        for (const phase2::Group& g : phase2::kGroupRows) {
            picture(g.picture, 60, 100);
            for (int i = 1; i <= g.frameCount; ++i) picture(frameName(g, i), kFrameW, kFrameH);
        }
        for (const phase2::Box& b : phase2::kBoxRows) picture(b.lid, 200, 60);
        picture("Indication_Hand.png", 60, 60);
    }

    static std::string frameName(const phase2::Group& g, int i) {
        char name[64];
        std::snprintf(name, sizeof name, g.frames, i);
        return name;
    }
    static const phase2::Group& rowOf(int k) { return phase2::kGroupRows[phase_2::groupOf(k) - 1]; }

    phase_2* open() {
        runScene(phase_2::scene());
        s = screen<phase_2>();
        return s;
    }

    // A point on balloon k below every lower-numbered balloon of its group (the entries
    // overlap, the groups do not).
    eng::Vec2 pickPoint(int k) const {
        const eng::Rect box = s->getBalloon(k)->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMinY() + 3);
    }
    // Begins a touch on balloon k and drags it onto its nozzle rectangle: the inflation.
    void blowUp(int k) {
        downAt(s, pickPoint(k));
        const eng::Rect nozzle = phase_2::nozzleRect(k);
        moveAt(s, eng::Vec2(nozzle.getMidX(), nozzle.getMidY()));
    }
    // With the balloon in hand blown up and the busy time over: a move to a free spot, then
    // one that puts the probe's corner on the hang target, and the lift.
    void hangUp(int k) {
        const eng::Vec2 free(300, 600);
        moveAt(s, free);
        const eng::Rect probe = s->probeOf(k);
        const phase2::Group& g = rowOf(k);
        const eng::Vec2 finger(free.x + g.hangX - probe.getMinX(),
                               free.y + g.hangY - probe.getMinY());
        moveAt(s, finger);
        upAt(s, finger);
    }
    void hangBalloon(int k) {
        blowUp(k);
        advance(phase_2::kBusyTime + 2 * frame());
        hangUp(k);
    }
    bool listenerOn() const { return s->getTouchListener()->isEnabled(); }

    phase_2* s = nullptr;
};

}  // namespace party
