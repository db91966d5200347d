/*
 * Plays animations on a small hero skeleton in whole frames of 1/60 s and checks which listener
 * calls come, in what order and when, and what pose they leave. The listeners set in SetUp append
 * to a log and to a parallel list of times; a test clears the log, acts, and compares it with the
 * exact list expected. run() moves the clock first, then the state, then the pose, so a call is
 * stamped with the time of the frame being played. Log lines caught by the base fixture serve the
 * tests of refused names and tracks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonJson.h"
#include "tests/skeleton/LogCapture.h"
#include "tests/skeleton/SkeletonTexts.h"

using namespace skel;

namespace {

constexpr float kFrame = 1.0f / 60;

// The hero skeleton with a state; `log` records every listener call as
// "<kind> <track> <animation>".
class AnimationStateTest : public LogCapture {
protected:
    // The base SetUp comes first so that log lines from reading the skeleton are caught too. If
    // reading fails, the ASSERT leaves SetUp early and the members after data_ stay null, which
    // TearDown has to cope with.
    void SetUp() override {
        LogCapture::SetUp();
        SkeletonJson reader;
        data_ = reader.readSkeletonData(skeltest::heroJson());
        ASSERT_NE(data_, nullptr) << reader.getError();
        skeleton_ = std::make_unique<Skeleton>(*data_);
        mixes_ = std::make_unique<AnimationStateData>(*data_);
        state_ = std::make_unique<AnimationState>(*mixes_);
        // Builds one listener per kind. The inner lambda keeps only the pointer to the kind, which
        // is fine for the string literals passed here.
        auto record = [this](const char* kind) {
            return [this, kind](TrackEntry* e) {
                log.push_back(std::string(kind) + " " + std::to_string(e->getTrackIndex()) + " " +
                              e->getAnimation().getName());
                times.push_back(elapsed_);
            };
        };
        state_->setStartListener(record("start"));
        state_->setInterruptListener(record("interrupt"));
        state_->setCompleteListener(record("complete"));
        state_->setEndListener(record("end"));
        state_->setEventListener([this](TrackEntry* e, const Event& ev) {
            log.push_back("event " + std::to_string(e->getTrackIndex()) + " " + ev.data->name);
            times.push_back(elapsed_);
        });
    }
    // Undoes SetUp in reverse: the state goes before the mixes it was built on, and both skeleton
    // and mixes go before the data. data_ is null when SetUp failed, hence the check before giving
    // up the reference.
    void TearDown() override {
        state_.reset();
        mixes_.reset();
        skeleton_.reset();
        if (data_) data_->release();
        LogCapture::TearDown();
    }

    // Steps whole frames of 1/60 s, posing the skeleton after each as a node does.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so float error in kFrame cannot lose one: 59 *
        // kFrame gives 59 frames, and 0.99 s (59.4 frames) gives 59 as well. Zero seconds plays
        // nothing.
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            // The clock moves before update() so that a listener called in this frame records the
            // frame's end time, not its start.
            elapsed_ += kFrame;
            state_->update(kFrame);
            state_->apply(*skeleton_);
            skeleton_->updateWorldTransform();
        }
    }
    Bone& arm() { return *skeleton_->findBone("arm"); }
    Slot& hand() { return *skeleton_->findSlot("hand"); }

    SkeletonData* data_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationStateData> mixes_;
    std::unique_ptr<AnimationState> state_;
    std::vector<std::string> log;
    // times[i] belongs to log[i]. A test that looks up times by log index must clear both
    // together, as clearing only the log shifts the pairs apart.
    std::vector<double> times;
    double elapsed_ = 0;
};

TEST_F(AnimationStateTest, SetAddAndClearOnTwoTracksCallListenersInOrder) {
    state_->setAnimation(0, "walk", false);                         // 1 s
    ASSERT_NE(state_->addAnimation(0, "wave", false, 0), nullptr);  // after walk
    state_->setAnimation(1, "walk", true);
    // Only the two set calls start something; the queued wave is silent until its turn comes.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0 walk", "start 1 walk"}));
    log.clear();

    run(59 * kFrame);  // 0.98 s: the event at 0.5 s on both tracks, nothing has ended
    EXPECT_EQ(log, (std::vector<std::string>{"event 0 step", "event 1 step"}));
    log.clear();

    run(kFrame);  // 1.0 s: walk ends on track 0 and hands over; track 1 loops
    // All calls of track 0 come before those of track 1, and within a track complete, then end,
    // then the start of the successor. A handover from the queue gives no interrupt, unlike a
    // replacement by setAnimation.
    EXPECT_EQ(log, (std::vector<std::string>{"complete 0 walk", "end 0 walk", "start 0 wave",
                                             "complete 1 walk"}));
    EXPECT_EQ(state_->getCurrent(0)->getAnimation().getName(), "wave");
    log.clear();

    state_->clearTrack(1);
    EXPECT_EQ(log, (std::vector<std::string>{"end 1 walk"}));
    EXPECT_EQ(state_->getCurrent(1), nullptr);
    log.clear();

    run(3.0);  // wave (3 s) completes once and holds
    // A finished one-shot with nothing queued stays current: it completes, but its end call comes
    // only when the track is cleared below.
    EXPECT_EQ(log, (std::vector<std::string>{"complete 0 wave"}));
    EXPECT_TRUE(state_->getCurrent(0)->isComplete());
    log.clear();

    state_->setAnimation(1, "raise", true);
    state_->clearTracks();
    // Clearing ends the tracks in ascending order, again without interrupt calls.
    EXPECT_EQ(log, (std::vector<std::string>{"start 1 raise", "end 0 wave", "end 1 raise"}));
    EXPECT_EQ(state_->getCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, SetAnimationReplacesAndDropsTheQueue) {
    state_->setAnimation(0, "walk", true);
    state_->addAnimation(0, "wave", false, 0);
    run(0.25);
    log.clear();
    TrackEntry* e = state_->setAnimation(0, "raise", false);
    ASSERT_NE(e, nullptr);
    // No mix is set between walk and raise, so the replaced entry ends at once, before the new one
    // starts. With a mix the end call comes later, as the mix test shows.
    EXPECT_EQ(log, (std::vector<std::string>{"interrupt 0 walk", "end 0 walk", "start 0 raise"}));
    EXPECT_EQ(e->getNext(), nullptr);
    log.clear();
    run(5);
    // The queued wave never started, so it gets no calls at all.
    EXPECT_EQ(log, (std::vector<std::string>{"complete 0 raise"}));
}

// When a queued entry starts, for each way of queueing it.
TEST_F(AnimationStateTest, QueuedEntriesStartByTheDelayRule) {
    // A positive delay counts from the start of the previous entry; zero or less means its end, or
    // the end of the loop now playing. After 1.3 s of the 1 s walk loop the next end is at 2.0 s,
    // so raise starts 0.7 s after the call. With delay -0.5 after 0.2 s it starts after 0.8 s: a
    // negative value does not move the start before the end.
    const struct {
        const char* what;
        const char* first;  // nullptr: the track is empty
        bool firstLoops;
        double playBefore;  // seconds played before the call
        float delay;
        double startsAt;  // seconds after the call
    } cases[] = {
        {"after a one-shot", "walk", false, 0.0, 0, 1.0},
        {"after the current loop", "walk", true, 1.3, 0, 0.7},
        {"one-shot already over", "walk", false, 1.5, 0, kFrame},
        {"negative delay is at the end", "walk", false, 0.2, -0.5f, 0.8},
        {"delay counts from the previous start", "wave", false, 0.0, 0.4f, 0.4},
        {"empty track waits the delay", nullptr, false, 0.0, 0.5f, 0.5},
        {"empty track, no delay", nullptr, false, 0.0, 0, 0.0},
    };
    for (const auto& c : cases) {
        state_->clearTracks();
        if (c.first) state_->setAnimation(0, c.first, c.firstLoops);
        run(c.playBefore);
        // Drops the calls made by clearTracks and by the playing before the call, so that only
        // what follows addAnimation is searched.
        log.clear();
        times.clear();
        const double calledAt = elapsed_;
        TrackEntry* e = state_->addAnimation(0, "raise", false, c.delay);
        ASSERT_NE(e, nullptr) << c.what;
        run(2.5);
        // -1 stands for "never started" and fails the lower bound in each case, since no startsAt
        // is below 0.
        double started = -1;
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == "start 0 raise") started = times[i] - calledAt;
        // Within the frame that reaches the time.
        EXPECT_GE(started, c.startsAt - 1e-4) << c.what;
        // For the empty track without delay this bound lies just under one frame, so the start
        // call has to come from addAnimation itself; a start in the first frame would be too late.
        EXPECT_LT(started, c.startsAt + kFrame - 1e-4) << c.what;
    }
}

TEST_F(AnimationStateTest, TimelinesPoseBonesAndSlots) {
    state_->setAnimation(0, "walk", false);
    run(0.5);  // the 30 degree key
    // Keys are offsets from the setup pose: the arm's setup rotation is 90, and 90 + 30 gives 120.
    // A quarter second later half of the 30 is left, giving 105.
    EXPECT_NEAR(arm().rotation, 120, 0.5);
    run(0.25);  // the eased half between 30 and 0
    EXPECT_NEAR(arm().rotation, 105, 0.5);

    state_->setAnimation(0, "wave", false);
    run(1.0);  // stepped translate still at 0; scale half way; hand_open from 1 s; colour keyed
    EXPECT_FLOAT_EQ(arm().x, 60);
    EXPECT_NEAR(arm().scaleX, 1.5, 0.02);
    ASSERT_NE(hand().getAttachment(), nullptr);
    EXPECT_EQ(hand().getAttachment()->getName(), "hand_open");
    EXPECT_FLOAT_EQ(hand().color.g, 0);
    EXPECT_NEAR(hand().color.a, 0x40 / 255.0f, 1e-6);
    run(2.0);
    EXPECT_FLOAT_EQ(arm().x, 70);
    EXPECT_FLOAT_EQ(arm().y, 25);
    // World values follow: the arm points up, so its x scale stretches along y.
    EXPECT_NEAR(arm().getWorldRotationX(), 105, 0.5);  // where walk left it: wave keys none
    EXPECT_NEAR(arm().getWorldScaleX(), 2, 1e-4);
    EXPECT_NEAR(arm().getWorldX(), 70, 1e-4);
}

TEST_F(AnimationStateTest, SetupPoseResetsBonesAndSlots) {
    state_->setAnimation(0, "wave", false);
    state_->setAnimation(1, "raise", false);
    run(3.0);
    // Makes sure the animations really moved the pose, or the resets below would pass without
    // doing anything.
    ASSERT_NE(arm().rotation, 90);
    ASSERT_NE(hand().getAttachment()->getName(), "hand");

    skeleton_->setBonesToSetupPose();
    EXPECT_FLOAT_EQ(arm().rotation, 90);
    EXPECT_FLOAT_EQ(arm().x, 60);
    EXPECT_FLOAT_EQ(arm().scaleX, 1);
    EXPECT_EQ(hand().getAttachment()->getName(), "hand_open");  // slots untouched

    skeleton_->setSlotsToSetupPose();
    EXPECT_EQ(hand().getAttachment()->getName(), "hand");
    EXPECT_NEAR(hand().color.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(hand().color.g, 1);

    run(kFrame);  // the tracks still play and pose again
    skeleton_->setToSetupPose();
    EXPECT_FLOAT_EQ(arm().rotation, 90);
    EXPECT_EQ(hand().getAttachment()->getName(), "hand");
}

TEST_F(AnimationStateTest, HigherTracksApplyAfterLowerOnes) {
    // The higher track is set first on purpose: the order of applying must follow the track index,
    // not the order of the calls.
    state_->setAnimation(1, "raise", true);  // arm at 90 + 45
    state_->setAnimation(0, "walk", true);   // arm at 90 + 0..30
    run(0.5);
    // raise overwrites what walk wrote rather than adding to it: 90 + 45 = 135, not 165.
    EXPECT_NEAR(arm().rotation, 135, 1e-3);
    state_->clearTrack(1);
    run(kFrame);
    // walk kept playing underneath and is one frame past its 30 degree key, hence the wide
    // tolerance.
    EXPECT_NEAR(arm().rotation, 120, 0.5);
}

TEST_F(AnimationStateTest, MixBlendsFromTheOldEntryAndEndsItAfterwards) {
    ASSERT_TRUE(mixes_->setMix("raise", "walk", 0.5f));
    // A mix naming an animation the skeleton lacks is refused with false.
    EXPECT_FALSE(mixes_->setMix("raise", "nothing", 0.5f));
    state_->setAnimation(0, "raise", true);
    run(kFrame);
    EXPECT_NEAR(arm().rotation, 135, 1e-3);
    log.clear();
    times.clear();
    TrackEntry* walk = state_->setAnimation(0, "walk", true);
    // With a mix the old entry is interrupted but not yet ended; it lives on as the new entry's
    // mixing-from until the blend is over.
    EXPECT_EQ(log, (std::vector<std::string>{"interrupt 0 raise", "start 0 walk"}));
    ASSERT_NE(walk->getMixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(walk->getMixDuration(), 0.5f);
    const double from = elapsed_;
    run(0.25);
    // Half way through the blend, between raise (135) and walk (about 105).
    EXPECT_GT(arm().rotation, 110);
    // walk at 0.25 s is at about 90 + 15 = 105, and half of the way from 135 to 105 is about 120.
    EXPECT_LT(arm().rotation, 130);
    run(0.3);
    EXPECT_EQ(walk->getMixingFrom(), nullptr);
    auto end = std::find(log.begin(), log.end(), "end 0 raise");
    ASSERT_NE(end, log.end());
    // The end is noticed only in a frame that reaches the mix duration, so it may come up to one
    // frame after 0.5 s.
    EXPECT_NEAR(times[end - log.begin()] - from, 0.5, kFrame + 1e-6);
}

TEST_F(AnimationStateTest, TimeScalesAndEntryListeners) {
    state_->setTimeScale(2);
    TrackEntry* e = state_->setAnimation(0, "walk", false);
    std::vector<std::string> own;
    e->setCompleteListener([&](TrackEntry*) { own.push_back("complete"); });
    e->setEndListener([&](TrackEntry*) { own.push_back("end"); });
    e->setTimeScale(0.5f);  // 2 x 0.5: real time
    // 59 frames, just short of walk's 1 s; the two frames after it pass the end.
    run(0.99);
    EXPECT_TRUE(own.empty());
    run(2 * kFrame);
    EXPECT_EQ(own, (std::vector<std::string>{"complete"}));
    // The entry's own listener runs before the state's.
    log.clear();
    state_->clearTrack(0);
    EXPECT_EQ(own, (std::vector<std::string>{"complete", "end"}));
    EXPECT_EQ(log, (std::vector<std::string>{"end 0 walk"}));
}

TEST_F(AnimationStateTest, ListenersMayChangeTheStateWhileCalled) {
    // A complete listener that starts the next animation on the same track, and one that
    // clears everything: both are safe within the update that calls them.
    int restarts = 0;
    // Both walks complete in the same update. Track 0 comes first, finds restarts at 0 and starts
    // raise; track 1 then finds 1 and clears everything, including the raise just started. The &&
    // counts only completions of walk, so restarts ends at 2.
    state_->setCompleteListener([&](TrackEntry* e) {
        if (e->getAnimation().getName() == "walk" && restarts++ == 0)
            state_->setAnimation(e->getTrackIndex(), "raise", false);
        else
            state_->clearTracks();
    });
    state_->setAnimation(0, "walk", false);
    state_->setAnimation(1, "walk", false);
    run(1.1);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(state_->getCurrent(0), nullptr);
    EXPECT_EQ(state_->getCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, UnknownNamesAndTracksAreIgnoredWithALogLine) {
    TrackEntry* walk = state_->setAnimation(0, "walk", true);
    clearLines();
    const struct {
        const char* what;
        int track;
        const char* name;
        // An unknown name is logged once, so the add after the set stays silent and the pair gives
        // 1 line; a bad track is logged by each call, giving 2.
        size_t lines;  // of a set and an add
    } cases[] = {{"unknown name", 0, "fly", 1},
                 {"negative track", -1, "walk", 2},
                 {"track too high", AnimationState::kMaxTracks, "walk", 2}};
    for (const auto& c : cases) {
        clearLines();
        EXPECT_EQ(state_->setAnimation(c.track, c.name, true), nullptr) << c.what;
        EXPECT_EQ(state_->addAnimation(c.track, c.name, true, 0), nullptr) << c.what;
        EXPECT_EQ(lines().size(), c.lines) << c.what;
    }
    // Refused calls leave both the playing entry and its queue as they were.
    EXPECT_EQ(state_->getCurrent(0), walk);
    EXPECT_EQ(walk->getNext(), nullptr);
}

TEST_F(AnimationStateTest, AMissingAnimationIsLoggedOncePerSkeletonAndName) {
    // A second state on the same mixes and skeleton data. It logs "fly" again on its own, so the
    // record of names already logged is not shared between states.
    AnimationState other(*mixes_);
    clearLines();
    for (int frame = 0; frame < 120; ++frame) {
        state_->setAnimation(1, "fly", true);
        state_->addAnimation(1, "swim", false, 0);
        other.setAnimation(0, "fly", true);
    }
    std::vector<std::string> texts;
    for (const eng::LogLine& l : lines()) texts.push_back(l.text);
    // 120 frames make 360 failing calls but only three lines, all from the first frame.
    EXPECT_EQ(texts, (std::vector<std::string>{"Animation not found: fly", "Animation not found: swim",
                                               "Animation not found: fly"}));
}

}  // namespace
