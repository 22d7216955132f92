/*
 * Stores one touch's points in view coordinates as the view reports them, and converts them to GL
 * coordinates through the shared director on every getter call, so the current projection applies
 * even to old points.
 */
#include "engine/nodes/GETouch.h"

#include "engine/nodes/GEDirector.h"

namespace ge {

GETouch::GETouch() : m_nId(0), m_startPointCaptured(false)
{
}

GEPoint GETouch::getLocation() const
{
    return GEDirector::sharedDirector()->convertToGL(m_point);
}

GEPoint GETouch::getPreviousLocation() const
{
    return GEDirector::sharedDirector()->convertToGL(m_prevPoint);
}

GEPoint GETouch::getStartLocation() const
{
    return GEDirector::sharedDirector()->convertToGL(m_startPoint);
}

GEPoint GETouch::getDelta() const
{
    return getLocation() - getPreviousLocation();
}

void GETouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    m_prevPoint = m_point;
    m_point = GEPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

} // namespace ge
