/*
 * Tests the engine's containers: the C-level _geArray and _geCArray, GEArray and GESet. The checks
 * cover capacity growth, element order, deep copies and how each add, remove, replace and release
 * changes the elements' retain counts. A stack GEObject starts with a retain count of 1, and every
 * array or set slot adds one more. The array fixture pops the autorelease pool after each test, so
 * objects made with create() are released then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GESet.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"
#include "tests/engine/base/TrackedObject.h"

using namespace ge;
using testsupport::TrackedObject;

namespace {

class ArrayTest : public ::testing::Test {
protected:
    void TearDown() override { GEPoolManager::sharedPoolManager()->pop(); }
    // Filled by each TrackedObject with its name when it is destroyed, in destruction order.
    std::vector<std::string> destroyed;
};

} // namespace

TEST_F(ArrayTest, CapacityStartsAtOneAndDoubles)
{
    // Even with 0 asked for, the capacity starts at 1.
    _geArray* arr = geArrayNew(0);
    EXPECT_EQ(arr->max, 1u);
    GEObject object;
    std::vector<unsigned int> capacities;
    for (int i = 0; i < 3; i++) {
        // The capacity doubles when an append finds the array full: the first append fits in 1,
        // the second grows it to 2, and the third grows it to 4.
        geArrayAppendObjectWithResize(arr, &object);
        capacities.push_back(arr->max);
    }
    EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 2, 4}));
    // The count is the object's own 1 plus one retain for each of the three appends.
    EXPECT_EQ(object.retainCount(), 4u);
    geArrayRemoveAllObjects(arr);
    EXPECT_EQ(object.retainCount(), 1u);
    geArrayFree(arr);
    // geArrayFree also sets the caller's pointer to null.
    EXPECT_EQ(arr, nullptr);
}

TEST_F(ArrayTest, RemovalHonoursTheReleaseFlagAndOnlyTheFirstOccurrence)
{
    GEArray* array = GEArray::create();
    GEObject a, b;
    array->addObject(&a);
    array->addObject(&b);
    array->addObject(&a);
    EXPECT_EQ(a.retainCount(), 3u);

    // Only the first a is removed, and with false it is not released, so its count stays 3 and the
    // second a moves to index 1.
    array->removeObject(&a, false);
    EXPECT_EQ(a.retainCount(), 3u);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), &b);
    EXPECT_EQ(array->objectAtIndex(1), &a);

    array->removeObject(&a, true);
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(array->indexOfObject(&a), GE_INVALID_INDEX);
    EXPECT_FALSE(array->containsObject(&a));
    a.release(); // balance the reference left behind by the flag-false removal
    array->removeAllObjects();
}

TEST_F(ArrayTest, RemoveAllReleasesLastFirst)
{
    auto* array = new GEArray();
    for (const char* name : {"a", "b", "c"}) {
        auto* object = new TrackedObject(name, &destroyed);
        array->addObject(object);
        // After this release, the array's retain is the only one left, so removeAllObjects
        // destroys each object.
        object->release();
    }
    array->removeAllObjects();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c", "b", "a"}));
    array->release();
}

TEST_F(ArrayTest, InsertAndReplaceKeepOrderAndReferences)
{
    GEArray* array = GEArray::create();
    GEObject a, b, c, d;
    array->addObject(&a);
    array->addObject(&c);
    // Inserting at 1 puts b between a and c; inserting at 3, which equals the count, appends d.
    array->insertObject(&b, 1);
    array->insertObject(&d, 3);
    EXPECT_EQ(std::vector<GEObject*>(array->begin(), array->end()), (std::vector<GEObject*>{&a, &b, &c, &d}));

    GEObject e;
    // Replacing releases b, bringing it back to 1, and retains e, bringing it to 2.
    array->replaceObjectAtIndex(1, &e);
    EXPECT_EQ(std::vector<GEObject*>(array->begin(), array->end()), (std::vector<GEObject*>{&a, &e, &c, &d}));
    EXPECT_EQ(b.retainCount(), 1u);
    EXPECT_EQ(e.retainCount(), 2u);
    array->removeAllObjects();
}

TEST_F(ArrayTest, CreateWithNullTerminatedListAndDeepCopy)
{
    // A list holding only the terminator gives nullptr, not an empty array.
    EXPECT_EQ(GEArray::create(static_cast<GEObject*>(nullptr)), nullptr);

    GEArray* source = GEArray::create(GEString::create("one"), GEString::create("two"), GEInteger::create(3),
                                      static_cast<GEObject*>(nullptr));
    ASSERT_NE(source, nullptr);
    // The deep copy holds new objects, each retained only by the copy.
    GEArray* copy = GEArray::createWithArray(source);
    ASSERT_EQ(copy->count(), 3u);
    for (unsigned int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_NE(copy->objectAtIndex(i), source->objectAtIndex(i));
        EXPECT_EQ(copy->objectAtIndex(i)->retainCount(), 1u);
    }
    EXPECT_TRUE(copy->objectAtIndex(1)->isEqual(source->objectAtIndex(1)));
    // Number boxes copy too, so a deep copy never holds nulls.
    EXPECT_EQ(geDynamicCast<GEInteger>(copy->objectAtIndex(2))->getValue(), 3);
}

TEST_F(ArrayTest, DeepCopyLeavesOutElementsThatCannotCopy)
{
    // A plain GEObject cannot be copied and is left out of the copy, so "b" moves up to index 1.
    GEArray* source = GEArray::create();
    GEObject plain;
    source->addObject(GEString::create("a"));
    source->addObject(&plain);
    source->addObject(GEString::create("b"));
    GEArray* copy = GEArray::createWithArray(source);
    ASSERT_EQ(copy->count(), 2u);
    EXPECT_STREQ(geDynamicCast<GEString>(copy->objectAtIndex(1))->getCString(), "b");
    // Drops the source's retain on the stack object plain before it goes out of scope.
    source->removeAllObjects();
}

TEST(CArray, AppendKeepsRoomAndRemoveKeepsOrder)
{
    // The array grows when an append fills it, not when it overflows: with a capacity of 2, the
    // second append takes it to 4. It holds raw pointers and retains nothing.
    _geCArray* arr = geCArrayNew(2);
    int x, y, z;
    geCArrayAppendValue(arr, &x);
    EXPECT_EQ(arr->max, 2u);
    geCArrayAppendValue(arr, &y);
    EXPECT_EQ(arr->num, 2u);
    EXPECT_EQ(arr->max, 4u);
    geCArrayAppendValue(arr, &z);
    // Removing y shifts z down, so the order is kept.
    geCArrayRemoveValue(arr, &y);
    ASSERT_EQ(arr->num, 2u);
    EXPECT_EQ(arr->arr[0], &x);
    EXPECT_EQ(arr->arr[1], &z);
    EXPECT_FALSE(geCArrayContainsValue(arr, &y));
    // Removing a value that is not there changes nothing.
    geCArrayRemoveValue(arr, &y);
    EXPECT_EQ(arr->num, 2u);
    geCArrayFree(arr);
}

TEST(GESet, MembersAreUniqueRetainedOnceAndOrderedByAddress)
{
    auto* set = new GESet();
    std::vector<GEObject*> objects;
    for (int i = 0; i < 5; i++)
        objects.push_back(new GEObject());
    // The objects are added in reverse order, and adding objects[0] again is ignored, so the set
    // holds one retain on each member.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        set->addObject(*it);
    set->addObject(objects[0]);
    EXPECT_EQ(set->count(), 5);
    EXPECT_EQ(objects[0]->retainCount(), 2u);

    // Iteration follows member addresses, not the order in which they were added.
    std::vector<GEObject*> iterated(set->begin(), set->end());
    std::vector<GEObject*> sorted = objects;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(iterated, sorted);

    // The copy retains every member once more, so objects[0] reaches 3.
    GESet* copy = set->copy();
    EXPECT_EQ(objects[0]->retainCount(), 3u);
    copy->release();

    // Only the first removal releases objects[0]; the second finds nothing, leaving its count at
    // 1.
    set->removeObject(objects[0]);
    set->removeObject(objects[0]);
    EXPECT_EQ(objects[0]->retainCount(), 1u);
    EXPECT_FALSE(set->containsObject(objects[0]));
    set->release();
    // After the set's release each object is back at 1, and it is then freed by its own release.
    for (GEObject* object : objects) {
        EXPECT_EQ(object->retainCount(), 1u);
        object->release();
    }
}
