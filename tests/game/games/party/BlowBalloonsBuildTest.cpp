// The blow-balloons scene as built, its voices, its music volume and its way out.

#include <string>
#include <vector>

#include "BalloonsTestKit.h"
#include "engine/base/Random.h"
#include "engine/core/Layer.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Level_screen.h"

namespace {

using party::BalloonsFixture;
using namespace phase2;

// Checks the state the scene has right after opening, then its sounds, music volume, back key and
// exit. The tests open the scene through the fixture, which keeps the screen in s, and compare it
// with literal numbers, the phase2 row tables and the log of audio and platform calls. Time moves
// only when a test steps it with advance or frames, so positions and delays can be checked to
// within a few frames. The last test runs its own subclass of the scene instead, because it has to
// set protected state directly.
class BlowBalloonsBuild : public BalloonsFixture {};

// The framed layout; balloons, boxes and hands from their rows (T = 114.4).
TEST_F(BlowBalloonsBuild, BuildsTheFramedSceneFromItsRows) {
    open();
    // The assert ends the test here if the scene did not open, since everything below dereferences
    // s.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), eng::Vec2(-128, 100));
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.64f);
    for (eng::Sprite* frame : {s->getBackground(), s->getCardPanel()}) {
        EXPECT_FLOAT_EQ(frame->getScaleX(), 1.26f);
        EXPECT_FLOAT_EQ(frame->getScaleY(), 1.7f);
    }
    EXPECT_EQ(s->getBackground()->getPosition(), eng::Vec2(545, 392));
    EXPECT_NEAR(s->getCardPanel()->getPositionY(), -10 - 114.4, 1e-3);
    EXPECT_EQ(s->getCardPanel()->getLocalZOrder(), 2);
    eng::Sprite* button = s->getLevelButton();
    EXPECT_NEAR(button->getPositionX(), 125, 1e-4);
    EXPECT_NEAR(button->getPositionY(), 950 + 114.4, 1e-3);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.26f);
    EXPECT_EQ(button->getLocalZOrder(), 100);

    // The three heights repeat in every group, while x depends on the group alone. Balloon 5 is
    // the second entry of group 2, so it is expected at x 410 and y 168 - 114.4 = 53.6.
    const float entryY[3] = {179 - 114.4f, 168 - 114.4f, 161 - 114.4f};
    const float groupX[6] = {357, 410, 620, 650, 826, 900};
    for (int k = 1; k <= kBalloons; ++k) {
        SCOPED_TRACE("balloon " + std::to_string(k));
        const Group& g = rowOf(k);
        eng::Sprite* b = s->getBalloon(k);
        EXPECT_EQ(pictureOf(b), g.picture);
        EXPECT_NEAR(b->getPositionX(), groupX[phase_2::groupOf(k) - 1], 1e-3);
        EXPECT_NEAR(b->getPositionY(), entryY[(k - 1) % 3], 1e-3);
        const float scale = phase_2::groupOf(k) == 4 ? 0.6f : 0.8f;
        EXPECT_FLOAT_EQ(b->getScaleX(), scale);
        EXPECT_FLOAT_EQ(b->getScaleY(), scale);
        // Group 3 starts anchored at its centre and the others at their left edge, so the same x
        // means the middle of a group 3 balloon but the left side of any other.
        EXPECT_EQ(b->getAnchorPoint(), eng::Vec2(phase_2::groupOf(k) == 3 ? 0.5f : 0.0f, 0.5f));
        EXPECT_EQ(b->getLocalZOrder(), 2);
    }

    // Each box: its back part under its six balloons, the front part and lid over them.
    const auto& children = s->getChildren();
    // Gives a node's place in the scene's child list; a node that is not in the list gets the
    // list's size.
    auto indexOf = [&](const eng::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    for (int box = 0; box < kBoxes; ++box) {
        SCOPED_TRACE("box " + std::to_string(box));
        EXPECT_NEAR(s->getLid(box)->getPositionX(), kBoxRows[box].x, 1e-3);
        EXPECT_NEAR(s->getLid(box)->getPositionY(), 175 - 114.4, 1e-3);
        // Box 0 holds balloons 1 to 6, box 1 holds 7 to 12 and box 2 holds 13 to 18, which is two
        // groups to a box.
        for (int k = 6 * box + 1; k <= 6 * box + 6; ++k) {
            EXPECT_LT(indexOf(s->getBoxBack(box)), indexOf(s->getBalloon(k)));
            EXPECT_LT(indexOf(s->getBalloon(k)), indexOf(s->getBoxFront(box)));
        }
        EXPECT_LT(indexOf(s->getBoxFront(box)), indexOf(s->getLid(box)));
    }

    struct HandCase {
        int hand;
        eng::Vec2 at;
        float rotation;
        bool visible;
    };
    // Only the lid hand shows at first, as opening a lid is the player's first move. The other
    // three are already in place but hidden until play reaches their step.
    const HandCase hands[] = {
        {kLidHand, {459, 159 - 114.4f}, -30, true},
        {kNozzleHand, {259, 462}, -90, false},
        {kHookHand, {639, 435}, 180, false},
        {kPathHand, {439, 180 - 114.4f}, -150, false},
    };
    for (const HandCase& h : hands) {
        SCOPED_TRACE("hand " + std::to_string(h.hand));
        eng::Sprite* hand = s->getHand(h.hand);
        EXPECT_NEAR(hand->getPositionX(), h.at.x, 1e-3);
        EXPECT_NEAR(hand->getPositionY(), h.at.y, 1e-3);
        EXPECT_FLOAT_EQ(hand->getRotation(), h.rotation);
        EXPECT_EQ(hand->isVisible(), h.visible);
        EXPECT_EQ(hand->getLocalZOrder(), 10);
    }
    // The idle bobs: 0.5 s one way, 0.5 s back.
    advance(0.5);
    // Half a second is the far end of the bob, 10 units from the start: the lid hand goes from
    // 44.6 down to 34.6, the nozzle hand from 259 to 269 and the hook hand from 435 to 445. Hidden
    // hands bob too, but the path hand has no action until the blue lid is tapped.
    EXPECT_NEAR(s->getHand(kLidHand)->getPositionY(), 159 - 114.4f - 10, 0.5);
    EXPECT_NEAR(s->getHand(kNozzleHand)->getPositionX(), 269, 0.5);
    EXPECT_NEAR(s->getHand(kHookHand)->getPositionY(), 445, 0.5);
    EXPECT_EQ(s->getHand(kPathHand)->getNumberOfRunningActions(), 0u);
}

// The opening voice plays at once, outside the voice channel; one analytics report.
TEST_F(BlowBalloonsBuild, OpensWithItsVoiceAndReportsItsScreen) {
    open();
    const auto p = plays();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].file, "lets blow some baloon.mp3");
    EXPECT_FALSE(p[0].loop);
    EXPECT_EQ(callsOf("sendScreen").size(), 1u);
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"Willowmere Festoon Almanac : phase_2\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_TRUE(dispatcherOn());
}

// Music on: effects at 1.0 and music at 0.15; off: music at 0, effects left alone.
TEST_F(BlowBalloonsBuild, MusicVolumeFollowsTheMusicSwitch) {
    struct Case {
        int music;
        float effects, musicVolume;
    };
    // The starting volumes are picked to tell a set value from an untouched one. Music at 0.7
    // matches neither expected result, so the scene must have changed it, while effects still at
    // 0.4 with music off show that they were left alone.
    for (const Case& c : {Case{1, 1.0f, 0.15f}, Case{0, 0.4f, 0.0f}}) {
        SCOPED_TRACE("music " + std::to_string(c.music));
        // The switch has to be set before open(), because the volumes are checked straight after
        // the scene is built.
        music = c.music;
        audio()->setEffectsVolume(0.4f);
        audio()->setBackgroundMusicVolume(0.7f);
        open();
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.effects);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.musicVolume);
    }
}

// The back key does nothing, before and after the keyboard listener is on.
TEST_F(BlowBalloonsBuild, TheBackKeyDoesNothing) {
    open();
    // Counted after opening, so the opening voice is included and any further play would come from
    // the back key.
    const size_t before = plays().size();
    backKey();
    // The wait gives the keyboard listener time to come on, so the second press tests the enabled
    // state.
    advance(1.5);
    EXPECT_TRUE(s->getKeyListener()->isEnabled());
    backKey();
    frames(2);
    EXPECT_EQ(plays().size(), before);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(screen<phase_2>(), s);
}

// The level button: the click and the bounce, every sound kept, the dispatcher off; 0.3 s
// later the interstitial and a 0.1 s fade to the level select. The music volume stays at
// 0.15 there, and nothing of the scene is left.
TEST_F(BlowBalloonsBuild, TheLevelButtonLeavesWithTheSoundsPlaying) {
    music = 1;
    open();
    advance(1.0);
    // The opening voice's id is taken before the tap, to show below that this same sound is still
    // playing after the click.
    const unsigned voice = plays()[0].id;
    const double tTap = now();
    tapNode(s->getLevelButton());
    EXPECT_EQ(playedFiles().back(), "other button.mp3");
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
    EXPECT_FALSE(dispatcherOn());
    EXPECT_GT(s->getLevelButton()->getNumberOfRunningActions(), 0u);  // the tap bounce
    // The win check must stop as soon as the player leaves, or it could still run during the 0.3 s
    // before the fade.
    EXPECT_FALSE(s->isScheduled(schedule_selector(phase_2::check_last_parti)));

    const double tFade = untilTransition<eng::TransitionFade>(1.0);
    EXPECT_NEAR(tFade - tTap, 0.3, 2.5 / 60);
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - tTap, 0.3, 1.5 / 60);
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.1);
    // The balloon scene is destroyed once the fade ends, so the pointer is dropped before
    // settling.
    s = nullptr;
    ASSERT_TRUE(settle());
    ASSERT_NE(screen<Level_screen>(), nullptr);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.15f);
    expectOnlyRunningSceneAlive();
}

// vocal_main draws from the random source, modulo 7.
TEST_F(BlowBalloonsBuild, PraiseVoicesFollowTheRandomDraw) {
    open();
    const char* voices[] = {"Amaizing.mp3",
                            "hey that color is so nice.mp3",
                            "I love this one.mp3",
                            "I love this shape.mp3",
                            "terrific.mp3",
                            "my house will look colorfull now.mp3",
                            "I always love baloon.mp3"};
    for (uint32_t r : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 4294967295u}) {
        SCOPED_TRACE("draw " + std::to_string(r));
        // One value is scripted for each call, so the voice depends on this draw alone.
        eng::Random::script({r});
        s->vocal_main();
        EXPECT_EQ(playedFiles().back(), voices[r % 7]);
    }
}

// Values outside the tables leave the hook hand where it is and the burst at the origin.
class HintProbe : public phase_2 {
  public:
    BASESCREEN_FACTORY(HintProbe)
    void set(int group, int wire) {
        // hintGroup selects where wire_indication_pos puts the hook hand, and hangWire where
        // ballon_paricals puts the burst.
        hintGroup = group;
        hangWire = wire;
    }

  protected:
    HintProbe() = default;
};

// Groups run from 1 to 6 and wires from 0 to 2. The pairs try values just past both ends, such as
// group 0 with wire 3 and group 7 with wire -1, and each call must leave its default place
// unchanged.
TEST_F(BlowBalloonsBuild, IndexesOutsideTheTablesAreIgnored) {
    runScene(HintProbe::createScene());
    auto* probe = screen<HintProbe>();
    ASSERT_NE(probe, nullptr);
    // No time is stepped in this test, so the hand's bob cannot move it and the positions can be
    // compared exactly.
    const eng::Vec2 hook = probe->getHand(kHookHand)->getPosition();
    for (const auto& [group, wire] : {std::pair{0, 3}, std::pair{7, -1}, std::pair{-1, 7}}) {
        probe->set(group, wire);
        probe->wire_indication_pos();
        EXPECT_EQ(probe->getHand(kHookHand)->getPosition(), hook);
        probe->ballon_paricals();
        EXPECT_EQ(probe->getHangParticle()->getPosition(), eng::Vec2::ZERO);
    }
    // The last valid group and wire, set after the bad ones, show that both methods still work and
    // that the upper ends of the tables are included.
    probe->set(6, 2);
    probe->wire_indication_pos();
    EXPECT_EQ(probe->getHand(kHookHand)->getPosition(), eng::Vec2(945, 310));
    probe->ballon_paricals();
    EXPECT_EQ(probe->getHangParticle()->getPosition(), eng::Vec2(900, 384));
}

}  // namespace
