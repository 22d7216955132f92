#pragma once
// The key-handler registry: layers with their keypad flag on register here while they are in the
// running scene. Nothing on this platform delivers key events, so the handlers are kept but never
// called; registration, removal and ownership still behave as the layers expect.
#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"

namespace ge {

// Implemented by key handlers, which must also be GEObjects (their handler retains them).
class GEKeypadDelegate {
public:
    virtual void keyBackClicked() {}
    virtual void onKeyDown(int keyCode) { (void)keyCode; }
    virtual void onKeyUp(int keyCode) { (void)keyCode; }
    virtual void keyMenuClicked() {}

protected:
    ~GEKeypadDelegate() = default;
};

// One registration: holds its delegate retained.
class GEKeypadHandler : public GEObject {
public:
    // An autoreleased handler, or null when the delegate is null or not a GEObject.
    static GEKeypadHandler* handlerWithDelegate(GEKeypadDelegate* delegate);

    GEKeypadHandler();
    ~GEKeypadHandler() override;
    virtual bool initWithDelegate(GEKeypadDelegate* delegate);

    GEKeypadDelegate* getDelegate() const { return m_pDelegate; }
    void setDelegate(GEKeypadDelegate* delegate);

private:
    GEKeypadDelegate* m_pDelegate;
    GEObject* m_pDelegateObject; // the same object, as the GEObject that is retained
};

class GEKeypadDispatcher : public GEObject {
public:
    GEKeypadDispatcher();
    ~GEKeypadDispatcher() override;

    // Appends a handler for the delegate (a delegate added twice has two handlers).
    void addDelegate(GEKeypadDelegate* delegate);
    // Removes the first handler of the delegate.
    void removeDelegate(GEKeypadDelegate* delegate);
    void forceAddDelegate(GEKeypadDelegate* delegate);
    void forceRemoveDelegate(GEKeypadDelegate* delegate);

    // The handlers in order of registration.
    GEArray* getDelegates() const { return m_pDelegates; }
    // How many handlers hold this delegate.
    unsigned int handlerCountForDelegate(const GEKeypadDelegate* delegate) const;

private:
    GEArray* m_pDelegates;
};

} // namespace ge
