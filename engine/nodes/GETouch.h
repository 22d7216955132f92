#pragma once
// One finger on the screen, as the GL view reports it: its slot id (0 to 4, reused once the
// finger is lifted), and its current, previous and first point in view coordinates (design points
// from the top-left of the design area, y downwards). getLocation and friends give GL coordinates
// (origin bottom-left), through the director's current projection.
#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

// The event object that goes with a touch call; the view never makes one, so it is always null.
class GEEvent : public GEObject {};

class GETouch : public GEObject {
public:
    GETouch();

    // The slot id of the view, 0 to 4.
    int getID() const { return m_nId; }

    GEPoint getLocationInView() const { return m_point; }
    GEPoint getPreviousLocationInView() const { return m_prevPoint; }
    GEPoint getStartLocationInView() const { return m_startPoint; }
    GEPoint getLocation() const;
    GEPoint getPreviousLocation() const;
    GEPoint getStartLocation() const;
    // Location minus previous location, in GL coordinates.
    GEPoint getDelta() const;

    // The previous point becomes the old point; the first call also fixes the start point.
    void setTouchInfo(int id, float x, float y);

private:
    int m_nId;
    bool m_startPointCaptured;
    GEPoint m_startPoint;
    GEPoint m_point;
    GEPoint m_prevPoint;
};

} // namespace ge
