// Claiming, swallowing, per-listener and global switches, cancellation.
#include "tests/engine/input/InputFixture.h"

namespace eng::testing {
namespace {

using TouchClaim = InputFixture;

TEST_F(TouchClaim, OnlyClaimingListenersGetMovesAndEnd) {
    // The claiming node lies below, so its began also shows that a declined touch moves on to the
    // next listener.
    listen(node(root(), "claims", 0), true);
    listen(node(root(), "declines", 1), false);
    began();
    moved();
    ended();
    EXPECT_EQ(take(), (Lines{"declines:began", "claims:began", "claims:moved", "claims:ended"}));
    moved();  // the touch is over
    EXPECT_TRUE(log().empty());
}

// One combination of claiming and swallowing for the upper listener, with the log it should lead
// to.
struct SwallowCase {
    const char* name;
    bool topClaims, topSwallows;
    Lines expected;
};
// Found by GoogleTest through its name and used to print the case in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const SwallowCase& c, std::ostream* os) { *os << c.name; }

class Swallow : public InputFixture, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(Swallow, StopsAClaimedTouchGoingFurther) {
    // The lower listener claims whatever reaches it, so its presence in the log shows whether the
    // upper one let the touch through.
    listen(node(root(), "bottom", 0), true);
    listen(node(root(), "top", 1), GetParam().topClaims, GetParam().topSwallows);
    began();
    ended();
    EXPECT_EQ(take(), GetParam().expected);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Swallow,
    ::testing::Values(
        SwallowCase{"ClaimedAndSwallowed", true, true, {"top:began", "top:ended"}},
        SwallowCase{"ClaimedNotSwallowed", true, false,
                    {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        // Swallowing applies to claimed touches only.
        SwallowCase{"DeclinedSwallower", false, true, {"top:began", "bottom:began", "bottom:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchClaim, TouchesWithDifferentIdsAreClaimedSeparately) {
    Node* left = node(root(), "left");
    auto* l = EventListenerTouchOneByOne::create();
    // Claims by position: touch 1 at x 50 is taken, touch 2 at x 150 is declined.
    l->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 100; };
    l->onTouchEnded = [this](Touch* t, Event*) { log().push_back("ended " + std::to_string(t->getID())); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, left);
    began(1, {50, 0});
    began(2, {150, 0});
    // The touches end in the opposite order, so an end matched to the wrong id would log 2 or come
    // at the wrong moment.
    ended(2);
    ended(1);
    EXPECT_EQ(take(), (Lines{"ended 1"}));
}

TEST_F(TouchClaim, TouchReportsLocationsAndDelta) {
    Vec2 start, previous, location, delta, inView;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Runs for both moves and overwrites the values, so the checks see those of the second move.
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        delta = t->getDelta();
        inView = t->getLocationInView();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node(root(), "n"));
    // The two points are passed separately: the design location first, then the view location with
    // y from the top, here 1024 - 20 = 1004.
    dispatcher().dispatchTouch(TouchPhase::Began, 3, {10, 20}, {10, 1004});
    dispatcher().dispatchTouch(TouchPhase::Moved, 3, {15, 25}, {15, 999});
    dispatcher().dispatchTouch(TouchPhase::Moved, 3, {18, 21}, {18, 1003});
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(15, 25));
    EXPECT_EQ(location, Vec2(18, 21));
    // The delta is measured from the previous point and not from the start: (18 - 15, 21 - 25) =
    // (3, -4).
    EXPECT_EQ(delta, Vec2(3, -4));
    EXPECT_EQ(inView, Vec2(18, 1003));
}

TEST_F(TouchClaim, DisabledListenerLosesEventsButKeepsItsClaim) {
    auto* l = listen(node(root(), "n"), true);
    began();
    // The switch stops delivery but leaves the claim alone, so the touch goes on once the listener
    // is enabled again.
    l->setEnabled(false);
    moved();
    moved();
    EXPECT_EQ(take(), (Lines{"n:began"}));
    l->setEnabled(true);
    moved();
    ended();
    // A single move here shows that the two sent while the listener was off were dropped.
    EXPECT_EQ(take(), (Lines{"n:moved", "n:ended"}));
}

TEST_F(TouchClaim, ListenerDisabledAtBeganNeverGetsThatTouch) {
    auto* l = listen(node(root(), "n"), true);
    // Off at the press means no chance to claim, and a claim cannot be gained later in the same
    // touch.
    l->setEnabled(false);
    began();
    l->setEnabled(true);
    moved();
    ended();
    EXPECT_TRUE(log().empty());
    tap(1);
    EXPECT_EQ(take(), (Lines{"n:began", "n:ended"}));
}

TEST_F(TouchClaim, DisabledClaimantMissesTheEndThatComesWhileOff) {
    auto* l = listen(node(root(), "n"), true);
    began();
    l->setEnabled(false);
    // The touch ends for the dispatcher even though its claimant is not told, so the claim is gone
    // when the listener comes back on.
    ended();
    l->setEnabled(true);
    // With no touch down under this id, the move and the end have nowhere to go.
    moved();
    ended();
    EXPECT_EQ(take(), (Lines{"n:began"}));
}

TEST_F(TouchClaim, GlobalSwitchOffLosesEventsInsteadOfQueueing) {
    listen(node(root(), "n"), true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log().push_back("key"); };
    // The key listener shares the test so that keys are shown to obey the same switch as touches.
    dispatcher().addEventListenerWithSceneGraphPriority(keys, root());
    dispatcher().setEnabled(false);
    began();
    moved();
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    dispatcher().setEnabled(true);
    EXPECT_TRUE(log().empty());
    moved();  // the touch began while off: nobody claimed it
    ended();
    EXPECT_TRUE(log().empty());
    // No record of the touch remains, so a later press with id 0 starts afresh.
    EXPECT_EQ(dispatcher().getActiveTouch(0), nullptr);
}

TEST_F(TouchClaim, EndWhileSwitchedOffEndsTheClaimSilently) {
    listen(node(root(), "n"), true);
    began();
    dispatcher().setEnabled(false);
    // No handler is called, but the dispatcher still closes the touch. If it stayed open, the tap
    // below would first log "n:cancelled".
    ended();
    dispatcher().setEnabled(true);
    EXPECT_EQ(dispatcher().getActiveTouch(0), nullptr);
    tap();  // the same id again: a fresh touch, no stale cancel
    EXPECT_EQ(take(), (Lines{"n:began", "n:began", "n:ended"}));
}

TEST_F(TouchClaim, HandlerSwitchingInputOffStopsTheCurrentTouch) {
    listen(node(root(), "below", 0), true);
    auto* top = listen(node(root(), "top", 1), true);
    top->onTouchBegan = [this](Touch*, Event*) {
        // The dispatcher checks its switch between listeners too. Neither node swallows, so
        // without that check the touch would go on to the lower one.
        dispatcher().setEnabled(false);
        return true;
    };
    began();
    // This end comes while input is off, so the upper node's claim closes without its recorder
    // logging anything.
    ended();
    dispatcher().setEnabled(true);
    EXPECT_TRUE(log().empty());
}

TEST_F(TouchClaim, CancelGoesToOnTouchCancelledOnly) {
    auto* withCancel = listen(node(root(), "a", 0), true);
    auto* withoutCancel = listen(node(root(), "b", 1), true);
    // Takes the handler away from the upper node while its claim stays possible, so both ways of
    // meeting a cancel appear in one dispatch.
    withoutCancel->onTouchCancelled = nullptr;
    (void)withCancel;
    began();
    cancelled();
    moved();
    // After the cancel neither node holds a claim, so the late move and end add nothing to the
    // log.
    ended();
    // Without onTouchCancelled the claim just ends: a cancel never counts as a release.
    EXPECT_EQ(take(), (Lines{"b:began", "a:began", "a:cancelled"}));
}

TEST_F(TouchClaim, PressOnAnIdStillDownCancelsTheStaleTouch) {
    listen(node(root(), "n"), true);
    began(4);
    // A second press with no end between them: the old touch is cancelled first, then the new one
    // is offered, so the listener sees balanced pairs.
    began(4);
    ended(4);
    EXPECT_EQ(take(), (Lines{"n:began", "n:cancelled", "n:began", "n:ended"}));
}

TEST_F(TouchClaim, StopPropagationEndsTheOffer) {
    listen(node(root(), "below", 0), false);
    auto* top = listen(node(root(), "top", 1), false);
    top->onTouchBegan = [this](Touch*, Event* e) {
        log().push_back("top:began");
        // The handler neither claims nor swallows, so stopping the event is what keeps it from the
        // lower node.
        e->stopPropagation();
        return false;
    };
    began();
    EXPECT_EQ(take(), (Lines{"top:began"}));
}

TEST_F(TouchClaim, CurrentTargetIsTheListenersNode) {
    Node* n = node(root(), "n");
    Node* seen = nullptr;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event* e) {
        seen = e->getCurrentTarget();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    began();
    EXPECT_EQ(seen, n);
}

TEST_F(TouchClaim, ListenerWithoutBeganClaimsNothing) {
    auto* l = listen(node(root(), "n"), true);
    // The recorder's move and end handlers are still set, but without onTouchBegan there is no way
    // to claim, so they are not reached.
    l->onTouchBegan = nullptr;
    began();
    moved();
    ended();
    EXPECT_TRUE(log().empty());
}

TEST_F(TouchClaim, RegistrationIsRefusedForNullsAndDuplicates) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the old one must be put back before the test returns.
    LogSink old = setLogSink([&](const LogLine& line) {
        if (line.priority == LogPriority::Error) errors.push_back(line.text);
    });
    auto* l = recorder("n");
    // A refused registration leaves the listener free, which is why the fixed-priority call
    // further down can still succeed with it.
    dispatcher().addEventListenerWithSceneGraphPriority(l, nullptr);
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, root());
    dispatcher().addEventListenerWithFixedPriority(nullptr, 1);
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    dispatcher().addEventListenerWithSceneGraphPriority(l, root());  // already registered
    setLogSink(old);
    // Five calls, four errors: three for a null node or listener and one for the listener that was
    // already registered.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(dispatcher().getListenerCount(EventListener::Type::TouchOneByOne), 1u);
    began();
    EXPECT_EQ(take(), (Lines{"n:began"}));  // once, as the fixed-priority listener
}

}  // namespace
}  // namespace eng::testing
