#pragma once

#include <box2d/b2_world_callbacks.h>

// The can toss's contact listener: the game reads nothing from contacts, every callback is
// empty. Must outlive the world it is given to.
class My_ContactListener_Phase2 : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override {}
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
