/*
 * Growable pointer arrays and the GEArray object built on them. _geArray retains each object it
 * stores and releases it on removal unless told not to, while _geCArray holds untyped pointers and
 * never touches their counts. Both start at a capacity of at least 1 and double when full. A
 * failed allocation, or a doubling past 2^31, logs and exits through the out-of-memory path
 * instead of returning. GEArray owns one _geArray in data, replaces it on initWithCapacity, and
 * its create functions hand back autoreleased objects.
 */
#include "engine/base/GEArray.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/base/GEDataVisitor.h"
#include "host/system/Log.h"
#include "host/system/OutOfMemory.h"

namespace ge {
namespace {

// Growth past 2^31 elements would overflow the doubling; treat it like an allocation failure.
[[noreturn]] void outOfMemory(const char* what)
{
    host::platformLog("engine: out of memory growing %s", what);
    host::exitOutOfMemory("memory for an array");
}

template <typename Element>
Element* reallocElements(Element* elements, unsigned int newCapacity, const char* what)
{
    // The byte count is multiplied in size_t rather than unsigned int, so a large capacity times
    // the element size is not cut down to 32 bits.
    auto* grown = static_cast<Element*>(std::realloc(elements, sizeof(Element) * static_cast<size_t>(newCapacity)));
    if (!grown)
        outOfMemory(what);
    return grown;
}

} // namespace

_geArray* geArrayNew(unsigned int capacity)
{
    // A zero capacity becomes 1, so doubling max always grows the array.
    if (capacity == 0)
        capacity = 1;
    auto* arr = static_cast<_geArray*>(std::malloc(sizeof(_geArray)));
    if (!arr)
        outOfMemory("an array");
    arr->num = 0;
    arr->max = capacity;
    arr->arr = static_cast<GEObject**>(std::calloc(capacity, sizeof(GEObject*)));
    if (!arr->arr)
        outOfMemory("an array");
    return arr;
}

// Takes the pointer by reference and nulls it after freeing, so initWithCapacity and the
// destructor can both call it on the same member; every stored object is released before the
// storage goes.
void geArrayFree(_geArray*& arr)
{
    if (!arr)
        return;
    geArrayRemoveAllObjects(arr);
    std::free(arr->arr);
    std::free(arr);
    arr = nullptr;
}

void geArrayRemoveAllObjects(_geArray* arr)
{
    // Each release sees the array already shortened, so a destructor that looks at the array
    // never finds the object it is destroying.
    while (arr->num > 0) {
        arr->num--;
        GEObject* object = arr->arr[arr->num];
        if (object)
            object->release();
    }
}

void geArrayDoubleCapacity(_geArray* arr)
{
    // At 0x80000000 or more, the doubled value would no longer fit in unsigned int.
    if (arr->max > 0x7FFFFFFFu)
        outOfMemory("an array");
    arr->max *= 2;
    arr->arr = reallocElements(arr->arr, arr->max, "an array");
}

void geArrayEnsureExtraCapacity(_geArray* arr, unsigned int extra)
{
    // The sum is taken in 64 bits so num + extra cannot wrap. Example: max 4, num 4, extra 3 needs
    // 7, so the capacity doubles once to 8.
    while (static_cast<uint64_t>(arr->max) < static_cast<uint64_t>(arr->num) + extra)
        geArrayDoubleCapacity(arr);
}

unsigned int geArrayGetIndexOfObject(const _geArray* arr, const GEObject* object)
{
    for (unsigned int i = 0; i < arr->num; i++) {
        if (arr->arr[i] == object)
            return i;
    }
    return GE_INVALID_INDEX;
}

bool geArrayContainsObject(const _geArray* arr, const GEObject* object)
{
    return geArrayGetIndexOfObject(arr, object) != GE_INVALID_INDEX;
}

void geArrayAppendObject(_geArray* arr, GEObject* object)
{
    // There is no capacity check here: the caller must already have made room, as
    // geArrayAppendObjectWithResize does.
    object->retain();
    arr->arr[arr->num] = object;
    arr->num++;
}

void geArrayAppendObjectWithResize(_geArray* arr, GEObject* object)
{
    geArrayEnsureExtraCapacity(arr, 1);
    geArrayAppendObject(arr, object);
}

void geArrayInsertObjectAtIndex(_geArray* arr, GEObject* object, unsigned int index)
{
    // An index past the end is clamped, so the object is appended: with num 3, index 7 inserts at
    // 3.
    if (index > arr->num)
        index = arr->num;
    geArrayEnsureExtraCapacity(arr, 1);
    // Shifts the tail one slot up to open the index. With num 5 and index 2, slots 2 to 4 move to
    // 3 to 5.
    unsigned int remaining = arr->num - index;
    if (remaining > 0)
        std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(GEObject*) * remaining);
    object->retain();
    arr->arr[index] = object;
    arr->num++;
}

void geArrayRemoveObjectAtIndex(_geArray* arr, unsigned int index, bool releaseObject)
{
    // An out-of-range index is ignored.
    if (index >= arr->num)
        return;
    if (releaseObject && arr->arr[index])
        arr->arr[index]->release();
    arr->num--;
    // num is already decremented, so remaining counts the elements after the removed one: with num
    // 5 and index 2 it is 2, and slots 3 and 4 move down.
    unsigned int remaining = arr->num - index;
    if (remaining > 0)
        std::memmove(&arr->arr[index], &arr->arr[index + 1], sizeof(GEObject*) * remaining);
}

void geArrayRemoveObject(_geArray* arr, GEObject* object, bool releaseObject)
{
    // Only the first occurrence is removed.
    unsigned int index = geArrayGetIndexOfObject(arr, object);
    if (index != GE_INVALID_INDEX)
        geArrayRemoveObjectAtIndex(arr, index, releaseObject);
}

_geCArray* geCArrayNew(unsigned int capacity)
{
    if (capacity == 0)
        capacity = 1;
    auto* arr = static_cast<_geCArray*>(std::malloc(sizeof(_geCArray)));
    if (!arr)
        outOfMemory("an array");
    arr->num = 0;
    arr->max = capacity;
    arr->arr = static_cast<void**>(std::malloc(sizeof(void*) * capacity));
    if (!arr->arr)
        outOfMemory("an array");
    return arr;
}

void geCArrayFree(_geCArray* arr)
{
    if (!arr)
        return;
    std::free(arr->arr);
    std::free(arr);
}

void geCArrayRemoveAllValues(_geCArray* arr)
{
    // Values are not released or freed; only the count resets.
    arr->num = 0;
}

bool geCArrayContainsValue(const _geCArray* arr, const void* value)
{
    for (unsigned int i = 0; i < arr->num; i++) {
        if (arr->arr[i] == value)
            return true;
    }
    return false;
}

void geCArrayAppendValue(_geCArray* arr, void* value)
{
    // Writing without a check relies on the free slot kept after every append, just below.
    arr->arr[arr->num] = value;
    arr->num++;
    // Keep room for the next append at all times.
    if (arr->num >= arr->max) {
        if (arr->max > 0x7FFFFFFFu)
            outOfMemory("an array");
        arr->max *= 2;
        arr->arr = reallocElements(arr->arr, arr->max, "an array");
    }
}

void geCArrayRemoveValue(_geCArray* arr, const void* value)
{
    for (unsigned int i = 0; i < arr->num; i++) {
        if (arr->arr[i] == value) {
            // num - i - 1 elements follow slot i. Only the first matching value is removed.
            std::memmove(&arr->arr[i], &arr->arr[i + 1], sizeof(void*) * (arr->num - i - 1));
            arr->num--;
            return;
        }
    }
}

// Starts with capacity 1; initWithCapacity later frees this store and makes a new one.
GEArray::GEArray() : data(geArrayNew(1))
{
}

GEArray::~GEArray()
{
    geArrayFree(data);
}

GEArray* GEArray::create()
{
    auto* array = new GEArray();
    array->autorelease();
    return array;
}

GEArray* GEArray::createWithCapacity(unsigned int capacity)
{
    auto* array = new GEArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

GEArray* GEArray::create(GEObject* object, ...)
{
    if (!object)
        return nullptr;
    GEArray* array = create();
    va_list args;
    va_start(args, object);
    // The argument list must end with a null. addObject retains each item, and the caller keeps
    // its own reference too.
    for (GEObject* item = object; item; item = va_arg(args, GEObject*))
        array->addObject(item);
    va_end(args);
    return array;
}

GEArray* GEArray::createWithArray(GEArray* otherArray)
{
    if (!otherArray)
        return nullptr;
    // copy() returns a reference the caller owns; autorelease hands that reference to the current
    // pool.
    GEObject* copied = otherArray->copy();
    copied->autorelease();
    return static_cast<GEArray*>(copied);
}

bool GEArray::init()
{
    return initWithCapacity(1);
}

bool GEArray::initWithCapacity(unsigned int capacity)
{
    // Re-initializing releases every object already stored before the new, empty store is made.
    geArrayFree(data);
    data = geArrayNew(capacity);
    return true;
}

unsigned int GEArray::indexOfObject(const GEObject* object) const
{
    return geArrayGetIndexOfObject(data, object);
}

bool GEArray::containsObject(const GEObject* object) const
{
    return geArrayContainsObject(data, object);
}

void GEArray::addObject(GEObject* object)
{
    // Null objects are ignored, so this path never stores a null slot.
    if (!object)
        return;
    geArrayAppendObjectWithResize(data, object);
}

void GEArray::insertObject(GEObject* object, unsigned int index)
{
    if (!object)
        return;
    geArrayInsertObjectAtIndex(data, object, index);
}

void GEArray::removeObject(GEObject* object, bool releaseObject)
{
    geArrayRemoveObject(data, object, releaseObject);
}

void GEArray::removeObjectAtIndex(unsigned int index, bool releaseObject)
{
    geArrayRemoveObjectAtIndex(data, index, releaseObject);
}

void GEArray::removeLastObject(bool releaseObject)
{
    if (data->num > 0)
        geArrayRemoveObjectAtIndex(data, data->num - 1, releaseObject);
}

void GEArray::removeAllObjects()
{
    geArrayRemoveAllObjects(data);
}

void GEArray::replaceObjectAtIndex(unsigned int index, GEObject* object, bool)
{
    if (!object || index >= data->num)
        return;
    // The new object goes in at index and pushes the old one to index + 1, which is then removed
    // and released. The count ends unchanged.
    geArrayInsertObjectAtIndex(data, object, index);
    geArrayRemoveObjectAtIndex(data, index + 1, true);
}

GEObject* GEArray::copyWithZone(GEZone*)
{
    auto* copied = new GEArray();
    // The capacity matches the source count, so the copy does not grow while it fills.
    copied->initWithCapacity(data->num > 0 ? data->num : 1);
    for (unsigned int i = 0; i < data->num; i++) {
        GEObject* element = data->arr[i];
        if (!element)
            break;
        GEObject* elementCopy = element->copy();
        if (!elementCopy) {
            // An element that cannot be copied is left out rather than stored as null.
            host::platformLog("engine: GEArray copy skips an element of a class that cannot be copied");
            continue;
        }
        copied->addObject(elementCopy);
        // addObject took its own reference, so the one returned by copy() is dropped here and the
        // array is left as sole owner.
        elementCopy->release();
    }
    return copied;
}

void GEArray::acceptVisitor(GEDataVisitor& visitor)
{
    // Double dispatch: the visitor's GEArray overload handles this array.
    visitor.visit(this);
}

} // namespace ge
