/*
 * Holds distinct object pointers ordered by address, with one retain per member taken on entry and
 * given back on removal, clearing or destruction.
 */
#include "engine/base/GESet.h"

#include "engine/base/GEDataVisitor.h"

namespace ge {

GESet::GESet() = default;

GESet::GESet(const GESet& other) : GEObject(other), m_pSet(other.m_pSet)
{
    // The copied pointers need their own retains, which this set releases later.
    for (GEObject* member : m_pSet)
        member->retain();
}

GESet::~GESet()
{
    removeAllObjects();
}

GESet* GESet::create()
{
    auto* set = new GESet();
    set->autorelease();
    return set;
}

GESet* GESet::copy()
{
    return new GESet(*this);
}

GESet* GESet::mutableCopy()
{
    return new GESet(*this);
}

void GESet::addObject(GEObject* object)
{
    if (!object)
        return;
    // A duplicate insert reports false, so a member is never retained twice.
    if (m_pSet.insert(object).second)
        object->retain();
}

void GESet::removeObject(GEObject* object)
{
    if (m_pSet.erase(object) > 0)
        object->release();
}

void GESet::removeAllObjects()
{
    Members members;
    // The set is emptied before any release runs, so nothing a release triggers sees the members
    // being freed.
    members.swap(m_pSet);
    for (GEObject* member : members)
        member->release();
}

bool GESet::containsObject(GEObject* object) const
{
    return m_pSet.count(object) > 0;
}

GEObject* GESet::anyObject() const
{
    return m_pSet.empty() ? nullptr : *m_pSet.begin();
}

void GESet::acceptVisitor(GEDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace ge
