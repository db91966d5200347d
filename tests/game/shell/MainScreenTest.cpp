/*
 * Runs MainScreen on the test clock and checks its entry, character, sound switches, title, play
 * button, privacy link and button pulses. As in the level select tests, open() notes the entry
 * time and until() advances to a moment counted from it. The globals music and effects hold the
 * state of the switches and outlive the screen, so tests set them before opening or read them
 * after taps. Sounds, platform calls and log lines are read from the fixture's records, which are
 * often cleared after entry so that only the effect of the tap counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "shell/Level_screen.h"
#include "shell/MainScreen.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/TrackEntry.h"
#include "tests/game/shell/BaseScreenTestKit.h"

using eng::AudioEvent;

namespace {

constexpr const char* kTitleVoice = "MIDWAY JAMBOREE NIBBLE FEAST.mp3";
constexpr const char* kClick = "other button.mp3";

// The character: "Idle_EB" lasts 1 s and "Idle" 0.5 s.
const char* const kCharacterJson = R"({
  "skeleton": { "spine": "3.6.53" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": { "default": { "body": { "body": { "width": 100, "height": 100 } } } },
  "animations": {
    "Idle_EB": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1.0, "angle": 5 } ] } } },
    "Idle": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": -5 } ] } } }
  }
})";
const char* const kCharacterAtlas = R"(
Nibbles_UI.png
size: 128,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 100, 100
  orig: 100, 100
  offset: 0, 0
  index: -1
)";

// Gives the name of the animation on a track, or an empty string when the track has no entry, so
// that an idle track can be compared like the others.
std::string playing(skel::SkeletonAnimation* character, int track) {
    skel::TrackEntry* entry = character->getState()->getCurrent(track);
    return entry ? entry->getAnimation().getName() : "";
}

// Compares only the end of the texture's path, so a folder in front of the file name does not
// matter. The size test must come first: with a path shorter than the name the unsigned
// subtraction would wrap round to a huge start position.
bool shows(const eng::Sprite* sprite, const std::string& file) {
    const std::string& path = sprite->getTexture()->getPath();
    return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
}

class MainScreenTest : public sh2::ScreenFixture {
protected:
    MainScreen* open() {
        enteredAt_ = now();
        // Builds the menu from the current globals and files, so whatever a test wants the menu to
        // find must be in place before open().
        runScene(MainScreen::createScene());
        MainScreen* s = screen<MainScreen>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Until `t` s after the menu was built.
    void until(double t) { advance(t - (now() - enteredAt_)); }

    double enteredAt_ = 0;
};

TEST_F(MainScreenTest, EntryStartsMusicTitleVoicePromotionAndSwitchesOnTime) {
    // Both page flags start as true to show that entering the menu clears them, which sends the
    // level select back to its first page.
    lvl_next[1] = true;
    lvl_next[2] = true;
    director()->getEventDispatcher()->setEnabled(false);
    MainScreen* s = open();

    EXPECT_FALSE(lvl_next[1]);
    EXPECT_FALSE(lvl_next[2]);
    EXPECT_TRUE(dispatcherOn()) << "the level select's back key arrives with input off";
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.26f);

    auto music = events(AudioEvent::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "main screen.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_NEAR(music[0].time, enteredAt_, 1e-9);

    auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"OpeningCanvas : MainScreen\"]");
    // The menu and its cross-promotion layer each switch the popup off while building.
    EXPECT_FALSE(callsOf("mainScreenFalse").empty());
    EXPECT_TRUE(callsOf("mainScreenTrue").empty());

    // The resting heights of the two switches: 960 + 110 = 1070 and 862 + 110 = 972.
    const float vocalY = 960 + 2.5f * 44, musicY = 862 + 2.5f * 44;
    until(0.75);
    EXPECT_LT(s->getVoiceSwitch()->getPositionY(), 0) << "the switches wait below the screen";
    EXPECT_LT(s->getMusicSwitch()->getPositionY(), 0);
    // Pressed at 0.75, 0.95 and 1.05 s; only the last press may reach the platform, so the early
    // ones are dropped, not queued.
    backKey();
    until(0.95);
    backKey();
    EXPECT_TRUE(callsOf("getInstance").empty()) << "the back key waits for 1 s";
    until(1.05);
    backKey();
    EXPECT_EQ(callsOf("getInstance").size(), 1u);

    // By now the slide is over, so the switches must stand at their exact heights.
    until(1.9);
    EXPECT_FLOAT_EQ(s->getVoiceSwitch()->getPositionY(), vocalY);
    EXPECT_FLOAT_EQ(s->getMusicSwitch()->getPositionY(), musicY);
    EXPECT_FLOAT_EQ(s->getVoiceSwitch()->getPositionX(), 60);

    auto title = effectsOf(kTitleVoice);
    ASSERT_EQ(title.size(), 1u);
    // One frame of tolerance, since a delayed action runs on the first frame at or after its time.
    EXPECT_NEAR(title[0].time - enteredAt_, 0.5, frame() + 1e-9);
    auto promo = callsOf("mainScreenTrue");
    ASSERT_EQ(promo.size(), 1u);
    EXPECT_NEAR(promo[0].time - enteredAt_, 0.6, frame() + 1e-9);
    // The title voice runs from 0.5 s for 2.55 s, so its stop at about 3.05 s has been recorded by
    // now.
    until(3.2);
    EXPECT_NEAR(stopTimeOf(title[0].id) - title[0].time, 2.55, frame() + 1e-9);
}

TEST_F(MainScreenTest, TheCharacterAlternatesItsTwoIdles) {
    // Written before open(), because the menu loads its character while it is being built.
    writeFile("Nibbles_UI.json", kCharacterJson);
    writeFile("Nibbles_UI.atlas", kCharacterAtlas);
    MainScreen* s = open();
    skel::SkeletonAnimation* character = s->getCharacter();
    ASSERT_TRUE(character->hasSkeleton());
    // Entry starts "Idle_EB" on track 1, while track 0 stays empty until the alternation begins
    // there at 1 s.
    EXPECT_EQ(playing(character, 1), "Idle_EB");
    EXPECT_EQ(playing(character, 0), "");
    until(0.95);
    EXPECT_EQ(playing(character, 0), "");
    until(1.05);
    EXPECT_EQ(playing(character, 0), "Idle");
    // On track 0 "Idle" runs from 1.0 to 1.5 s, "Idle_EB" from 1.5 to 2.5 s, then "Idle" again.
    // The samples lie 0.05 s either side of the changes.
    until(1.45);
    EXPECT_EQ(playing(character, 0), "Idle");
    until(1.55);
    EXPECT_EQ(playing(character, 0), "Idle_EB");
    until(2.55);
    EXPECT_EQ(playing(character, 0), "Idle") << "the loop goes on";
}

TEST_F(MainScreenTest, AMissingCharacterLeavesTheMenuWorking) {
    MainScreen* s = open();
    // No character files are written in this test, so the node exists but has no skeleton. The
    // steps after it run past the start of the alternation and use a switch.
    EXPECT_FALSE(s->getCharacter()->hasSkeleton());
    until(2.0);
    tapNode(s->getMusicSwitch());
    EXPECT_EQ(music, 0);
}

TEST_F(MainScreenTest, EachSwitchTogglesItsGlobalVolumeAndPictureWithoutStoringIt) {
    struct Case {
        const char* name;
        int* global;
        // Pointers to members let one loop body handle both switches: the button getter is called
        // on the screen, the volume getter on the audio engine.
        eng::Sprite* (MainScreen::*button)() const;
        float (eng::SimpleAudioEngine::*volume)() const;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {"music", &music, &MainScreen::getMusicSwitch, &eng::SimpleAudioEngine::getBackgroundMusicVolume,
         "mainscreen_sound_on.png", "mainscreen_sound_off.png"},
        {"voice", &effects, &MainScreen::getVoiceSwitch, &eng::SimpleAudioEngine::getEffectsVolume,
         "mainscreen_vocal_on.png", "mainscreen_vocal_off.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int writes = 0;
        // The listener holds a reference to this pass's counter, so it has to be removed before
        // the pass ends.
        eng::UserDefault::getInstance()->setListener([&](const eng::UserDefault::Change&) { ++writes; });
        MainScreen* s = open();
        until(2.0);
        eng::Sprite* button = (s->*c.button)();
        EXPECT_TRUE(shows(button, c.on));
        audio()->clearEvents();

        tapNode(button);
        EXPECT_EQ(*c.global, 0);
        // The global and the engine's volume must change together: 0 goes with 0.0 and 1 with 1.0.
        EXPECT_EQ((audio()->*c.volume)(), 0.0f);
        EXPECT_TRUE(shows(button, c.off));
        EXPECT_EQ(effectsOf(kClick).size(), 1u);
        // The running action on the background is the busy mark, and it is the only action there.
        EXPECT_EQ(s->getBackground()->getNumberOfRunningActions(), 1u) << "0.5 s busy";

        advance(0.1);  // the switches do not test the busy guard
        // Only 0.1 s into the 0.5 s busy time, and still taken. It also turns the sound on again,
        // so the next case starts with both switches on.
        tapNode(button);
        EXPECT_EQ(*c.global, 1);
        EXPECT_EQ((audio()->*c.volume)(), 1.0f);
        EXPECT_TRUE(shows(button, c.on));
        EXPECT_EQ(effectsOf(kClick).size(), 2u);
        EXPECT_EQ(writes, 0) << "the switches are not stored";
        eng::UserDefault::getInstance()->setListener(nullptr);
    }
}

TEST_F(MainScreenTest, SwitchesThatAreOffStayOffWhenTheMenuOpensAgain) {
    // Set before opening: the menu has to take its volumes and pictures from the globals, not
    // reset them.
    music = 0;
    effects = 0;
    MainScreen* s = open();
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    EXPECT_TRUE(shows(s->getMusicSwitch(), "mainscreen_sound_off.png"));
    EXPECT_TRUE(shows(s->getVoiceSwitch(), "mainscreen_vocal_off.png"));
    EXPECT_EQ(events(AudioEvent::Kind::PlayMusic).size(), 1u) << "the music still starts, silent";
    EXPECT_EQ(music, 0);
    EXPECT_EQ(effects, 0);
}

TEST_F(MainScreenTest, TheTitleTapIsGuardedForItsVoicesLength) {
    MainScreen* s = open();
    // The title voice played on entry ends at about 3.05 s, so it cannot be mistaken for the
    // tap's.
    until(3.5);
    audio()->clearEvents();
    tapNode(s->getTitle());
    ASSERT_EQ(effectsOf(kTitleVoice).size(), 1u);
    advance(0.5);
    EXPECT_NE(s->getTitle()->getRotation(), 0.0f) << "the title wobbles";
    advance(1.5);
    // 2.0 s after the first tap, within the 2.55 s guard. The wobble is already over, so the
    // rotation is back at 0.
    tapNode(s->getTitle());
    EXPECT_EQ(effectsOf(kTitleVoice).size(), 1u) << "a second tap within 2.55 s does nothing";
    EXPECT_FLOAT_EQ(s->getTitle()->getRotation(), 0.0f);
    // 2.6 s after the first tap, just past the guard, so this tap plays the voice again.
    advance(0.6);
    tapNode(s->getTitle());
    EXPECT_EQ(effectsOf(kTitleVoice).size(), 2u);

    // A switch makes the menu busy too, and the title waits for it.
    advance(3.0);
    tapNode(s->getMusicSwitch());
    tapNode(s->getTitle());
    EXPECT_EQ(effectsOf(kTitleVoice).size(), 2u);
}

TEST_F(MainScreenTest, PlayLeavesForTheLevelSelectWithOrWithoutTheAd) {
    struct Case {
        bool adFlag;
        double fade;
    };
    // With the ad flag set the fade is 0.1 s instead of 0.5 s, but both start 0.5 s after the tap.
    for (const Case& c : {Case{false, 0.5}, Case{true, 0.1}}) {
        SCOPED_TRACE(c.adFlag ? "ad" : "no ad");
        // Read by the play path, so it is set before the menu opens.
        isshowFullAdAtLevelScreenFromService = c.adFlag;
        MainScreen* s = open();
        until(2.0);
        audio()->clearEvents();
        clearCalls();
        const double tapTime = now();
        tapNode(s->getPlayButton());
        EXPECT_FALSE(dispatcherOn());
        // Input is already off, so this tap must not reach the switch: music stays 1 and there is
        // only the play button's click.
        tapNode(s->getMusicSwitch());
        EXPECT_EQ(music, 1) << "no tap is taken after play";
        EXPECT_EQ(effectsOf(kClick).size(), 1u);
        EXPECT_EQ(effectsOf("PARTICLE 1.mp3").size(), 1u);
        EXPECT_EQ(events(AudioEvent::Kind::StopMusic).size(), 1u);

        double fadeLength = -1;
        double fadeAt = -1;
        // Steps by single frames to catch the fade's start. The bound of 90 frames ends the
        // search, and fadeLength then stays at -1 and fails the check.
        for (int i = 0; i < 90 && fadeLength < 0; ++i) {
            frames(1);
            if (auto* fade = dynamic_cast<eng::TransitionFade*>(running())) {
                fadeLength = fade->getDuration();
                fadeAt = now();
            }
        }
        EXPECT_DOUBLE_EQ(fadeLength, c.fade);
        EXPECT_NEAR(fadeAt - tapTime, 0.5, 2 * frame() + 1e-9);
        auto ads = callsOf("showInterstitialAd");
        EXPECT_EQ(ads.size(), c.adFlag ? 1u : 0u);
        if (c.adFlag && !ads.empty()) {
            // The ad is due at the same moment as the fade, 0.5 s after the tap, not at the tap
            // itself.
            EXPECT_NEAR(ads[0].time - tapTime, 0.5, frame() + 1e-9);
        }

        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
        // Play switched input off, and the level select switches it on again when it is entered.
        EXPECT_TRUE(dispatcherOn());
        expectOnlyRunningSceneAlive();
    }
}

TEST_F(MainScreenTest, ThePrivacyLinkOpensThePageAndChangesNothingElse) {
    MainScreen* s = open();
    until(2.0);
    audio()->clearEvents();
    clearLog();
    tapNode(s->getPrivacyLabel());
    // Opening the page is seen through the log line, which must contain the menu's own address
    // constant.
    EXPECT_EQ(logCount(std::string("open URL ") + MainScreen::kPrivacyPolicyUrl), 1u);
    EXPECT_TRUE(events(AudioEvent::Kind::PlayEffect).empty());
    // No action on the background means that the link, unlike the switches, does not make the menu
    // busy.
    EXPECT_EQ(s->getBackground()->getNumberOfRunningActions(), 0u);
}

TEST_F(MainScreenTest, EveryTwoAndAHalfSecondsTheButtonThatTheDrawPicksPulsesLate) {
    MainScreen* s = open();
    // The pulse table: the draw modulo 3 picks the late button (0.4 s, the others 0.2 s).
    eng::Sprite* lateFor[] = {s->getMusicSwitch(), s->getVoiceSwitch(), s->getPlayButton()};
    eng::Sprite* buttons[] = {s->getVoiceSwitch(), s->getMusicSwitch(), s->getPlayButton()};

    // The pulses are the menu's only draws: the same seed gives the same picks.
    constexpr uint64_t kPulseSeed = 1;
    constexpr int kPeriods = 6;
    eng::Random::seed(kPulseSeed);
    std::vector<unsigned> picks;
    // Repeats the menu's own draws in advance, one per period, to know which button will be late
    // in each.
    for (int i = 0; i < kPeriods; ++i) picks.push_back(eng::arc4random() % 3);
    for (unsigned pick : {0u, 1u, 2u})
        ASSERT_NE(std::count(picks.begin(), picks.end(), pick), 0) << "the seed shows every row";
    // Rewinds the generator so that the menu draws the same numbers again. Without this it would
    // go on after the six draws above and the picks would not match.
    eng::Random::seed(kPulseSeed);

    for (int period = 1; period <= kPeriods; ++period) {
        // Periods count from 1 because the first pulse comes at 2.5 s, while the picks are indexed
        // from 0.
        const unsigned pick = picks[period - 1];
        SCOPED_TRACE(testing::Message() << "period " << period << ", pick " << pick);
        // 0.3 s into the pulse the early buttons grow and the late one has not begun.
        until(2.5 * period + 0.3);
        for (eng::Sprite* b : buttons) {
            if (b == lateFor[pick])
                EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
            else
                EXPECT_GT(b->getScale(), 1.0f);
        }
        // 0.5 s in, the late one grows too; 0.65 s in, only the late one is still up.
        until(2.5 * period + 0.5);
        EXPECT_GT(lateFor[pick]->getScale(), 1.0f);
        until(2.5 * period + 0.65);
        for (eng::Sprite* b : buttons) {
            if (b == lateFor[pick])
                EXPECT_GT(b->getScale(), 1.0f);
            else
                EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
        }
        // The late button is at rest again too, well before the next pulse 2.5 s after this one
        // began.
        until(2.5 * period + 0.85);
        for (eng::Sprite* b : buttons) EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    }
}

}  // namespace
