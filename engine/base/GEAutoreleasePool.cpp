#include "engine/base/GEAutoreleasePool.h"

#include "engine/base/GEArray.h"

namespace ge {
namespace {
GEPoolManager* s_pPoolManager = nullptr;
}

GEAutoreleasePool::GEAutoreleasePool() : m_pManagedObjectArray(new GEArray())
{
    m_pManagedObjectArray->initWithCapacity(1);
}

GEAutoreleasePool::~GEAutoreleasePool()
{
    // A pool is only destroyed after it has been cleared; whatever is still listed (objects
    // autoreleased during that clear) is released with the array.
    GEArray* entries = m_pManagedObjectArray;
    m_pManagedObjectArray = nullptr;
    for (GEObject* object : *entries) {
        if (object && object->m_uAutoReleaseCount > 0)
            object->m_uAutoReleaseCount--;
    }
    entries->release();
}

void GEAutoreleasePool::addObject(GEObject* object)
{
    m_pManagedObjectArray->addObject(object);
    object->m_uAutoReleaseCount++;
    // The pool's entry replaces the caller's reference.
    object->release();
}

void GEAutoreleasePool::removeObject(GEObject* object)
{
    if (!m_pManagedObjectArray)
        return;
    for (unsigned int i = 0; i < object->m_uAutoReleaseCount; i++)
        m_pManagedObjectArray->removeObject(object, false);
}

void GEAutoreleasePool::clear()
{
    if (m_pManagedObjectArray->count() == 0)
        return;
    // Detach the entry list first: destructors that run during the releases may autorelease new
    // objects into this pool, and those must not be released by this walk.
    GEArray* entries = m_pManagedObjectArray;
    m_pManagedObjectArray = new GEArray();

    for (unsigned int i = entries->count(); i > 0; i--) {
        GEObject* object = entries->objectAtIndex(i - 1);
        if (!object)
            break;
        object->m_uAutoReleaseCount--;
    }
    entries->removeAllObjects();
    entries->release();
}

unsigned int GEAutoreleasePool::count() const
{
    return m_pManagedObjectArray ? m_pManagedObjectArray->count() : 0;
}

GEPoolManager* GEPoolManager::sharedPoolManager()
{
    if (!s_pPoolManager)
        s_pPoolManager = new GEPoolManager();
    return s_pPoolManager;
}

void GEPoolManager::purgePoolManager()
{
    GEPoolManager* manager = s_pPoolManager;
    s_pPoolManager = nullptr;
    delete manager;
}

GEPoolManager::GEPoolManager() : m_pReleasePoolStack(new GEArray()), m_pCurReleasePool(nullptr)
{
    m_pReleasePoolStack->initWithCapacity(1);
}

GEPoolManager::~GEPoolManager()
{
    finalize();
    m_pCurReleasePool = nullptr;
    // Releasing the stack destroys every pool still on it (the bottom one at least).
    m_pReleasePoolStack->removeAllObjects();
    delete m_pReleasePoolStack;
}

void GEPoolManager::finalize()
{
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); i++)
        static_cast<GEAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
}

void GEPoolManager::push()
{
    auto* pool = new GEAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    pool->release();
}

void GEPoolManager::pop()
{
    if (!m_pCurReleasePool)
        return;
    m_pCurReleasePool->clear();
    unsigned int count = m_pReleasePoolStack->count();
    // The bottom pool is never removed: it is only cleared.
    if (count > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1);
        m_pCurReleasePool = static_cast<GEAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void GEPoolManager::removeObject(GEObject* object)
{
    if (m_pCurReleasePool)
        m_pCurReleasePool->removeObject(object);
}

void GEPoolManager::addObject(GEObject* object)
{
    if (!m_pCurReleasePool)
        push();
    m_pCurReleasePool->addObject(object);
}

unsigned int GEPoolManager::poolCount() const
{
    return m_pReleasePoolStack->count();
}

} // namespace ge
