#pragma once
// Autorelease pools and the pool stack. The director pushes the bottom pool when it starts and
// pops once after every frame, so an autoreleased object nobody retained dies at the frame's end.
#include "engine/base/GEObject.h"

namespace ge {

class GEArray;

class GEAutoreleasePool : public GEObject {
public:
    GEAutoreleasePool();
    ~GEAutoreleasePool() override;

    void addObject(GEObject* object);
    // Drops the object's entries without releasing them (used by a dying object's destructor).
    void removeObject(GEObject* object);
    // Releases every entry, last first. Objects autoreleased by destructors running during the
    // clear land in the pool's fresh entry list and wait for the next clear.
    void clear();

    unsigned int count() const;

private:
    GEArray* m_pManagedObjectArray;
};

class GEPoolManager {
public:
    static GEPoolManager* sharedPoolManager();
    static void purgePoolManager();

    GEPoolManager();
    ~GEPoolManager();

    void finalize();
    void push();
    void pop();
    void removeObject(GEObject* object);
    void addObject(GEObject* object);

    GEAutoreleasePool* getCurrentPool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

private:
    GEArray* m_pReleasePoolStack;
    GEAutoreleasePool* m_pCurReleasePool;
};

} // namespace ge
