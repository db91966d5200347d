// Sets and rounds: the set starts, the round starts with the order tables, the round and
// set ends, the set-complete celebration, the passage to the next set and the replay.
#include "engine/core/Sprite.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/phase_9.h"
#include "games/target/phase_9_Tables.h"
#include "toolkit/ScreenRatio.h"

using namespace phase_9_tables;

namespace {

constexpr double kIdleAfterSetStart = 5.5;
constexpr double kRoundAfterSetStart = 3.0;
constexpr double kSqueakAfterPop = 0.2;
constexpr double kIdleInRound = 5.5;
constexpr double kNextRound = 3.0;
constexpr double kCelebrationEvery = 0.5;
constexpr double kAfterCelebration = 3.0;
constexpr double kRoundAfterPassage = 3.0;
constexpr double kTouchAfterPassage = 6.0;
constexpr double kIdleAfterReplay = 1.0;
constexpr int kSetCompleteZ = 20;

// What a set's start member does besides arming its first round.
struct SetStartRow {
    bool idles;       // arms ideal_animation at 5.5 s first
    bool showsLives;  // shows the three lives
};
// One row for each set, in set order.
constexpr SetStartRow kSetStarts[kSets] = {
    {true, false}, {false, false}, {false, false}, {false, false}, {true, true},
};

}  // namespace

// Takes a set from 1 to 5, unchecked. Each set has its own members because a timer is known by the
// member it calls. The last row has no celebration or passage, so a caller that may get set 5 must
// test for null, as setEnd does.
const phase_9::SetMembers& phase_9::membersOf(int set) {
    static constexpr SetMembers kMembers[kSets] = {
        {&phase_9::scalecomplet, &phase_9::work_one, &phase_9::pahse9_partical,
         &phase_9::touchflase1},
        {&phase_9::scalecomplet1, &phase_9::work_one1, &phase_9::pahse9_partical1,
         &phase_9::touchflase2},
        {&phase_9::scalecomplet2, &phase_9::work_one2, &phase_9::pahse9_partical2,
         &phase_9::touchflase3},
        {&phase_9::scalecomplet3, &phase_9::work_one3, &phase_9::pahse9_partical3,
         &phase_9::touchflase4},
        {&phase_9::scalecomplet4, &phase_9::work_one4, nullptr, nullptr},
    };
    return kMembers[set - 1];
}

// --- set starts ---------------------------------------------------------------------------

void phase_9::startSet(int set) {
    const SetStartRow& row = kSetStarts[set - 1];
    if (row.idles) arm(&phase_9::ideal_animation, kIdleAfterSetStart);
    if (row.showsLives) showLives();
    arm(membersOf(set).round, kRoundAfterSetStart);
}

void phase_9::scalecomplet(float) {
    startSet(1);
}
void phase_9::scalecomplet1(float) {
    startSet(2);
}
void phase_9::scalecomplet2(float) {
    startSet(3);
}
void phase_9::scalecomplet3(float) {
    startSet(4);
}
void phase_9::scalecomplet4(float) {
    startSet(5);
}

// --- round starts -------------------------------------------------------------------------

void phase_9::roundStart(int set) {
    // Has to come first, since it would also cancel the timers armed below. It is what ends the
    // repeating celebration timer of the set before.
    unscheduleAllCallbacks();
    // The counter holds the number of the round in play: it goes from 0 to 1 at a set's first
    // round, and the tables are read with one less. A finished set at 4 becomes 5 and arms
    // nothing.
    const int32_t round = ++roundCounters[set - 1];
    // A finished set stays finished.
    if (round > kRounds) return;
    const int* order = kOrders[set - 1][round - 1];
    for (int mouse = 1; mouse <= kMice; ++mouse) {
        const MouseMembers& members = membersOfMouse(mouse);
        // The order number is both the delay in seconds and the step at which the mouse must be
        // tapped. With a row of 3, 1, 4, 2, mouse 2 pops up at 1 s, squeaks at 1.2 s and is the
        // first to tap.
        arm(members.popUp, order[mouse - 1]);
        arm(members.squeak, order[mouse - 1] + kSqueakAfterPop);
    }
    arm(&phase_9::ideal_animation, kIdleInRound);
    arm(&phase_9::exter_img_scale1, kArmDelays[set - 1][round - 1]);
    // A fresh copy for each round, which also overwrites any kMissMark left from the round before.
    for (int k = 0; k < kMice; ++k) orderNumbers[k] = order[k];
    // The other flags are not touched, so they must already be 0 for step 1 to be the single one
    // waiting.
    stepFlags[0] = 1;
}

void phase_9::work_one(float) {
    roundStart(1);
}
void phase_9::work_one1(float) {
    roundStart(2);
}
void phase_9::work_one2(float) {
    roundStart(3);
}
void phase_9::work_one3(float) {
    roundStart(4);
}
void phase_9::work_one4(float) {
    roundStart(5);
}

// --- round and set ends -------------------------------------------------------------------

void phase_9::roundEnd(int set) {
    // A delay of 0 still goes through the timer, so the targets keep their size until the current
    // call has finished.
    arm(&phase_9::exter_img_scale, 0);
    arm(membersOf(set).round, kNextRound);
}

void phase_9::setEnd(int set) {
    // The value 4 lies outside the range currentSet looks for, so a replay can no longer pick this
    // set.
    roundCounters[set - 1] = kSetFinished;
    const SetMembers& members = membersOf(set);
    if (members.celebration) {
        // Set before the timer starts, so its first tick finds the request. Counted from the set's
        // end, the particle comes at 0.5 s, the passage at 3.5 s and the next round at 6.5 s.
        particleOnce = 1;
        schedule(static_cast<eng::SEL_SCHEDULE>(members.celebration), kCelebrationEvery);
    }
    arm(&phase_9::exter_img_scale, 0);
}

void phase_9::celebrateSet(int set) {
    // Later ticks must stop here: each would otherwise re-arm the 3 s passage every 0.5 s, and it
    // would never come due.
    if (particleOnce != 1) return;
    particleOnce = 0;
    setCompleteParticle =
        addParticle("Complete_Particle.plist", scaled(kSetCompleteParticle), kSetCompleteZ);
    arm(&phase_9::careater3move, kAfterCelebration);
    arm(membersOf(set).passage, kAfterCelebration);
}

void phase_9::pahse9_partical(float) {
    celebrateSet(1);
}
void phase_9::pahse9_partical1(float) {
    celebrateSet(2);
}
void phase_9::pahse9_partical2(float) {
    celebrateSet(3);
}
void phase_9::pahse9_partical3(float) {
    celebrateSet(4);
}

void phase_9::careater3move(float) {
    // The pointer is null until a first celebration has made its particle.
    if (setCompleteParticle) setCompleteParticle->setPosition(scaled(kSetCompleteParked));
}

void phase_9::passageFrom(int set) {
    progressBar->setPercentage(0);
    progressStep = 1;
    // The array counts from 0, so index set - 1 is the finished set and index set the next one.
    // From set 2, label 2 goes, label 3 appears and work_one2 is armed. Set 5 has no next entry
    // and must not be passed.
    setLabels[set - 1]->setScale(0);
    setLabels[set]->setScale(ScreenRatio::R());
    showLives();
    missCount = 0;
    // Goes straight to the round start, without the next set's start member.
    arm(membersOf(set + 1).round, kRoundAfterPassage);
    arm(&phase_9::touchture, kTouchAfterPassage);
}

void phase_9::touchflase1(float) {
    passageFrom(1);
}
void phase_9::touchflase2(float) {
    passageFrom(2);
}
void phase_9::touchflase3(float) {
    passageFrom(3);
}
void phase_9::touchflase4(float) {
    passageFrom(4);
}

// --- replay -------------------------------------------------------------------------------

int phase_9::currentSet() const {
    // Counters of 4, 2, 0, 0, 0 give set 2; between two sets, as with 4, 0, 0, 0, 0, the result is
    // 0.
    for (int set = 1; set <= kSets; ++set) {
        const int32_t counter = roundCounters[set - 1];
        if (counter >= 1 && counter <= kRounds) return set;
    }
    return 0;
}

// The set in play goes back to waiting and starts again from its round 1; the other sets,
// the set labels and the mice's clothes are left as they are.
void phase_9::replayRestart() {
    // Read before the counter is cleared below, as afterwards the set could no longer be found.
    const int set = currentSet();
    if (set == 0) return;
    progressStep = 1;
    progressBar->setPercentage(0);
    arm(&phase_9::ideal_animation, kIdleAfterReplay);
    // roundStart raises just the first flag, so one left from the interrupted round would stay set
    // beside it.
    stepFlags.fill(0);
    // The next round start adds 1 first, so 0 here leads to round 1.
    roundCounters[set - 1] = 0;
    arm(membersOf(set).start, 0);
}
