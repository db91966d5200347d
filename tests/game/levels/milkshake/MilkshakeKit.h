#pragma once

// What the milkshake tests share: the chain state back at its start values, every picture
// the scenes measure or touch at a plausible size, and the child's moves as view points.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/Device.h"
#include "engine/image/Texture2D.h"
#include "levels/milkshake/KnifePaths.h"
#include "levels/milkshake/MilkshakeState.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace milkshake_test {

struct PictureSize {
    const char* name;
    int w, h;
};

// Sizes of the art the scenes lay out by; the ones ending in "%d" stand for 1 to `count`.
struct PictureFamily {
    const char* format;
    int count;
    int w, h;
};

inline const std::vector<PictureSize>& scenePictures() {
    static const std::vector<PictureSize> pictures = {
        {"Bowl_view_Bg.png", 768, 1024},
        {"fridge_bg.png", 768, 1024},
        {"next.png", 100, 100},
        {"FRIDGE-body.png", 420, 700},
        {"Fredge_DOOR.png", 260, 600},
        {"P3_Part_1_Shadow.png", 300, 60},
        {"p2_s1_tray_1.png", 450, 220},
        {"p2_s1_tray_2.png", 450, 220},
        {"p2_s1_tray_3.png", 450, 220},
        {"p2_s1_ice_cube.png", 60, 60},
        {"phase3_bowl_1.png", 500, 250},
        {"phase3_bowl_2.png", 500, 120},
        {"Common_shedow.png", 120, 30},
        {"Common_Indication_Round.png", 100, 100},
        {"Common_Indication_Hand.png", 80, 80},
        {"p2_s2_fridge.png", 700, 1800},
        {"p2_s2_frige_GLASS.png", 700, 1800},
        {"p2_s2_basket_2.png", 330, 200},
        {"p2_s2_basket_1.png", 330, 200},
        {"p2_s2_arrow.png", 60, 80},
        {"Ph_3_Plate.png", 800, 400},
        {"p2_s3_bowl_1.png", 400, 200},
        {"p2_s3_bowl_2.png", 400, 100},
        {"Common_KniefButton.png", 200, 200},
        {"Common_Knife1.png", 150, 150},
        {"Common_Knife2.png", 150, 150},
        {"Common_KnifeUse1.png", 300, 80},
        {"Common_KnifeUse2.png", 300, 80},
        {"Common_Cutline_full.png", 20, 250},
        {"Common_Cutline.png", 20, 250},
        {"Common_CutlineArrow.png", 40, 40},
        {"p2_s4_cover.png", 220, 140},
        {"p2_s4_Full_Used.png", 180, 100},
        {"p2_s4_used.png", 60, 40},
        {"p2_s4_bowl_1.png", 400, 250},
        {"p2_s4_bowl_2.png", 400, 120},
        {"p2_s4_spoon.png", 260, 100},
        {"p2_s5_Jar_1.png", 330, 420},
        {"p2_s5_Jar_2.png", 330, 420},
        {"p2_s5_opener.png", 200, 60},
        {"Yellow_Milk_6.png", 300, 300},
        {"Milk_Animation_6.png", 300, 300},
        {"p2_s5_yoghart.png", 150, 200},
        {"p2_s5_yoghart_Use.png", 100, 100},
        {"p2_s5_milk_1.png", 150, 250},
        {"p2_s5_milk_2.png", 150, 250},
        {"CommonPanel.png", 768, 250},
        {"CommonPanel_Previous.png", 60, 80},
        {"CommonPanel_Next.png", 60, 80},
        {"p2_s5_mixer_1_1.png", 600, 500},
        {"p2_s5_mixer_2_1.png", 400, 600},
        {"p2_s5_mixer_1_2.png", 100, 150},
        {"p2_s5_mixer_1_1_Up.png", 600, 500},
        {"p2_s5_thumb_1.png", 150, 150},
        {"p2_s5_thumb_2.png", 150, 150},
        {"Jug_Brush.png", 300, 400},
        {"crashed_ice.png", 200, 100},
        {"crashed_milk.png", 200, 100},
        {"Common_RotateIndication.png", 100, 100},
    };
    return pictures;
}

inline const std::vector<PictureFamily>& pictureFamilies() {
    static const std::vector<PictureFamily> families = {
        {"p2_s1_ice_tray_%d.png", 8, 70, 60},
        {"p2_s2_fridge_fruit_%d.png", 18, 120, 120},
        {"p2_s2_Thumb_Fruit_%d.png", 18, 120, 120},
        {"p2_s2_fridge_fruit_used_%d.png", 20, 120, 120},
        {"p2_s4_Full_%d.png", 7, 200, 150},
        {"p2_s4_icon_%d.png", 7, 150, 60},
        {"p2_s4_use_%d.png", 7, 90, 80},
        {"p2_s4_stand_1_%d.png", 2, 100, 342},
        {"p2_s4_stand_2_%d.png", 2, 100, 342},
        {"Choise_Item_In_Jar_%d.png", 9, 100, 100},
        {"p2_s5_crashed_iceCream_%d_1.png", 7, 300, 300},
        {"p2_s5_crashed_iceCream_%d_2.png", 7, 300, 300},
        {"Juice_%d.png", 9, 300, 300},
    };
    return families;
}

class MilkshakeFixture : public sh2::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        milkshake::resetMilkshakeState();
        setCuttingKnife(0);
        for (const PictureSize& p : scenePictures()) picture(p.name, p.w, p.h);
        for (const PictureFamily& f : pictureFamilies())
            for (int n = 1; n <= f.count; ++n)
                picture(milkshake::formatName(f.format, n), f.w, f.h);
        for (int id = 1; id <= 18; ++id)
            for (int part = 1; part <= 5; ++part)
                picture(milkshake::piecePicture(id, part), 100, 150);
    }
    void TearDown() override {
        milkshake::resetMilkshakeState();
        setCuttingKnife(0);
        ScreenFixture::TearDown();
    }

    // The scene running, the dispatcher on as the fade that brings a scene leaves it (a lock
    // of the scene before may have been left pending).
    template <class T>
    T* open() {
        runScene(T::createScene());
        director()->getEventDispatcher()->setEnabled(true);
        T* s = screen<T>();
        EXPECT_NE(s, nullptr);
        return s;
    }

    // --- points ------------------------------------------------------------------------
    // A node's position in `space`.
    static eng::Vec2 inSpace(const eng::Node* node, const eng::Node* space) {
        return space->convertToNodeSpace(
            node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // A touch begun at the node's centre, moved to `to` (a point of `space`) and lifted there.
    void dragNodeTo(const eng::Node* node, const eng::Node* space, const eng::Vec2& to) {
        touchNode(node);
        moveAt(space, to);
        upAt(space, to);
    }

    // The scene fades for `seconds` into a T, which then runs alone: nothing of the scene
    // that led there stays alive.
    template <class T>
    void expectFadeInto(double seconds) {
        auto* fade = dynamic_cast<eng::TransitionFade*>(running());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->getDuration(), seconds);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<T>(), nullptr);
        expectOnlyRunningSceneAlive();
    }
};

}  // namespace milkshake_test
