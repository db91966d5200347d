#pragma once

// What the donut scenes' tests share: the screen fixture with a 100 x 100 picture (the host's
// placeholder size) for everything the scenes hit or swap, a drag from a node, and the wait
// for a fade.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/Phase2_Part1_Table.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace donut {

class DonutFixture : public sh2::ScreenFixture {
  protected:
    static constexpr int kSide = 100;

    void SetUp() override {
        ScreenFixture::SetUp();
        var_ph2_SelectedShape = 1;
        selected_cream = 1;
        for (const batter::ToolRow& row : batter::kToolRows) {
            picture(row.itemPicture, kSide, kSide);
            picture(row.toolPicture, kSide, kSide);
        }
        for (const char* name :
             {"next.png", "Butter_used_butter 2.png", "Butter_used_butter-3.png",
              "Butter_used_butter-4.png", "L1_1_Grainder.png", "L1_1_Soppn_Mixer.png",
              "Common_KniefButton.png", "L1_1_buwl-up.png", "Ph2_Part2_2.png",
              "common_round_img.png", "ph2_part4_oillinbowl.png", "ph2_part4_plate.png",
              "ph2_part4_Dustbeen.png", "ph2_part4_buwl.png", "ph2_part4_buwl2.png"})
            picture(name, kSide, kSide);
        for (int n = 1; n <= 8; ++n) picture(numbered("Animaiont_GrIder_", n), kSide, kSide);
        for (int n = 1; n <= 7; ++n) {
            picture(numbered("ph2_Part2_Shap_", n), kSide, kSide);
            picture(numbered("ph2_part5_flour_", n), kSide, kSide);
        }
        for (int n = 1; n <= 5; ++n) {
            picture(numbered("Ph2_Part3_ShapeSelection_", n), kSide, kSide);
            picture(numbered("ph2_part3_dotlineShap_", n), kSide, kSide);
            picture(numbered("ph2_part3_ShapUSe_", n), kSide, kSide);
            for (int stage = 1; stage <= 4; ++stage)
                picture("ph2_part4_fryItemAni_" + std::to_string(n) + "_" + std::to_string(stage) +
                            ".png",
                        kSide, kSide);
        }
    }

    static std::string numbered(const std::string& stem, int n) {
        return stem + std::to_string(n) + ".png";
    }

    // Opens the scene and returns its layer.
    template <class T>
    T* open() {
        runScene(T::createScene());
        return screen<T>();
    }

    // Begins on the node's centre, moves to `to` (in the node's parent space) and lifts there.
    void drag(const eng::Node* node, const eng::Vec2& to) {
        touchNode(node);
        moveAt(node->getParent(), to);
        upAt(node->getParent(), to);
    }

    // Steps until a fade runs and returns its duration (0 when none came within `limit` s).
    double untilFade(double limit = 3.0) {
        for (double t = 0; t < limit; t += frame()) {
            if (auto* fade = dynamic_cast<eng::TransitionFade*>(running()))
                return fade->getDuration();
            frames(1);
        }
        return 0;
    }
};

}  // namespace donut
