#pragma once
// The platform-independent half of the GL view. It maps the game's design resolution onto the
// frame (the surface, in pixels) by a resolution policy, sets the GL viewport and scissor box from
// rectangles in design points, reports the visible part of the design area, and turns the
// platform's touches into GETouch objects in slots 0 to 4, which it hands to its touch delegate
// (the director's touch dispatcher). The platform view (GEEGLView) supplies the rest: ending,
// presenting, the keyboard and the frame's GL work.
//
// The policy maths is single precision on purpose: the game's layouts were made against it.
#include "engine/base/GEGeometry.h"
#include "engine/platform/GEDirectorView.h"

namespace ge {

class EGLTouchDelegate;
class GEDictionary;
class GESet;
class GETouch;

enum ResolutionPolicy {
    // Each axis scaled on its own (distorting).
    kPolicyStretch = 0,
    // One scale, the larger: the design area covers the frame and overflows in one direction.
    kPolicyCover = 1,
    // One scale, the smaller: the design area fits inside the frame, with borders.
    kPolicyFit = 2,
    // Scaled to the frame's height; the design width is widened to fill the frame.
    kPolicyFixedHeight = 3,
    // Scaled to the frame's width; the design height is widened to fill the frame.
    kPolicyFixedWidth = 4,
    // No policy set yet.
    kPolicyUnknown = 5,
};

class GEEGLViewProtocol : public GEDirectorView {
public:
    static constexpr int kMaxTouches = 5;
    // Longest view name kept, in characters.
    static constexpr int kViewNameLength = 50;

    GEEGLViewProtocol();
    ~GEEGLViewProtocol() override;

    virtual bool isOpenGLReady() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const GESize& getFrameSize() const { return m_obScreenSize; }
    // The frame and the design resolution both become width x height.
    virtual void setFrameSize(float width, float height);
    GESize getVisibleSize() const override;
    GEPoint getVisibleOrigin() const override;
    // Nothing for a width or height that is not positive, or while the frame has no size.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    GESize getDesignResolutionSize() const override { return m_obDesignResolutionSize; }
    // The frame has a new size (a window resized or made full screen): the design resolution
    // asked for last is laid out again on it under the same policy (viewport, scale, the
    // director's size), so the picture fills or is letterboxed as the policy says. Without a
    // design resolution yet, the same as setFrameSize. Nothing for a size that is not a positive
    // finite number. Once laid out, the director announces the new visible area
    // (GEDirector::visibleAreaDidChange).
    void frameSizeDidChange(float width, float height);
    virtual void setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // GL viewport and scissor box from a rectangle in design points, truncated to whole pixels.
    void setViewPortInPoints(float x, float y, float w, float h) override;
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The GL scissor box back in design points.
    virtual GERect getScissorRect();

    // The GL defaults the director asks for.
    void setDepthTestEnabled(bool enabled) override;
    void setClearColor(float r, float g, float b, float a) override;

    // At most kViewNameLength characters are kept; null or empty text changes nothing.
    virtual void setViewName(const char* viewName);
    const char* getViewName() const { return m_szViewName; }

    // The platform's touches: count entries of parallel arrays of platform touch ids and
    // positions in frame pixels (origin top-left).
    virtual void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
    // Cancels every touch that is down (the window lost the focus without the platform saying
    // so); nothing when no touch is down.
    void cancelAllTouches();

    const GERect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
    // The touch in a slot (null when the slot is free), and how many slots are taken.
    GETouch* getTouchInSlot(int slot) const;
    int getLiveTouchCount() const;

protected:
    // Collects the ended or cancelled touches into a new autoreleased set and frees their slots.
    GESet* getSetOfTouchesEndOrCancel(int num, const int ids[], const float xs[], const float ys[]);
    // A frame point (pixels) in design points.
    GEPoint toDesignPoint(float x, float y) const;

    EGLTouchDelegate* m_pDelegate;
    GESize m_obScreenSize;
    GESize m_obDesignResolutionSize;
    GERect m_obViewPortRect;
    // The name and its terminator: a name of full length still ends in a NUL.
    char m_szViewName[kViewNameLength + 1];
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;
    // The design resolution asked for last (before a fixed-side policy widens it); 0 x 0: none.
    GESize m_obRequestedDesignSize;

private:
    // Touch slots: the touch in each slot (owned), a bit per taken slot, and platform id -> slot.
    GETouch* m_pTouches[kMaxTouches];
    unsigned int m_uIndexBitsUsed;
    GEDictionary* m_pTouchesIntergerDict;
};

} // namespace ge
