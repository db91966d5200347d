#pragma once

// The balloon stall under test: pictures for everything the touch rules hit, the small
// skeleton of StallSkeletonFiles.h written under every animal's skeleton names, the animal
// drawn through a scripted random source, and the player's moves: pick a bowl balloon, fit
// it, rub the knob, hand the balloon over.

#include <string>
#include <vector>

#include "PartyTestKit.h"
#include "StallSkeletonFiles.h"
#include "engine/base/Random.h"
#include "games/party/Baloon_inside_view.h"
#include "skeleton/SkeletonAnimation.h"

namespace party {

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
