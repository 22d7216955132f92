#pragma once
// The two touch interfaces. GETouchDelegate is what a touch handler implements (layers, menus,
// the game's joystick and selectors): targeted handlers get single touches and claim them by
// returning true from geTouchBegan; standard handlers get whole touch sets. A delegate must also
// be a GEObject, because its registration retains it. EGLTouchDelegate is how the GL view hands
// touch sets to the dispatcher. The event argument is always null.
namespace ge {

class GEEvent;
class GESet;
class GETouch;

class GETouchDelegate {
public:
    virtual ~GETouchDelegate() = default;

    // True claims the touch: its moved, ended and cancelled calls then come to this delegate.
    // Every class registered as a targeted handler gives its own answer; this one claims nothing.
    virtual bool geTouchBegan(GETouch* touch, GEEvent* event)
    {
        (void)touch;
        (void)event;
        return false;
    }
    virtual void geTouchMoved(GETouch* touch, GEEvent* event)
    {
        (void)touch;
        (void)event;
    }
    virtual void geTouchEnded(GETouch* touch, GEEvent* event)
    {
        (void)touch;
        (void)event;
    }
    virtual void geTouchCancelled(GETouch* touch, GEEvent* event)
    {
        (void)touch;
        (void)event;
    }

    virtual void geTouchesBegan(GESet* touches, GEEvent* event)
    {
        (void)touches;
        (void)event;
    }
    virtual void geTouchesMoved(GESet* touches, GEEvent* event)
    {
        (void)touches;
        (void)event;
    }
    virtual void geTouchesEnded(GESet* touches, GEEvent* event)
    {
        (void)touches;
        (void)event;
    }
    virtual void geTouchesCancelled(GESet* touches, GEEvent* event)
    {
        (void)touches;
        (void)event;
    }
};

class EGLTouchDelegate {
public:
    virtual void touchesBegan(GESet* touches, GEEvent* event) = 0;
    virtual void touchesMoved(GESet* touches, GEEvent* event) = 0;
    virtual void touchesEnded(GESet* touches, GEEvent* event) = 0;
    virtual void touchesCancelled(GESet* touches, GEEvent* event) = 0;
    virtual ~EGLTouchDelegate() = default;
};

} // namespace ge
