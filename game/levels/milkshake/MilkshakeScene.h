#pragma once

#include <functional>

#include "levels/chain/PartScene.h"

namespace eng {
class FiniteTimeAction;
}

// What the milkshake scenes share on top of the cooking-step skeleton: the dispatcher lock,
// no overlays at the build, the keyboard listener after 3 s, the next button at the right
// edge without a pulse until the step is done, sounds kept at the next tap and at the level
// button, and the inert top items (two navigation sprites parked above the screen, a hidden
// menu and back arrow).
class MilkshakeScene : public PartScene {
public:
    // Where sprites wait while not in use.
    static eng::Vec2 parked() { return eng::Vec2(100000.0f, 100000.0f); }

    // The level button and the two navigation sprites.
    void hideUI() override;
    void showUI() override;

    eng::Sprite* getNavigationNext() const { return navNext; }
    eng::Sprite* getNavigationPrevious() const { return navPrev; }

    // The milkshake row: the class name, the fade to the next scene, the level button's z.
    // The serving scene, a chain finish, takes it too.
    static Values milkshakeRow(const char* className, double fadeToNext, int levelButtonZ = 100);

protected:
    explicit MilkshakeScene(const Values& values) : PartScene(values) {}

    // When the touch lies on the level button: the way out, sounds kept, and true.
    bool tryLevelExit();
    // "Bowl_view_Bg.png" at the window's centre (ratio scaled), and the two navigation
    // sprites at x 715 and 169, 10000 above the top row, at z 100.
    eng::Sprite* addBowlViewBackground();
    // The opening voice of the scenes that lock touch for it: the lock, then the voice played
    // outside the voice slots (its id is not kept, so later voices do not cut it).
    void playLockedOpening(const char* file, double lock);
    // "inner_next.png" and "inner_prev.png" at the two points (already raised out of reach).
    void addNavigationSprites(const eng::Vec2& next, const eng::Vec2& previous, int z);
    // "menu.png", and "next.png" turned by 180°, both hidden at scale 0.
    void addHiddenMenu(const eng::Vec2& at, int z = 100);
    void addHiddenBackArrow(const eng::Vec2& at, int z = 100);
    void addHidden(const char* file, const eng::Vec2& at, float rotation, int z);
    // After `delay`: the next button fades to 255 in 0.2 s and pulses for ever between 0.95
    // and 1 (0.3 s each way). Its earlier actions are stopped first.
    void pulseNextButton(double delay);
    // A dragged tool let go in the wrong place: touch lock 0.5 s, a 0.45 s eased move home,
    // "put tap.mp3", then local z 1. A null sprite only locks.
    void Touch_End_MovingSprite(eng::Sprite* sprite, const eng::Vec2& home);

    eng::Sprite* navNext = nullptr;  // child of the layer; never reachable
    eng::Sprite* navPrev = nullptr;  // child of the layer; never reachable
};

namespace milkshake {

// The scene pieces behind MilkshakeScene's members, for a milkshake scene built on another
// skeleton. Every sprite is owned by the parent.
// "Bowl_view_Bg.png" at the window's centre (ratio scaled), and "inner_next.png" and
// "inner_prev.png" at x 715 and 169, 10000 above the top row (out of reach), at z 100.
eng::Sprite* addBowlView(eng::Node* layer, eng::Sprite** navNext, eng::Sprite** navPrev);
// A sprite hidden at scale 0, turned by `rotation`.
void addHidden(eng::Node* parent, const char* file, const eng::Vec2& at, float rotation, int z);
// "Common_RotateIndication.png" at `at` (ratio scaled), transparent, rocking for ever
// (-20°, +20°, -10°, +10°, 0.1 s each): shown by opacity while a tilt is awaited.
eng::Sprite* addTiltHint(eng::Node* parent, const eng::Vec2& at, int z);
// After `delay`: the button fades to 255 in 0.2 s and pulses for ever between 0.95 and 1
// (0.3 s each way). Its earlier actions are stopped first. Null is ignored.
void pulse(eng::Sprite* button, double delay);

// Rocks a picture for ever: a wait of 1 to 2 s (drawn once), then 5°, -10° and 5°.
void wobble(eng::Node* picture);
// "Common_KniefButton.png" at `at` in `parent` (ratio scaled when asked) with `picture` at its
// centre, wobbling; the picture is returned through `shown`. Both are owned by the scene graph.
eng::Sprite* choiceButton(eng::Node* parent, const eng::Vec2& at, bool ratioScaled,
                          const char* picture, eng::Sprite** shown);
// The 0.5 s nod of a chosen picture (a little larger, 5° back and forth, then still), then
// `then`.
eng::FiniteTimeAction* chosenNod(const std::function<void()>& then);

// Moves `node` under `parent` at local z `z`, keeping its running actions; a node already
// under `parent` only takes the z. Null nodes are ignored.
void reparent(eng::Node* node, eng::Node* parent, int z);
// The same, keeping the node's place on the screen: its position is converted from its old
// parent's space into the new one's.
void reparentInPlace(eng::Node* node, eng::Node* parent, int z);
// A node's position in `space`'s coordinates (through the world).
eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space);
// Opacity moved by `delta`, held inside 0 to 255.
void addOpacity(eng::Node* node, int delta);
// A sequence step that plays the file once as a sound effect.
eng::FiniteTimeAction* playStep(const char* file);

}  // namespace milkshake
