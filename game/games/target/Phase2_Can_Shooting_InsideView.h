#pragma once

#include <memory>

#include "games/target/MiniGameShell.h"
#include "games/target/My_ContactListener_Phase2.h"
#include "games/target/Phase2_Can_Shooting_InsideView_Data.h"
#include "shell/BaseScreen.h"

class b2Body;
class b2MouseJoint;
class b2World;
struct b2Filter;
namespace eng {
class Sprite;
}

// Level 9, the can toss: three cans on a table at the back, three balls on the ground in
// front, all bodies of a Box2D world (32 units a metre). A ball is grabbed by a mouse joint,
// dragged, and let go; released high it is thrown: it jumps towards the table and shrinks, and
// only while its scale lies between 0.7 and 0.6 RX may it hit a can, which then gets a random
// kick. A can that falls off the table jumps behind it. All cans down wins (the pulsing level
// button leads away); three balls lost first shows the fail popup, whose replay starts again.
class Phase2_Can_Shooting_InsideView : public BaseScreen {
public:
    BASESCREEN_FACTORY(Phase2_Can_Shooting_InsideView)

    using Filter = canToss::Filter;
    // The filter as Box2D takes it.
    static b2Filter filterOf(Filter filter);
    // Gives every fixture of the body the filter.
    static void setFilter(b2Body* body, Filter filter);

    ~Phase2_Can_Shooting_InsideView() override;

    bool init() override;
    // The world, with the table body (its top) and the ground body (ground, ceiling, left
    // wall); no right wall.
    void initPhysics();
    // Schedules the update, then the cans and balls with their bodies and their entry moves.
    void create_Cans_Body();
    // Switches the game on: the hint hand, the touch listener.
    void level_Start(float dt = 0);
    // One physics step, then (once active) the game's rules for every body.
    void update(float dt) override;

    // Grab: the first ball in the world's body list under the touch; the level button first.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    // Drags the mouse joint's target.
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    // Release (a cancelled touch too): the joint goes, touch off for 0.5 s.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // --- timers ------------------------------------------------------------------------
    // 1 s after a release: the hint hand may come back.
    void touch_End(float dt = 0);
    void setTouchOn(float dt = 0);
    // 2.2 s after a hit: the next hit may happen.
    void reset_Can_Fall_Sound(float dt = 0);
    // The praise voice, the frame after the fallen count changes.
    void apprecitaion_Vocal(float dt = 0);
    // The miss voice.
    void wrong_Apprecitaion_Vocal();
    // 3 s after the end: the update stops; the win celebration or the fail popup.
    void level_Finished(float dt = 0);
    // The popup's items: 3 replays the game; the others as every frame game.
    void level_Fail_Bg(eng::Ref* sender);

    // --- state read by tests -------------------------------------------------------------
    // Owned by the scene; null until initPhysics.
    b2World* getWorld() const { return world.get(); }
    b2Body* getGroundBody() const { return groundBody; }
    b2Body* getTableBody() const { return tableBody; }
    // Null when no ball is held. Owned by the world.
    b2MouseJoint* getMouseJoint() const { return mouseJoint; }
    // Ball, shadow or can 1 to 3; null outside, or once lost or removed. Owned by the layer.
    eng::Sprite* getBall(int number) const;
    eng::Sprite* getShadow(int number) const;
    eng::Sprite* getCan(int number) const;
    // The body whose user data is the sprite; null for none.
    b2Body* bodyOf(const eng::Sprite* sprite) const;
    eng::Vec2 ballHome(int number) const;
    eng::Vec2 canHome(int number) const;
    eng::Sprite* getHintHand() const { return hintHand; }
    eng::Sprite* getBackground() const { return background; }
    const MiniGameShell::FailPopup& getFailPopup() const { return failPopup; }
    canToss::Iterations getIterations() const { return iterations; }
    bool isActive() const { return active; }
    bool isThrowPending() const { return throwPending; }
    bool isFallSoundPlaying() const { return fallSoundPlaying; }
    bool isIdleAfterRelease() const { return idleAfterRelease; }
    bool isVoiceAllowed() const { return voiceAllowed; }
    bool isSuccess() const { return success; }
    bool isFinished() const { return finished; }
    int getFallenCans() const { return fallenCans; }
    int getLostBalls() const { return lostBalls; }
    int getFallenCansHeard() const { return fallenCansHeard; }
    int getGrabbedBall() const { return grabbedBall; }

protected:
    // Out of line, with the destructor: the world's type is complete only there.
    Phase2_Can_Shooting_InsideView();

private:
    void addScenePictures();
    void startHint(const eng::Vec2& from);
    void grab(b2Body* body, eng::Sprite* ball);
    // Steps 3 to 6 of the update for one body, which may be destroyed on the way.
    void visitBody(b2Body* body, eng::Sprite* sprite);
    void hitTest(b2Body* ball, eng::Sprite* sprite);
    void kick(b2Body* ball, eng::Sprite* ballSprite, b2Body* can, eng::Sprite* canSprite);
    void syncSprite(b2Body* body, eng::Sprite* sprite);
    // A lost ball's body and sprite are gone afterwards.
    void ballRules(b2Body* body, eng::Sprite* sprite);
    void canRules(b2Body* body, eng::Sprite* sprite);
    void afterVisit();
    void endCheck();
    // Destroys the body outside the step; the scene forgets a joint that hung on it.
    void destroyBody(b2Body* body);
    int ballIndexOf(const eng::Sprite* sprite) const;

    // Declared before the world, so that it outlives it.
    My_ContactListener_Phase2 contactListener;
    std::unique_ptr<b2World> world;
    b2Body* tableBody = nullptr;         // owned by the world
    b2Body* groundBody = nullptr;        // owned by the world; body A of every mouse joint
    b2MouseJoint* mouseJoint = nullptr;  // owned by the world
    canToss::Iterations iterations = canToss::kIterations;

    // Children of the layer; a shadow is its ball's child.
    eng::Sprite* background = nullptr;
    eng::Sprite* hintHand = nullptr;
    eng::Sprite* balls[canToss::kBalls] = {};
    eng::Sprite* shadows[canToss::kBalls] = {};
    eng::Sprite* cans[canToss::kCans] = {};
    MiniGameShell::FailPopup failPopup;

    bool active = false;
    bool throwPending = false;
    bool fallSoundPlaying = false;
    bool idleAfterRelease = false;
    bool voiceAllowed = false;
    bool success = false;
    bool finished = false;
    int fallenCans = 0;
    int lostBalls = 0;
    int fallenCansHeard = 0;
    int grabbedBall = 0;  // 1 to 3; 0 before the first grab
    int grabbedZ = 0;     // the grabbed ball's z-order before the grab
    unsigned int voiceId = 0;
};
