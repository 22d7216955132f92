/*
 * Holds a node camera's eye, centre and up vectors and rebuilds its look-at matrix only when a
 * setter has changed one of them since the last locate. locate then multiplies that cached matrix
 * onto the current kmGL matrix.
 */
#include "engine/nodes/GECamera.h"

#include <cfloat>

#include "engine/math/kmGL.h"
#include "engine/math/kmVec.h"

namespace ge {

GECamera::GECamera()
{
    restore();
}

GECamera::~GECamera() = default;

void GECamera::restore()
{
    m_fEyeX = m_fEyeY = 0.0f;
    // A tiny positive z keeps the eye apart from the centre, so the look direction never has zero
    // length.
    m_fEyeZ = FLT_EPSILON;
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    kmMat4Identity(&m_lookupMatrix);
    // Not dirty, so locate multiplies the identity until a setter changes a vector.
    m_bDirty = false;
}

void GECamera::locate()
{
    if (m_bDirty) {
        kmVec3 eye, centre, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&centre, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &centre, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

void GECamera::setEyeXYZ(float x, float y, float z)
{
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
}

void GECamera::setCenterXYZ(float x, float y, float z)
{
    m_fCenterX = x;
    m_fCenterY = y;
    m_fCenterZ = z;
    m_bDirty = true;
}

void GECamera::setUpXYZ(float x, float y, float z)
{
    m_fUpX = x;
    m_fUpY = y;
    m_fUpZ = z;
    m_bDirty = true;
}

// All three pointers must be valid; none of them is checked.
void GECamera::getEyeXYZ(float* x, float* y, float* z) const
{
    *x = m_fEyeX;
    *y = m_fEyeY;
    *z = m_fEyeZ;
}

void GECamera::getCenterXYZ(float* x, float* y, float* z) const
{
    *x = m_fCenterX;
    *y = m_fCenterY;
    *z = m_fCenterZ;
}

void GECamera::getUpXYZ(float* x, float* y, float* z) const
{
    *x = m_fUpX;
    *y = m_fUpY;
    *z = m_fUpZ;
}

} // namespace ge
