#include "engine/math/kmMatrixStack.h"

#include <climits>
#include <cstdlib>

#include "host/system/Log.h"

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kCapacityIncrement = 50;

// Adds kCapacityIncrement slots, keeping the contents and re-aiming top at the same slot.
bool growStack(km_mat4_stack* stack)
{
    if (stack->capacity > INT_MAX / static_cast<int>(sizeof(kmMat4)) - kCapacityIncrement)
        return false;
    const int newCapacity = stack->capacity + kCapacityIncrement;
    void* grown = std::realloc(stack->stack, static_cast<size_t>(newCapacity) * sizeof(kmMat4));
    if (!grown)
        return false;
    stack->stack = static_cast<kmMat4*>(grown);
    stack->capacity = newCapacity;
    stack->top = stack->item_count > 0 ? stack->stack + (stack->item_count - 1) : nullptr;
    return true;
}

} // namespace

bool km_mat4_stack_initialize(km_mat4_stack* stack)
{
    stack->item_count = 0;
    stack->top = nullptr;
    stack->underflow_logged = false;
    stack->stack = static_cast<kmMat4*>(std::malloc(kInitialCapacity * sizeof(kmMat4)));
    stack->capacity = stack->stack ? kInitialCapacity : 0;
    if (!stack->stack) {
        host::platformLog("km_mat4_stack_initialize: cannot allocate the matrix stack");
        return false;
    }
    return true;
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* in)
{
    // Copy first: in may be the current top, which a reallocation would move.
    const kmMat4 matrix = *in;

    // Normally a free slot is always there (the previous push grew the storage when it filled
    // it); this catches a growth that failed earlier or a stack without storage.
    if (stack->item_count >= stack->capacity && !growStack(stack)) {
        host::platformLog("km_mat4_stack_push: cannot grow the matrix stack beyond %d matrices",
                          stack->capacity);
        return;
    }

    stack->stack[stack->item_count] = matrix;
    stack->top = stack->stack + stack->item_count;
    ++stack->item_count;

    // A failure here is retried by the next push.
    if (stack->item_count == stack->capacity)
        growStack(stack);
}

void km_mat4_stack_pop(km_mat4_stack* stack)
{
    if (stack->item_count <= 0) {
        // An unmatched pop: keep the stack as it is instead of moving top below the storage.
        if (!stack->underflow_logged) {
            host::platformLog("km_mat4_stack_pop: pop on an empty matrix stack ignored");
            stack->underflow_logged = true;
        }
        return;
    }
    --stack->item_count;
    stack->top = stack->item_count > 0 ? stack->stack + (stack->item_count - 1) : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack)
{
    std::free(stack->stack);
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}
