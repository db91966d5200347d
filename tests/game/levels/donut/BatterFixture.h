#pragma once

// The batter scene opened and played step by step: the ingredient stages by touches and a
// tilt, as a child would, so the blending tests can start from the popup.

#include "DonutTestKit.h"
#include "engine/core/input/Device.h"
#include "levels/donut/Phase2_Part1.h"

namespace donut {

class BatterFixture : public DonutFixture {
  protected:
    // Opened, and past the opening voice's 5 s lock.
    Phase2_Part1* ready() {
        Phase2_Part1* s = open<Phase2_Part1>();
        advance(6.1);
        return s;
    }
    eng::Sprite* tool(Phase2_Part1* s, int i) const { return s->batterParts().tools[i]; }

    // The layer point at which a held tool is centred on the drop rectangle.
    static eng::Vec2 dropPoint(int i) {
        const eng::Rect r = batter::kDropRect.at();
        return eng::Vec2(r.getMidX(), r.getMidY()) - batter::kToolRows[i].dragOffset;
    }
    // Picks the tool up and lets it go over the bowl.
    void dropIn(Phase2_Part1* s, int i) {
        touchNode(tool(s, i));
        moveAt(s, dropPoint(i));
        upAt(s, dropPoint(i));
    }
    void tapBowl(Phase2_Part1* s) { tapAt(s, batter::kPinkBowlDrop.at()); }

    // Brown sugar, flour and salt into the blue bowl; ends when stage 2 has slid in.
    void stageOne(Phase2_Part1* s) {
        for (int i = 0; i <= batter::kSaltTool; ++i) dropIn(s, i);
        advance(4.0 + 1.1);
    }
    // The butter cut four times and the three eggs broken; ends when stage 3 has slid in.
    void stageTwo(Phase2_Part1* s) {
        dropIn(s, batter::kButterTool);
        advance(0.3);
        // The slab is busy 0.6 s after each cut.
        for (int cut = 0; cut < 4; ++cut) {
            tapBowl(s);
            advance(0.7);
        }
        advance(0.4);
        for (int egg = batter::kFirstEgg; egg <= batter::kLastEgg; ++egg) {
            dropIn(s, egg);
            advance(0.3);
            tapBowl(s);
            advance(0.3);
        }
        advance(1.5 + 1.1);
    }
    // Milk by tilt, sugar, chocolate in two taps; ends at the popup's opening.
    void stageThree(Phase2_Part1* s) {
        dropIn(s, batter::kMilkTool);
        advance(0.3);
        tilt(-4, 0, 0);
        advance(2.6);
        dropIn(s, batter::kSugarTool);
        advance(0.3);
        dropIn(s, batter::kChocolateTool);
        advance(0.3);
        tapAt(s, batter::kBottleDrop.at());
        frames(1);
        tapAt(s, batter::kBottleDrop.at());
        advance(1.5 + 1.0 + 0.5 + 0.1);
    }
    Phase2_Part1* atPopup() {
        Phase2_Part1* s = ready();
        stageOne(s);
        stageTwo(s);
        stageThree(s);
        return s;
    }
};

}  // namespace donut
