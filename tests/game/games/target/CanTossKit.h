#pragma once

// The can-toss tests' fixture: the scene with 100 x 100 balls and cans (the host's placeholder
// size), switched on; balls grabbed, dragged and let go at points of the game layer; and a few
// ways to put the world in a chosen state (a ball held still over a can, a can knocked off
// the table, a ball dropped out of the world).

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TargetGamesKit.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/render/MenuItemImage.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"

namespace tg {

class CanTossFixture : public TargetFixture {
protected:
    using Game = Phase2_Can_Shooting_InsideView;
    using Filter = Game::Filter;
    static constexpr double kTol = 1.5 / 60;
    static constexpr float kPtm = 32;
    // Where a ball thrown from ball 2 meets can 3 (the cans as they settle).
    static constexpr float kThrowX = 429;
    static constexpr float kThrowY = 760;

    void SetUp() override {
        TargetFixture::SetUp();
        for (int n = 1; n <= 3; ++n) {
            picture("Can_Shooting_Inside_View_Ball" + std::to_string(n) + ".png", 100, 100);
            picture("Can_Shooting_Inside_View_Can" + std::to_string(n) + ".png", 100, 100);
        }
        picture("Can_Shooting_Inside_View_Ball_Shadow.png", 90, 30);
        picture("Common_Indication_Hand.png", 80, 80);
    }

    Game* open() {
        runScene(Game::createScene());
        game = screen<Game>();
        opened = now();
        return game;
    }
    // Opened and switched on 2.5 s later; the bodies have settled.
    Game* openActive() {
        open();
        advance(2.5 + kTol);
        return game;
    }

    eng::Vec2 ballAt(int n) const { return game->getBall(n)->getPosition(); }
    eng::Vec2 canAt(int n) const { return game->getCan(n)->getPosition(); }
    b2Body* ballBody(int n) const { return game->bodyOf(game->getBall(n)); }
    b2Body* canBody(int n) const { return game->bodyOf(game->getCan(n)); }
    static eng::Vec2 layerPoint(const b2Vec2& metres) {
        return eng::Vec2(metres.x * kPtm, metres.y * kPtm);
    }
    static bool hasFilter(b2Body* body, Filter f) {
        const b2Filter want = Game::filterOf(f);
        for (b2Fixture* fx = body->GetFixtureList(); fx; fx = fx->GetNext()) {
            const b2Filter& got = fx->GetFilterData();
            if (got.categoryBits != want.categoryBits || got.maskBits != want.maskBits ||
                got.groupIndex != want.groupIndex)
                return false;
        }
        return true;
    }
    static const char* filterName(b2Body* body) {
        for (Filter f : {Filter::Solid, Filter::Held, Filter::Flying, Filter::Gone})
            if (hasFilter(body, f)) return kFilterNames[static_cast<int>(f)];
        return "other";
    }
    static constexpr const char* kFilterNames[] = {"solid", "held", "flying", "gone"};

    // Grabs ball n at its centre, drags it to `to` in `steps` moves, one a frame, and holds it
    // there `hold` s. The release is the test's.
    void grabAndDrag(int n, const eng::Vec2& to, int steps = 20, double hold = 1.0) {
        const eng::Vec2 from = ballAt(n);
        downAt(game, from);
        for (int i = 1; i <= steps; ++i) {
            moveAt(game, from + (to - from) * (float(i) / float(steps)));
            frames(1);
        }
        advance(hold);
    }
    // Grabs, drags and lets go at `to`; returns the time of the release (the throw's frame).
    double throwBall(int n, const eng::Vec2& to) {
        grabAndDrag(n, to);
        upAt(game, to);
        return now();
    }
    // A straight throw of ball 1 far from every can: a miss.
    double throwMiss() { return throwBall(1, {120, kThrowY}); }

    // Ball n as a thrown ball of `scale` held still with its sprite at `at`: its body
    // disabled (it meets nothing and does not fall), its actions stopped.
    void hover(int n, const eng::Vec2& at, float scale) {
        b2Body* body = ballBody(n);
        body->SetEnabled(false);
        body->SetTransform(b2Vec2(at.x / kPtm, (at.y - 160) / kPtm), 0);
        eng::Sprite* ball = game->getBall(n);
        ball->stopAllActions();
        ball->setPosition(at);
        ball->setScale(scale);
        ball->setOpacity(250);
    }
    // Where cans 1 and 2 both stand under a ball of scale 0.65 (their boxes overlap there).
    eng::Vec2 betweenCans12() const { return {(canAt(1).x + canAt(2).x) / 2, canAt(1).y}; }
    // Pushes can n off the end of the table (each to a place of its own, clear of the table
    // top), a little below its height; it falls off behind the table.
    void knockOff(int n) {
        static constexpr float kBesideTable[] = {10.2f, 17.6f, 7.5f};  // metres
        b2Body* body = canBody(n);
        body->SetEnabled(true);
        body->SetTransform(b2Vec2(kBesideTable[n - 1], 15.0f), body->GetAngle());
    }
    // Drops ball n below the world's floor line, where it counts as lost.
    void dropOut(int n) {
        b2Body* body = ballBody(n);
        body->SetTransform(b2Vec2(body->GetPosition().x, -5.0f), 0);
    }
    // Steps until `done`; the time of the frame in which it first held, or -1 after `limit`.
    double frameWhen(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += frame()) {
            const double at = now();
            frames(1);
            if (done()) return at;
        }
        return -1;
    }
    std::vector<std::string> voices(double since) const {
        std::vector<std::string> out;
        for (const std::string& f : playedFiles(since))
            if (f != "other button.mp3" && f != "Can Shoot Fall Down.mp3" && f != "PARTICLE.mp3")
                out.push_back(f);
        return out;
    }

    Game* game = nullptr;
    double opened = 0;
};

}  // namespace tg
