/*
 * Checks sound cues through the log of audio events: simple cues that play a file and stop
 * nothing, and two channels, voice and rub, that limit how often they sound. A channel that
 * accepts a request cuts its previous sound, plays the new one, keeps its id in a shared variable
 * and refuses others until its lock opens. Praise draws a file at random and goes through the
 * voice channel.
 */
#include <cmath>
#include <functional>
#include <set>

#include "engine/base/Random.h"
#include "SoundTestKit.h"

namespace {

using tk1::ToolkitFixture;
using Kind = eng::AudioEvent::Kind;

using SoundCuesTest = ToolkitFixture;

TEST_F(SoundCuesTest, EachCuePlaysItsFileOnceAsAPlainEffect) {
    struct Cue {
        std::function<void()> call;
        const char* file;
    };
    const Cue cues[] = {
        {TapSound, "other button.mp3"},
        {TapButtonSound, "Tap button.mp3"},
        {ToolEntry, "object entry.mp3"},
        {ToolExit, "object entry.mp3"},
        {PopUpEntry, "pop up Window open.mp3"},
        {ToolEntrySound, "tool entry.mp3"},
        {ToolExitSound, "tool exit.mp3"},
        {ToolBackSound, "Tool back.mp3"},
        {PutSound, "put sound.mp3"},
        {[] { playSFX("crunch.mp3"); }, "crunch.mp3"},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.file);
        audio()->clearEvents();
        c.call();
        const auto p = plays();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].file, c.file);
        EXPECT_FALSE(p[0].loop);
        EXPECT_EQ(p[0].pitch, 1.0f);
        EXPECT_EQ(p[0].pan, 0.0f);
        EXPECT_EQ(p[0].gain, 1.0f);
        EXPECT_NE(p[0].id, 0u);
        EXPECT_EQ(audio()->getEvents().size(), 1u);  // no stop, nothing else
    }
}

TEST_F(SoundCuesTest, VoiceChannelDropsRequestsWithinTwoSecondsAndCutsThePrevious) {
    eng::Layer* layer = runLayerScene();
    const double t0 = now();

    // The files are missing: a voice still takes the lock.
    playVocal(layer, "first.mp3");
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_FALSE(plays()[0].fileExists);
    const unsigned first = plays()[0].id;
    EXPECT_EQ(sndVocal, first);
    EXPECT_EQ(appmanage, 1);

    advance(1.0);
    playVocal(layer, "second.mp3");  // 1.0 s: dropped, the first goes on
    EXPECT_EQ(plays().size(), 1u);
    // The refused request must not touch the current sound either: it gets no stop event and plays
    // on.
    EXPECT_EQ(stopTimeOf(first), -1);
    EXPECT_TRUE(audio()->isEffectPlaying(first));

    advance(1.0);
    frames(1);  // the lock's end, 2.0 s after the first
    EXPECT_EQ(appmanage, 0);

    advance(0.5 - frame());
    EXPECT_NEAR(now() - t0, 2.5, 1e-9);
    // The lock has been open since 2.0 s, yet the first voice is stopped only now: the cut comes
    // from the next accepted request, not from the lock ending.
    playVocal(layer, "third.mp3");  // 2.5 s: plays and cuts the first
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].file, "third.mp3");
    EXPECT_NEAR(stopTimeOf(first), now(), 1e-9);
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_EQ(sndVocal, plays()[1].id);
    EXPECT_EQ(appmanage, 1);
}

TEST_F(SoundCuesTest, LockOpensOnTimeWhenTheSceneIsReplacedDuringIt) {
    eng::Layer* layer = runLayerScene();
    const double t0 = now();
    playVocal(layer, "intro.mp3");
    advance(0.5);

    eng::Scene* next = eng::Scene::create();
    eng::Layer* nextLayer = eng::Layer::create();
    next->addChild(nextLayer);
    director()->replaceScene(next);
    frames(1);  // the old scene and its layer are gone
    ASSERT_EQ(director()->getRunningScene(), next);

    // The layer that made the first request is gone, yet the lock still holds at 1.5 s and is open
    // just after 2.0 s, so it must not depend on that layer's life.
    advance(1.0);  // 1.5 s after the first request: still locked
    playVocal(nextLayer, "early.mp3");
    EXPECT_EQ(plays().size(), 1u);

    advance(t0 + 2.0 + frame() - now());  // just over 2.0 s
    playVocal(nextLayer, "next scene.mp3");
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].file, "next scene.mp3");
}

TEST_F(SoundCuesTest, RubbingEveryFramePlaysOneSoundEveryHalfSecond) {
    eng::Layer* layer = runLayerScene();
    const double t0 = now();
    playVocal(layer, "voice.mp3");  // the voice channel is independent of the rub channel
    const unsigned voice = sndVocal;
    for (int i = 0; i < 120; ++i) {  // 2 s of rubbing, one request per frame
        playRubSFX(layer, "rub.mp3");
        frames(1);
    }
    std::vector<eng::AudioEvent> rubs;
    for (const eng::AudioEvent& e : plays())
        if (e.file == "rub.mp3") rubs.push_back(e);
    // With a lock of 0.5 s, the requests near 0, 0.5, 1.0 and 1.5 s are accepted, giving 4 sounds;
    // those between them are dropped.
    ASSERT_EQ(rubs.size(), 4u);
    for (size_t i = 0; i < rubs.size(); ++i) {
        EXPECT_NEAR(rubs[i].time - t0, 0.5 * double(i), frame() + 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR(stopTimeOf(rubs[i - 1].id), rubs[i].time, 1e-9) << i;
        }
    }
    EXPECT_EQ(rubSFX, rubs.back().id);
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
}

TEST_F(SoundCuesTest, PraiseIsASeededDrawModuloSevenThroughTheVoiceChannel) {
    const char* const table[7] = {"thats perfect.mp3", "thats splended.mp3", "great.mp3",
                                  "great job.mp3",     "excellent.mp3",      "thats beautiful.mp3",
                                  "thats suprer nice.mp3"};
    eng::Layer* layer = runLayerScene();

    const uint64_t seed = 7001;
    eng::Random::seed(seed);
    std::vector<std::string> expected;
    // The expected list is drawn first from the same seed, so it follows the generator and not
    // fixed numbers. Appriciation must make exactly one draw per call, or the two lists drift
    // apart.
    for (int i = 0; i < 40; ++i) expected.push_back(table[eng::arc4random() % 7]);

    eng::Random::seed(seed);
    std::vector<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        Appriciation(layer);
        heard.push_back(plays().back().file);
        // Waits until the 2.0 s lock has opened; after a shorter wait the next praise would be
        // dropped, and plays().back() would repeat the last file.
        advance(2.0 + frame());
    }
    EXPECT_EQ(heard, expected);
    // All seven files must turn up in the 40 draws. That depends on the seed: another one could
    // miss a file.
    EXPECT_EQ(std::set<std::string>(heard.begin(), heard.end()).size(), 7u);

    // While a voice holds the channel, praise is dropped (and draws a number all the same).
    playVocal(layer, "instruction.mp3");
    const size_t before = plays().size();
    Appriciation(layer);
    EXPECT_EQ(plays().size(), before);
}

}  // namespace
