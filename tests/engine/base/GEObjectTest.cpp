/*
 * Tests reference counting and the autorelease pools. The PoolTest fixture purges the pool manager
 * before and after each test and pushes one pool, so every test starts with exactly one current
 * pool. Each TrackedObject appends its name to `destroyed` when it dies, which lets the tests
 * check which objects were freed and in what order. The cases cover object ids and starting
 * counts, autorelease accounting, release order on pop, the bottom pool, a destructor that
 * autoreleases during a clear, an object deleted while still listed, and autorelease after a
 * purge.
 */
#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEString.h"
#include "tests/engine/base/TrackedObject.h"

using namespace ge;
using testsupport::TrackedObject;

namespace {

class PoolTest : public ::testing::Test {
protected:
    // The purge clears anything left by earlier tests, and the push makes a current pool exist for
    // autorelease.
    void SetUp() override
    {
        GEPoolManager::purgePoolManager();
        GEPoolManager::sharedPoolManager()->push();
    }
    void TearDown() override { GEPoolManager::purgePoolManager(); }

    // The names of destroyed objects, in the order they died.
    std::vector<std::string> destroyed;
};

// Autoreleases a new object during its own destruction, as nodes that hand out temporaries do.
class AutoreleasingInDestructor : public GEObject {
public:
    // The log pointer is not owned and must outlive the object.
    AutoreleasingInDestructor(std::vector<std::string>* log) : m_log(log) {}
    // This destructor adds a new entry to the pool while the pool is being cleared.
    ~AutoreleasingInDestructor() override { (new TrackedObject("late", m_log))->autorelease(); }

private:
    std::vector<std::string>* m_log;
};

} // namespace

// Object ids come from one counter shared by all classes. A new object starts with a retain count
// of 1 and no pending autoreleases.
TEST(GEObject, IdsAreConsecutiveAcrossClassesAndCountsStartAtOne)
{
    GEObject* first = new GEObject();
    GEString* second = new GEString("x");
    EXPECT_EQ(second->getObjectId(), first->getObjectId() + 1);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(first->autoreleaseCount(), 0u);
    // A copy made with the copy constructor is a new object, not a second owner of the first.
    GEString third(*second);
    // The copy takes the next id and starts its own count at 1.
    EXPECT_EQ(third.getObjectId(), second->getObjectId() + 1);
    EXPECT_EQ(third.retainCount(), 1u);
    first->release();
    second->release();
}

TEST(GEObject, PlainObjectsCannotCopyAndCompareByIdentity)
{
    // copy returns null for a plain GEObject, and isEqual compares identity only.
    GEObject object;
    EXPECT_EQ(object.copy(), nullptr);
    GEObject other;
    EXPECT_TRUE(object.isEqual(&object));
    EXPECT_FALSE(object.isEqual(&other));
}

TEST_F(PoolTest, AutoreleaseKeepsTheNetCountAndPopDestroysUnretainedObjects)
{
    // autorelease leaves the retain count unchanged but records a pending release. When the pool
    // is popped, "dropped" loses its only reference, while "kept" survives on its extra retain.
    auto* kept = new TrackedObject("kept", &destroyed);
    auto* dropped = new TrackedObject("dropped", &destroyed);
    kept->autorelease();
    dropped->autorelease();
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 1u);
    kept->retain();

    // Popping the only pool clears it and releases each entry once.
    GEPoolManager::sharedPoolManager()->pop();

    EXPECT_EQ(destroyed, std::vector<std::string>{"dropped"});
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(kept->autoreleaseCount(), 0u);
    kept->release();
}

TEST_F(PoolTest, ObjectAutoreleasedTwiceLosesBothReferencesLastEntryFirst)
{
    // a reaches a count of 2 and has two entries. Releasing from the last entry first brings a to
    // 1, destroys b, and then destroys a.
    auto* a = new TrackedObject("a", &destroyed);
    auto* b = new TrackedObject("b", &destroyed);
    a->retain();
    a->autorelease();
    b->autorelease();
    a->autorelease();
    EXPECT_EQ(a->autoreleaseCount(), 2u);

    GEPoolManager::sharedPoolManager()->pop();
    // Entries are released last first: a's second entry, then b, then a's first entry.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "a"}));
}

TEST_F(PoolTest, BottomPoolIsOnlyClearedAndPushedPoolIsDestroyedOnPop)
{
    // A pushed pool is destroyed on pop. The bottom pool is only emptied and stays current.
    GEPoolManager* manager = GEPoolManager::sharedPoolManager();
    GEAutoreleasePool* bottom = manager->getCurrentPool();
    auto* inBottom = new TrackedObject("bottom", &destroyed);
    inBottom->autorelease();

    manager->push();
    EXPECT_EQ(manager->poolCount(), 2u);
    (new TrackedObject("top", &destroyed))->autorelease();
    manager->pop();

    EXPECT_EQ(destroyed, std::vector<std::string>{"top"});
    EXPECT_EQ(manager->getCurrentPool(), bottom);
    EXPECT_EQ(bottom->count(), 1u);

    // The first pop empties the bottom pool, destroying "bottom". The second pop finds it empty,
    // and one pool remains.
    manager->pop();
    manager->pop();
    EXPECT_EQ(manager->poolCount(), 1u);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"top", "bottom"}));
}

// Clearing releases "last", then the autoreleasing object, whose destructor adds "late" to the
// same pool, then "first". That object logs nothing itself.
TEST_F(PoolTest, DestructorThatAutoreleasesDuringClearDoesNotBreakTheWalk)
{
    (new TrackedObject("first", &destroyed))->autorelease();
    (new AutoreleasingInDestructor(&destroyed))->autorelease();
    (new TrackedObject("last", &destroyed))->autorelease();

    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"last", "first"}));
    // The object autoreleased during the clear survives until the next frame's clear.
    EXPECT_EQ(GEPoolManager::sharedPoolManager()->getCurrentPool()->count(), 1u);
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"last", "first", "late"}));
}

TEST_F(PoolTest, ObjectDestroyedWhileListedLeavesThePoolWithoutARelease)
{
    // The object has two references and two pool entries, yet is deleted directly. Its destruction
    // must remove both entries, leaving the pool count at 0.
    auto* object = new TrackedObject("early", &destroyed);
    object->retain();
    object->autorelease();
    object->autorelease();
    // Over-release by the owner: the pool must forget both entries instead of releasing freed memory.
    delete object;
    EXPECT_EQ(GEPoolManager::sharedPoolManager()->getCurrentPool()->count(), 0u);
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, std::vector<std::string>{"early"});
}

TEST_F(PoolTest, PurgeThenAutoreleaseMakesANewManagerAndPool)
{
    // After a purge, autorelease goes through sharedPoolManager, which builds a new manager with
    // one pool. The next purge frees what that pool holds.
    GEPoolManager::purgePoolManager();
    auto* object = new TrackedObject("x", &destroyed);
    object->autorelease();
    EXPECT_EQ(GEPoolManager::sharedPoolManager()->poolCount(), 1u);
    EXPECT_EQ(object->autoreleaseCount(), 1u);
    GEPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, std::vector<std::string>{"x"});
}
