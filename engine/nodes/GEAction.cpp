#include "engine/nodes/GEAction.h"

#include "engine/nodes/GENode.h"

namespace ge {

GEAction::GEAction() : m_pOriginalTarget(nullptr), m_pTarget(nullptr), m_nTag(kGENodeTagInvalid)
{
}

GEAction::~GEAction() = default;

GEObject* GEAction::copyWithZone(GEZone* zone)
{
    // Subclasses pass the copy they made in the zone; this level copies the tag into it.
    GEAction* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<GEAction*>(zone->m_pCopyObject);
    } else {
        copy = new GEAction();
    }
    copy->m_nTag = m_nTag;
    return copy;
}

bool GEAction::isDone()
{
    return true;
}

void GEAction::startWithTarget(GENode* target)
{
    m_pOriginalTarget = m_pTarget = target;
}

void GEAction::stop()
{
    m_pTarget = nullptr;
}

void GEAction::step(float)
{
}

void GEAction::update(float)
{
}

GEFiniteTimeAction* GEFiniteTimeAction::reverse()
{
    return nullptr;
}

} // namespace ge
