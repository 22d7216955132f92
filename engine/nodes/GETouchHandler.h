#pragma once
// One registration with the touch dispatcher: a delegate (retained), its priority (lower values
// are asked first) and the touches it follows: for targeted handlers, whether it swallows the
// touches it claims and the set of touches it has claimed and that have not ended or been
// cancelled yet; for standard handlers, the touches it was given when they began and that have not
// ended or been cancelled yet (a touch that began before the handler was there never reaches it).
#include "engine/base/GEObject.h"

namespace ge {

class GESet;
class GETouchDelegate;

class GETouchHandler : public GEObject {
public:
    // An autoreleased handler, or null (logged) when the delegate is null or not a GEObject.
    static GETouchHandler* handlerWithDelegate(GETouchDelegate* delegate, int priority);

    GETouchHandler();
    ~GETouchHandler() override;
    virtual bool initWithDelegate(GETouchDelegate* delegate, int priority);

    GETouchDelegate* getDelegate() const { return m_pDelegate; }
    void setDelegate(GETouchDelegate* delegate);
    int getPriority() const { return m_nPriority; }
    void setPriority(int priority) { m_nPriority = priority; }
    int getEnabledSelectors() const { return m_nEnabledSelectors; }
    void setEnabledSelectors(int value) { m_nEnabledSelectors = value; }

protected:
    GETouchDelegate* m_pDelegate;
    GEObject* m_pDelegateObject; // the same delegate, as the GEObject that is retained
    int m_nPriority;
    int m_nEnabledSelectors;
};

class GEStandardTouchHandler : public GETouchHandler {
public:
    static GEStandardTouchHandler* handlerWithDelegate(GETouchDelegate* delegate, int priority);

    GEStandardTouchHandler();
    ~GEStandardTouchHandler() override;
    GESet* getReceivedTouches() const { return m_pReceivedTouches; }

private:
    GESet* m_pReceivedTouches;
};

class GETargetedTouchHandler : public GETouchHandler {
public:
    static GETargetedTouchHandler* handlerWithDelegate(GETouchDelegate* delegate, int priority, bool swallow);

    GETargetedTouchHandler();
    ~GETargetedTouchHandler() override;
    bool initWithDelegate(GETouchDelegate* delegate, int priority, bool swallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool swallow) { m_bSwallowsTouches = swallow; }
    GESet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    using GETouchHandler::initWithDelegate;

    bool m_bSwallowsTouches;
    GESet* m_pClaimedTouches;
};

} // namespace ge
