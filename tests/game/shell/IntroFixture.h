#pragma once

// What the introduction, overlay, cross-promotion and placeholder tests share on top of the
// screen fixture: pictures for everything they tap, a host screen standing in for the last
// scene of a cooking level, and steppers that watch the scene switches.

#include <functional>
#include <string>
#include <vector>

#include "BaseScreenTestKit.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine_ext/RoundFadeTransition.h"

namespace sh3 {

// A plain layer that counts the touches it is offered, as the scene under an overlay.
class HostLayer : public eng::Layer {
public:
    static HostLayer* create() {
        auto* layer = new HostLayer();
        layer->init();
        layer->autorelease();
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [layer](eng::Touch*, eng::Event*) {
            ++layer->touches;
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer);
        return layer;
    }
    int touches = 0;
};

class IntroFixture : public sh2::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        picture("IS_OK.png", 160, 80);
        picture("IS_Panel.png", 600, 700);
        picture("GameOver_Replay.png", 80, 80);
        picture("welldone_bg.png", 500, 600);
    }

    // A running scene holding a HostLayer.
    HostLayer* runHost() {
        eng::Scene* scene = eng::Scene::create();
        HostLayer* host = HostLayer::create();
        scene->addChild(host);
        runScene(scene);
        return host;
    }

    // Steps frames until `done` holds; false after `limit` s.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += frame()) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    template <class T>
    bool runningIs() const {
        return dynamic_cast<T*>(running()) != nullptr;
    }
    // Steps until a transition of type T runs; the time it was first seen, or -1.
    template <class T>
    double untilTransition(double limit) {
        return stepUntil([this] { return runningIs<T>(); }, limit) ? now() : -1;
    }

    // The plays of sound effects, in order.
    std::vector<eng::AudioEvent> plays() const { return events(eng::AudioEvent::Kind::PlayEffect); }
    std::vector<std::string> playedFiles() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : plays()) out.push_back(e.file);
        return out;
    }
};

}  // namespace sh3
