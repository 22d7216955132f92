#pragma once
// The GL view as the director drives it: the design-area sizes the director lays the scene out
// in, the viewport, and the frame's GL work (defaults, clear, present, end). The platform's GL
// view implements it. The director owns the view it is given and deletes it when it gets another
// one or is purged; nothing else may delete it.
#include "engine/base/GEGeometry.h"

namespace ge {

class GEDirectorView {
public:
    virtual ~GEDirectorView() = default;

    // The design resolution in points: the director's window size.
    virtual GESize getDesignResolutionSize() const = 0;
    // The part of the design area that is visible on the screen, in points.
    virtual GESize getVisibleSize() const = 0;
    virtual GEPoint getVisibleOrigin() const = 0;
    // The GL viewport from a rectangle in design points.
    virtual void setViewPortInPoints(float x, float y, float w, float h) = 0;

    // GL defaults the director sets whenever the view or the design size changes.
    virtual void setDepthTestEnabled(bool enabled) = 0;
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    // Clears the colour and depth buffers at the start of a frame's drawing.
    virtual void clearBuffers() = 0;
    // Presents the finished frame.
    virtual void swapBuffers() = 0;
    // Takes the view off the screen for good (the director's purge); the frame clock is already
    // stopped by then.
    virtual void end() = 0;
};

} // namespace ge
