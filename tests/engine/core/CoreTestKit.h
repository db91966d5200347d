#pragma once

// Small test-only nodes and actions for the core's own tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace coretest {

// An interval action that records what the manager does with it.
class ProbeAction : public eng::ActionInterval {
public:
    static ProbeAction* create(double duration, std::vector<std::string>* log = nullptr,
                               std::function<void(float)> onUpdate = {}) {
        auto* a = new ProbeAction();
        a->initWithDuration(duration);
        a->log_ = log;
        a->onUpdate_ = std::move(onUpdate);
        a->autorelease();
        return a;
    }
    void startWithTarget(eng::Node* target) override {
        ActionInterval::startWithTarget(target);
        note("start");
    }
    void update(float t) override {
        ts.push_back(t);
        elapsedSeen.push_back(getElapsed());
        if (onUpdate_) {
            auto fn = onUpdate_;
            fn(t);
        }
    }
    void stop() override {
        note("stop");
        ActionInterval::stop();
    }
    // Counted on the action itself: the test's log may be gone when the engine discards
    // what still runs at the end of a test.
    void onDiscarded() override {
        ++discards;
        if (onDiscard) {
            auto fn = onDiscard;
            fn();
        }
    }

    std::vector<float> ts;
    std::vector<double> elapsedSeen;
    int discards = 0;
    // Runs inside onDiscarded; only for an action the test itself removes.
    std::function<void()> onDiscard;

private:
    void note(const char* what) {
        if (log_) log_->push_back(what);
    }
    std::vector<std::string>* log_ = nullptr;
    std::function<void(float)> onUpdate_;
};

// Records its lifecycle calls as "<name>.<call>" into a shared log.
template <class Base>
class Recording : public Base {
public:
    static Recording* create(const std::string& name, std::vector<std::string>* log) {
        auto* n = new Recording();
        n->initRecording(name, log);
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        note("enterDone");
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

private:
    void initRecording(const std::string& name, std::vector<std::string>* log) {
        this->init();
        this->setName(name);
        log_ = log;
    }
    void note(const char* what) {
        if (log_) log_->push_back(this->getName() + "." + what);
    }
    std::vector<std::string>* log_ = nullptr;
};

using RecordingScene = Recording<eng::Scene>;
using RecordingNode = Recording<eng::Node>;

}  // namespace coretest
