#pragma once

// What the introduction, overlay, cross-promotion and placeholder tests share on top of the
// screen fixture: pictures for everything they tap, and a host screen standing in for the
// last scene of a cooking level.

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
};

}  // namespace sh3
