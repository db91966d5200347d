/*
 * Drives the audio engine on the virtual clock and checks it from two sides: the events it records
 * for the calls, and what it reports as playing, paused or how long. Sound files are made of a
 * known number of MP3 frames, so a test can compute when a sound ends and step the clock to just
 * before and just after that moment. Time moves only where a test advances it. The fixture
 * destroys the engine around each test, so ids, volumes and events don't carry over.
 */
#include <gtest/gtest.h>

#include <set>

#include "Mp3Fixture.h"
#include "PlatformFixture.h"
#include "engine/base/Clock.h"
#include "engine/platform/SimpleAudioEngine.h"

using eng::AudioEvent;
using eng::Clock;
using eng::SimpleAudioEngine;
using Kind = AudioEvent::Kind;

namespace {

class AudioTest : public PlatformFixture {
protected:
    SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
    // An empty list gives a default event, since back() on an empty vector is undefined. Read it
    // directly after the call under test, because a later recorded call takes its place.
    AudioEvent last() {
        std::vector<AudioEvent> all = audio()->getEvents();
        return all.empty() ? AudioEvent{} : all.back();
    }
    // A sound of `n` MPEG-1 frames behind an ID3 tag.
    double writeSound(const std::string& name, int n) {
        // The expected length is computed from the frame count and not taken from the scanner, so
        // the two can disagree. For 40 frames it is 40 * 1152 / 44100, about 1.045 s.
        writeFile(name, mp3::id3Tag() + mp3::frames(mp3::kMpeg1, n));
        return n * mp3::kMpeg1.frameSeconds;
    }
};

TEST_F(AudioTest, EffectIdsAreNonZeroAndNeverReused) {
    writeSound("click.mp3", 2);
    std::set<unsigned int> seen;
    // Odd rounds play the real file, even rounds one that does not exist. The real sound lasts
    // about 0.052 s, or roughly four steps of 1/60 s, so new ids are handed out while older
    // effects are running, have ended by themselves, or were stopped singly or all together.
    for (int i = 0; i < 5000; ++i) {
        unsigned int id = audio()->playEffect(i % 2 ? "click.mp3" : "missing.mp3");
        EXPECT_NE(id, 0u);
        // insert() reports false in second when the id is already in the set.
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
        if (i % 3 == 0) audio()->stopEffect(id);
        if (i % 100 == 0) audio()->stopAllEffects();
        Clock::advance(1.0 / 60);
    }
}

TEST_F(AudioTest, StoppingZeroUnknownOrFinishedIdsIsHarmless) {
    double length = writeSound("cheer.mp3", 10);
    unsigned int finished = audio()->playEffect("cheer.mp3");
    // The looping effect is the bystander: it has to keep playing through the calls with ids that
    // match nothing.
    unsigned int looping = audio()->playEffect("cheer.mp3", true);
    Clock::advance(length + 0.01);
    ASSERT_FALSE(audio()->isEffectPlaying(finished));

    // Zero, an id whose effect has ended, one well past those handed out, and the largest value.
    // The stop is still recorded with the id it was given, but with matched false.
    for (unsigned int id : {0u, finished, finished + 1000u, 0xFFFFFFFFu}) {
        audio()->stopEffect(id);
        EXPECT_EQ(last().kind, Kind::StopEffect);
        EXPECT_EQ(last().id, id);
        EXPECT_FALSE(last().matched) << id;
        audio()->pauseEffect(id);
        audio()->resumeEffect(id);
    }
    EXPECT_TRUE(audio()->isEffectPlaying(looping));
    audio()->stopEffect(looping);
    EXPECT_TRUE(last().matched);
    EXPECT_FALSE(audio()->isEffectPlaying(looping));
    // The first stop ended the effect, so its id now behaves like that of a finished one.
    audio()->stopEffect(looping);  // twice
    EXPECT_FALSE(last().matched);
}

TEST_F(AudioTest, EffectEndsAfterItsFramesUnlessLoopedOrMissing) {
    double length = writeSound("jingle.mp3", 40);  // about 1.04 s
    writeFile("not audio.mp3", "garbage bytes, no frames here");
    unsigned int once = audio()->playEffect("jingle.mp3");
    EXPECT_NEAR(last().length, length, 1e-9);
    EXPECT_TRUE(last().fileExists);
    // Pitch 2 plays the sound twice as fast, so the recorded length is half.
    unsigned int fast = audio()->playEffect("jingle.mp3", false, 2.0f);
    EXPECT_NEAR(last().length, length / 2, 1e-9);
    unsigned int loop = audio()->playEffect("jingle.mp3", true);
    // A looped sound has no end of its own, and a sound whose file is absent is treated the same
    // way: both get kUntilStopped. A file that exists but holds no frames is different, with
    // length 0, and is over at once.
    EXPECT_EQ(last().length, SimpleAudioEngine::kUntilStopped);
    unsigned int missing = audio()->playEffect("missing voice.mp3");
    EXPECT_FALSE(last().fileExists);
    EXPECT_EQ(last().length, SimpleAudioEngine::kUntilStopped);
    unsigned int empty = audio()->playEffect("not audio.mp3");
    EXPECT_TRUE(last().fileExists);
    EXPECT_EQ(last().length, 0.0);

    // Times are absolute, counted from the start of all five effects. With a length of about 1.045
    // s, the fast one ends near 0.522 s and is checked at about 0.512 and 0.532 s.
    struct Step {
        double at;
        bool once, fast, loop, missing, empty;
    } steps[] = {
        {0.0, true, true, true, true, false},
        {length / 2 - 0.01, true, true, true, true, false},
        {length / 2 + 0.01, true, false, true, true, false},
        {length - 0.01, true, false, true, true, false},
        {length + 0.01, false, false, true, true, false},
        {1e6, false, false, true, true, false},
    };
    for (const Step& s : steps) {
        // Turns the absolute time of the step into a difference. This works because the fixture
        // sets the clock to 0 and nothing advances it before the loop; the steps must stay in
        // rising order.
        Clock::advance(s.at - Clock::now());
        EXPECT_EQ(audio()->isEffectPlaying(once), s.once) << s.at;
        EXPECT_EQ(audio()->isEffectPlaying(fast), s.fast) << s.at;
        EXPECT_EQ(audio()->isEffectPlaying(loop), s.loop) << s.at;
        EXPECT_EQ(audio()->isEffectPlaying(missing), s.missing) << s.at;
        EXPECT_EQ(audio()->isEffectPlaying(empty), s.empty) << s.at;
    }
    // An effect without a file still counts as running, so stopping it finds a match.
    audio()->stopEffect(missing);
    EXPECT_TRUE(last().matched);
    EXPECT_FALSE(audio()->isEffectPlaying(missing));
}

TEST_F(AudioTest, EveryCallIsRecordedWithTimeFileIdAndVolume) {
    writeSound("menu theme.mp3", 5);
    writeSound("click.mp3", 5);
    // Accents, quotes and double spaces must come back unchanged in the event. No such file is
    // written, so the same call also covers a play with fileExists false.
    const std::string odd = "Grüße \"x\"  two  spaces.mp3";

    audio()->playBackgroundMusic("menu theme.mp3", true);
    Clock::advance(0.5);
    // After the loop flag come pitch, pan and gain. The gain of 0.5 is recorded in its own field,
    // and the event's volume stays at the 1.0 of the effects volume.
    unsigned int id = audio()->playEffect("click.mp3", false, 1.0f, 0.25f, 0.5f);
    Clock::advance(0.25);
    audio()->setEffectsVolume(0.0f);
    audio()->playEffect(odd.c_str(), true);
    Clock::advance(0.25);
    // The table below expects 3 to become 1 and -1 to become 0.
    audio()->setBackgroundMusicVolume(3.0f);   // clamped
    audio()->setEffectsVolume(-1.0f);          // clamped
    audio()->pauseAllEffects();
    Clock::advance(1.0);
    audio()->resumeAllEffects();
    // The effect began at 0.5 s and its five frames last about 0.13 s, so it was over before the
    // pause at 1.0 s and could not be held by it.
    audio()->stopEffect(id);
    audio()->stopBackgroundMusic();

    // The volume column follows the kind of event: effect events carry the effects volume, music
    // events the music volume. That is why stopping the music at the end still shows 1 while the
    // effect rows before it show 0.
    struct Expect {
        Kind kind;
        double time;
        std::string file;
        unsigned int id;
        bool loop;
        float volume;
        bool exists;
    } expected[] = {
        {Kind::PlayMusic, 0.0, "menu theme.mp3", 0, true, 1.0f, true},
        {Kind::PlayEffect, 0.5, "click.mp3", id, false, 1.0f, true},
        {Kind::EffectsVolume, 0.75, "", 0, false, 0.0f, false},
        {Kind::PlayEffect, 0.75, odd, id + 1, true, 0.0f, false},
        {Kind::MusicVolume, 1.0, "", 0, false, 1.0f, false},
        {Kind::EffectsVolume, 1.0, "", 0, false, 0.0f, false},
        {Kind::PauseAllEffects, 1.0, "", 0, false, 0.0f, false},
        {Kind::ResumeAllEffects, 2.0, "", 0, false, 0.0f, false},
        {Kind::StopEffect, 2.0, "", id, false, 0.0f, false},  // already ended: no file
        {Kind::StopMusic, 2.0, "menu theme.mp3", 0, false, 1.0f, false},
    };
    std::vector<AudioEvent> events = audio()->getEvents();
    // The sizes must agree before the loop, which indexes the expected table by the number of
    // recorded events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        const AudioEvent& e = events[i];
        const Expect& x = expected[i];
        EXPECT_EQ(e.kind, x.kind) << i << " " << AudioEvent::kindName(e.kind);
        // The clock is moved by halves, quarters and ones, which binary floating point holds
        // exactly, so the times need no wider tolerance.
        EXPECT_DOUBLE_EQ(e.time, x.time) << i;
        EXPECT_EQ(e.file, x.file) << i;
        EXPECT_EQ(e.id, x.id) << i;
        EXPECT_EQ(e.loop, x.loop) << i;
        EXPECT_EQ(e.volume, x.volume) << i;
        EXPECT_EQ(e.fileExists, x.exists) << i;
    }
    EXPECT_EQ(events[1].pan, 0.25f);
    EXPECT_EQ(events[1].gain, 0.5f);
    EXPECT_EQ(events[1].pitch, 1.0f);
    // The effect of 5 frames had ended by the time it was stopped.
    EXPECT_FALSE(events[8].matched);
}

TEST_F(AudioTest, PausedEffectKeepsItsPlaceUntilResumed) {
    double length = writeSound("whoosh.mp3", 20);  // about 0.52 s
    unsigned int id = audio()->playEffect("whoosh.mp3");
    Clock::advance(0.2);
    audio()->pauseAllEffects();  // the app goes to the background
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    EXPECT_TRUE(audio()->isEffectPaused(id));
    // Time spent paused must not count. About 0.52 s long with 0.2 s played, the effect has about
    // 0.32 s left after the resume, and the two checks below lie 0.01 s before and after that
    // point.
    Clock::advance(100.0);
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    Clock::advance(length - 0.2 - 0.01);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    Clock::advance(0.02);
    EXPECT_FALSE(audio()->isEffectPlaying(id));

    // Looped, so it cannot end by itself and blur what pause and resume do. A pause matches only
    // an effect that is not paused yet.
    unsigned int single = audio()->playEffect("whoosh.mp3", true);
    audio()->pauseEffect(single);
    EXPECT_TRUE(last().matched);
    audio()->pauseEffect(single);
    EXPECT_FALSE(last().matched);  // already paused
    audio()->resumeEffect(single);
    EXPECT_TRUE(audio()->isEffectPlaying(single));
}

TEST_F(AudioTest, MusicPlaysPausesAndEndsOnItsOwnUnlessLooped) {
    double length = writeSound("map theme.mp3", 30);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Neither call may start music that was not there.
    audio()->pauseBackgroundMusic();  // nothing playing: harmless
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("map theme.mp3", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The music was paused before any of it had played, so the 50 s leave its full length of about
    // 0.78 s still to run after the resume.
    Clock::advance(50.0);
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(last().matched);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    Clock::advance(length + 0.01);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // This name is not written in this test, and the asset folder is new for each test, so the
    // file does not exist here.
    audio()->playBackgroundMusic("menu theme.mp3", true);  // missing: plays until stopped
    EXPECT_FALSE(last().fileExists);
    Clock::advance(1e6);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->setBackgroundMusicVolume(0.0f);  // silent, still running
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    audio()->stopBackgroundMusic();
    // Stopping forgets the music, unlike pausing: a resume must not bring it back.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, ListenerSeesEachEventAsItHappensAndMayCallBack) {
    std::vector<std::string> heard;
    // The hook appends the name of the event, and a question mark if the volume it reads back is
    // not the expected 1, so a wrong answer shows up in the final comparison.
    audio()->setListener([&](const AudioEvent& e) {
        heard.push_back(AudioEvent::kindName(e.kind));
        // A trace reading the player from inside the hook must not deadlock.
        heard.back() += audio()->getEffectsVolume() == 1.0f ? "" : "?";
    });
    unsigned int id = audio()->playEffect("x.mp3");
    audio()->stopEffect(id);
    // Removed before the last call, which therefore must not be heard. The hook also refers to a
    // local vector, while the engine lives on until the fixture's TearDown.
    audio()->setListener(nullptr);
    audio()->stopAllEffects();
    EXPECT_EQ(heard, (std::vector<std::string>{"playEffect", "stopEffect"}));
}

TEST_F(AudioTest, PreloadReadsTheLengthOnceAndUnloadForgetsIt) {
    double length = writeSound("thud.mp3", 8);
    audio()->preloadEffect("thud.mp3");
    EXPECT_NEAR(last().length, length, 1e-9);
    // The file grows from 8 frames, about 0.21 s, to 80, about 2.09 s, so a length read again from
    // disk could not pass for the preloaded one.
    writeSound("thud.mp3", 80);  // changed on disk: the preloaded length holds
    EXPECT_NEAR(audio()->getSoundLength("thud.mp3"), length, 1e-9);
    // Unloading drops the stored length, so the next question reads the file again and finds the
    // 80 frames.
    audio()->unloadEffect("thud.mp3");
    EXPECT_TRUE(last().matched);
    EXPECT_NEAR(audio()->getSoundLength("thud.mp3"), 80 * mp3::kMpeg1.frameSeconds, 1e-9);
    EXPECT_EQ(audio()->getSoundLength("nowhere.mp3"), SimpleAudioEngine::kUntilStopped);
}

}  // namespace

TEST_F(AudioTest, AMissingSoundIsLoggedOncePerName) {
    // Compares the whole text of the line, so a name that merely begins like another is not
    // counted, and a change to the wording of the message has to be made here too.
    auto linesAbout = [this](const std::string& name) {
        int n = 0;
        for (const auto& l : log_) n += l.text == "sound file not found: " + name;
        return n;
    };
    writeSound("here.mp3", 2);
    audio()->playEffect("gone.mp3");
    // A second play of the same absent name, even with other arguments, adds no line. The music
    // call after it has a name of its own and gets its own line.
    audio()->playEffect("gone.mp3", true);
    audio()->playBackgroundMusic("gone music.mp3", true);
    audio()->playEffect("here.mp3");
    EXPECT_EQ(linesAbout("gone.mp3"), 1);
    EXPECT_EQ(linesAbout("gone music.mp3"), 1);
    EXPECT_EQ(linesAbout("here.mp3"), 0);
}
