#pragma once
// A growable stack of 4x4 matrices. The storage starts with room for 30 matrices and grows by
// 50 whenever a push fills it, so there is always a free slot for the next push; it never
// shrinks. Pushing and popping allocate nothing except when the stack grows.

#include "engine/math/kmMat4.h"

struct km_mat4_stack {
    int capacity;        // matrices the storage has room for
    int item_count;      // matrices on the stack
    kmMat4* top;         // the top matrix (inside the storage), null when the stack is empty
    kmMat4* stack;       // heap storage for capacity matrices
    bool underflow_logged; // an empty-stack pop has been reported already
};

// Room for 30 matrices, none on the stack. Returns false (stack left empty, without storage)
// when the storage cannot be allocated.
bool km_mat4_stack_initialize(km_mat4_stack* stack);
// Copies *in onto the stack and makes it the top. in may point into the stack's own storage.
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* in);
// Removes the top matrix. Popping an empty stack does nothing (it is reported once per stack);
// popping the last matrix leaves top null.
void km_mat4_stack_pop(km_mat4_stack* stack);
// Frees the storage; the stack is then empty with capacity 0.
void km_mat4_stack_release(km_mat4_stack* stack);
