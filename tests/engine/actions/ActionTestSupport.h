#pragma once

// A running scene with one node, stepping to the frame that has a given elapsed time, and
// a probe action that records its protocol calls.

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

// Calls seen by a Probe (owned by the test). A probe may outlive its log, since the engine
// discards what still runs when a test ends: it records nothing once the log is gone.
struct ProbeLog {
    ProbeLog() { live().insert(this); }
    ProbeLog(const ProbeLog&) = delete;
    ProbeLog& operator=(const ProbeLog&) = delete;
    ~ProbeLog() { live().erase(this); }
    static bool alive(const ProbeLog* log) { return live().count(log) != 0; }

    int starts = 0;
    int updates = 0;
    int stops = 0;
    int discards = 0;
    float lastT = -1;
    float minT = 0;
    float maxT = 0;

private:
    static std::set<const ProbeLog*>& live() {
        static std::set<const ProbeLog*> logs;
        return logs;
    }
};

// An interval action that only records what the engine does with it.
class Probe : public eng::ActionInterval {
public:
    static Probe* create(double duration, ProbeLog* log) {
        Probe* p = new Probe();
        p->initWithDuration(duration);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    void startWithTarget(eng::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++log_->starts;
    }
    void update(float t) override {
        if (log_->updates == 0 || t < log_->minT) log_->minT = t;
        if (log_->updates == 0 || t > log_->maxT) log_->maxT = t;
        ++log_->updates;
        log_->lastT = t;
    }
    void stop() override {
        ++log_->stops;
        ActionInterval::stop();
    }
    void onDiscarded() override {
        if (ProbeLog::alive(log_)) ++log_->discards;
    }
    Probe* clone() const override { return create(duration_, log_); }
    Probe* reverse() const override { return create(duration_, log_); }

private:
    ProbeLog* log_ = nullptr;
};

class ActionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = eng::Scene::create();
        runScene(scene_);
        node_ = eng::Node::create();
        scene_->addChild(node_);
    }

    eng::Scene* scene() const { return scene_; }
    eng::Node* node() const { return node_; }

    // Runs the action on the node (default: node()); at() counts from here.
    eng::Action* run(eng::Action* action, eng::Node* on = nullptr) {
        (on ? on : node_)->runAction(action);
        startFrame_ = director()->getTotalFrames();
        return action;
    }
    // Steps up to and including the frame whose elapsed time, counted from run(), is t
    // (the first step has elapsed 0). Never steps back.
    void at(double t) {
        const double dt = director()->getAnimationInterval();
        const uint64_t want = startFrame_ + uint64_t(std::llround(t / dt)) + 1;
        while (director()->getTotalFrames() < want) frames(1);
    }
    double frameTime() const { return director()->getAnimationInterval(); }

private:
    eng::Scene* scene_ = nullptr;
    eng::Node* node_ = nullptr;
    uint64_t startFrame_ = 0;
};
