#pragma once
// GELayer: a full-window node that can receive input. With touch enabled it registers with the
// director's touch dispatcher while it is in the running scene: one-by-one mode as a swallowing
// targeted handler at its touch priority, all-at-once mode as a standard handler at priority 0.
// With the accelerometer enabled it is the accelerometer's delegate while running; with keypad
// enabled it is in the keypad registry while running. Registration happens before the children
// enter, so a parent layer's handler is added before those of the layers and menus below it (and,
// at equal priority, asked after them).
//
// A layer's position is its lower-left corner (anchor (0.5, 0.5), ignored for the position).
// GELayerRGBA adds colour and opacity, cascading as for GENodeRGBA.
#include "engine/nodes/GEKeypadDispatcher.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GERGBANode.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "engine/platform/GEAccelerometer.h"

namespace ge {

enum geTouchesMode {
    // Registered as a standard handler: touch sets.
    kTouchModeAllAtOnce = 0,
    // Registered as a targeted handler: single touches.
    kTouchModeOneByOne = 1,
};

class GELayer : public GENode, public GETouchDelegate, public GEAccelerometerDelegate, public GEKeypadDelegate {
public:
    static GELayer* create();

    GELayer();
    ~GELayer() override;

    // False without a director; the content size is the director's window size.
    bool init() override;

    // Claims every touch unless overridden.
    bool geTouchBegan(GETouch* touch, GEEvent* event) override;
    void geTouchMoved(GETouch* touch, GEEvent* event) override;
    void geTouchEnded(GETouch* touch, GEEvent* event) override;
    void geTouchCancelled(GETouch* touch, GEEvent* event) override;
    void geTouchesBegan(GESet* touches, GEEvent* event) override;
    void geTouchesMoved(GESet* touches, GEEvent* event) override;
    void geTouchesEnded(GESet* touches, GEEvent* event) override;
    void geTouchesCancelled(GESet* touches, GEEvent* event) override;
    void didAccelerate(GEAcceleration* accelerationValue) override;

    // How the layer registers when touch is enabled; subclasses register otherwise (menus).
    virtual void registerWithTouchDispatcher();

    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    // A change while touch is enabled re-registers the layer.
    virtual void setTouchMode(geTouchesMode mode);
    virtual geTouchesMode getTouchMode() const { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_nTouchPriority; }

    virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval);

    virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;

private:
    int m_nTouchPriority;
    geTouchesMode m_eTouchMode;
};

class GELayerRGBA : public GERGBANode<GELayer> {
public:
    static GELayerRGBA* create();

    GELayerRGBA();
    ~GELayerRGBA() override;

    // Both opacities 255, both colours white, no cascading.
    bool init() override;
};

} // namespace ge
