#pragma once

// The blender scene's moves, step by step, for the tests of its steps, transfers and mixer:
// every drop at a point inside its area, pours by tap or by tilt, each lock waited out.

#include <cmath>

#include "MilkshakeKit.h"
#include "engine/core/Layer.h"
#include "levels/milkshake/Phase3_Part5.h"

namespace milkshake_test {

class BlenderFixture : public MilkshakeFixture {
  protected:
    // Three items of 3, 2 and 3 pieces; the third scoop's flavour 5 colours the liquid.
    void SetUp() override {
        MilkshakeFixture::SetUp();
        SelectedFruit[0] = 2;
        SelectedFruit[1] = 1;
        SelectedFruit[2] = 4;
        SelectedIceCream[2] = 5;
    }
    // Built with the chain's choices; step 1's bowl in and open to touches.
    Phase3_Part5* openBlender() {
        Phase3_Part5* s = open<Phase3_Part5>();
        advance(1.0 + 0.5 + 0.2 + 3 * frame());
        return s;
    }

    // The drop points (the finger, layer space) that put each tool inside its area.
    static eng::Vec2 jarAt(Phase3_Part5* s) { return s->getJar()->getPosition(); }
    static eng::Vec2 bowlDrop(Phase3_Part5* s) { return jarAt(s) + eng::Vec2(-95, 5); }
    static eng::Vec2 spoonOnJar(Phase3_Part5* s) { return jarAt(s) + eng::Vec2(50, 95); }
    static eng::Vec2 spoonOnIceCream() { return eng::Vec2(327, 536); }
    static eng::Vec2 addInDrop(Phase3_Part5* s) { return jarAt(s) + eng::Vec2(-20, -5); }
    static eng::Vec2 onJar(Phase3_Part5* s) { return jarAt(s) + eng::Vec2(-20, 140); }

    // The bowl (cubes or pieces) dropped on the jar, then poured.
    void dropBowl(Phase3_Part5* s) { dragNodeTo(s->getBowlBack(), s, bowlDrop(s)); }
    // Tilt samples of x = `x` until the bowl or carton has poured (or `max` samples).
    int tiltUntilPoured(double x = -1, int max = 60) {
        int n = 0;
        while (eng::Device::isAccelerometerEnabled() && n < max) {
            tilt(x, 0, -0.5);
            frames(1);
            ++n;
        }
        return n;
    }
    void pourBowl(Phase3_Part5* s, bool byTap) {
        dropBowl(s);
        advance(0.4 + 2 * frame());
        if (byTap)
            tapNode(s->getBowlBack());
        else
            tiltUntilPoured();
    }
    // Each pour's pieces land, then the next step comes in and opens.
    void untilNextStep() {
        advance((tapped ? 1.0 : 0) + 0.3 + 0.6 + 0.3 + 0.5 + 1.6 + 0.2 + 3 * frame());
    }

    void pourIce(Phase3_Part5* s, bool byTap) {
        tapped = byTap;
        pourBowl(s, byTap);
        untilNextStep();
        advance(2.0);  // the spoon's 2 s slide
    }
    // Three trips of the spoon from the ice-cream bowl to the jar.
    void carryScoops(Phase3_Part5* s) {
        for (int i = 0; i < 3; ++i) {
            dragNodeTo(s->getSpoon(), s, spoonOnIceCream());
            advance(0.7 + 2 * frame());
            dragNodeTo(s->getSpoon(), s, spoonOnJar(s));
            advance(1.2 + 2 * frame());
        }
        advance(0.5 + 0.2 + 2 * frame());
    }
    void pourPieces(Phase3_Part5* s, bool byTap) {
        tapped = byTap;
        pourBowl(s, byTap);
        untilNextStep();
    }
    // Steps 1 to 5.
    void fillToAddIns(Phase3_Part5* s) {
        pourIce(s, true);
        carryScoops(s);
        pourPieces(s, false);
        pourPieces(s, true);
        pourPieces(s, true);
        advance(0.6);
    }
    void tapNext(Phase3_Part5* s) {
        tapNode(s->getNextButton());
        advance(0.6 + 2 * frame());
    }
    // Add-in 0 into the jar, then next; the yoghurt comes in.
    void addInsAndNext(Phase3_Part5* s) {
        dragNodeTo(s->getAddIn(0), s, addInDrop(s));
        advance(0.6 + 2 * frame());
        tapNext(s);
        advance(1.0 + 0.2 + 2 * frame());
    }
    void putYoghurt(Phase3_Part5* s) {
        dragNodeTo(s->getYoghurt(), s, onJar(s));
        advance(0.6 + 2 * frame());
        tapNode(s->getYoghurt());
        advance(1.5 + 2 * frame());
        advance(0.4 + 2 * frame());  // the jar's move for the milk
    }
    void pourMilk(Phase3_Part5* s, int carton, bool byTap) {
        dragNodeTo(s->getCarton(carton), s, onJar(s));
        advance(0.6 + 2 * frame());
        if (byTap)
            tapNode(s->getCarton(carton));
        else
            tiltUntilPoured();
        advance((byTap ? 1.0 : 0) + 2.0 + 0.2 + 3 * frame());
    }
    // From a new scene to the open mixer popup, its buttons in.
    void fillJar(Phase3_Part5* s) {
        fillToAddIns(s);
        addInsAndNext(s);
        putYoghurt(s);
        pourMilk(s, 1, true);
        tapNext(s);
        advance(1.0 + 0.9 + 3 * frame());
    }
    // A mixer chosen; it stands with the jar, the lid waits and the reminder has spoken.
    void chooseMixer(Phase3_Part5* s, int k) {
        tapNode(s->getMixerButton(k));
        advance(1.0 + 3 * frame());
    }
    // The loose lid dropped on the jar's lid place; the jar is masked 0.45 s later.
    void putLid(Phase3_Part5* s) {
        const eng::Vec2 lid = inSpace(s->getJarLid(), s);
        touchNode(s->getLooseLid());
        moveAt(s, lid + eng::Vec2(0, -20));
        upAt(s, lid + eng::Vec2(0, -20));
        advance(0.5 + 2 * frame());
    }
    // A point at `degrees` (clockwise from up) and `radius` around the crank's pivot, as
    // the crank's parent space sees it.
    static eng::Vec2 aroundHandle(Phase3_Part5* s, float degrees, float radius = 80) {
        const eng::Vec2 pivot = s->getMixerHandle()->getPosition();
        const float r = degrees * 3.14159265f / 180;
        return pivot + eng::Vec2(radius * std::sin(r), radius * std::cos(r));
    }
    void crankTo(Phase3_Part5* s, float degrees) {
        moveAt(s->getMixerHandle()->getParent(), aroundHandle(s, degrees));
    }

    bool tapped = false;
};

}  // namespace milkshake_test
