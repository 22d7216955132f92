#pragma once
// The engine's reference-counted object model: every node, action, texture, container and cache
// derives from GEObject. Ownership is explicit (retain/release); an object handed out without an
// owner is autoreleased into the current pool and released when that pool is cleared (after every
// frame). Reference counts are plain fields: engine objects belong to the main thread.
#include <cstdint>

namespace ge {

class GEObject;
class GEDataVisitor;

// Holds the object into which a copy is made; copy() passes no zone, meaning "make a new object".
class GEZone {
public:
    explicit GEZone(GEObject* object = nullptr) : m_pCopyObject(object) {}
    GEObject* m_pCopyObject;
};

// The copy protocol: classes that can be copied override copyWithZone.
class GECopying {
public:
    virtual ~GECopying() = default;
    virtual GEObject* copyWithZone(GEZone* zone);
};

class GEObject : public GECopying {
public:
    GEObject();
    // Copying an object never copies its identity or ownership: the copy gets a new id and a
    // reference count of 1.
    GEObject(const GEObject& other);
    GEObject& operator=(const GEObject&) { return *this; }
    ~GEObject() override;

    void retain();
    void release();
    GEObject* autorelease();
    // copyWithZone(nullptr): a new object owned by the caller, or null for classes that cannot copy.
    GEObject* copy();

    virtual bool isEqual(const GEObject* object) const;
    virtual void acceptVisitor(GEDataVisitor& visitor);
    virtual void update(float dt);

    unsigned int getObjectId() const { return m_uID; }
    unsigned int retainCount() const { return m_uReference; }
    unsigned int autoreleaseCount() const { return m_uAutoReleaseCount; }
    bool isSingleReference() const { return m_uReference == 1; }

    // Process-wide object id: the first object gets 1, each later object the next value.
    unsigned int m_uID;
    // Script handler id; 0 = none (no script binding is installed in this system).
    int m_nScriptHandlerId;

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;

    friend class GEAutoreleasePool;
    friend class GEPoolManager;
};

// Checked downcast for values taken out of containers: null when the object is null or of
// another class. Data read from files must always go through it, never a blind cast.
template <typename T>
T* geDynamicCast(GEObject* object)
{
    return dynamic_cast<T*>(object);
}
template <typename T>
const T* geDynamicCast(const GEObject* object)
{
    return dynamic_cast<const T*>(object);
}

} // namespace ge

#define GE_SAFE_RETAIN(p)                                                                          \
    do {                                                                                           \
        if (p)                                                                                     \
            (p)->retain();                                                                         \
    } while (0)
#define GE_SAFE_RELEASE(p)                                                                         \
    do {                                                                                           \
        if (p)                                                                                     \
            (p)->release();                                                                        \
    } while (0)
#define GE_SAFE_RELEASE_NULL(p)                                                                    \
    do {                                                                                           \
        if (p) {                                                                                   \
            (p)->release();                                                                        \
            (p) = nullptr;                                                                         \
        }                                                                                          \
    } while (0)
#define GE_SAFE_DELETE(p)                                                                          \
    do {                                                                                           \
        delete (p);                                                                                \
        (p) = nullptr;                                                                             \
    } while (0)
