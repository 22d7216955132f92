#pragma once
// A node's camera: a look-at (eye, centre, up) multiplied onto the model-view matrix when the node
// is drawn. Created only by GENode::getCamera; a node without one draws without it.
#include "engine/base/GEObject.h"
#include "engine/math/kmMat4.h"

namespace ge {

class GECamera : public GEObject {
public:
    GECamera();
    ~GECamera() override;

    // Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0), not dirty, identity matrix.
    void restore();
    // Rebuilds the look-at matrix when dirty, then multiplies it onto the current matrix.
    void locate();

    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }
    const kmMat4& getLookupMatrix() const { return m_lookupMatrix; }

private:
    float m_fEyeX, m_fEyeY, m_fEyeZ;
    float m_fCenterX, m_fCenterY, m_fCenterZ;
    float m_fUpX, m_fUpY, m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

} // namespace ge
