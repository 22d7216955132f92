/*
 * Checks how the keypad dispatcher owns its delegates through handlers. Each addDelegate call
 * wraps the delegate in a new handler that retains it, so a delegate added twice gets two handlers
 * and two extra retains. Each removeDelegate drops only the earliest remaining handler for that
 * delegate. Null delegates and delegates that are not GEObjects are refused, with an error that
 * names GEKeypadHandler. Retain counts are read after the autorelease pool drains, so only the
 * dispatcher's and the test's own references remain.
 */
#include "engine/nodes/GEKeypadDispatcher.h"

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// Also a GEObject, so it is reference counted and a handler can retain it; a new one starts at
// count 1, owned by the test.
class KeyHandler : public GEObject, public GEKeypadDelegate {};

// Not reference counted: a handler could not keep it alive.
class PlainDelegate : public GEKeypadDelegate {};

class KeypadDispatcherTest : public testing::Test {
protected:
    ~KeypadDispatcherTest() override { GEPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KeypadDispatcherTest, ADelegateAddedTwiceHasTwoHandlersAndOneRemoveTakesTheFirst)
{
    auto* dispatcher = new GEKeypadDispatcher();
    auto* a = new KeyHandler();
    auto* b = new KeyHandler();
    dispatcher->addDelegate(a);
    dispatcher->addDelegate(b);
    dispatcher->addDelegate(a);
    // Drains the autoreleased handlers, leaving the dispatcher's retains, so a's count is 1 for
    // the test plus 2 for its handlers, which makes 3.
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(dispatcher->handlerCountForDelegate(a), 2u);
    EXPECT_EQ(a->retainCount(), 3u);

    // Only the first of a's handlers goes, so the list changes from a, b, a to b, a.
    dispatcher->removeDelegate(a);
    ASSERT_EQ(dispatcher->getDelegates()->count(), 2u);
    auto delegateAt = [&](unsigned int i) {
        return static_cast<GEKeypadHandler*>(dispatcher->getDelegates()->objectAtIndex(i))->getDelegate();
    };
    EXPECT_EQ(delegateAt(0), static_cast<GEKeypadDelegate*>(b));
    EXPECT_EQ(delegateAt(1), static_cast<GEKeypadDelegate*>(a));
    EXPECT_EQ(a->retainCount(), 2u);

    dispatcher->removeDelegate(a);
    dispatcher->removeDelegate(a); // no handler left: nothing
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(dispatcher->handlerCountForDelegate(a), 0u);

    // b's handler is the last one the dispatcher holds, so releasing it leaves b with only the
    // test's reference.
    dispatcher->release(); // releases b's handler
    EXPECT_EQ(b->retainCount(), 1u);
    a->release();
    b->release();
}

TEST_F(KeypadDispatcherTest, NullAndNonObjectDelegatesAreRefused)
{
    testsupport::LogCapture capture;
    auto* dispatcher = new GEKeypadDispatcher();
    PlainDelegate plain;
    dispatcher->addDelegate(nullptr);
    dispatcher->addDelegate(&plain);
    dispatcher->removeDelegate(nullptr);
    dispatcher->removeDelegate(&plain);
    EXPECT_EQ(dispatcher->getDelegates()->count(), 0u);
    EXPECT_EQ(GEKeypadHandler::handlerWithDelegate(&plain), nullptr);
    EXPECT_NE(capture.err().find("GEKeypadHandler"), std::string::npos);
    dispatcher->release();
}

// A handler keeps its delegate alive for as long as it lives: made autoreleased, it holds the
// delegate until the pool drains; held by the dispatcher, until the dispatcher lets it go.
TEST_F(KeypadDispatcherTest, AHandlerHoldsItsDelegateForItsLife)
{
    auto* delegate = new KeyHandler();
    GEPoolManager::sharedPoolManager()->push();
    // The handler is autoreleased into the pool just pushed and retains the delegate, which takes
    // its count from 1 to 2.
    GEKeypadHandler* handler = GEKeypadHandler::handlerWithDelegate(delegate);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getDelegate(), static_cast<GEKeypadDelegate*>(delegate));
    EXPECT_EQ(delegate->retainCount(), 2u);
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(delegate->retainCount(), 1u) << "the drained handler let its delegate go";

    auto* dispatcher = new GEKeypadDispatcher();
    dispatcher->addDelegate(delegate);
    // Drains the handler that addDelegate autoreleased; the dispatcher's retain keeps that handler
    // alive.
    GEPoolManager::sharedPoolManager()->pop();
    delegate->release();
    // The dispatcher's handler is now the delegate's only owner.
    ASSERT_EQ(dispatcher->handlerCountForDelegate(delegate), 1u);
    EXPECT_EQ(delegate->retainCount(), 1u);
    auto* held = static_cast<GEKeypadHandler*>(dispatcher->getDelegates()->objectAtIndex(0));
    EXPECT_EQ(held->getDelegate(), static_cast<GEKeypadDelegate*>(delegate));
    dispatcher->release();
}

} // namespace
