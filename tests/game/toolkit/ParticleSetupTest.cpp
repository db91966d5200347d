/*
 * Checks delayed particle bursts: arming a layer starts a wait, and when it ends the layer plays
 * one sound and adds one particle system as its child. There are two kinds of burst, each with its
 * own file, sound and z. Tests find the bursts among the layer's children and read the sounds from
 * the recorded play events. The emitter files are written before each test, so loading works
 * unless a test removes one. A second helper, which adds a particle system straight to a parent,
 * is checked apart.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SoundTestKit.h"
#include "engine/core/GLView.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EmitterPlist.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"

namespace {

using tk1::ToolkitFixture;

// Looks at direct children only, in child order, so bursts inside a ParticleSetup layer are not
// found by asking its parent.
std::vector<eng::ParticleSystem*> particlesOf(const eng::Node* node) {
    std::vector<eng::ParticleSystem*> out;
    for (eng::Node* child : node->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) out.push_back(p);
    return out;
}

class ParticleSetupTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        writeFile("PhaseCompleteParticle.plist", emitterPlist(0.5));
        writeFile("ToolCompleteParticle.plist", emitterPlist(0.3));
    }

    std::vector<std::string> playedFiles() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : plays()) out.push_back(e.file);
        return out;
    }
};

TEST_F(ParticleSetupTest, EachKindBurstsWithItsSoundFileScaleAndZ) {
    // RX = 2, RY = 2.5 and a 1536 x 2560 window: the top centre is (768, 2560).
    view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
    const struct {
        bool phase;
        float delay;
        const char* sound;
        const char* file;
        eng::Vec2 at;
        int z;
    } cases[] = {
        {true, 0.0f, "PARTICLE.mp3", "PhaseCompleteParticle.plist", {768, 2560}, 9990},
        {false, 1.5f, "PARTICLE 1.mp3", "ToolCompleteParticle.plist", {100, 200}, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        eng::Layer* screen = runLayerScene();
        audio()->clearEvents();
        ParticleSetup* layer = ParticleSetup::create();
        ASSERT_NE(layer, nullptr);
        screen->addChild(layer, 100);
        const double t0 = now();
        // The position is stored for both kinds but used by the tool burst only.
        layer->ResetParticle(c.phase, eng::Vec2(100, 200), c.delay);
        EXPECT_EQ(layer->isPhaseComplete, c.phase ? 1 : 0);
        EXPECT_EQ(layer->particlePosition, eng::Vec2(100, 200));

        // Nothing until the delay has passed; the burst comes in the frame it is due.
        while (now() < t0 + c.delay - frame() / 2) frames(1);
        // With a delay of 0 the loop above runs no frame, so this also shows that the burst comes
        // in the next frame and not inside ResetParticle.
        EXPECT_TRUE(plays().empty());
        EXPECT_TRUE(layer->getChildren().empty());
        frames(1);

        ASSERT_EQ(plays().size(), 1u);
        EXPECT_EQ(plays()[0].file, c.sound);
        EXPECT_FALSE(plays()[0].loop);
        EXPECT_NEAR(plays()[0].time, t0 + c.delay, frame() / 2);
        const std::vector<eng::ParticleSystem*> bursts = particlesOf(layer);
        ASSERT_EQ(bursts.size(), 1u);
        eng::ParticleSystem* burst = bursts[0];
        EXPECT_EQ(burst->getPlistFile(), c.file);
        EXPECT_TRUE(burst->isLoaded());
        EXPECT_EQ(burst->getPosition(), c.at);
        // Each axis takes its own factor, RX = 1536 / 768 and RY = 2560 / 1024, not their mean.
        EXPECT_FLOAT_EQ(burst->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(burst->getScaleY(), 2.5f);
        EXPECT_EQ(burst->getLocalZOrder(), c.z);
    }
}

TEST_F(ParticleSetupTest, BurstsStayAsChildrenAndTheLayerCanBeArmedAgain) {
    eng::Layer* screen = runLayerScene();
    ParticleSetup* layer = ParticleSetup::create();
    screen->addChild(layer);
    layer->ResetParticle(false, eng::Vec2(10, 20), 0);
    advance(5.0);  // long after the 0.3 s emission and its particles have ended
    // The finished burst is still a child: this layer's bursts do not remove themselves, so each
    // one that fires adds to the list.
    ASSERT_EQ(particlesOf(layer).size(), 1u);
    EXPECT_FALSE(particlesOf(layer)[0]->isActive());

    layer->ResetParticle(true, eng::Vec2(), 0.2f);
    advance(1.0);
    EXPECT_EQ(particlesOf(layer).size(), 2u);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"PARTICLE 1.mp3", "PARTICLE.mp3"}));
}

TEST_F(ParticleSetupTest, ArmingAgainBeforeTheBurstFiresOnceWithTheLatestValues) {
    eng::Layer* screen = runLayerScene();
    ParticleSetup* layer = ParticleSetup::create();
    screen->addChild(layer);
    layer->ResetParticle(true, eng::Vec2(), 1.0f);
    advance(0.5);
    // Arming again at 0.5 s moves the burst from 1.0 s to 1.5 s. Nothing has come by 1.4 s, which
    // proves the first wait was dropped, and by 1.6 s one burst has come.
    layer->ResetParticle(false, eng::Vec2(300, 400), 1.0f);
    advance(0.9);
    EXPECT_TRUE(plays().empty());
    advance(0.2);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"PARTICLE 1.mp3"});
    ASSERT_EQ(particlesOf(layer).size(), 1u);
    EXPECT_EQ(particlesOf(layer)[0]->getPosition(), eng::Vec2(300, 400));
}

TEST_F(ParticleSetupTest, TwoSetParticleCallsGiveTwoLayersAndTwoBursts) {
    eng::Layer* screen = runLayerScene();
    setParticle(screen, eng::Vec2(50, 60), 0.0f, false);
    // This one is a phase burst: its (70, 80) is ignored in favour of the top centre, (384, 1024)
    // in this window.
    setParticle(screen, eng::Vec2(70, 80), 0.5f, true);
    std::vector<ParticleSetup*> layers;
    for (eng::Node* child : screen->getChildren())
        if (auto* l = dynamic_cast<ParticleSetup*>(child)) layers.push_back(l);
    ASSERT_EQ(layers.size(), 2u);
    for (ParticleSetup* l : layers) EXPECT_EQ(l->getLocalZOrder(), 1000);

    advance(0.1);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"PARTICLE 1.mp3"});
    advance(0.5);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"PARTICLE 1.mp3", "PARTICLE.mp3"}));
    // Reading the layers by index relies on children with equal z staying in the order of the
    // calls.
    ASSERT_EQ(particlesOf(layers[0]).size(), 1u);
    ASSERT_EQ(particlesOf(layers[1]).size(), 1u);
    EXPECT_EQ(particlesOf(layers[0])[0]->getPosition(), eng::Vec2(50, 60));
    EXPECT_EQ(particlesOf(layers[1])[0]->getPosition(), eng::Vec2(384, 1024));

    setParticle(nullptr, eng::Vec2(), 0, true);  // ignored
    // The call with no parent leaves one log entry, and the earlier valid calls leave none.
    EXPECT_EQ(logCount("setParticle"), 1u);
}

TEST_F(ParticleSetupTest, AMissingParticleFileGivesAnEmptyBurstAndTheSoundStillPlays) {
    eng::Layer* screen = runLayerScene();
    // SetUp has already written this file, so it must be deleted before the burst tries to load
    // it.
    std::remove((assetDir() + "ToolCompleteParticle.plist").c_str());
    setParticle(screen, eng::Vec2(5, 5), 0, false);
    advance(1.0);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"PARTICLE 1.mp3"});
    auto* layer = dynamic_cast<ParticleSetup*>(screen->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    // The burst node is created even though its file cannot be read; it is empty, not absent, so
    // code that counts children sees it.
    ASSERT_EQ(particlesOf(layer).size(), 1u);
    EXPECT_FALSE(particlesOf(layer)[0]->isLoaded());
    EXPECT_EQ(particlesOf(layer)[0]->getParticleCount(), 0u);
    EXPECT_EQ(logCount("ToolCompleteParticle.plist"), 1u);
}

TEST_F(ParticleSetupTest, AddParticlePlacesUnscaledAndHonoursStopAndAutoRemove) {
    view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
    writeFile("finite.plist", emitterPlist(0.3));
    // activeAtOnce is the reverse of stopNow, and presentLater the reverse of removeWhenFinished.
    // The row with both flags set shows that a system stopped at once is still removed.
    const struct {
        bool stopNow, removeWhenFinished;
        bool activeAtOnce, presentLater;
    } cases[] = {
        {false, false, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << c.stopNow << ", remove " << c.removeWhenFinished);
        eng::Layer* screen = runLayerScene();
        eng::ParticleSystem* p = AddParticle(screen, "finite.plist", eng::Vec2(120, 340), c.stopNow,
                                             c.removeWhenFinished, 7);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getParent(), screen);
        EXPECT_EQ(p->getPosition(), eng::Vec2(120, 340));
        // The window would give factors 2 and 2.5; a scale of 1 shows that AddParticle does not
        // apply them.
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.0f);
        EXPECT_EQ(p->getLocalZOrder(), 7);
        EXPECT_EQ(p->isAutoRemoveOnFinish(), c.removeWhenFinished);
        EXPECT_EQ(p->isActive(), c.activeAtOnce);
        // Long enough for the 0.3 s emission and its last particles to end, after which
        // auto-removal can take the node.
        advance(2.0);
        EXPECT_EQ(particlesOf(screen).size(), c.presentLater ? 1u : 0u);
    }
    EXPECT_EQ(AddParticle(nullptr, "finite.plist", eng::Vec2(), false, false, 0), nullptr);
}

}  // namespace
