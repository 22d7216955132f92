#include "engine/base/GEObject.h"

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDataVisitor.h"

namespace ge {
namespace {
unsigned int s_uObjectCount = 0;
}

GEObject* GECopying::copyWithZone(GEZone*)
{
    return nullptr;
}

GEObject::GEObject() : m_uID(++s_uObjectCount), m_nScriptHandlerId(0), m_uReference(1), m_uAutoReleaseCount(0)
{
}

GEObject::GEObject(const GEObject&) : GEObject()
{
}

GEObject::~GEObject()
{
    // An object destroyed while still listed in a pool must leave it, or the pool would later
    // release freed memory. (No script engine exists, so there is no script reference to drop.)
    if (m_uAutoReleaseCount > 0)
        GEPoolManager::sharedPoolManager()->removeObject(this);
}

void GEObject::retain()
{
    ++m_uReference;
}

void GEObject::release()
{
    --m_uReference;
    if (m_uReference == 0)
        delete this;
}

GEObject* GEObject::autorelease()
{
    GEPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

GEObject* GEObject::copy()
{
    return copyWithZone(nullptr);
}

bool GEObject::isEqual(const GEObject* object) const
{
    return this == object;
}

void GEObject::acceptVisitor(GEDataVisitor& visitor)
{
    visitor.visitObject(this);
}

void GEObject::update(float)
{
}

} // namespace ge
