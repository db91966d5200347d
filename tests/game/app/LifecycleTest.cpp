/*
 * Sends the running game to the background and back, and checks the pause, the volumes and the
 * passing of time. SetUp() launches the game, then starts looping music and one effect, so that
 * each test has both channels in use. The program-wide switches `music` and `effects` decide which
 * volumes return.
 */
#include <vector>

#include "AppFixture.h"
#include "engine/core/Layer.h"
#include "engine/platform/AudioEvent.h"
#include "engine/platform/SimpleAudioEngine.h"

namespace {

using Kind = eng::AudioEvent::Kind;

class Lifecycle : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        writeFile("music.mp3", "");
        ASSERT_TRUE(startGame());
        // One frame makes the splash the running scene.
        frames(1);
        audio()->playBackgroundMusic("music.mp3", true);
        voice = audio()->playEffect("voice.mp3");
        // Dropped last, so that the events of the launch and of the two sounds do not show up in
        // kinds().
        audio()->clearEvents();
    }

    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const eng::AudioEvent& e : audio()->getEvents()) out.push_back(e.kind);
        return out;
    }

    unsigned voice = 0;
};

TEST_F(Lifecycle, TheBackgroundPausesTheGameAndSilencesBothChannels) {
    enterBackground();
    EXPECT_TRUE(director()->isPaused());
    // The order counts as well: the effects are paused first, then both volumes are set to zero.
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::PauseAllEffects, Kind::EffectsVolume, Kind::MusicVolume}));
    EXPECT_TRUE(audio()->isEffectPaused(voice));
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    // The music runs on, silently.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(Lifecycle, TheForegroundRestoresOnlyTheVolumesWhoseSwitchIsOn) {
    const struct {
        int music, effects;
        float musicVolume, effectsVolume;
    } cases[] = {
        {1, 1, 1.0f, 1.0f},
        {0, 1, 0.0f, 1.0f},
        {1, 0, 1.0f, 0.0f},
        {0, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music) + ", effects " + std::to_string(c.effects));
        // Set after the launch, so the return to the foreground has to use the values of that
        // moment.
        music = c.music;
        effects = c.effects;
        // Background and foreground alternate any number of times.
        for (int round = 0; round < 2; ++round) {
            enterBackground();
            enterForeground();
            EXPECT_FALSE(director()->isPaused());
            EXPECT_FALSE(audio()->isEffectPaused(voice));
            EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.musicVolume);
            EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.effectsVolume);
        }
    }
}

TEST_F(Lifecycle, TimeStandsStillInTheBackground) {
    enterBackground();
    advance(3.0);
    // The splash would have given way to the main menu after 1.0 s.
    EXPECT_NE(runningScreen<eng::Layer>(), nullptr);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    const eng::Node* splash = runningScreen<eng::Layer>();
    enterForeground();
    advance(1.0);
    frames(2);
    // Three seconds in the background did not count towards the splash's one second, but one
    // second in the foreground ends it. Only the addresses are compared, as the splash may be gone
    // by now.
    EXPECT_NE(runningScreen<eng::Layer>(), splash);
}

}  // namespace
