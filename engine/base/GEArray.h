#pragma once
// Ordered containers of the engine: _geArray (a growable array that retains its objects),
// _geCArray (the same for untyped pointers, without retaining) and GEArray, the reference-counted
// array type of the whole system. Capacities start at the requested value (at least 1) and double.
#include <cstdint>

#include "engine/base/GEObject.h"

namespace ge {

constexpr unsigned int GE_INVALID_INDEX = 0xFFFFFFFFu;

struct _geArray {
    unsigned int num;
    unsigned int max;
    GEObject** arr;
};

struct _geCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

_geArray* geArrayNew(unsigned int capacity);
void geArrayFree(_geArray*& arr);
void geArrayRemoveAllObjects(_geArray* arr);
void geArrayDoubleCapacity(_geArray* arr);
void geArrayEnsureExtraCapacity(_geArray* arr, unsigned int extra);
unsigned int geArrayGetIndexOfObject(const _geArray* arr, const GEObject* object);
bool geArrayContainsObject(const _geArray* arr, const GEObject* object);
void geArrayAppendObject(_geArray* arr, GEObject* object);
void geArrayAppendObjectWithResize(_geArray* arr, GEObject* object);
void geArrayInsertObjectAtIndex(_geArray* arr, GEObject* object, unsigned int index);
void geArrayRemoveObjectAtIndex(_geArray* arr, unsigned int index, bool releaseObject = true);
void geArrayRemoveObject(_geArray* arr, GEObject* object, bool releaseObject = true);

_geCArray* geCArrayNew(unsigned int capacity);
void geCArrayFree(_geCArray* arr);
void geCArrayRemoveAllValues(_geCArray* arr);
bool geCArrayContainsValue(const _geCArray* arr, const void* value);
void geCArrayAppendValue(_geCArray* arr, void* value);
void geCArrayRemoveValue(_geCArray* arr, const void* value);

class GEArray : public GEObject {
public:
    GEArray();
    ~GEArray() override;

    static GEArray* create();
    static GEArray* createWithCapacity(unsigned int capacity);
    // The objects up to the first null, appended in order; null when the first object is null.
    static GEArray* create(GEObject* object, ...);
    // An autoreleased deep copy of the other array.
    static GEArray* createWithArray(GEArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    // No bounds check: the index must be below count().
    GEObject* objectAtIndex(unsigned int index) const { return data->arr[index]; }
    GEObject* lastObject() const { return data->num > 0 ? data->arr[data->num - 1] : nullptr; }
    unsigned int indexOfObject(const GEObject* object) const;
    bool containsObject(const GEObject* object) const;

    void addObject(GEObject* object);
    void insertObject(GEObject* object, unsigned int index);
    void removeObject(GEObject* object, bool releaseObject = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObject = true);
    void removeLastObject(bool releaseObject = true);
    void removeAllObjects();
    // The replaced element is always released; the flag exists for call compatibility only.
    void replaceObjectAtIndex(unsigned int index, GEObject* object, bool releaseObject = true);

    GEObject* copyWithZone(GEZone* zone) override;
    void acceptVisitor(GEDataVisitor& visitor) override;

    // Range-for over the elements in order. Do not change the array while iterating.
    GEObject** begin() const { return data->arr; }
    GEObject** end() const { return data->arr + data->num; }

    _geArray* data;
};

} // namespace ge
