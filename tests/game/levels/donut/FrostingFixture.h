#pragma once

// The frosting scene's tests: its pictures at the host's placeholder size, and the steps that
// bring the scene to a later state (a syrup poured, milk and sugar in, the popup open, the
// tool chosen, the frosting ready).

#include <string>

#include "DonutTestKit.h"
#include "engine/core/Layer.h"
#include "levels/donut/Phase2_Part5.h"

namespace donut {

class FrostingFixture : public DonutFixture {
protected:
    void SetUp() override {
        DonutFixture::SetUp();
        for (const char* name :
             {"CommonPanel.png", "CommonPanel_Next.png", "CommonPanel_Previous.png",
              "CommonSelectedItem.png", "ph2_part5_sufger.png", "ph2_part5_spoon1.png",
              "ph2_part5_sugar_spo.png", "ph2_Bottleshedow1.png", "ph2_part5_milk.shadow.png"})
            picture(name, kSide, kSide);
        for (int k = 1; k <= Phase2_Part5::kSyrups; ++k) {
            picture(numbered("ph2_Part5_PanelTool_", k), kSide, kSide);
            picture(numbered("ph2_Part5_UseTool_", k), kSide, kSide);
        }
        for (int shape = 1; shape <= 5; ++shape)
            picture("ph2_part5_mix_color_" + std::to_string(shape) + "_0.png", kSide, kSide);
    }

    // The scene, its opening voice played.
    Phase2_Part5* open5() {
        Phase2_Part5* s = open<Phase2_Part5>();
        advance(1.1);
        return s;
    }
    eng::Sprite* bottle(Phase2_Part5* s, int k) const { return s->ingredients().bottles[k - 1]; }
    // A point of the layer at which the held item (70 above the finger) covers `p`.
    static eng::Vec2 holding(const eng::Vec2& p) { return p - eng::Vec2(0, 70); }

    // Syrup k picked (paging when it is on the second page) and its bottle at the table.
    void chooseSyrup(Phase2_Part5* s, int k) {
        if (k > 4) {
            tapNode(s->ingredients().nextPage);
            advance(0.6);
        }
        tapNode(s->ingredients().syrups[k - 1]);
        advance(0.7);
    }
    // The chosen bottle carried over the bowl point; it snaps into its pouring pose.
    void bottleToBowl(Phase2_Part5* s) {
        touchNode(bottle(s, s->getChosenSyrup()));
        moveAt(s, holding(Phase2_Part5::bowlPoint()));
        upAt(s, holding(Phase2_Part5::bowlPoint()));
        advance(0.5);
    }
    // Syrup k poured; the milk, the sugar pack and the spoon are on the table.
    void syrupPoured(Phase2_Part5* s, int k) {
        chooseSyrup(s, k);
        bottleToBowl(s);
        tapNode(bottle(s, k));
        advance(4.1);
    }
    // An item dragged from its place so that it covers the bowl point, and let go.
    void dropOnBowl(Phase2_Part5* s, eng::Sprite* item) {
        touchNode(item);
        moveAt(s, holding(Phase2_Part5::bowlPoint()));
        upAt(s, holding(Phase2_Part5::bowlPoint()));
    }
    // Milk poured by a tap and sugar spooned in; the popup's discs rest, its lock is over.
    void atPopup(Phase2_Part5* s) {
        syrupPoured(s, s->getChosenSyrup() ? s->getChosenSyrup() : 1);
        dropOnBowl(s, s->ingredients().milk);
        advance(0.4);
        tapNode(s->ingredients().milk);
        advance(3.7);
        dropOnBowl(s, s->ingredients().spoon);
        advance(2.85 + 1.55);
        ASSERT_TRUE(s->isBlendingStage());
    }
    // The tool chosen (1 the electric blender, 2 the spoon) and slid in.
    eng::Sprite* chooseTool(Phase2_Part5* s, int tool) {
        tapNode(s->blending().discs[tool - 1]);
        advance(4.1);
        return tool == 1 ? s->blending().tools.blender : s->blending().tools.spoon;
    }
    // Where the tool's centre must be for its tip to lie at `tip` (100 x 100 tools: the tip
    // is the centre plus (-117, 30)).
    static eng::Vec2 toolForTip(const eng::Vec2& tip) { return tip + eng::Vec2(117, -30); }
    static eng::Vec2 tipInBowl() { return {400, 650}; }
    static eng::Vec2 tipOutside() { return {400, 300}; }
    // The tool grabbed at its centre and held with its tip at `tip`.
    void grabWithTip(Phase2_Part5* s, eng::Sprite* tool, const eng::Vec2& tip) {
        touchNode(tool);
        moveAt(s, toolForTip(tip));
    }
    // Frames until the counter reaches `count`; false after 20 s.
    bool countTo(Phase2_Part5* s, int count) {
        for (int i = 0; i < 1200 && s->getBlendCounter() < count; ++i) frames(1);
        return s->getBlendCounter() >= count;
    }
    // Blended with the electric blender to the count, then let go.
    void blendTo(Phase2_Part5* s, int count) {
        eng::Sprite* blender = chooseTool(s, 1);
        grabWithTip(s, blender, tipInBowl());
        ASSERT_TRUE(countTo(s, count));
        upAt(s, toolForTip(tipInBowl()));
    }
};

}  // namespace donut
