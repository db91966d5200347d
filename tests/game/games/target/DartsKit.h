#pragma once

// The darts tests' fixture: a stage opened at a chosen `p6_levelNo`, and swipes given in the
// game layer's points. With the kit's 150 x 150 hands, a swipe begins on the closed hand
// (its x is taken 44 smaller there), passes over the open hand and lifts 320 units higher.

#include <cstdint>
#include <vector>

#include "TargetGamesKit.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/render/MenuItemImage.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase6_hitview.h"

namespace tg {

class DartsFixture : public TargetFixture {
protected:
    static constexpr double kTol = 1.5 / 60;

    phase6_hitview* open(int stage) {
        p6_levelNo = stage;
        runScene(phase6_hitview::createScene());
        game = screen<phase6_hitview>();
        opened = now();
        return game;
    }
    // A swipe up from the hand; `dx` to the side at the lift.
    void swipe(float dx = 0) {
        downAt(game, {530, 80});
        moveAt(game, {530, 60});
        moveAt(game, {530, 300});
        upAt(game, {530 + dx, 400});
    }
    // A straight throw whose landing draw is `r`.
    void throwWith(uint32_t r) {
        eng::Random::script({r});
        swipe();
    }
    // Throws with these landing draws, one as soon as each dart is ready (the first 2.1 s
    // after opening, the others 2.4 s apart); returns the time of the last.
    double throwAll(const std::vector<uint32_t>& draws) {
        double last = now();
        for (size_t i = 0; i < draws.size(); ++i) {
            advance(i == 0 ? std::max(0.0, opened + 2.1 - now()) : 2.4);
            last = now();
            throwWith(draws[i]);
        }
        return last;
    }
    float percentage() const { return game->getScoreBar()->getPercentage(); }

    phase6_hitview* game = nullptr;
    double opened = 0;
};

}  // namespace tg
