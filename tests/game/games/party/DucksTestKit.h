#pragma once

// The duck-counting scene under test: pictures of chosen sizes for everything the touch rules
// hit, the small duck skeleton of DuckSkeletonFiles.h, and the player's moves: take the
// picker, bring its lower-left corner onto a duck or onto the drop area, let go.
//
// Sizes: the picker 120 x 100 (its corner lies 60 left of and 50 below its position, which
// stands 60 above the finger), the drop table 200 x 100 at (430, 525), the popup's shield
// 600 x 500, the buttons 80 x 80.

#include <string>
#include <vector>

#include "DuckSkeletonFiles.h"
#include "PartyTestKit.h"
#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "games/party/Boat_collectView_inside.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/support/EmitterPlist.h"

namespace party {

class DucksFixture : public PartyFixture {
protected:
    static constexpr int kPickerW = 120, kPickerH = 100;

    void SetUp() override {
        PartyFixture::SetUp();
        picture("Hue_Saturation-2.png", kPickerW, kPickerH);
        picture("duck_view_dummy_table.png", 200, 100);
        picture("PopUp_Bg.png", 600, 500);
        picture("Setting_Rply.png", 80, 80);
        picture("Indication_Hand.png", 60, 60);
        picture("boatView_inside_Star_on.png", 40, 40);
        picture("boatView_inside_Star_off.png", 40, 40);
        picture("boatView_Off_duck.png", 50, 50);
        picture("boatView_On_duck_01.png", 50, 50);
        picture("boatView_On_duck_02.png", 50, 50);
        // The two bursts, 1 s each, so that their start shows.
        for (const char* plist : {"PhaseCompleteParticle.plist", "Tool_Completion_Particle.plist"})
            writeFile(plist, emitterPlist(1, 10, 0.5, 20, ""));
        RunningLevel = 8;
    }

    void writeSkeletons() {
        for (const char* name : {"Yellow_Duck", "Red_Duck"}) {
            writeFile(std::string(name) + ".json", duckSkeletonJson(name));
            writeFile(std::string(name) + ".atlas", duckSkeletonAtlas());
        }
    }

    // A new duck scene, its build at time 0 of `since()`.
    Boat_collectView_inside* open() {
        tOpen = now();
        runScene(Boat_collectView_inside::scene());
        s = screen<Boat_collectView_inside>();
        return s;
    }
    double since() const { return now() - tOpen; }
    // Steps to `t` s after the build (a frame more, so what is due at t has happened).
    void until(double t) { advance(t - since() + frame()); }
    // Past the opening: the touch lock is over and the picker home.
    void untilPlay() { until(Boat_collectView_inside::kTouchStart + 2 * frame()); }

    // Every duck still at a point of its own, ids left to right 100 apart along y 150 of the
    // pond: a duck's end test meets none of the ducks with lower ids.
    void freezeDucks() {
        for (int id = 1; id <= boat::kDucks; ++id) {
            s->getDuck(id)->stopAllActions();
            s->getDuck(id)->setPosition(60 + 100 * (id - 1), 150);
        }
    }

    eng::Vec2 pickerHome() const {
        return eng::Vec2(Boat_collectView_inside::kPickerHomeX,
                         Boat_collectView_inside::kPickerHomeY);
    }
    // The finger that puts the picker's lower-left corner on `corner`.
    static eng::Vec2 fingerFor(const eng::Vec2& corner) {
        return eng::Vec2(corner.x + kPickerW / 2.0f,
                         corner.y + kPickerH / 2.0f - Boat_collectView_inside::kPickerLift);
    }
    void cornerTo(const eng::Vec2& corner) { moveAt(s, fingerFor(corner)); }
    eng::Vec2 duckCentre(int id) const { return centreOf(s->getDuck(id)); }
    // The corner on the middle of the drop table's lower edge: a drop.
    eng::Vec2 dropCorner() const {
        const eng::Rect box = s->getDropTable()->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMinY());
    }

    // Takes the picker at home and brings its corner onto duck `id`; the touch stays down.
    void catchDuck(int id) {
        downAt(s, pickerHome());
        cornerTo(duckCentre(id));
    }
    // With a duck caught: onto the board and let go; then past the picker's trip home.
    void dropAndLetGo() {
        cornerTo(dropCorner());
        upAt(s, fingerFor(dropCorner()));
        advance(Boat_collectView_inside::kDropReset + 2 * frame());
    }
    // A plain tap on the picker: the ducks caught last come back to the pond.
    void tapPicker() { tapAt(s, pickerHome()); }
    // n ducks on the board, each caught, dropped and put back in the pond for the next.
    void fill(int n, const std::vector<int>& order = {1, 5}) {
        for (int i = 0; i < n; ++i) {
            catchDuck(order[i % order.size()]);
            dropAndLetGo();
            tapPicker();
        }
    }

    // The popup's item with this tag (1 shield, 2 levels, 3 replay), or null.
    eng::Node* popupItem(int tag) const {
        for (eng::Node* menu : s->getFailPopup()->getChildren())
            for (eng::Node* item : menu->getChildren())
                if (item->getTag() == tag) return item;
        return nullptr;
    }

    bool listenerOn() const { return s->getTouchListener()->isEnabled(); }
    static std::string trackAnimation(skel::SkeletonAnimation* duck, int track) {
        skel::TrackEntry* e = duck->getCurrent(track);
        return e ? e->getAnimation().getName() : "";
    }
    static std::string nextAnimation(skel::SkeletonAnimation* duck, int track) {
        skel::TrackEntry* e = duck->getCurrent(track);
        return e && e->getNext() ? e->getNext()->getAnimation().getName() : "";
    }
    // Plays of `file` from `t` s after the build on.
    size_t playsSince(const std::string& file, double t) const {
        size_t n = 0;
        for (const eng::AudioEvent& e : effectsOf(file))
            if (e.time >= tOpen + t - 1e-9) ++n;
        return n;
    }
    static int storedStars() {
        return eng::UserDefault::getInstance()->getIntegerForKey("StarScore1", 0);
    }

    Boat_collectView_inside* s = nullptr;
    double tOpen = 0;
};

}  // namespace party
