#pragma once

// What the toolkit tests share: a clean engine with a running scene whose layer hosts the
// nodes under test, the toolkit's program-wide state reset, and readers of the audio record.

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

    std::vector<eng::AudioEvent> events(eng::AudioEvent::Kind kind) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : audio()->getEvents())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<eng::AudioEvent> plays() const { return events(eng::AudioEvent::Kind::PlayEffect); }
    std::vector<eng::AudioEvent> stops() const { return events(eng::AudioEvent::Kind::StopEffect); }
    // The time of the first stop of `id` that met a playing sound; -1 when none.
    double stopTimeOf(unsigned id) const {
        for (const eng::AudioEvent& e : stops())
            if (e.id == id && e.matched) return e.time;
        return -1;
    }

    double frame() const { return director()->getAnimationInterval(); }
};

}  // namespace tk1
