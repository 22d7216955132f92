/*
 * Checks the matrix stack. It starts with 30 slots and grows by 50, and every pushed matrix
 * survives growth and comes back in reverse order. A push whose argument points into the storage
 * being grown still copies the right matrix. Popping an empty stack is ignored with one log line,
 * and release leaves a zeroed stack that can be initialised again. Each fixture test gets a fresh
 * stack from SetUp, and TearDown releases it.
 */
#include "engine/math/kmMatrixStack.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// Builds a translation by (n, -n, 2n); the tests read n back from mat[12] and 2n from mat[14], so
// each slot shows which push filled it.
kmMat4 numbered(float n)
{
    kmMat4 m;
    kmMat4Translation(&m, n, -n, 2 * n);
    return m;
}

class kmMatrixStackTest : public testing::Test {
protected:
    // ASSERT here stops the test before its body if initialisation fails, so no test body runs on
    // an unusable stack.
    void SetUp() override { ASSERT_TRUE(km_mat4_stack_initialize(&stack)); }
    void TearDown() override { km_mat4_stack_release(&stack); }
    km_mat4_stack stack;
};

TEST_F(kmMatrixStackTest, GrowsBy50AndKeepsEveryMatrix)
{
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    // The push that fills the storage grows it at once.
    struct Growth {
        int pushes;
        int capacity;
    };
    // Each pair is a cumulative push count and the capacity expected then: 30 at 29 pushes, 80
    // once the 30th push fills the 30 slots, 130 once the 80th fills 80, and no change at 79 or
    // 100.
    const Growth growth[] = {{29, 30}, {30, 80}, {79, 80}, {80, 130}, {100, 130}};
    int pushed = 0;
    for (const Growth& g : growth) {
        for (; pushed < g.pushes; ++pushed) {
            kmMat4 m = numbered(static_cast<float>(pushed));
            km_mat4_stack_push(&stack, &m);
        }
        SCOPED_TRACE(g.pushes);
        EXPECT_EQ(stack.item_count, g.pushes);
        EXPECT_EQ(stack.capacity, g.capacity);
        // top points at the last filled slot, stack + item_count - 1, so after 100 pushes it is
        // stack + 99.
        EXPECT_EQ(stack.top, stack.stack + g.pushes - 1);
    }

    // Popping from 99 down to 0 must return matrix i at each step, which shows that both growths
    // carried every earlier slot into the new storage.
    for (int i = 99; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_NE(stack.top, nullptr);
        EXPECT_EQ(stack.top->mat[12], static_cast<float>(i));
        EXPECT_EQ(stack.top->mat[14], static_cast<float>(2 * i));
        km_mat4_stack_pop(&stack);
    }
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.capacity, 130); // never shrinks
}

TEST_F(kmMatrixStackTest, PushingTheTopAcrossAGrowthCopiesIt)
{
    // The argument points into the storage that the push reallocates.
    kmMat4 first = numbered(7);
    // From the second push on, the argument is stack.top itself; the 30th and 80th pushes grow the
    // storage while that pointer refers to the old block, so all 85 slots reading 7 shows the copy
    // survived both growths.
    for (int i = 0; i < 85; ++i)
        km_mat4_stack_push(&stack, i == 0 ? &first : stack.top);
    EXPECT_EQ(stack.capacity, 130);
    for (int i = 0; i < 85; ++i)
        EXPECT_EQ(stack.stack[i].mat[12], 7.0f) << "slot " << i;
}

TEST_F(kmMatrixStackTest, PopOnEmptyStackIsIgnoredAndReportedOnce)
{
    testsupport::LogCapture log;
    kmMat4 m = numbered(3);
    km_mat4_stack_push(&stack, &m);
    km_mat4_stack_pop(&stack);
    EXPECT_TRUE(log.err().empty());

    // Three pops on an empty stack leave count and top unchanged, and the log below holds one
    // line, not three.
    km_mat4_stack_pop(&stack);
    km_mat4_stack_pop(&stack);
    km_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);
    const std::string message = "km_mat4_stack_pop: pop on an empty matrix stack ignored\n";
    EXPECT_EQ(log.err(), message);

    // The stack still works normally: the next push lands in the first slot.
    kmMat4 next = numbered(5);
    km_mat4_stack_push(&stack, &next);
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_EQ(stack.top, stack.stack);
    EXPECT_EQ(stack.top->mat[12], 5.0f);
}

TEST(kmMatrixStackRelease, ReleaseLeavesAnEmptyStackThatCanBeReinitialised)
{
    km_mat4_stack stack;
    ASSERT_TRUE(km_mat4_stack_initialize(&stack));
    kmMat4 m = numbered(1);
    km_mat4_stack_push(&stack, &m);
    // Release sets all four fields to zero or null, so a second release finds nothing to free and
    // initialize starts over at capacity 30.
    km_mat4_stack_release(&stack);
    EXPECT_EQ(stack.stack, nullptr);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.item_count, 0);
    km_mat4_stack_release(&stack); // twice is harmless

    ASSERT_TRUE(km_mat4_stack_initialize(&stack));
    EXPECT_EQ(stack.capacity, 30);
    km_mat4_stack_release(&stack);
}

} // namespace
