#pragma once

// What the donut scenes' tests share: the screen fixture with a 100 x 100 picture (the host's
// placeholder size) for everything the scenes hit or swap, touches at points of the layer's
// own space, and readers of pictures and sounds.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/image/Texture2D.h"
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

    // The file name of the sprite's picture (also of a missing one).
    static std::string pictureOf(const eng::Sprite* sprite) {
        const std::string& path = sprite->getTexture()->getPath();
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // The view point of a point given in `space`'s coordinates (the layer's, for the scenes).
    eng::Vec2 viewOf(const eng::Node* space, const eng::Vec2& p) const {
        return director()->convertToUI(space->convertToWorldSpace(p));
    }
    void beginAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchBegin(id, v.x, v.y);
    }
    void moveTo(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchMove(id, v.x, v.y);
    }
    void endAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchEnd(id, v.x, v.y);
    }
    void tapAt(const eng::Node* space, const eng::Vec2& p) {
        beginAt(space, p);
        endAt(space, p);
    }
    // Begins on the node's centre, moves to `to` (in the node's parent space) and lifts there.
    void drag(const eng::Node* node, const eng::Vec2& to) {
        touchNode(node);
        moveTo(node->getParent(), to);
        endAt(node->getParent(), to);
    }

    // Plays of a file since the clock read `since`.
    std::vector<eng::AudioEvent> playsOf(const std::string& file, double since = -1) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : effectsOf(file))
            if (e.time >= since) out.push_back(e);
        return out;
    }
    std::vector<std::string> playedFiles(double since = -1) const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : events(eng::AudioEvent::Kind::PlayEffect))
            if (e.time >= since) out.push_back(e.file);
        return out;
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
