/*
 * Gives input tests a running root node and short helpers to build nodes, attach recording
 * listeners and send touches. A touch goes through the director's dispatcher to the listeners,
 * whose callbacks append lines to one shared log, and the test compares those lines in order.
 * Tear-down doubles as a leak check on nodes.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"

namespace eng::testing {

// Dispatches straight into the director's dispatcher, below the view, over a running tree
// built by the test. Listeners record "<name>:<phase>" lines into log().
class InputFixture : public ::testing::Test {
protected:
    // Clock and random numbers start from the same state for each test. The root is retained
    // because tests drain the autorelease pool midway, which would otherwise free it.
    void SetUp() override {
        Clock::reset();
        Random::seed(7);
        root_ = Node::create();
        root_->retain();
        root_->onEnter();
    }

    // The order matters: the root is stopped, cleaned up and released, and the pool drained,
    // before the director goes. The second drain frees what that destruction left in the pool.
    void TearDown() override {
        if (root_->isRunning()) root_->onExit();
        root_->cleanup();
        root_->release();
        AutoreleasePool::current().drain();
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        Device::reset();
        // A node that a test retained and did not release fails here.
        EXPECT_EQ(Node::liveNodeCount(), 0);
    }

    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }
    Node* root() const { return root_; }

    // A node named `name` under `parent` at z; it runs as soon as the parent does.
    Node* node(Node* parent, const std::string& name, int z = 0) {
        // The parent keeps the node alive, so the returned pointer is good until the node is
        // removed, unless the test retains it.
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A listener on `target` that records every call; began answers `claim`.
    EventListenerTouchOneByOne* listen(Node* target, bool claim = true, bool swallow = false) {
        // The name is copied now, so set it before calling this; renaming the node later does not
        // change the log lines. Without a target the lines say "fixed".
        auto* l = recorder(target ? target->getName() : std::string("fixed"), claim);
        l->setSwallowTouches(swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(l, target);
        return l;
    }

    // Builds the listener without registering it, so a test can add it in its own way. Name and
    // claim are captured by copy since the callbacks run after this returns.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = true) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ":cancelled"); };
        return l;
    }

    // By default a touch begins at (10, 10) and continues at (12, 12), with the same point passed
    // for both positions.
    void began(int id = 0, Vec2 p = {10, 10}) { dispatcher().dispatchTouch(TouchPhase::Began, id, p, p); }
    void moved(int id = 0, Vec2 p = {12, 12}) { dispatcher().dispatchTouch(TouchPhase::Moved, id, p, p); }
    void ended(int id = 0, Vec2 p = {12, 12}) { dispatcher().dispatchTouch(TouchPhase::Ended, id, p, p); }
    void cancelled(int id = 0, Vec2 p = {12, 12}) {
        dispatcher().dispatchTouch(TouchPhase::Cancelled, id, p, p);
    }
    void tap(int id = 0) { began(id); ended(id); }

    // A mutable reference, so that handlers written in a test can add their own lines.
    std::vector<std::string>& log() { return log_; }
    // The log so far, cleared.
    std::vector<std::string> take() {
        // Swapping empties the log, so successive calls return just the lines added in between.
        std::vector<std::string> out;
        out.swap(log_);
        return out;
    }

private:
    Node* root_ = nullptr;
    std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

}  // namespace eng::testing
