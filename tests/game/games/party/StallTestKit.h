#pragma once

// The balloon stall under test: pictures for everything the touch rules hit, a small
// skeleton written under every animal's skeleton names (its hash is the name, so a node
// tells which files it came from), the animal drawn through a scripted random source, and
// the player's moves: pick a bowl balloon, fit it, rub the knob, hand the balloon over.

#include <string>
#include <vector>

#include "PartyTestKit.h"
#include "engine/base/Random.h"
#include "games/party/Baloon_inside_view.h"
#include "skeleton/SkeletonAnimation.h"

namespace party {

// Every animation (1 s each) and slot the stall names; a root bone and the shadows' bones.
inline std::string stallSkeletonJson(const std::string& name) {
    const std::vector<std::string> slots = {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon",
                                            "Cap",         "Goggle",      "2", "10"};
    // Each bone at its own height (500, 510, ...), so that a shadow tells its bone.
    const std::vector<std::string> bones = {"face", "bone5", "Face", "Face_Uper_Part",
                                            "Face_Uper_PArt"};
    const std::vector<std::string> animations = {"Walk_step_1",
                                                 "Walk_step_2",
                                                 "Walk_step_3",
                                                 "Walk_step_2_EB",
                                                 "Walk_Lollipop_step_2_EB",
                                                 "Hi",
                                                 "Idle",
                                                 "Down",
                                                 "Happy_EB",
                                                 "Happy",
                                                 "Hi_EB",
                                                 "Left",
                                                 "Look_Around_EB",
                                                 "Look_Around",
                                                 "Right",
                                                 "Smile_EB",
                                                 "Smile",
                                                 "Up",
                                                 "Idle_Balloon_EB",
                                                 "Walk_Balloon_step_2_EB",
                                                 "Sad_EB"};
    std::string j = R"({ "skeleton": { "hash": ")" + name + R"(", "spine": "3.6.53" },
  "bones": [ { "name": "root" })";
    for (size_t i = 0; i < bones.size(); ++i)
        j += R"(, { "name": ")" + bones[i] + R"(", "parent": "root", "y": )" +
             std::to_string(500 + 10 * i) + " }";
    j += R"( ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" })";
    for (const std::string& s : slots)
        j += R"(, { "name": ")" + s + R"(", "bone": "root", "attachment": ")" + s + R"(" })";
    j += R"( ],
  "skins": { "default": { "body": { "body": { "y": 200, "width": 200, "height": 400 } })";
    for (const std::string& s : slots)
        j += R"(, ")" + s + R"(": { ")" + s + R"(": { "y": 300, "width": 20, "height": 20 } })";
    j += R"( } },
  "animations": {)";
    for (size_t i = 0; i < animations.size(); ++i) {
        j +=
            (i ? ", \"" : " \"") + animations[i] +
            R"(": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 0 } ] } } })";
    }
    return j + " }\n}\n";
}

inline std::string stallSkeletonAtlas() {
    std::string a =
        "\nstall.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    auto region = [&](const std::string& name, int w, int h) {
        a += name + "\n  rotate: false\n  xy: 0, 0\n  size: " + std::to_string(w) + ", " +
             std::to_string(h) + "\n  orig: " + std::to_string(w) + ", " + std::to_string(h) +
             "\n  offset: 0, 0\n  index: -1\n";
    };
    region("body", 200, 400);
    for (const char* s :
         {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon", "Cap", "Goggle", "2", "10"})
        region(s, 20, 20);
    return a;
}

class StallFixture : public PartyFixture {
  protected:
    void SetUp() override {
        PartyFixture::SetUp();
        for (int k = 1; k <= 4; ++k) {
            picture("Baloon_inside_view_floorBaloon_" + std::to_string(k) + ".png", 80, 100);
            picture("Baloon_inside_view_bowl_on_touch_" + std::to_string(k) + ".png", 60, 90);
            picture("Baloon_inside_view_bowl_" + std::to_string(k) + ".png", 120, 60);
            picture("baloon_full_" + std::to_string(k) + ".png", 60, 80);
            for (int stage = 1; stage <= 12; ++stage)
                picture(Baloon_inside_view::balloonPicture(k, stage), 50, 70);
            picture("baloon_blast_" + std::to_string(k) + ".png", 90, 90);
        }
        picture("dummy_Drawing_Brush.png", 40, 40);
        picture("Baloon_inside_view_Tap.png", 120, 120);
        picture("Indication_Hand.png", 60, 60);
        picture("Common_Char_shadow.png", 300, 80);
    }
    void TearDown() override {
        for (int* dress : {IsCap, CapNo, IsGoggles, GogglesNo})
            for (int i = 0; i < 10; ++i) dress[i] = 0;
        PartyFixture::TearDown();
    }

    // The skeleton files of every animal.
    void writeSkeletons() {
        for (const stall::Animal& a : stall::kAnimalRows) {
            for (const char* name : {a.side, a.front}) {
                writeFile(std::string(name) + ".json", stallSkeletonJson(name));
                writeFile(std::string(name) + ".atlas", stallSkeletonAtlas());
            }
        }
    }

    // The build draws eight rocking times (scripted 0: 1.5 s each) and then the animal.
    Baloon_inside_view* open(int animal) {
        std::vector<uint32_t> draws(8, 0);
        draws.push_back(uint32_t(animal - 1));
        eng::Random::script(draws);
        tOpen = now();
        runScene(Baloon_inside_view::scene());
        s = screen<Baloon_inside_view>();
        return s;
    }

    // From the build to the stall's opening (10 s) and the bowls in place.
    void untilOpen() { advance(10.6 - (now() - tOpen)); }

    // Picks bowl balloon k and drags it onto the nozzle probe; the touch stays down.
    void pickAndFit(int k) {
        downAt(s, centreOf(s->getBowlBalloon(k)));
        moveAt(s, centreOf(s->getNozzleProbe()));
    }
    // n rubbing moves on the knob, alternating between two points inside it.
    void rub(int n) {
        const eng::Vec2 c = centreOf(s->getPumpKnob());
        for (int i = 0; i < n; ++i) moveAt(s, eng::Vec2(c.x + (i % 2 ? 5.0f : -5.0f), c.y));
    }
    // Fit colour k, wait for the pump to open, and rub up to the full balloon (117 moves).
    void pumpToFull(int k) {
        pickAndFit(k);
        advance(3.0 + 2 * frame());
        rub(117);
    }
    bool slotShows(skel::SkeletonAnimation* skeleton, const char* slot) const {
        skel::Slot* found = skeleton->findSlot(slot);
        return found && found->color.a > 0;
    }
    double slotAlpha(skel::SkeletonAnimation* skeleton, const char* slot) const {
        skel::Slot* found = skeleton->findSlot(slot);
        return found ? found->color.a : -1;
    }
    static std::string trackAnimation(skel::SkeletonAnimation* skeleton, int track) {
        skel::TrackEntry* e = skeleton->getCurrent(track);
        return e ? e->getAnimation().getName() : "";
    }

    Baloon_inside_view* s = nullptr;
    double tOpen = 0;
};

}  // namespace party
