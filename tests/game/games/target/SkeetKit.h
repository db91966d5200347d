#pragma once

// The skeet tests' fixture: a stage opened at a chosen counter, the launches stopped when a
// test places dishes itself, and shots given in the game layer's points (the scene takes a
// touch's x 44 smaller). A shot at x 294 leaves the crosshair where it stands.

#include <vector>

#include "TargetGamesKit.h"
#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/render/MenuItemImage.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/Phase10_ShootView.h"

namespace tg {

class SkeetFixture : public TargetFixture {
protected:
    static constexpr double kTol = 1.5 / 60;
    // A touch here shoots without moving the crosshair (outside the re-aim's x range).
    static constexpr float kStillX = 294;

    // A new scene after the counter stood at `countBefore` (the scene raises it).
    Phase10_ShootView* open(int countBefore) {
        Phase10_Level_Count = countBefore;
        runScene(Phase10_ShootView::createScene());
        game = screen<Phase10_ShootView>();
        opened = now();
        return game;
    }
    // No more launches; every dish stays where it is.
    void freeze() {
        game->unschedule(schedule_selector(Phase10_ShootView::move_Dish));
        for (int i = 1; i <= Phase10_ShootView::kDishes; ++i) {
            game->getLeftDish(i)->stopAllActions();
            game->getRightDish(i)->stopAllActions();
        }
    }
    // The first touch arms the gun half a second later.
    void arm() {
        tapAt(game, {kStillX, 300});
        advance(0.5 + kTol);
    }
    // A shot that keeps the crosshair still, with these values drawn first; then 0.5 s, so
    // the gun is armed again.
    void shoot(const std::vector<uint32_t>& draws = {}) {
        eng::Random::script(draws);
        tapAt(game, {kStillX, 300});
    }
    void putUnderCrosshair(eng::Sprite* dish) {
        dish->setPosition(game->getCrosshair()->getPosition());
    }
    float percentage() const { return game->getScoreBar()->getPercentage(); }
    bool launching() const {
        return game->isScheduled(schedule_selector(Phase10_ShootView::move_Dish));
    }
    bool clockRuns() const {
        return game->isScheduled(schedule_selector(Phase10_ShootView::time_Count));
    }

    Phase10_ShootView* game = nullptr;
    double opened = 0;
};

}  // namespace tg
