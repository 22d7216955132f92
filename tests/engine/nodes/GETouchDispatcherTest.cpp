/*
 * Tests the director's touch dispatcher through recording delegates that append to the fixture's
 * log, targeted ones as name.phase#id and standard ones as name.phase[id], so each test compares
 * the log with the expected delivery. Parameter tables cover the order targeted handlers are asked
 * in, handlers that join while a finger is down, and registration changes made during a dispatch.
 * The fixed tests cover claiming, swallowing, turning dispatch off, and callbacks that change
 * registrations. While a dispatch runs the dispatcher reports itself locked and queues
 * registration changes, which take effect when the dispatch ends.
 */
#include "engine/nodes/GETouchDispatcher.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GETouchHandler.h"
#include "tests/engine/nodes/TouchTestSupport.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using namespace enginetest;
using namespace testsupport;

namespace {

using Log = std::vector<std::string>;

class TouchDispatcherTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base setup must run first so the director exists before its dispatcher is read.
        EngineTest::SetUp();
        dispatcher = director->getTouchDispatcher();
    }

    // Registers a new recording delegate as a targeted handler; claims decides whether it claims a
    // touch at began, and swallows whether a claimed touch is hidden from every later handler, as
    // the tests below show.
    RecordingTouchDelegate* targeted(const std::string& name, int priority, bool swallows = false, bool claims = true)
    {
        RecordingTouchDelegate* delegate = RecordingTouchDelegate::create(name, &log, claims);
        dispatcher->addTargetedDelegate(delegate, priority, swallows);
        return delegate;
    }
    RecordingTouchDelegate* standard(const std::string& name, int priority = 0)
    {
        // Standard handlers take no claims flag: they get the touches no targeted handler
        // swallowed.
        RecordingTouchDelegate* delegate = RecordingTouchDelegate::create(name, &log);
        dispatcher->addStandardDelegate(delegate, priority);
        return delegate;
    }
    // began, moved and ended of one touch, each as its own event.
    void tap(GETouch* touch)
    {
        // Each phase is its own call with a one-touch set and no event.
        dispatcher->touchesBegan(setOf({touch}), nullptr);
        dispatcher->touchesMoved(setOf({touch}), nullptr);
        dispatcher->touchesEnded(setOf({touch}), nullptr);
    }
    std::vector<int> targetedPriorities() const
    {
        // Priorities in the dispatcher's list order, so the result shows both the registered
        // priorities and their order.
        std::vector<int> priorities;
        for (GEObject* handler : *dispatcher->getTargetedHandlers())
            priorities.push_back(static_cast<GETouchHandler*>(handler)->getPriority());
        return priorities;
    }

    GETouchDispatcher* dispatcher = nullptr;
    Log log;
};

// --- Order --------------------------------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> handlers; // added in this order
    // Names in the order they must be asked at began, without the .began#0 suffix.
    std::vector<std::string> asked;
};

class TouchDispatcherOrderTest : public TouchDispatcherTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(TouchDispatcherOrderTest, TargetedHandlersAreAskedByAscendingPriorityNewestFirstAmongEquals)
{
    // None of them claims, so the walk asks every handler.
    for (const auto& [name, priority] : GetParam().handlers)
        targeted(name, priority, false, false);
    dispatcher->touchesBegan(setOf({makeTouch(0)}), nullptr);
    std::vector<std::string> expected;
    for (const std::string& name : GetParam().asked)
        expected.push_back(name + ".began#0");
    EXPECT_EQ(log, expected);
}

// Ascending priority; among equals the newest comes first. In Mixed a(1), b(-1), c(0), d(-1) are
// asked d, b, c, a: d before b because d was added later.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchDispatcherOrderTest,
    testing::Values(OrderCase{"MenuBeforeTwoHandlersAtZero", {{"first0", 0}, {"menu", -128}, {"second0", 0}},
                              {"menu", "second0", "first0"}},
                    OrderCase{"AllEqualNewestFirst", {{"a", 5}, {"b", 5}, {"c", 5}}, {"c", "b", "a"}},
                    OrderCase{"Mixed", {{"a", 1}, {"b", -1}, {"c", 0}, {"d", -1}}, {"d", "b", "c", "a"}},
                    OrderCase{"ExtremePriorities", {{"max", INT_MAX}, {"min", INT_MIN}}, {"min", "max"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(TouchDispatcherTest, ADelegateAddedAgainKeepsItsFirstHandler)
{
    RecordingTouchDelegate* a = targeted("a", 5);
    // A second registration of the same delegate is ignored: the handler keeps priority 5 and does
    // not swallow.
    dispatcher->addTargetedDelegate(a, -10, true);
    ASSERT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(targetedPriorities(), std::vector<int>{5});
    EXPECT_FALSE(static_cast<GETargetedTouchHandler*>(dispatcher->findHandler(a))->isSwallowsTouches());
}

// --- Claiming and swallowing --------------------------------------------------------------------

TEST_F(TouchDispatcherTest, ASwallowingClaimerHidesTheTouchFromEveryLaterHandlerInAllPhases)
{
    // Claims and swallows at priority -1, so it is asked before later.
    targeted("first", -1, /*swallows*/ true, /*claims*/ true);
    targeted("later", 0);
    standard("std");
    tap(makeTouch(2));
    // later and std never appear, in any phase.
    EXPECT_EQ(log, (Log{"first.began#2", "first.moved#2", "first.ended#2"}));
}

TEST_F(TouchDispatcherTest, ASwallowingHandlerThatDoesNotClaimDoesNotStopTheWalk)
{
    // Swallowing only applies to a claimed touch; this handler does not claim, so it is asked at
    // began only and the later handlers get every phase.
    targeted("swallower", -1, /*swallows*/ true, /*claims*/ false);
    targeted("later", 0);
    standard("std");
    tap(makeTouch(1));
    EXPECT_EQ(log, (Log{"swallower.began#1", "later.began#1", "std.began[1]", "later.moved#1", "std.moved[1]",
                        "later.ended#1", "std.ended[1]"}));
}

TEST_F(TouchDispatcherTest, ANonSwallowingClaimerSharesTheTouchWithStandardHandlers)
{
    targeted("claimer", 0, /*swallows*/ false, /*claims*/ true);
    standard("std");
    // The claim does not swallow, so the standard handler gets each phase too, right after the
    // targeted one.
    tap(makeTouch(3));
    // Targeted handlers always come before the standard ones.
    EXPECT_EQ(log, (Log{"claimer.began#3", "std.began[3]", "claimer.moved#3", "std.moved[3]", "claimer.ended#3",
                        "std.ended[3]"}));
}

TEST_F(TouchDispatcherTest, ATouchNotClaimedAtItsBeginningNeverReachesTargetedHandlersLater)
{
    RecordingTouchDelegate* picky = targeted("picky", 0, false, false);
    GETouch* touch = makeTouch(0);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    // Claims are decided at began only: picky did not claim touch 0 then, so setting the flag now
    // brings it neither moved nor cancelled.
    picky->claims = true;
    dispatcher->touchesMoved(setOf({touch}), nullptr);
    dispatcher->touchesCancelled(setOf({touch}), nullptr);
    EXPECT_EQ(log, Log{"picky.began#0"});
}

TEST_F(TouchDispatcherTest, StandardHandlersGetOnlyTheTouchesNoTargetedHandlerSwallowed)
{
    RecordingTouchDelegate* swallower = targeted("swallower", 0, true, false);
    GETouch* kept = makeTouch(4);
    // Claims only touch 4; the set is walked by address, so the test cares about who, not when.
    swallower->onBegan = [&](GETouch* touch) { swallower->claims = touch == kept; };
    standard("std");
    // Both touches begin in one event; the swallower is asked for each and claims, and so
    // swallows, only touch 4.
    dispatcher->touchesBegan(setOf({makeTouch(1), kept}), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "std.began[1]"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "swallower.began#4"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "swallower.began#1"), 1);
    // The standard handler comes after the targeted walk, and its entry has touch 1 only.
    EXPECT_EQ(log.back(), "std.began[1]");
}

TEST_F(TouchDispatcherTest, WithDispatchingOffNothingIsCalledAndClaimsStay)
{
    RecordingTouchDelegate* a = targeted("a", 0);
    GETouch* touch = makeTouch(0);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    // With dispatch off, ended reaches no one and the claim made at began stays on the handler.
    dispatcher->setDispatchEvents(false);
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    auto* handler = static_cast<GETargetedTouchHandler*>(dispatcher->findHandler(a));
    EXPECT_TRUE(handler->getClaimedTouches()->containsObject(touch));
    dispatcher->setDispatchEvents(true);
    // Once dispatch is on again, ended is delivered and the claim is dropped.
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    EXPECT_EQ(log, (Log{"a.began#0", "a.ended#0"}));
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0);
}

TEST_F(TouchDispatcherTest, RemovingADelegateDropsItsClaimedTouches)
{
    RecordingTouchDelegate* a = targeted("a", 0);
    GETouch* touch = makeTouch(0);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    // Removal outside a dispatch takes effect at once, and touch 0's claim goes with the handler.
    dispatcher->removeDelegate(a);
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    EXPECT_EQ(log, Log{"a.began#0"});
}

// --- Registration changes during a dispatch -----------------------------------------------------

TEST_F(TouchDispatcherTest, AHandlerRemovingItselfStaysUntilTheEventHasGoneEverywhere)
{
    RecordingTouchDelegate* first = targeted("first", -1);
    targeted("second", 0);
    first->onEnded = [&](GETouch*) {
        // Removed inside its own ended call: the dispatcher is locked, so the handler stays listed
        // until second has had the event too.
        dispatcher->removeDelegate(first);
        EXPECT_TRUE(dispatcher->isLocked());
        EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 2u);
    };
    GETouch* touch = makeTouch(0);
    tap(touch);
    // The dispatch is over and the queued removal has been applied.
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(dispatcher->findHandler(first), nullptr);
    EXPECT_EQ(log.back(), "second.ended#0");
}

TEST_F(TouchDispatcherTest, AHandlerAddedDuringADispatchJoinsForTheNextEvent)
{
    RecordingTouchDelegate* first = targeted("first", 0);
    RecordingTouchDelegate* late = RecordingTouchDelegate::create("late", &log);
    // Queued while locked: late is not asked for this touch.
    first->onBegan = [&](GETouch*) { dispatcher->addTargetedDelegate(late, -5, false); };
    dispatcher->touchesBegan(setOf({makeTouch(0)}), nullptr);
    EXPECT_EQ(log, Log{"first.began#0"});
    log.clear();
    first->onBegan = nullptr;
    dispatcher->touchesBegan(setOf({makeTouch(1)}), nullptr);
    // On the next event late, at -5, is asked before first at 0.
    EXPECT_EQ(log, (Log{"late.began#1", "first.began#1"}));
}

// A touch belongs to the handlers that were there when it began. A handler that comes in while a
// finger is down (the next screen's, registered between two events of the touch or from inside a
// handler) gets none of the rest of that touch, of either kind; the next touch reaches it.
struct LateHandlerCase {
    const char* name;
    bool standardHandler;
    bool addedFromInsideAHandler;
    int lastPhase; // kGETouchEnded or kGETouchCancelled
};

class TouchDispatcherLateHandlerTest : public TouchDispatcherTest, public testing::WithParamInterface<LateHandlerCase> {};

TEST_P(TouchDispatcherLateHandlerTest, AHandlerAddedWhileAFingerIsDownNeverGetsThatTouch)
{
    const LateHandlerCase& c = GetParam();
    RecordingTouchDelegate* first = targeted("first", 0, /*swallows*/ false, /*claims*/ true);
    RecordingTouchDelegate* late = RecordingTouchDelegate::create("late", &log);
    // At -10 and swallowing, a targeted late handler would be asked before first and would take
    // the touch, so any late entry in the log would show it.
    auto addLate = [&] {
        if (c.standardHandler)
            dispatcher->addStandardDelegate(late, 0);
        else
            dispatcher->addTargetedDelegate(late, -10, true);
    };
    GETouch* down = makeTouch(0);
    if (c.addedFromInsideAHandler)
        first->onBegan = [&](GETouch*) { addLate(); };
    // first claims touch 0 without swallowing, so it keeps getting that touch's phases.
    dispatcher->touchesBegan(setOf({down}), nullptr);
    first->onBegan = nullptr;
    if (!c.addedFromInsideAHandler)
        addLate();
    // In both cases late is registered before moved is sent.
    ASSERT_NE(dispatcher->findHandler(late), nullptr);
    dispatcher->touchesMoved(setOf({down}), nullptr);
    if (c.lastPhase == kGETouchEnded)
        dispatcher->touchesEnded(setOf({down}), nullptr);
    else
        dispatcher->touchesCancelled(setOf({down}), nullptr);
    for (const std::string& entry : log)
        EXPECT_EQ(entry.rfind("late.", 0), std::string::npos) << entry;
    EXPECT_EQ(log.back(), c.lastPhase == kGETouchEnded ? "first.ended#0" : "first.cancelled#0");

    // The next finger is the new handler's from its beginning.
    log.clear();
    // Touch 1 begins after late joined, so late gets its began and its ended.
    tap(makeTouch(1));
    const std::string began = c.standardHandler ? "late.began[1]" : "late.began#1";
    const std::string ended = c.standardHandler ? "late.ended[1]" : "late.ended#1";
    EXPECT_NE(std::find(log.begin(), log.end(), began), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), ended), log.end());
}

// Covers both kinds of handler, both ways of joining and both last phases.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchDispatcherLateHandlerTest,
    testing::Values(LateHandlerCase{"StandardBetweenEventsEnded", true, false, kGETouchEnded},
                    LateHandlerCase{"StandardBetweenEventsCancelled", true, false, kGETouchCancelled},
                    LateHandlerCase{"StandardFromInsideAHandler", true, true, kGETouchEnded},
                    LateHandlerCase{"TargetedBetweenEvents", false, false, kGETouchEnded},
                    LateHandlerCase{"TargetedFromInsideAHandler", false, true, kGETouchCancelled}),
    [](const testing::TestParamInfo<LateHandlerCase>& info) { return std::string(info.param.name); });

// A standard handler that changes its registration while a finger is down keeps following it.
TEST_F(TouchDispatcherTest, AStandardHandlerAddedAgainDuringADispatchKeepsItsTouches)
{
    RecordingTouchDelegate* watcher = standard("watcher");
    watcher->onBegan = nullptr;
    // first does not claim; it is there only to run the hook during began.
    RecordingTouchDelegate* first = targeted("first", 0, /*swallows*/ false, /*claims*/ false);
    first->onBegan = [&](GETouch*) {
        dispatcher->removeDelegate(watcher);
        // Removed and added again at priority 3 while locked: the queued pair leaves watcher
        // registered, and it still gets this touch's began and later its ended.
        dispatcher->addStandardDelegate(watcher, 3);
    };
    GETouch* touch = makeTouch(0);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    first->onBegan = nullptr;
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    EXPECT_EQ(log, (Log{"first.began#0", "watcher.began[0]", "watcher.ended[0]"}));
}

struct QueuedChangeCase {
    const char* name;
    // Run from inside the first handler's began call.
    std::function<void(GETouchDispatcher*, RecordingTouchDelegate* first, RecordingTouchDelegate* other)> change;
    // Targeted priorities in list order after the dispatch has ended.
    std::vector<int> prioritiesAfter;
};

class TouchDispatcherQueuedChangeTest : public TouchDispatcherTest,
                                        public testing::WithParamInterface<QueuedChangeCase> {};

TEST_P(TouchDispatcherQueuedChangeTest, ChangesMadeDuringADispatchEndAsIfMadeOneByOne)
{
    RecordingTouchDelegate* first = targeted("first", 0);
    RecordingTouchDelegate* other = RecordingTouchDelegate::create("other", &log);
    // The change runs while the dispatcher is locked, so every call in it is queued.
    first->onBegan = [&](GETouch*) { GetParam().change(dispatcher, first, other); };
    dispatcher->touchesBegan(setOf({makeTouch(0)}), nullptr);
    // The dispatch has ended and the queue has been applied.
    EXPECT_FALSE(dispatcher->isLocked());
    EXPECT_EQ(targetedPriorities(), GetParam().prioritiesAfter);
}

// Each case must end as if its calls ran in order with nothing locked:
// AddThenRemoveOfANewDelegateAddsNothing leaves only first at 0, and RemoveAllThenAdd leaves only
// other at 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchDispatcherQueuedChangeTest,
    testing::Values(
        // A priority change is a removal followed by an addition: the new priority counts.
        QueuedChangeCase{"PriorityChange",
                         [](GETouchDispatcher* d, RecordingTouchDelegate* first, RecordingTouchDelegate*) {
                             d->removeDelegate(first);
                             d->addTargetedDelegate(first, 7, true);
                         },
                         {7}},
        QueuedChangeCase{"AddThenRemoveOfANewDelegateAddsNothing",
                         [](GETouchDispatcher* d, RecordingTouchDelegate*, RecordingTouchDelegate* other) {
                             d->addTargetedDelegate(other, 3, false);
                             d->removeDelegate(other);
                         },
                         {0}},
        // The queued addition is a no-op (the delegate is there), the removal must still happen.
        QueuedChangeCase{"AddThenRemoveOfARegisteredDelegateRemovesIt",
                         [](GETouchDispatcher* d, RecordingTouchDelegate* first, RecordingTouchDelegate*) {
                             d->addTargetedDelegate(first, 3, false);
                             d->removeDelegate(first);
                         },
                         {}},
        QueuedChangeCase{"RemoveAllThenAdd",
                         [](GETouchDispatcher* d, RecordingTouchDelegate*, RecordingTouchDelegate* other) {
                             d->removeAllDelegates();
                             d->addTargetedDelegate(other, 2, false);
                         },
                         {2}},
        QueuedChangeCase{"AddThenRemoveAll",
                         [](GETouchDispatcher* d, RecordingTouchDelegate*, RecordingTouchDelegate* other) {
                             d->addTargetedDelegate(other, 2, false);
                             d->removeAllDelegates();
                         },
                         {}}),
    [](const testing::TestParamInfo<QueuedChangeCase>& info) { return std::string(info.param.name); });

TEST_F(TouchDispatcherTest, APriorityChangeDuringBeganKeepsTheClaimedTouch)
{
    RecordingTouchDelegate* first = targeted("first", 0, /*swallows*/ false);
    first->onBegan = [&](GETouch*) {
        dispatcher->removeDelegate(first);
        // Removing and re-adding first during its own began moves it to -20 and makes it swallow.
        dispatcher->addTargetedDelegate(first, -20, true);
    };
    GETouch* touch = makeTouch(0);
    dispatcher->touchesBegan(setOf({touch}), nullptr);
    first->onBegan = nullptr;
    // findHandler returns the handler first has once the queued changes are applied.
    auto* handler = static_cast<GETargetedTouchHandler*>(dispatcher->findHandler(first));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), -20);
    EXPECT_TRUE(handler->isSwallowsTouches());
    // The finger that was down during the change still ends at the delegate.
    dispatcher->touchesEnded(setOf({touch}), nullptr);
    EXPECT_EQ(log, (Log{"first.began#0", "first.ended#0"}));
    // ended also removes touch 0 from the handler's claimed set.
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0);
}

TEST_F(TouchDispatcherTest, FindHandlerSeesAQueuedAddition)
{
    RecordingTouchDelegate* first = targeted("first", 0);
    RecordingTouchDelegate* other = RecordingTouchDelegate::create("other", &log);
    GETouchHandler* seen = nullptr;
    first->onBegan = [&](GETouch*) {
        // Queued, since first's began is still running.
        dispatcher->addStandardDelegate(other, 0);
        // findHandler already returns the handler for the queued addition.
        seen = dispatcher->findHandler(other);
    };
    dispatcher->touchesBegan(setOf({makeTouch(0)}), nullptr);
    ASSERT_NE(seen, nullptr);
    // The same handler object is the one registered after the dispatch.
    EXPECT_EQ(dispatcher->findHandler(other), seen);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 1u);
}

TEST_F(TouchDispatcherTest, HandlersNeedADelegateThatIsAnObject)
{
    struct PlainDelegate : GETouchDelegate {
    } plain;
    testsupport::LogCapture capture;
    // plain is a GETouchDelegate but not a GEObject, so the dispatcher refuses it and writes an
    // error naming GEObject.
    dispatcher->addTargetedDelegate(&plain, 0, false);
    // A null delegate is ignored, for both adding and removing.
    dispatcher->addTargetedDelegate(nullptr, 0, false);
    dispatcher->removeDelegate(nullptr);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_NE(capture.err().find("GEObject"), std::string::npos);
}

} // namespace
