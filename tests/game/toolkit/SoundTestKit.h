#pragma once

// What the toolkit tests share: a clean engine with a running scene whose layer hosts the
// nodes under test, solid pictures, and the toolkit's program-wide state reset.

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/AudioEvent.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"
#include "toolkit/FinishedItemStore.h"
#include "toolkit/SoundCues.h"

namespace tk1 {

class ToolkitFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetSoundCues();
        resetItemDone();
    }
    void TearDown() override {
        resetSoundCues();
        resetItemDone();
        EngineFixture::TearDown();
    }

    // A running scene with one layer; returns the layer (owned by the scene).
    eng::Layer* runLayerScene() {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }

    // A solid picture of w x h under the asset folder; returns its name.
    std::string picture(const std::string& name, int w, int h) {
        EXPECT_TRUE(writePng(assetDir() + name, w, h, eng::Color4B(200, 40, 40, 255)));
        return name;
    }
};

}  // namespace tk1
