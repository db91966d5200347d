/*
 * Exercises the particle system through its life in a scene: reading a property list, emitting,
 * ageing, finishing and restarting. A test writes its file first, builds the system from it,
 * attaches it to a running scene and moves simulated time on with advance, then looks at the live
 * count, the active flag and the parent. Attaching matters, because a system outside a running
 * scene does not step. Broken input is expected to give defaults or an inert system, not a null
 * pointer.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystemQuad.h"
#include "tests/support/EngineFixture.h"

namespace eng {
namespace {

std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>";
}

// Emission runs for 0.5 s and a variance of 0 gives each particle the same 0.25 s, so the last one
// is gone by about 0.75 s. The times passed to advance depend on these two values.
const std::string kBurst = "<key>duration</key><real>0.5</real>"
                           "<key>maxParticles</key><integer>50</integer>"
                           "<key>particleLifespan</key><real>0.25</real>"
                           "<key>particleLifespanVariance</key><real>0</real>"
                           "<key>textureFileName</key><string>spark.png</string>";

class ParticleSystemTest : public EngineFixture {
protected:
    Scene* runningScene() {
        Scene* scene = Scene::create();
        runScene(scene);
        return scene;
    }
};

TEST_F(ParticleSystemTest, RemovesItselfOnceEmissionHasEndedAndNoParticleIsAlive) {
    writeFile("burst.plist", plist(kBurst));
    Scene* scene = runningScene();
    // The RefPtr holds a reference of its own, since the scene lets go of the system on removal
    // and the test still reads it afterwards.
    RefPtr<ParticleSystem> ps(ParticleSystemQuad::create("burst.plist"));
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps.get(), 10);

    advance(0.5);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene);
    advance(0.2);
    EXPECT_EQ(ps->getParent(), scene);  // the last particles still live
    advance(0.1);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, StaysWithoutAutoRemove) {
    writeFile("burst.plist", plist(kBurst));
    Scene* scene = runningScene();
    auto* ps = ParticleSystemQuad::create("burst.plist");
    scene->addChild(ps);
    advance(2);
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, MissingOrBadFieldsFallBackToDefaultsWithOneLogLine) {
    writeFile("odd.plist", plist("<key>duration</key><string>soon</string>"
                                 "<key>particleLifespan</key><real>0.75</real>"
                                 "<key>emissionRate</key><real>10</real>"));
    clearLog();
    Scene* scene = runningScene();
    auto* ps = ParticleSystemQuad::create("odd.plist");
    scene->addChild(ps);
    EXPECT_EQ(logCount("odd.plist"), 1u);
    EXPECT_EQ(logCount("maxParticles"), 1u);
    EXPECT_EQ(logCount("duration"), 1u);
    // Expected values come from a default-constructed config, so a changed default needs no edit
    // here. The valid lifespan of 0.75 must survive its bad neighbours.
    const ParticleConfig defaults;
    EXPECT_EQ(ps->getTotalParticles(), defaults.totalParticles);
    EXPECT_EQ(ps->getDuration(), defaults.duration);
    EXPECT_FLOAT_EQ(ps->getLife(), 0.75f);
    EXPECT_TRUE(ps->isActive());
    advance(1);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AFileThatIsNotAParticleListGivesAnEmptySystem) {
    writeFile("garbage.plist", "this is <not> xml &&&");
    writeFile("array.plist", "<plist><array><real>1</real></array></plist>");
    writeFile("empty.plist", "");
    // Four ways to fail: text that does not parse, a list whose root is an array, a file of no
    // bytes, and a name this test never writes.
    for (const char* file : {"garbage.plist", "array.plist", "empty.plist", "absent.plist"}) {
        clearLog();
        Scene* scene = runningScene();
        auto* ps = ParticleSystemQuad::create(file);
        ASSERT_NE(ps, nullptr) << file;
        scene->addChild(ps);
        EXPECT_EQ(logCount(file), 1u) << file;
        EXPECT_FALSE(ps->isLoaded()) << file;
        EXPECT_FALSE(ps->isActive()) << file;
        // A reset would start a loaded system again; one that failed to load has to stay inactive
        // and emit nothing.
        ps->resetSystem();
        advance(1);
        EXPECT_FALSE(ps->isActive()) << file;
        EXPECT_EQ(ps->getParticleCount(), 0u) << file;
    }
}

TEST_F(ParticleSystemTest, SimulatesOnlyWhileRunning) {
    writeFile("burst.plist", plist(kBurst));
    Scene* scene = runningScene();
    RefPtr<ParticleSystem> ps(ParticleSystemQuad::create("burst.plist"));
    advance(0.3);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_TRUE(ps->isActive());
    scene->addChild(ps.get());
    advance(0.1);
    EXPECT_GT(ps->getParticleCount(), 0u);
    ps->stopSystem();
    // Stopping ends emission but leaves live particles to age, and 0.3 s outlasts their 0.25 s.
    advance(0.3);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    advance(0.1);
    EXPECT_GT(ps->getParticleCount(), 0u);
}

}  // namespace
}  // namespace eng
