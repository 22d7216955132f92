#pragma once
// An image model on a screen: its sprite placed, turned, scaled and faded by the model over time,
// and optionally fading itself out ("Autohide Timer") counted from its creation ("kAutohideShow")
// or armed by a touch on it ("kAutohideTouch"). A touch-armed image registers with the touch
// dispatcher at priority 0 without swallowing (buttons below still get the touch) and removes the
// registration when it fades or leaves the scene (the dispatcher retains its delegates, so a
// registration left behind would keep the image alive); it registers again when it comes back
// into a scene, or is reset, while it still waits for a touch. Not an RZPObject.
#include "engine/base/GEGeometry.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GETouchDelegateProtocol.h"

class RZModelObjectImage;

class RZPObjectImage : public ge::GENode, public ge::GETouchDelegate {
public:
    // A new image of the model, placed by it, with the model's sprite as child. Autoreleased.
    static RZPObjectImage* create(RZModelObjectImage* model);

    RZPObjectImage();
    ~RZPObjectImage() override;

    void setModel(RZModelObjectImage* model);
    void update(float dt) override;
    // An image that sticks to an edge of the visible area takes its place there again (at the
    // model's current time): the visible area has changed. Other images stay where they are.
    void placeForVisibleArea();
    // Time 0, autohide armed again (unless waiting for a touch), children opaque.
    void reset();
    // Arms autohide for a touch inside the image while the model's time is 0; never claims.
    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent* event) override;
    // The last child's content size; zero without children.
    const ge::GESize& getContentSize() const override;
    // Registers again while the image waits for a touch.
    void onEnter() override;
    // Leaves the touch dispatcher.
    void onExit() override;

    RZModelObjectImage* model() const { return m_pImageModel; }
    bool isAutohideArmed() const { return m_bAutohideArmed; }
    bool isTouchRegistered() const { return m_bTouchRegistered; }

private:
    void registerForTouches();
    void unregisterForTouches();

    RZModelObjectImage* m_pImageModel;
    float m_fTime;
    bool m_bAutohideArmed;
    bool m_bTouchRegistered;
    // A touch-armed image that has not faded yet: it belongs in the dispatcher while it runs.
    bool m_bWaitsForTouch;
};
