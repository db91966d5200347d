#include <set>
#include <string>
#include <vector>

#include "CupcakeKit.h"

namespace {

using namespace cupcake_test;
using eng::AudioEvent;

class CupCakeVoiceTest : public CupcakeFixture {
protected:
    // The voices the scene can ask for, praise included.
    static const std::set<std::string>& voices() {
        static const std::set<std::string> all = {
            kOpeningVoice,
            "add some flour into the bowl.mp3",
            "add some sugar into the bowl.mp3",
            "pick the egg and crack it into a bowl.mp3",
            "bit the mixture properly.mp3",
            kMouldVoice,
            kBagVoice,
            kOtherCupVoice,
            kOpenVoice,
        };
        return all;
    }
    static const std::set<std::string>& praise() {
        static const std::set<std::string> all = {
            "thats perfect.mp3",     "thats splended.mp3", "great.mp3",
            "great job.mp3",         "excellent.mp3",      "thats beautiful.mp3",
            "thats suprer nice.mp3",
        };
        return all;
    }
    std::vector<AudioEvent> voicePlays() const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : events(AudioEvent::Kind::PlayEffect))
            if (voices().count(e.file) || praise().count(e.file)) out.push_back(e);
        return out;
    }
};

// One voice at a time on the toolkit's channel: a request within 2 s of the voice that
// took it is dropped without a sound, and the stages never wait for a voice. Played from the
// start to the oven with the child's moves at fixed times; each request in order.
TEST_F(CupCakeVoiceTest, RequestsWhileTheTwoSecondChannelIsTakenAreDropped) {
    open();
    playToMoulds();
    dropMould(0, 0);  // 1.5 s after the mould voice
    advance(0.5);     // then 2.6 s after it
    dropMould(1, 1);  // the bag's voice follows 0.5 s after the praise
    untilIdle(view->getPipingBag());
    advance(0.5);  // the first fill's voice comes 2.6 s after the praise
    fill(0);
    snapBag(1);
    tapNode(view->getPipingBag());
    ASSERT_TRUE(stepUntil([this] { return view->getOvenGroup()->getPositionX() == 0; }, 4));
    frames(2);

    struct Request {
        const char* step;
        const char* voice;  // "praise": any of the seven
        bool played;
    };
    const Request requests[] = {
        {"opening, 1 s", kOpeningVoice, true},
        {"flour comes, 4 s", "add some flour into the bowl.mp3", true},
        {"sugar comes, 2.7 s later", "add some sugar into the bowl.mp3", true},
        {"egg comes, 4 s later", "pick the egg and crack it into a bowl.mp3", true},
        {"mixer comes 1.7 s after the egg's voice", "bit the mixture properly.mp3", false},
        {"moulds", kMouldVoice, true},
        {"first mould, 1.5 s later", "praise", false},
        {"second mould, 2.6 s after the moulds' voice", "praise", true},
        {"bag comes, 0.5 s after the praise", kBagVoice, false},
        {"first fill, 2.6 s after the praise", kOtherCupVoice, true},
        {"oven", kOpenVoice, true},
    };
    std::vector<std::string> expected;
    for (const Request& r : requests)
        if (r.played) expected.push_back(r.voice);
    std::vector<std::string> heard;
    std::vector<double> times;
    for (const AudioEvent& e : voicePlays()) {
        heard.push_back(praise().count(e.file) ? "praise" : e.file);
        times.push_back(e.time);
    }
    EXPECT_EQ(heard, expected);
    // Each voice played took the channel at least 2 s after the one before.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 2.0 - 1e-9);
    for (const Request& r : requests) {
        if (!r.played && std::string(r.voice) != "praise") {
            EXPECT_TRUE(effectsOf(r.voice).empty()) << r.step;
        }
    }
}

// A voice is cut only by the next voice the channel takes, not by the sounds of the stage.
TEST_F(CupCakeVoiceTest, AVoiceTheChannelTakesCutsThePreviousVoice) {
    open();
    untilFirstTool();
    const unsigned opening = effectsOf(kOpeningVoice).at(0).id;
    const unsigned flour = effectsOf("add some flour into the bowl.mp3").at(0).id;
    EXPECT_NEAR(stopTimeOf(opening) - t0, 4.0, 1.5 * frame());
    dragToBowl(kFlour);
    EXPECT_TRUE(audio()->isEffectPlaying(flour));
}

}  // namespace
