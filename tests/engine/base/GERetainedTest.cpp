#include <gtest/gtest.h>

#include <utility>

#include "engine/base/GERetained.h"
#include "tests/engine/base/TrackedObject.h"

using ge::GERetained;
using testsupport::TrackedObject;

namespace {

class RetainedTest : public ::testing::Test {
protected:
    // A new object whose one reference belongs to the test.
    TrackedObject* make(const char* name) { return new TrackedObject(name, &destroyed); }

    std::vector<std::string> destroyed;
};

} // namespace

TEST_F(RetainedTest, SettingRetainsAndResettingOrDestroyingReleases)
{
    TrackedObject* a = make("a");
    {
        GERetained<TrackedObject> handle;
        handle.set(a);
        EXPECT_EQ(a->retainCount(), 2u);
        EXPECT_EQ(handle.get(), a);

        handle.reset();
        EXPECT_EQ(a->retainCount(), 1u);
        EXPECT_EQ(handle.get(), nullptr);

        handle.set(a);
    }
    EXPECT_EQ(a->retainCount(), 1u) << "the handle's destruction releases what it holds";
    a->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
}

TEST_F(RetainedTest, SettingWhatItHoldsOrAnotherObjectKeepsCountsRight)
{
    // The last reference to `a` is the handle's: setting `a` again must not free it in between.
    GERetained<TrackedObject> handle = GERetained<TrackedObject>::adopt(make("a"));
    TrackedObject* a = handle.get();
    handle.set(a);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(a->retainCount(), 1u);

    // Replacing releases the old object only after the new one is held.
    TrackedObject* b = make("b");
    handle.set(b);
    b->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"a"});
    EXPECT_EQ(handle->retainCount(), 1u);
    handle.set(nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RetainedTest, CopiesCountAndMovesHandTheReferenceOver)
{
    GERetained<TrackedObject> first = GERetained<TrackedObject>::adopt(make("a"));
    TrackedObject* a = first;
    ASSERT_EQ(a->retainCount(), 1u) << "adopting takes over the caller's reference without counting";

    GERetained<TrackedObject> copy = first;
    EXPECT_EQ(a->retainCount(), 2u);

    GERetained<TrackedObject> moved = std::move(first);
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_EQ(first.get(), nullptr);

    GERetained<TrackedObject> other = GERetained<TrackedObject>::adopt(make("b"));
    other = std::move(moved); // releases b, takes a's reference over
    EXPECT_EQ(destroyed, std::vector<std::string>{"b"});
    EXPECT_EQ(a->retainCount(), 2u);

    GERetained<TrackedObject>& alias = other;
    other = alias; // assigning a handle to itself keeps the object
    copy.reset();
    EXPECT_EQ(a->retainCount(), 1u);
    other.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "a"}));
}
